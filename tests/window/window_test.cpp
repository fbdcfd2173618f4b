// game-host in a real window on a virtual X display (xvfb-run): the window shows what the screenshot path
// draws, the mouse reaches the game like scripted input, and closing the window stores the game. Each test
// starts its own display, so none needs one from the machine.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "../e2e/host_process.h"
#include "engine/platform/image.h"

namespace {

// The windowed host under ASan: SDL's X11 and session-bus libraries keep a few blocks to the end, which
// are not the game's; leaks are looked for in the headless runs of the same code.
const std::string kHost = std::string("ASAN_OPTIONS=detect_leaks=0 ") + IDLE_GAME_HOST;

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (RunCommand("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null") != 0)
            GTEST_SKIP() << "xvfb-run and xdotool are installed by scripts/deps";
        _dir = ::testing::TempDir() + "window_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        RunCommand("rm -rf " + _dir + " && mkdir -p " + _dir);
    }

    std::string path(const std::string& name) const { return _dir + "/" + name; }

    // Runs a shell script on a display of its own (and, unless it says otherwise, SDL's silent audio
    // driver); its exit status, with what it printed in `output`.
    int onDisplay(const std::string& script, std::string& output) const {
        std::ofstream(path("script.sh")) << "set -e\nexport SDL_AUDIODRIVER=dummy\n" << script;
        int status = RunCommand("xvfb-run -a -s '-screen 0 1280x1024x24' sh " + path("script.sh") + " >" +
                                path("output.txt") + " 2>&1");
        output = ReadFile(path("output.txt"));
        return status;
    }

    // A real-time windowed host in the background, its window found, and `then` done to it: $w is the
    // window, $host the process, and `reached T` waits until the game time T of a --window-shot has come
    // (wall time says little on a busy machine). The script ends with the host's status and output.
    std::string aroundWindow(const std::string& arguments, const std::string& then) const {
        std::string log = path("host.txt");
        return kHost + " --window " + arguments + " >" + log + " 2>&1 &\nhost=$!\n" +
               "reached() {\n  n=0\n  until grep -q \"window shot at $1 s\" " + log +
               "; do\n    n=$((n + 1))\n    if [ $n -gt 1500 ]; then kill $host; cat " + log +
               "; exit 3; fi\n    sleep 0.2\n  done\n}\n" +
               "w=$(xdotool search --sync --name '^game-host$' | head -n 1)\n" + then +
               "\nstatus=0\nwait $host || status=$?\ncat " + log + "\nexit $status\n";
    }

    std::string closeWindow() const {
        return std::string("python3 ") + IDLE_SOURCE_DIR + "/tests/window/close_window.py $w";
    }

    std::string _dir;
};

// A JSON value as text after `"key": `: enough for the scene and the money.
std::string JsonValue(const std::string& json, const std::string& key) {
    size_t at = json.find("\"" + key + "\": ");
    if (at == std::string::npos) return "";
    size_t start = at + key.size() + 4;
    size_t end = json.find_first_of(",\n}", start);
    std::string value = json.substr(start, end - start);
    if (!value.empty() && value.front() == '"') value = value.substr(1, value.size() - 2);
    return value;
}

// The largest difference of a colour channel between two pictures of one size, each shown over black as the
// window shows it; -1 when a picture is missing or the sizes differ.
int LargestDifference(const std::string& a, const std::string& b) {
    engine::Image* first = engine::Image::create();
    engine::Image* second = engine::Image::create();
    int largest = -1;
    if (first->initWithImageFile(a) && second->initWithImageFile(b) &&
        first->getWidth() == second->getWidth() && first->getHeight() == second->getHeight()) {
        largest = 0;
        const unsigned char* p = first->getData();
        const unsigned char* q = second->getData();
        for (size_t i = 0; i < first->getDataLen(); i += 4) {
            for (size_t c = 0; c < 3; ++c) {
                int left = (p[i + c] * p[i + 3] + 127) / 255;
                int right = (q[i + c] * q[i + 3] + 127) / 255;
                largest = std::max(largest, std::abs(left - right));
            }
        }
    }
    first->release();
    second->release();
    return largest;
}

TEST_F(WindowTest, TheWindowShowsWhatTheScreenshotDrawsAndScriptedInputReachesTheGame) {
    std::ofstream(path("tap.txt")) << "0.5 down 1 90 160\n0.55 up 1 90 160\n";
    std::string output;
    int status = onDisplay(
        kHost + " --window --frames 150 --screen 180x320 --seed 1 --data " + path("data") + " --input " +
            path("tap.txt") + " --screenshot 0.3:" + path("logo.png") +
            " --window-shot 0.3:" + path("logo-window.png") + " --screenshot 2:" + path("comic.png") +
            " --window-shot 2:" + path("comic-window.png") + " --dump-state " + path("state.json") + "\n",
        output);
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("window shot at 2 s written to " + path("comic-window.png")), std::string::npos)
        << output;
    for (const char* shot : {"logo", "comic"}) {
        SCOPED_TRACE(shot);
        int difference =
            LargestDifference(path(std::string(shot) + ".png"), path(std::string(shot) + "-window.png"));
        EXPECT_GE(difference, 0) << "both pictures are written, of one size";
        EXPECT_LE(difference, 1) << "the window shows the renderer's picture";
    }
    EXPECT_GT(LargestDifference(path("logo.png"), path("comic.png")), 32) << "the tap moved the game on";
    EXPECT_EQ(JsonValue(ReadFile(path("state.json")), "scene"), "StoryScene");
}

TEST_F(WindowTest, AMouseClickOnTheLogoLeavesItLikeAScriptedTapAndMusicSounds) {
    std::string output;
    std::string audio = path("audio.raw");
    int status =
        onDisplay("export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + audio + "\n" +
                      aroundWindow("--screen 180x320 --seed 1 --data " + path("data") + " --dump-state " +
                                       path("state.json") + " --window-shot 1:" + path("logo.png"),
                                   "reached 1\nxdotool mousemove --window $w 90 160 click 1\nsleep 3\n" +
                                       closeWindow()),
                  output);
    ASSERT_EQ(status, 0) << output;
    EXPECT_EQ(JsonValue(ReadFile(path("state.json")), "scene"), "StoryScene") << output;
    EXPECT_NE(output.find(" presented, "), std::string::npos) << "the run reports its frames: " << output;
    std::string sound = ReadFile(audio);
    EXPECT_GT(sound.size(), 44100u) << "seconds of mixed sound went to the disk driver";
    EXPECT_NE(sound.find_first_not_of('\0'), std::string::npos) << "and they are not silence";
}

TEST_F(WindowTest, ClosingTheWindowStoresTheMoneyEarned) {
    // The first play's script on a quarter-size screen, in real time: by 20 s the finger has caught coins.
    std::ifstream script(std::string(IDLE_TEST_FIXTURES_DIR) + "/e2e/first_play.txt");
    std::ofstream scaled(path("first_play.txt"));
    for (std::string line; std::getline(script, line);) {
        std::istringstream words(line);
        std::string time, kind;
        long id = 0;
        float x = 0, y = 0;
        if (line.empty() || line[0] == '#' || !(words >> time >> kind >> id >> x >> y)) continue;
        scaled << time << " " << kind << " " << id << " " << x / 4 << " " << y / 4 << "\n";
    }
    scaled.close();
    std::string data = path("data");
    std::string output;
    int status = onDisplay(
        aroundWindow("--screen 180x320 --seed 1 --data " + data + " --input " + path("first_play.txt") +
                         " --dump-state " + path("closed.json") + " --window-shot 20:" + path("late.png"),
                     "reached 20\n" + closeWindow()),
        output);
    ASSERT_EQ(status, 0) << output;
    std::string earned = JsonValue(ReadFile(path("closed.json")), "m_llMoney");
    ASSERT_FALSE(earned.empty()) << output;
    EXPECT_GT(std::atoll(earned.c_str()), 0) << output;
    // A short second start, as the core loop's test makes it: the start-up chain loads the record.
    ASSERT_EQ(RunCommand(std::string(IDLE_GAME_HOST) + " --headless --frames 30 --data " + data +
                         " --dump-state " + path("next.json") + " >/dev/null 2>&1"),
              0);
    EXPECT_EQ(JsonValue(ReadFile(path("next.json")), "m_llMoney"), earned)
        << "the next start finds the money";
}

}  // namespace
