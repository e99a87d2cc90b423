/*
 * Turns script text into a list of typed commands, or into one error for the first line that does
 * not fit. ParseScript cuts the text into lines, Tokenize cuts a line into arguments, the Commands
 * table gives the command's kind and argument shape, and ParseArguments checks the arguments and
 * stores them in the ScriptCommand. Helpers report failure by returning false and filling in a
 * reason, to which ParseScript adds the file name and line number. LoadScript only reads the file
 * and passes its text on.
 */
#include "cli/Script.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace cli {
namespace {

struct Token {
    std::string text;
    // Kept because quoting changes the meaning: "5" in quotes is text, not a number, and a quoted
    // first word is not accepted as a command.
    bool quoted = false;
};

// Splits a line into arguments; false with a reason on an unclosed quote.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& why) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        Token token;
        if (line[i] == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char ch = line[i++];
                // A backslash before any other character stays as it is, so "C:\dir" keeps its
                // backslash.
                if (ch == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    token.text += line[i++];
                } else if (ch == '"') {
                    closed = true;
                    break;
                } else {
                    token.text += ch;
                }
            }
            if (!closed) {
                why = "unclosed quote";
                return false;
            }
            // Rejects "a"b instead of joining it or splitting it in two. A quote inside an
            // unquoted word, as in a"b, is an ordinary character.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                why = "text after a closing quote";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') token.text += line[i++];
        }
        tokens.push_back(std::move(token));
    }
    return true;
}

// Gives a value only if the whole unquoted token is a finite number. "10s" fails because
// characters are left over, "inf" because it is not finite, and "+5" because from_chars takes no
// plus sign.
std::optional<double> Number(const Token& token) {
    if (token.quoted || token.text.empty()) return std::nullopt;
    double value = 0;
    auto* end = token.text.data() + token.text.size();
    auto [ptr, ec] = std::from_chars(token.text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Joins tokens from up to but not including to. Words are separated by one space, however many the
// line had between them; spaces inside quotes survive.
std::string Join(const std::vector<Token>& tokens, size_t from, size_t to) {
    std::string text;
    for (size_t i = from; i < to; ++i) {
        if (i > from) text += ' ';
        text += tokens[i].text;
    }
    return text;
}

// Links a command to the form of its arguments. Commands with the same form share a shape, so
// ParseArguments has one case per shape, not per command.
struct Grammar {
    CommandKind kind;
    enum Shape { None, Seconds, NameTimeout, TextTimeout, Path, PathXY, Key, PathText, File } shape;
};

const std::map<std::string, Grammar, std::less<>>& Commands() {
    static const std::map<std::string, Grammar, std::less<>> commands{
        {"wait", {CommandKind::Wait, Grammar::Seconds}},
        {"wait-scene", {CommandKind::WaitScene, Grammar::NameTimeout}},
        {"wait-text", {CommandKind::WaitText, Grammar::TextTimeout}},
        {"click", {CommandKind::Click, Grammar::Path}},
        {"press", {CommandKind::Press, Grammar::Path}},
        {"release", {CommandKind::Release, Grammar::Path}},
        {"drag", {CommandKind::Drag, Grammar::PathXY}},
        {"key", {CommandKind::Key, Grammar::Key}},
        {"expect-text", {CommandKind::ExpectText, Grammar::PathText}},
        {"expect-visible", {CommandKind::ExpectVisible, Grammar::Path}},
        {"expect-hidden", {CommandKind::ExpectHidden, Grammar::Path}},
        {"screenshot", {CommandKind::Screenshot, Grammar::File}},
        {"dump", {CommandKind::Dump, Grammar::None}},
        {"app-pause", {CommandKind::AppPause, Grammar::None}},
        {"app-resume", {CommandKind::AppResume, Grammar::None}},
    };
    return commands;
}

// Fills the command from its arguments; false with a reason.
bool ParseArguments(const Grammar& g, const std::vector<Token>& args, ScriptCommand& c,
                    KeyNameCheck keyKnown, std::string& why) {
    // Also serves to produce the usage message where the number of arguments is already known to
    // be wrong: for wait-scene with three arguments, count(1, ...) fails and sets why.
    auto count = [&](size_t n, const char* usage) {
        if (args.size() == n) return true;
        why = std::string("expected ") + usage;
        return false;
    };
    auto nonEmpty = [&](const Token& token, std::string& out, const char* what) {
        out = token.text;
        if (!out.empty()) return true;
        why = std::string(what) + " must not be empty";
        return false;
    };
    auto nonNegative = [&](const Token& token, double& out, const char* what) {
        auto value = Number(token);
        if (!value || *value < 0) {
            why = std::string(what) + " must be a number of seconds, not '" + token.text + "'";
            return false;
        }
        out = *value;
        return true;
    };
    switch (g.shape) {
        case Grammar::None:
            return count(0, "no arguments");
        case Grammar::Seconds:
            return count(1, "SECONDS") && nonNegative(args[0], c.seconds, "SECONDS");
        case Grammar::NameTimeout:
            if (args.empty() || args.size() > 2) return count(1, "NAME [TIMEOUT]");
            if (!nonEmpty(args[0], c.path, "NAME")) return false;
            return args.size() == 1 || nonNegative(args[1], c.seconds, "TIMEOUT");
        case Grammar::TextTimeout: {
            if (args.empty()) return count(1, "TEXT [TIMEOUT]");
            size_t end = args.size();
            // A lone argument is the text even if it is a number: "wait-text 42" waits for "42".
            // In "wait-text Level 3 10" the 10 becomes the time-out and the text is "Level 3".
            if (end >= 2)
                if (auto t = Number(args[end - 1])) {
                    // Called for its error message; a negative number makes it return false.
                    if (*t < 0) return nonNegative(args[end - 1], c.seconds, "TIMEOUT");
                    c.seconds = *t;
                    --end;
                }
            c.text = Join(args, 0, end);
            // An empty text would be found in every string, so the wait would end on the first
            // visible text.
            if (!c.text.empty()) return true;
            why = "TEXT must not be empty";
            return false;
        }
        case Grammar::Path:
            return count(1, "PATH") && nonEmpty(args[0], c.path, "PATH");
        case Grammar::PathXY: {
            if (!count(3, "PATH DX DY") || !nonEmpty(args[0], c.path, "PATH")) return false;
            auto x = Number(args[1]), y = Number(args[2]);
            if (!x || !y) {
                why = "DX and DY must be numbers";
                return false;
            }
            // Unlike times, offsets may be negative.
            c.dx = static_cast<float>(*x);
            c.dy = static_cast<float>(*y);
            return true;
        }
        case Grammar::Key:
            if (!count(1, "a key NAME")) return false;
            c.text = args[0].text;
            if (keyKnown && !keyKnown(c.text)) {
                why = "unknown key '" + c.text + "'";
                return false;
            }
            return true;
        case Grammar::PathText:
            if (args.size() < 2) return count(2, "PATH TEXT");
            if (!nonEmpty(args[0], c.path, "PATH")) return false;
            // TEXT may be empty here: expect-text PATH "" checks that a text is blank.
            c.text = Join(args, 1, args.size());
            return true;
        case Grammar::File:
            return count(1, "FILE") && nonEmpty(args[0], c.path, "FILE");
    }
    return false;
}

}  // namespace

ScriptParse ParseScript(std::string_view text, std::string fileName, KeyNameCheck keyKnown) {
    ScriptParse result;
    Script script;
    script.fileName = fileName;
    int lineNo = 0;
    size_t pos = 0;
    // After the last line pos becomes text.size() + 1, which ends the loop. Text that ends in a
    // newline yields one more empty line, which is skipped below.
    while (pos <= text.size()) {
        auto nl = text.find('\n', pos);
        auto line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        // Drops the carriage return of a CRLF line end, which would otherwise stick to the last
        // argument.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        auto first = line.find_first_not_of(" \t");
        // A '#' starts a comment only as the first character after leading blanks; later in a line
        // it belongs to an argument.
        if (first == std::string_view::npos || line[first] == '#') continue;
        line = line.substr(first);
        auto last = line.find_last_not_of(" \t");
        line = line.substr(0, last + 1);

        // The commands parsed so far stay in the local script, so a failed result carries an error
        // and no script.
        auto fail = [&](const std::string& why) {
            result.error = fileName + ":" + std::to_string(lineNo) + ": cannot parse '" +
                           std::string(line) + "': " + why;
            return result;
        };
        std::vector<Token> tokens;
        std::string why;
        if (!Tokenize(line, tokens, why)) return fail(why);
        // The line is not blank here, so there is at least one token.
        auto it = Commands().find(tokens[0].text);
        if (tokens[0].quoted || it == Commands().end())
            return fail("unknown command '" + tokens[0].text + "'");
        ScriptCommand command;
        command.kind = it->second.kind;
        command.line = lineNo;
        command.source = std::string(line);
        std::vector<Token> args(tokens.begin() + 1, tokens.end());
        if (!ParseArguments(it->second, args, command, keyKnown, why)) return fail(why);
        script.commands.push_back(std::move(command));
    }
    result.script = std::move(script);
    return result;
}

ScriptParse LoadScript(const std::string& path, KeyNameCheck keyKnown) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ScriptParse result;
        result.error = "cannot read script file '" + path + "'";
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseScript(text.str(), path, keyKnown);
}

}  // namespace cli
