/*
 * Decides which font of a chain draws each part of a text, and cleans text before it gets that
 * far. DecodeUtf8 turns bytes into code points with offsets, and both Printable and Split work
 * from those offsets, so they copy the original bytes instead of encoding again. Split groups the
 * points into clusters, picks a font for each by asking Covers about its first character, and
 * merges neighbours that agree. Covers opens fonts on first use through Probe, which remembers
 * failures too.
 */
#include "engine/render/FontChain.hpp"

#include "engine/core/Log.hpp"

namespace engine::render {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;
constexpr uint32_t kZeroWidthJoiner = 0x200D;
constexpr uint32_t kEmojiPresentation = 0xFE0F;
constexpr int kProbePixelSize = 16;

// The newline is tested first because it also lies below 0x20. A tab has no such exception and is
// removed.
bool Removed(uint32_t c, bool keepNewlines) {
    if (c == '\n') return !keepNewlines;
    return c < 0x20 || c == 0x7F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Characters that belong to the cluster before them.
bool Joins(uint32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) ||
           (c >= 0x0591 && c <= 0x05C7) || (c >= 0x0610 && c <= 0x061A) ||
           (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06ED) ||
           (c >= 0x0900 && c <= 0x0903) || (c >= 0x093A && c <= 0x094F) ||
           (c >= 0x0E31 && c <= 0x0E3A && c != 0x0E32 && c != 0x0E33) ||
           (c >= 0x0E47 && c <= 0x0E4E) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) || c == 0x200C ||
           c == kZeroWidthJoiner || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) ||
           (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F);
}

// Characters shown as emoji unless asked otherwise (Unicode's Emoji_Presentation,
// by block, with the common symbols of the first plane that have it).
bool EmojiByDefault(uint32_t c) {
    // Code points from 0x1F000 up are settled here, so the table below holds just the lower ones.
    // For example 0x1F600 falls in the first range and is emoji, while 0x2764 reaches the table,
    // matches no pair and needs U+FE0F to become one.
    if (c >= 0x1F000)
        return (c >= 0x1F300 && c <= 0x1F64F) || (c >= 0x1F680 && c <= 0x1F6FF) ||
               (c >= 0x1F7E0 && c <= 0x1F7FF) || (c >= 0x1F90C && c <= 0x1F9FF) ||
               (c >= 0x1FA70 && c <= 0x1FAFF) || (c >= 0x1F1E6 && c <= 0x1F1FF) ||
               (c >= 0x1F191 && c <= 0x1F19A) || (c >= 0x1F201 && c <= 0x1F251) || c == 0x1F004 ||
               c == 0x1F0CF || c == 0x1F18E;
    static constexpr uint32_t kRanges[][2] = {
        {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE},
        {0x2614, 0x2615}, {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1},
        {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4},
        {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5}, {0x26FA, 0x26FA}, {0x26FD, 0x26FD},
        {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C}, {0x274E, 0x274E},
        {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
        {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55}};
    for (auto& r : kRanges)
        if (c >= r[0] && c <= r[1]) return true;
    return false;
}

// Each script has a single return, so equal scripts give equal pointers; Split relies on that when
// it compares them with ==. Null means no right-to-left shaping.
const char* RtlScript(uint32_t c) {
    if ((c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F)) return "Hebr";
    if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
        (c >= 0x08A0 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
        (c >= 0xFE70 && c <= 0xFEFF))
        return "Arab";
    return nullptr;
}

// Spaces and punctuation: they take the direction of the letters around them.
bool Neutral(uint32_t c) {
    return c == ' ' || c == 0xA0 || c == '.' || c == ',' || c == '!' || c == '?' || c == '-' ||
           c == ':' || c == ';' || c == 0x060C || c == 0x061F;
}

bool RegionalIndicator(uint32_t c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// Encodes in the shortest form. U+FFFD takes the three-byte branch: 0xE0 | 0xF, then 0x80 | 0x3F,
// then 0x80 | 0x3D, which is EF BF BD.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

// The points cover the input without gaps: each offset is the previous offset plus its length,
// even across bad bytes. Callers depend on this to cut the original text.
std::vector<CodePoint> DecodeUtf8(std::string_view s) {
    std::vector<CodePoint> out;
    size_t i = 0;
    while (i < s.size()) {
        auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
        unsigned lead = byte(i);
        // Length 0 marks a byte that cannot start a sequence: the continuation bytes 0x80 to 0xBF,
        // and 0xC0 and 0xC1, which could only begin overlong forms.
        size_t length = lead < 0x80                   ? 1
                        : lead >= 0xF0 && lead < 0xF8 ? 4
                        : lead >= 0xE0                ? 3
                        : lead >= 0xC2                ? 2
                                                      : 0;
        uint32_t value = kReplacement;
        bool valid = length > 0 && i + length <= s.size();
        for (size_t k = 1; valid && k < length; ++k) valid = (byte(i + k) & 0xC0) == 0x80;
        if (valid) {
            if (length == 1)
                value = lead;
            else if (length == 2)
                value = ((lead & 0x1Fu) << 6) | (byte(i + 1) & 0x3Fu);
            else if (length == 3)
                value =
                    ((lead & 0x0Fu) << 12) | ((byte(i + 1) & 0x3Fu) << 6) | (byte(i + 2) & 0x3Fu);
            else
                value = ((lead & 0x07u) << 18) | ((byte(i + 1) & 0x3Fu) << 12) |
                        ((byte(i + 2) & 0x3Fu) << 6) | (byte(i + 3) & 0x3Fu);
            // Well-formed bytes can still carry a forbidden value: an overlong form, a surrogate
            // or one past 0x10FFFF. The whole sequence then counts as one bad character: E0 80 80
            // decodes to 0, which is below 0x800, and gives one U+FFFD three bytes long.
            if ((length == 3 && value < 0x800) ||
                (length == 4 && (value < 0x10000 || value > 0x10FFFF)) ||
                (value >= 0xD800 && value <= 0xDFFF))
                value = kReplacement;
        } else {
            // Only the first byte is given up, so decoding resumes at the next one and a good
            // character after a broken sequence is kept.
            length = 1;
        }
        out.push_back({value, i, length});
        i += length;
    }
    return out;
}

std::string Printable(std::string_view text, bool keepNewlines) {
    bool clean = true;
    // Plain printable ASCII returns as it came, without decoding. A newline also ends this scan,
    // since whether it stays depends on keepNewlines.
    for (unsigned char ch : text)
        if (ch < 0x20 || ch == 0x7F || ch >= 0x80) {
            clean = false;
            break;
        }
    if (clean) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (const auto& cp : DecodeUtf8(text)) {
        if (Removed(cp.value, keepNewlines)) continue;
        // A decoded U+FFFD may come from bad bytes or stand in the text itself. Comparing the
        // source bytes tells them apart, so that bad bytes are replaced and never copied.
        if (cp.value == kReplacement && text.substr(cp.offset, cp.length) != "\xEF\xBF\xBD")
            AppendUtf8(out, kReplacement);
        else
            out.append(text.substr(cp.offset, cp.length));
    }
    return out;
}

FontChain::FontChain(std::vector<std::string> paths, int emojiIndex)
    : paths_(std::move(paths)),
      emojiIndex_(emojiIndex),
      probes_(paths_.size(), nullptr),
      tried_(paths_.size(), false) {}

FontChain::~FontChain() {
    for (auto* font : probes_)
        if (font) TTF_CloseFont(font);
}

TTF_Font* FontChain::Probe(int font) {
    auto i = static_cast<size_t>(font);
    if (i >= paths_.size()) return nullptr;
    // A font is tried once, success or not, so a missing file costs one open and at most one
    // warning. Index 0 fails without a warning here; a negative index turns into a huge one and is
    // refused above.
    if (!tried_[i]) {
        tried_[i] = true;
        int size = IsEmoji(font) ? kEmojiPixelSize : kProbePixelSize;
        probes_[i] = TTF_OpenFont(paths_[i].c_str(), size);
        if (!probes_[i] && font > 0)
            Log::Warning("fallback font not found at '" + paths_[i] +
                         "': characters only it has are drawn as a replacement mark");
    }
    return probes_[i];
}

bool FontChain::Covers(int font, uint32_t codePoint) {
    TTF_Font* probe = Probe(font);
    return probe && TTF_GlyphIsProvided32(probe, codePoint);
}

std::vector<FontChain::Run> FontChain::Split(std::string_view text) {
    std::vector<Run> runs;
    auto points = DecodeUtf8(text);
    size_t i = 0;
    while (i < points.size()) {
        // One cluster: points [i, end).
        size_t end = i + 1;
        bool wantsEmoji = false;
        // Two regional indicators make one flag. Since just one more is taken, four in a row
        // become two clusters of two.
        if (RegionalIndicator(points[i].value) && end < points.size() &&
            RegionalIndicator(points[end].value))
            ++end;
        while (end < points.size() && Joins(points[end].value)) {
            wantsEmoji = wantsEmoji || points[end].value == kEmojiPresentation ||
                         (points[end].value >= 0x1F3FB && points[end].value <= 0x1F3FF);
            bool joiner = points[end].value == kZeroWidthJoiner;
            ++end;
            // The character after a joiner is taken whatever it is, and the loop goes on with the
            // marks that follow it. This keeps a family emoji in one cluster.
            if (joiner && end < points.size()) ++end;  // the joined character
        }
        uint32_t base = points[i].value;
        wantsEmoji = wantsEmoji || EmojiByDefault(base);
        int font = -1;
        // The emoji font gets first choice when emoji is wanted; otherwise, or if it lacks the
        // character, the chain is searched from the UI font on. Marks in the cluster are not
        // checked for coverage.
        if (wantsEmoji && emojiIndex_ >= 0 && Covers(emojiIndex_, base)) font = emojiIndex_;
        for (int f = 0; font < 0 && f < size(); ++f)
            if (Covers(f, base)) font = f;
        size_t from = points[i].offset;
        size_t to = end < points.size() ? points[end].offset : text.size();
        bool replaced = font < 0 || base == kReplacement;
        if (font < 0) font = 0;
        const char* rtl = RtlScript(base);
        if (!rtl && Neutral(base) && !runs.empty() && runs.back().rtlScript) {
            // Between right-to-left letters a space belongs to their run.
            size_t next = end;
            while (next < points.size() && Neutral(points[next].value)) ++next;
            // The neutrals are skipped to see what follows. A space between two Hebrew letters
            // takes their script; before a Latin letter or at the end of the text it stays left to
            // right.
            if (next < points.size() && RtlScript(points[next].value) == runs.back().rtlScript)
                rtl = runs.back().rtlScript;
        }
        if (!runs.empty() && runs.back().font == font && runs.back().replaced == replaced &&
            runs.back().rtlScript == rtl) {
            runs.back().text.append(text.substr(from, to - from));
        } else {
            runs.push_back({std::string(text.substr(from, to - from)), font, replaced, rtl});
        }
        if (replaced) {
            // The whole cluster shows as one mark.
            std::string& run = runs.back().text;
            // The cluster's bytes were just appended, so they are cut off the end again and one
            // mark put in their place. A missing four-byte character thus leaves three bytes of
            // U+FFFD, or a single '?'.
            run.resize(run.size() - (to - from));
            if (Covers(0, kReplacement))
                AppendUtf8(run, kReplacement);
            else
                run += '?';
        }
        i = end;
    }
    return runs;
}

}  // namespace engine::render
