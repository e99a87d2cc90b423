/*
 * Checks the command-line parser by calling it in-process. The result carries either a set of
 * options or an exit code with text: help goes to out with code 0, errors go to err with code 2.
 * Parse puts a program name in front of the arguments, as a real argv has, so test cases list only
 * what a user would type after it.
 */
#include "cli/Options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

cli::ParsedOptions Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "casino");
    return cli::ParseOptions(static_cast<int>(args.size()), args.data());
}

TEST(OptionsTest, HelpListsEveryOptionOnStdoutAndExitsZero) {
    auto parsed = Parse({"--help"});
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.exitCode, 0);
    EXPECT_TRUE(parsed.err.empty());
    // This list is kept by hand, so a new option is only covered once it is added here.
    for (const char* option :
         {"--server", "--headless", "--scene", "--data-dir", "--screenshot", "--after", "--script",
          "--seed", "--log-level", "--ads", "--draw-always"})
        EXPECT_NE(parsed.out.find(option), std::string::npos) << option << " missing from\n"
                                                              << parsed.out;
}

TEST(OptionsTest, EveryOptionReachesTheOptions) {
    // Log level and ads get values other than their defaults, "info" and "available", so an option
    // that was parsed but dropped would show.
    auto parsed = Parse({"--server", "http://10.0.0.5:8080", "--headless", "--scene", "BlackJack",
                         "--data-dir", "/tmp/somewhere", "--seed", "42", "--log-level", "warning",
                         "--screenshot", "out.png", "--after", "2.5", "--ads", "none"});
    ASSERT_TRUE(parsed.options) << parsed.err;
    const cli::Options& o = *parsed.options;
    EXPECT_EQ(o.server, "http://10.0.0.5:8080");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "BlackJack");
    EXPECT_EQ(o.dataDir, "/tmp/somewhere");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.logLevel, "warning");
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_DOUBLE_EQ(o.after, 2.5);
    EXPECT_EQ(o.ads, "none");

    auto plain = Parse({});
    ASSERT_TRUE(plain.options);
    EXPECT_FALSE(plain.options->headless);
    // Without --seed the seed stays empty, which differs from a seed of 0.
    EXPECT_FALSE(plain.options->seed);
    EXPECT_EQ(plain.options->logLevel, "info");
    EXPECT_EQ(plain.options->ads, "available");
    EXPECT_FALSE(Parse({"--ads", "sometimes"}).options);
}

TEST(OptionsTest, BadCommandLinesAreOneLineErrorsWithExitTwo) {
    // The negative --after comes with a screenshot so that only its value is at fault. "--scene"
    // lacks its value, and "extra" belongs to no option.
    const std::vector<std::vector<const char*>> cases = {
        {"--bogus"},
        {"--log-level", "loud"},
        {"--after", "-1", "--screenshot", "x.png"},
        {"--after", "3"},  // --after without --screenshot
        {"--seed", "many"},
        {"--scene"},
        {"extra"},
    };
    for (const auto& args : cases) {
        auto parsed = Parse(args);
        EXPECT_FALSE(parsed.options) << args[0];
        EXPECT_EQ(parsed.exitCode, 2) << args[0];
        EXPECT_TRUE(parsed.out.empty()) << args[0];
        ASSERT_FALSE(parsed.err.empty()) << args[0];
        EXPECT_TRUE(parsed.err.starts_with("casino: ")) << parsed.err;
        // The first newline is also the last character, so the message is exactly one finished
        // line.
        EXPECT_EQ(parsed.err.find('\n'), parsed.err.size() - 1) << parsed.err;
    }
}

}  // namespace
