#pragma once
// FontChain: which font draws each character of a text (internal to
// engine_render). The chain is the UI font, then the fallbacks in order
// (colour emoji, then CJK); a character none of them has is drawn as the
// replacement mark U+FFFD (or "?" when the UI font lacks that too).
//
// Split cuts a text into runs of one font each, by grapheme-like clusters: a
// base character with the marks, variation selectors, skin tones, keycaps and
// zero-width joiners that follow it (so a joined emoji sequence stays one
// run of the emoji font, which draws it as one picture). A cluster asking for
// emoji presentation (U+FE0F) prefers the emoji font. The chain opens each
// font once, at a probe size, only to ask what it covers; Painter opens the
// sizes it draws with. Printable strips what must never reach a font.
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

// Text without control characters (U+0000-U+001F, U+007F) and direction
// overrides and isolates (U+202A-U+202E, U+2066-U+2069); '\n' stays when
// keepNewlines. Invalid UTF-8 bytes become U+FFFD.
std::string Printable(std::string_view text, bool keepNewlines);

// The code points of UTF-8 text, with the byte offset where each starts.
struct CodePoint {
    uint32_t value;
    size_t offset;
    size_t length;
};
std::vector<CodePoint> DecodeUtf8(std::string_view text);

class FontChain {
public:
    static constexpr int kEmojiPixelSize = 109;  // Noto Color Emoji's only bitmap size

    struct Run {
        std::string text;  // the run's characters (the replacement mark for a missing one)
        int font = 0;      // index in the chain
        bool replaced = false;
        const char* rtlScript = nullptr;  // "Arab" / "Hebr": shape right to left
    };

    // paths[0]: the UI font; emojiIndex: which of them is the colour emoji
    // font (drawn at kEmojiPixelSize and scaled; -1: none).
    FontChain(std::vector<std::string> paths, int emojiIndex);
    ~FontChain();
    FontChain(const FontChain&) = delete;
    FontChain& operator=(const FontChain&) = delete;

    std::vector<Run> Split(std::string_view text);
    bool Covers(int font, uint32_t codePoint);
    bool IsEmoji(int font) const { return font == emojiIndex_; }
    const std::string& Path(int font) const { return paths_[static_cast<size_t>(font)]; }
    int size() const { return static_cast<int>(paths_.size()); }

private:
    TTF_Font* Probe(int font);

    std::vector<std::string> paths_;
    int emojiIndex_;
    std::vector<TTF_Font*> probes_;
    std::vector<bool> tried_;
};

}  // namespace engine::render
