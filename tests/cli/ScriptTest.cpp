/*
 * Checks how text scripts become commands, first from strings through ParseScript and then from
 * disk through LoadScript. Both give a result that carries a script on success and an error text
 * on failure, so the tests check the script before they touch its commands. Accepted and rejected
 * lines sit in two tables, and every row is parsed as a small script of its own, so rows share no
 * state. A predicate handed to the parser decides which names the key command accepts.
 */
#include "cli/Script.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/testing/TempDir.hpp"

namespace {

using cli::CommandKind;
using cli::ParseScript;

// Keeps the tables independent of the real key list: "key Escape" parses, while "key Hyperspace"
// fails because this returns false.
bool OnlyEscapeAndSpace(std::string_view name) {
    return name == "Escape" || name == "Space";
}

// One accepted line and the command it must produce. Rows are filled by position, so field order
// matters: drag has to spell out 0 for seconds to reach dx and dy. Numbers left out stay 0 and are
// still compared, so "wait-scene MainScreen" must yield 0 seconds when no timeout is written.
struct Case {
    const char* line;
    CommandKind kind;
    std::string path;
    std::string text;
    double seconds = 0;
    float dx = 0, dy = 0;
};

TEST(ScriptTest, EveryCommandParsesItsArguments) {
    // Unquoted words are joined by one space, so the double space in "Clicked  1" collapses. In
    // wait-text a number after other text is the timeout: "Play now 3" splits into "Play now" and
    // 3. Quotes keep a number inside the text, and within them a backslash escapes a quote or
    // another backslash.
    const std::vector<Case> cases = {
        {"wait 1.5", CommandKind::Wait, "", "", 1.5},
        {"wait 0", CommandKind::Wait, "", "", 0},
        {"wait-scene MainScreen", CommandKind::WaitScene, "MainScreen", ""},
        {"wait-scene MainScreen 20", CommandKind::WaitScene, "MainScreen", "", 20},
        {"wait-text Play now", CommandKind::WaitText, "", "Play now"},
        {"wait-text Play now 3", CommandKind::WaitText, "", "Play now", 3},
        {"wait-text \"Level 2\"", CommandKind::WaitText, "", "Level 2"},
        {"wait-text \"Level 2\" 4", CommandKind::WaitText, "", "Level 2", 4},
        {"wait-text 2000", CommandKind::WaitText, "", "2000"},  // a lone number is the text
        {"click Demo/Canvas/Button", CommandKind::Click, "Demo/Canvas/Button", ""},
        {"click \"Main Screen/Play Button\"", CommandKind::Click, "Main Screen/Play Button", ""},
        {"press A/B", CommandKind::Press, "A/B", ""},
        {"release A/B", CommandKind::Release, "A/B", ""},
        {"drag A/B -40 12.5", CommandKind::Drag, "A/B", "", 0, -40, 12.5f},
        {"key Escape", CommandKind::Key, "", "Escape"},
        {"expect-text A/Label Clicked  1", CommandKind::ExpectText, "A/Label", "Clicked 1"},
        {"expect-text A/Label \"say \\\"hi\\\" \\\\ bye\"", CommandKind::ExpectText, "A/Label",
         "say \"hi\" \\ bye"},
        {"expect-text A/Label \"\"", CommandKind::ExpectText, "A/Label", ""},
        {"expect-visible A/Panel", CommandKind::ExpectVisible, "A/Panel", ""},
        {"expect-hidden A/Panel", CommandKind::ExpectHidden, "A/Panel", ""},
        {"screenshot out/shot.png", CommandKind::Screenshot, "out/shot.png", ""},
        {"dump", CommandKind::Dump, "", ""},
        {"app-pause", CommandKind::AppPause, "", ""},
        {"app-resume", CommandKind::AppResume, "", ""},
        {"\t  click   A/B  \r", CommandKind::Click, "A/B", ""},
    };
    for (const auto& c : cases) {
        // The added newline turns the trailing \r of the last row into a CRLF ending, which must
        // not leak into the path.
        auto parse = ParseScript(std::string(c.line) + "\n", "t.txt", OnlyEscapeAndSpace);
        // ASSERT, not EXPECT: the lines below dereference the script and index its first command.
        ASSERT_TRUE(parse.script) << c.line << ": " << parse.error;
        ASSERT_EQ(parse.script->commands.size(), 1u) << c.line;
        const auto& command = parse.script->commands[0];
        EXPECT_EQ(command.kind, c.kind) << c.line;
        EXPECT_EQ(command.path, c.path) << c.line;
        EXPECT_EQ(command.text, c.text) << c.line;
        EXPECT_DOUBLE_EQ(command.seconds, c.seconds) << c.line;
        EXPECT_FLOAT_EQ(command.dx, c.dx) << c.line;
        EXPECT_FLOAT_EQ(command.dy, c.dy) << c.line;
        EXPECT_EQ(command.line, 1) << c.line;
    }
}

TEST(ScriptTest, CommentsAndBlankLinesAreSkippedButCounted) {
    auto parse = ParseScript("# start\n\n   \nwait 1\n  # more\r\ndump", "t.txt");
    ASSERT_TRUE(parse.script) << parse.error;
    ASSERT_EQ(parse.script->commands.size(), 2u);
    EXPECT_EQ(parse.script->commands[0].line, 4);
    EXPECT_EQ(parse.script->commands[0].source, "wait 1");
    EXPECT_EQ(parse.script->commands[1].line, 6);
}

TEST(ScriptTest, ALineThatCannotBeParsedIsNamedWithItsReason) {
    // Reasons are matched as prefixes, so a row may give just the start of a message. A quoted
    // number does not count as a number, and "-2" after "Hello" is a bad timeout, not another word
    // of the text.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"jump A/B", "unknown command 'jump'"},
        {"\"click\" A/B", "unknown command 'click'"},
        {"wait", "expected SECONDS"},
        {"wait soon", "SECONDS must be a number of seconds, not 'soon'"},
        {"wait -1", "SECONDS must be a number of seconds"},
        {"wait inf", "SECONDS must be a number"},
        {"wait \"2\"", "SECONDS must be a number"},
        {"wait-scene", "expected NAME [TIMEOUT]"},
        {"wait-scene A B", "TIMEOUT must be a number"},
        {"wait-scene A 1 2", "expected NAME [TIMEOUT]"},
        {"wait-text", "expected TEXT [TIMEOUT]"},
        {"wait-text Hello -2", "TIMEOUT must be a number"},
        {"wait-text \"\"", "TEXT must not be empty"},
        {"click", "expected PATH"},
        {"click A B", "expected PATH"},
        {"click \"\"", "PATH must not be empty"},
        {"drag A/B 10", "expected PATH DX DY"},
        {"drag A/B left 10", "DX and DY must be numbers"},
        {"key", "expected a key NAME"},
        {"key Hyperspace", "unknown key 'Hyperspace'"},
        {"expect-text A/B", "expected PATH TEXT"},
        {"screenshot", "expected FILE"},
        {"dump now", "expected no arguments"},
        {"click \"A/B", "unclosed quote"},
        {"click \"A\"B", "text after a closing quote"},
    };
    for (const auto& [line, why] : cases) {
        // The bad line comes third, after a command and a comment, and the valid dump behind it
        // must not rescue the script. For "jump A/B" the error starts with "my.txt:3: cannot parse
        // 'jump A/B': unknown command 'jump'".
        auto parse = ParseScript(std::string("wait 1\n# two\n") + line + "\ndump\n", "my.txt",
                                 OnlyEscapeAndSpace);
        EXPECT_FALSE(parse.script) << line;
        EXPECT_TRUE(
            parse.error.starts_with(std::string("my.txt:3: cannot parse '") + line + "': " + why))
            << line << " -> " << parse.error;
    }
}

TEST(ScriptTest, LoadScriptReadsAFileAndNamesOneItCannotRead) {
    engine::testing::TempDir dir;
    // The temporary stream dies at the end of this statement, which flushes and closes the file
    // before LoadScript opens it.
    std::ofstream(dir / "s.txt") << "wait-scene Demo\nclick Demo/Canvas/Button\n";
    auto parse = cli::LoadScript((dir / "s.txt").string());
    ASSERT_TRUE(parse.script) << parse.error;
    EXPECT_EQ(parse.script->fileName, (dir / "s.txt").string());
    EXPECT_EQ(parse.script->commands.size(), 2u);

    // A file that cannot be read is reported like a parse error: no script, and an error that
    // names the path.
    auto missing = cli::LoadScript((dir / "none.txt").string());
    EXPECT_FALSE(missing.script);
    EXPECT_NE(missing.error.find("none.txt"), std::string::npos) << missing.error;
}

}  // namespace
