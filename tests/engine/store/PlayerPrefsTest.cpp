/*
 * Checks that preferences keep their values and types through a save and a reload, and that a
 * missing, damaged or unwritable file leads to defaults or a warning instead of a failure. The
 * store is static, so the fixture points it at a file in a temporary folder and resets it
 * afterwards. Reopen drops what is in memory, after which the next read loads the file again; only
 * what Save wrote can come back.
 */
#include "engine/store/PlayerPrefs.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Statics.hpp"
#include "engine/testing/LogCapture.hpp"
#include "engine/testing/TempDir.hpp"

using engine::PlayerPrefs;
using engine::testing::LogCapture;
using engine::testing::TempDir;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are on disk.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next read. The folder must already exist.
    std::ofstream(path, std::ios::binary) << text;
}

class PlayerPrefsTest : public ::testing::Test {
protected:
    // The location survives Statics::ResetAll, since tests read the same file after Reopen without
    // setting it again. TearDown therefore has to put it back itself.
    void SetUp() override { PlayerPrefs::SetLocation(file); }
    void TearDown() override {
        PlayerPrefs::SetLocation({});
        engine::Statics::ResetAll();
    }
    // A fresh process reading the same file.
    void Reopen() { engine::Statics::ResetAll(); }

    TempDir dir;
    // Built from dir, so it must stay declared after it. The "prefs" folder does not exist yet;
    // the first Save has to create it.
    fs::path file = dir / "prefs" / "preferences.json";
};

}  // namespace

TEST_F(PlayerPrefsTest, MissingFileReadsDefaults) {
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("CurrencyBalanceCoinsAlias", 100), 100);
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("x"), 0.f);
    EXPECT_EQ(PlayerPrefs::GetString("x"), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
    // A missing file is the normal first start and logs nothing, unlike the damaged files further
    // down.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(PlayerPrefsTest, ValuesSurviveSaveAndReload) {
    PlayerPrefs::SetInt("UserLevel", -3);
    PlayerPrefs::SetFloat("MusicVolume", 0.1f);
    PlayerPrefs::SetString("Player_id", "guest \"42\" ü");
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::SetInt("UserLevel", 4);  // replaces
    ASSERT_TRUE(PlayerPrefs::Save());

    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("UserLevel"), 4);
    // Compared exactly: 0.1f must come back as the very same float after passing through text.
    EXPECT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("Player_id"), "guest \"42\" ü");
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    // A stored empty string counts as a value, so the fallback is not used.
    EXPECT_EQ(PlayerPrefs::GetString("empty", "fallback"), "");
}

TEST_F(PlayerPrefsTest, UnsavedChangesAreNotOnDisk) {
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("a", 2);
    // Drops the unsaved 2, leaving the 1 from the last Save.
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

TEST_F(PlayerPrefsTest, AKeyReadAsAnotherTypeGivesTheDefault) {
    PlayerPrefs::SetString("n", "12");
    PlayerPrefs::SetInt("i", 12);
    // The text "12" is not parsed as a number, and below an int is not widened to a float.
    EXPECT_EQ(PlayerPrefs::GetInt("n", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("i", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
    PlayerPrefs::SetFloat("n", 2.5f);  // the type follows the last write
    EXPECT_EQ(PlayerPrefs::GetFloat("n"), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("n", "gone"), "gone");
}

TEST_F(PlayerPrefsTest, WrongTypesInTheFileFallBackToDefaults) {
    // The file is written by hand here, without a Save to create its folder.
    fs::create_directories(file.parent_path());
    WriteFile(file, R"({"CurrencyBalanceCoinsAlias": "lots", "MusicVolume": 1, "UserLevel": 2.5,
                        "flag": true, "list": [1], "nothing": null, "big": 99999999999,
                        "huge": 1e308, "ok": 3})");
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("CurrencyBalanceCoinsAlias", 100), 100);
    EXPECT_EQ(PlayerPrefs::GetFloat("MusicVolume", 0.75f), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetInt("UserLevel", 0), 0);
    // 99999999999 does not fit a 32-bit int, whose largest value is 2147483647; it gives the
    // default and is not cut down.
    EXPECT_EQ(PlayerPrefs::GetInt("big", -1), -1);
    // 1e308 is a valid double, but a float ends near 3.4e38.
    EXPECT_FALSE(PlayerPrefs::HasKey("huge"));  // beyond a float: not read as infinity
    EXPECT_FALSE(PlayerPrefs::HasKey("flag"));
    EXPECT_EQ(PlayerPrefs::GetInt("ok"), 3);
    // One warning covers the whole file, however many values in it are unusable.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(PlayerPrefsTest, DamagedFileWarnsOnceReadsEmptyAndNextSaveIsGood) {
    PlayerPrefs::SetInt("coins", 70);
    PlayerPrefs::SetString("Player_id", "abc");
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string good = ReadFile(file);

    // The last two are valid JSON but not objects, so parsing alone is not enough to accept a
    // file. An empty file counts as damaged too.
    const std::pair<const char*, std::string> damages[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"empty", ""},
        {"garbage", "\x01\x02\xff not json"},
        {"array", "[1, 2, 3]"},
        {"text", "\"coins\""},
    };
    for (const auto& [name, text] : damages) {
        WriteFile(file, text);
        Reopen();
        // Starting the capture after Reopen is early enough because the file is loaded by the
        // first read, not by the reset.
        LogCapture log;
        EXPECT_EQ(PlayerPrefs::GetInt("coins", 100), 100) << name;
        EXPECT_FALSE(PlayerPrefs::HasKey("Player_id")) << name;
        PlayerPrefs::GetString("Player_id");
        // Three reads, one warning: the damage is reported on loading and not again for each key.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << name;
        EXPECT_TRUE(log.Contains("damaged")) << name;

        ASSERT_TRUE(PlayerPrefs::Save()) << name;
        // Saving with nothing set must still replace the damaged text with a JSON object.
        EXPECT_TRUE(nlohmann::json::parse(ReadFile(file)).is_object()) << name;
        PlayerPrefs::SetInt("coins", 70);
        ASSERT_TRUE(PlayerPrefs::Save());
        Reopen();
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 70) << name;
        PlayerPrefs::SetString("Player_id", "abc");
    }
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAll) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetString("Player_id", "p");
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::DeleteKey("a");
    // Deleting an unknown key does nothing and leaves the others alone.
    PlayerPrefs::DeleteKey("never there");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));

    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(PlayerPrefs::GetString("Player_id"), "");
    // The file still holds "b" and "Player_id" from the first Save, so the deletion has to be
    // written out to survive the reload.
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Player_id"));
}

TEST_F(PlayerPrefsTest, SaveReplacesTheFileAtomicallyAndPrivately) {
    PlayerPrefs::SetInt("v", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // A second name for the old file: writing in place would change it too.
    fs::path oldCopy = dir / "old-link";
    // Both names share one file on disk. When Save puts a new file under the first name, the link
    // keeps the old content with 1.
    fs::create_hard_link(file, oldCopy);

    PlayerPrefs::SetInt("v", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_NE(ReadFile(oldCopy).find("\"v\": 1"), std::string::npos);
    EXPECT_NE(ReadFile(file).find("\"v\": 2"), std::string::npos);

    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask keeps only the permission bits; 0600 lets the owner read and write and nobody else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    int entries = 0;
    // The hard link lies one folder up, so only the preferences file should be counted here.
    for ([[maybe_unused]] auto& entry : fs::directory_iterator(file.parent_path())) ++entries;
    EXPECT_EQ(entries, 1) << "no temp file left behind";
}

TEST_F(PlayerPrefsTest, FailedSaveWarnsAndKeepsTheValues) {
    // A plain file stands where a folder is needed, so the save fails whatever rights the test
    // runs with.
    WriteFile(dir / "not-a-folder", "x");
    PlayerPrefs::SetLocation(dir / "not-a-folder" / "preferences.json");
    PlayerPrefs::SetInt("v", 2);
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(log.Count("could not be saved", engine::LogLevel::Warning), 1);
    // A failed save leaves the values in memory.
    EXPECT_EQ(PlayerPrefs::GetInt("v"), 2);
}

TEST_F(PlayerPrefsTest, DefaultLocationFollowsXdgDataHomeThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied because setenv may invalidate what getenv returned; afterwards the pointers only tell
    // whether a variable was set.
    std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";

    // An empty location means the default path, which is worked out from the environment and the
    // app name.
    PlayerPrefs::SetLocation({});
    PlayerPrefs::SetAppName("someapp");
    ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    EXPECT_EQ(PlayerPrefs::Location(), dir / "xdg" / "someapp" / "preferences.json");
    PlayerPrefs::SetInt("k", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(fs::exists(dir / "xdg" / "someapp" / "preferences.json"));

    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", (dir / "home").c_str(), 1);
    EXPECT_EQ(PlayerPrefs::Location(),
              dir / "home" / ".local" / "share" / "someapp" / "preferences.json");

    // The variable was unset above, so nothing is left to do if it was absent at the start.
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
    PlayerPrefs::SetAppName("");
}
