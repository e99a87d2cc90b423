// The built `casino` binary run as a user runs it: exit codes, what it prints,
// scripted headless runs on the demo scene, and a windowed screenshot under
// SDL's dummy video driver.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/TempDir.hpp"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

struct Result {
    int exitCode = -1;  // -1: did not exit normally (a signal)
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts newlines, so a last line without one is not included.
int LineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Each test has its own temporary folder, which holds the program's data, its captured output, the
// scripts and the screenshots.
class ProgramTest : public ::testing::Test {
protected:
    // Runs casino with these arguments (and its own data folder); env entries
    // replace the inherited ones, an empty value removes one.
    Result Run(std::vector<std::string> args, std::map<std::string, std::string> env = {}) {
        // A data folder inside the temporary one keeps a run from reading or changing the user's
        // own.
        args.insert(args.begin(), {CASINO_BINARY, "--data-dir", (dir / "data").string()});
        // Lets the program run without a sound device; a value passed by the test is kept.
        env.try_emplace("SDL_AUDIODRIVER", "dummy");
        std::vector<std::string> environment;
        // Inherited variables named in env are left out here, and the non-empty ones are added
        // below. So {"DISPLAY", ""} removes DISPLAY: it is skipped in both loops.
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            if (!env.contains(entry.substr(0, entry.find('=')))) environment.push_back(entry);
        }
        for (auto& [name, value] : env)
            if (!value.empty()) environment.push_back(name + "=" + value);

        // posix_spawn takes arrays that end in a null pointer. The pointers lead into args and
        // environment, which must not change until the process has started.
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);

        auto out = (dir / "stdout.txt").string(), err = (dir / "stderr.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Output goes to files, so a talkative run cannot block on a full pipe while the test
        // waits for it. Truncating drops what an earlier run in the same test wrote.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        pid_t pid = 0;
        Result result;
        int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(rc, 0) << "cannot start " << argv[0];
        if (rc != 0) return result;
        int status = 0;
        // The files are read only after the process has ended, when its output is complete.
        waitpid(pid, &status, 0);
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        result.out = ReadFile(out);
        result.err = ReadFile(err);
        return result;
    }

    std::string Script(const std::string& name, const std::string& text) {
        auto path = (dir / name).string();
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the path is used.
        std::ofstream(path) << text;
        return path;
    }

    // The script is always called s.txt, the name that the expected error messages begin with.
    Result RunScript(const std::string& text) {
        return Run({"--headless", "--scene", "Demo", "--script", Script("s.txt", text)});
    }

    engine::testing::TempDir dir;
};

TEST_F(ProgramTest, BadCommandLinesAreOneLineErrorsWithExitTwo) {
    struct Case {
        std::vector<std::string> args;
        // A piece of the message that names the culprit, so that the right error is matched and
        // not just any.
        std::string says;
    };
    // All but the last are faults in the line itself. The last is well formed and fails on the
    // scene name, yet ends with the same code.
    const std::vector<Case> cases = {
        {{"--bogus"}, "--bogus"},
        {{"--script", "/no/such/script.txt"}, "/no/such/script.txt"},
        {{"--log-level", "loud"}, "--log-level"},
        {{"--server", "localhost:8080"}, "--server must be an http:// or https:// URL"},
        {{"--server", "ftp://x"}, "'ftp://x'"},
        {{"--server", "http://"}, "no host"},
        {{"--server", "http://h:99999"}, "port"},
        {{"--server", "http://h/api/users"}, "no path"},
        {{"--server", "/srv/casino"}, "'/srv/casino'"},
        {{"--headless", "--scene", "Nowhere"}, "unknown scene 'Nowhere' (scenes: "},
    };
    for (const auto& c : cases) {
        Result r = Run(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args[0] << "\n" << r.err;
        EXPECT_EQ(LineCount(r.err), 1) << r.err;
        EXPECT_TRUE(r.err.starts_with("casino: ")) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    Result unknownScene = Run({"--headless", "--scene", "Nowhere"});
    EXPECT_NE(unknownScene.err.find("Demo"), std::string::npos) << unknownScene.err;
}

TEST_F(ProgramTest, WithoutADisplayItSaysSoAndSuggestsHeadless) {
    // Two ways to have no display: a driver SDL does not know, and no driver chosen with neither
    // an X nor a Wayland display to find. Empty values remove the variables.
    const std::vector<std::map<std::string, std::string>> environments = {
        {{"SDL_VIDEODRIVER", "no-such-driver"}},
        {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
    };
    for (const auto& env : environments) {
        Result r = Run({"--scene", "Demo"}, env);
        // Exit code 1 and not 2, as the command line itself is fine.
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(LineCount(r.err), 1) << r.err;
        EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    }
}

TEST_F(ProgramTest, AScriptedHeadlessRunClicksTheDemoButtonAndSeesItsLabelChange) {
    auto shot = (dir / "after.png").string();
    // The click makes the count 1 and reveals the badge. Press and release together make a second
    // click. The drag moves away before letting go and adds none, so the status still says 2. Text
    // is given both with and without quotes, and asking the button for its text finds that of its
    // child.
    Result r = RunScript(
        "# every command once, on the demo scene\n"
        "wait-scene Demo 5\n"
        "expect-text Demo/Canvas/Button \"Click me\"\n"
        "expect-visible Demo/Canvas/Button\n"
        "expect-hidden Demo/Canvas/Badge\n"
        "click Demo/Canvas/Button\n"
        "expect-text Demo/Canvas/Button/Text Clicked 1\n"
        "wait-text \"Clicked 1\" 1\n"
        "expect-visible Demo/Canvas/Badge\n"
        "press Demo/Canvas/Button\n"
        "release Demo/Canvas/Button\n"
        "expect-text Demo/Canvas/Status \"Clicked 2\"\n"
        "drag Demo/Canvas/Button 0 300\n"
        "expect-text Demo/Canvas/Status \"Clicked 2\"\n"
        "key Escape\n"
        "app-pause\n"
        "app-resume\n"
        "wait 0.5\n"
        "screenshot " +
        shot +
        "\n"
        "dump\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("screenshot: " + shot), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("scene \"Demo\" (active)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Status text=\"Clicked 2\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Button [button]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Emoji sprite=\"Demo/Burger\""), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(ProgramTest, AFailedStepPrintsItsLineAndWhatWasSeenAndExitsOne) {
    struct Case {
        std::string script;
        std::vector<std::string> says;
    };
    const std::vector<Case> cases = {
        {"wait-scene Demo\n\nexpect-text Demo/Canvas/Status \"Clicked 1\"\n",
         {"s.txt:3: expect-text Demo/Canvas/Status \"Clicked 1\": ",
          "expected \"Clicked 1\", saw \"Not clicked yet\""}},
        {"# nothing says this\nwait-text Jackpot 1.5\n",
         {"s.txt:2: wait-text Jackpot 1.5: timed out after 1.5 s (visible texts: ",
          "\"Casino demo\"", "\"Click me\""}},
        {"wait-scene MainScreen 0.5\n",
         {"s.txt:1: ", "timed out after 0.5 s (loaded scenes: Demo)"}},
        {"click Demo/Canvas/Nope\n",
         {"s.txt:1: ", "click refused: no object 'Nope' under 'Demo/Canvas' (children: ",
          "Button"}},
        {"wait-scene Demo\nexpect-hidden Demo/Canvas/Button\n",
         {"s.txt:2: ", "the object is visible"}},
        {"wait-scene Demo\nexpect-visible Demo/Canvas/Badge\n",
         {"s.txt:2: ", "the object is hidden (inactive)"}},
    };
    for (const auto& c : cases) {
        Result r = RunScript(c.script);
        // A step that fails while running gives 1; a script that cannot be parsed gives 2.
        EXPECT_EQ(r.exitCode, 1) << c.script << r.err;
        for (const auto& text : c.says) EXPECT_NE(r.err.find(text), std::string::npos) << r.err;
    }
}

TEST_F(ProgramTest, AScriptLineThatCannotBeParsedStopsTheRunBeforeItStarts) {
    auto shot = (dir / "never.png").string();
    // The screenshot comes before the faulty line. If lines ran as they were read, the file would
    // exist, so its absence shows that the whole script is parsed first.
    Result r = RunScript("screenshot " + shot + "\n# fine so far\nclick\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(LineCount(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("s.txt:3: cannot parse 'click': expected PATH"), std::string::npos)
        << r.err;
    EXPECT_FALSE(std::filesystem::exists(shot));
}

// The pixels of a PNG, read in canvas units: (0, 0) is the centre, y runs up,
// and one unit is height / 960 pixels (the window may be shrunk to fit).
class Picture {
public:
    // If loading fails the surface stays null, so callers check loaded() before asking for sizes
    // or pixels. Conversion to RGBA32 fixes the byte order in memory as red, green, blue, alpha,
    // which At relies on.
    explicit Picture(const std::string& path) {
        SDL_Surface* png = IMG_Load(path.c_str());
        if (!png) return;
        surface_ = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(png);
    }
    // SDL_FreeSurface does nothing for null, so a picture that failed to load needs no special
    // case.
    ~Picture() { SDL_FreeSurface(surface_); }
    // A copy would free the same surface twice.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    float unit() const { return surface_->h / 960.f; }

    // In a picture of 540 by 960, (-130, -200) becomes column 270 - 130 = 140 and row 480 + 200 =
    // 680. Points outside are clamped to the nearest edge pixel.
    SDL_Color At(float x, float y) const {
        int px = std::clamp(static_cast<int>(width() / 2.f + x * unit()), 0, width() - 1);
        int py = std::clamp(static_cast<int>(height() / 2.f - y * unit()), 0, height() - 1);
        // Rows are pitch bytes apart, which can be more than width times four.
        auto* p = static_cast<const uint8_t*>(surface_->pixels) + py * surface_->pitch + px * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    // Pixels of the canvas rectangle centred at (x, y) for which pred holds.
    template <class Pred>
    int Count(float x, float y, float w, float h, Pred pred) const {
        int n = 0;
        // One pixel in canvas units. At a height of 480 the step is 2, so a width of 200 gives 100
        // samples: the counts shrink with the picture, and the thresholds below have to allow for
        // that.
        float step = 1 / unit();
        for (float py = y - h / 2; py < y + h / 2; py += step)
            for (float px = x - w / 2; px < x + w / 2; px += step) n += pred(At(px, py)) ? 1 : 0;
        return n;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

// The channels are promoted to int before subtracting, so a darker channel gives a negative
// difference and does not wrap.
bool Near(SDL_Color c, int r, int g, int b) {
    return std::abs(c.r - r) <= 12 && std::abs(c.g - g) <= 12 && std::abs(c.b - b) <= 12;
}
bool White(SDL_Color c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}
// Green needs only a small lead over red but a large one over blue, so yellowish greens count too.
bool Greenish(SDL_Color c) {
    return c.g > c.r + 15 && c.g > c.b + 80;
}
bool Red(SDL_Color c) {
    return c.r > 180 && c.g < 110 && c.b < 110;
}
bool Orange(SDL_Color c) {
    return c.r > c.g + 40 && c.r > c.b + 80;
}

TEST_F(ProgramTest, AWindowedRunDrawsTheDemoSceneIntoItsScreenshot) {
    auto shot = (dir / "window.png").string();
    // A real window run, without --headless; SDL's dummy driver stands in for the display.
    Result r = Run({"--scene", "Demo", "--screenshot", shot, "--after", "0.3"},
                   {{"SDL_VIDEODRIVER", "dummy"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("screenshot: " + shot), std::string::npos) << r.out;
    Picture picture(shot);
    ASSERT_TRUE(picture.loaded()) << IMG_GetError();
    // Rounding to whole pixels may shift the ratio a little, hence the tolerance of 3.
    EXPECT_NEAR(picture.width() * 960.0 / picture.height(), 540, 3);  // portrait, as designed

    auto background = [&](float x, float y) { return Near(picture.At(x, y), 24, 30, 44); };
    EXPECT_TRUE(background(-250, -450));
    EXPECT_TRUE(background(0, 200));
    // The button's colour beside its label, white label pixels on it.
    EXPECT_TRUE(Near(picture.At(-130, -200), 46, 160, 90));
    EXPECT_TRUE(Near(picture.At(130, -200), 46, 160, 90));
    EXPECT_GT(picture.Count(0, -200, 200, 60, White), 150);
    // Title and status text.
    EXPECT_GT(picture.Count(0, 440, 500, 70, White), 300);
    EXPECT_GT(picture.Count(0, 300, 500, 60, [](SDL_Color c) { return c.r > 150 && c.g > 150; }),
              200);
    // The burger in colour: bun, tomato and lettuce, not one flat placeholder colour.
    EXPECT_GT(picture.Count(-120, 80, 180, 180, Orange), 2000);
    EXPECT_GT(picture.Count(-120, 80, 180, 180, Red), 100);
    EXPECT_GT(picture.Count(-120, 80, 180, 180, Greenish), 50);
    // The card face is white with a black pip, and holds no colour.
    EXPECT_GT(picture.Count(130, 80, 110, 160, White), 8000);
    // The burger's area ends at x = -30 and the card's begins at x = 75, so the burger cannot add
    // orange pixels here.
    EXPECT_EQ(picture.Count(130, 80, 110, 160, Orange), 0);
    // The badge is hidden until the first click.
    EXPECT_EQ(picture.Count(0, -330, 90, 90, [&](SDL_Color c) { return !Near(c, 24, 30, 44); }), 0);
}

}  // namespace
