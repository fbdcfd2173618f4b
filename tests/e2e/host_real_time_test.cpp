// game-host without --frames plays in real time until it is stopped; without a display it says how to get a
// window or pictures and shows that it lives.

#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "host_process.h"

namespace {

struct RealTimeRun {
    int status;
    std::string output;
};

// game-host on no display at all, stopped with SIGINT after `seconds`.
RealTimeRun runWithoutDisplay(const std::string& arguments, int seconds) {
    std::string output = ::testing::TempDir() + "real_time_" + std::to_string(getpid()) + ".txt";
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY timeout --preserve-status -s INT " +
                          std::to_string(seconds) + " " + IDLE_GAME_HOST + " " + arguments + " >" + output +
                          " 2>&1";
    int status = RunCommand(command);
    return RealTimeRun{status, ReadFile(output)};
}

TEST(GameHostRealTime, WithoutADisplayItSaysSoOnceAndPrintsAStatusLine) {
    RealTimeRun run = runWithoutDisplay("--screen 90x160 --seed 1", 7);
    EXPECT_EQ(run.status, 0) << "SIGINT is a normal end: " << run.output;
    size_t hint = run.output.find("game-host: no display");
    ASSERT_NE(hint, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("game-host: no display", hint + 1), std::string::npos) << "one hint";
    EXPECT_NE(run.output.find("--window"), std::string::npos) << "how to get a window";
    EXPECT_NE(run.output.find("--screenshot"), std::string::npos) << "how to script pictures";
    EXPECT_NE(run.output.find(" s of game time, "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(" frames, scene LogoScene"), std::string::npos) << run.output;
}

TEST(GameHostRealTime, AWindowAskedForWithoutADisplayIsRefusedInOneLine) {
    RealTimeRun run = runWithoutDisplay("--window --frames 10", 20);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("game-host: no window"), std::string::npos) << run.output;
    EXPECT_EQ(runWithoutDisplay("--headless --frames 10", 20).status, 0);
}

}  // namespace
