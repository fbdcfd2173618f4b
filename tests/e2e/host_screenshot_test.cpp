// game-host --screenshot: the frames asked for are written as PNG pictures of the screen's size.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/image.h"
#include "host_process.h"

namespace {

struct HostOutcome {
    int status;
    std::string output;
};

// Standard error joins standard output in one file; the order of the redirections matters, since
// 2>&1 copies where standard output points at that moment. The text is read before the file is
// removed.
HostOutcome runHost(const std::string& arguments) {
    // One file per test process: the tests of this file run side by side.
    std::string outputFile =
        ::testing::TempDir() + "host_screenshot_output_" + std::to_string(getpid()) + ".txt";
    std::string command = std::string(IDLE_GAME_HOST) + " " + arguments + " >" + outputFile + " 2>&1";
    int status = RunCommand(command);
    std::string text = ReadFile(outputFile);
    std::remove(outputFile.c_str());
    return HostOutcome{status, text};
}

}  // namespace

TEST(GameHostScreenshot, WritesEachRequestedFrameAndSaysWhere) {
    std::string folder = ::testing::TempDir() + "shots_" + std::to_string(getpid());
    // The test does not make the folder, so game-host has to. The option may be repeated, and 40
    // frames carry the run past 0.5 s of game time.
    HostOutcome run = runHost("--frames 40 --screen 90x160 --seed 1 --screenshot 0:" + folder +
                              "/first.png --screenshot 0.5:" + folder + "/half.png");
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* name : {"first.png", "half.png"}) {
        std::string path = folder + "/" + name;
        EXPECT_NE(run.output.find("written to " + path), std::string::npos) << run.output;
        engine::Image* image = engine::Image::create();
        // Fatal, because the size of a picture that did not load means nothing.
        ASSERT_TRUE(image->initWithImageFile(path)) << path;
        EXPECT_EQ(image->getWidth(), 90);
        EXPECT_EQ(image->getHeight(), 160);
        image->release();
        std::remove(path.c_str());
    }
    // rmdir removes only an empty folder, which is why the pictures are deleted first.
    rmdir(folder.c_str());
}

TEST(GameHostScreenshot, AFrameTheRunNeverReachesFailsTheRun) {
    std::string file = ::testing::TempDir() + "never_" + std::to_string(getpid()) + ".png";
    HostOutcome run = runHost("--frames 10 --screenshot 10:" + file);
    // The request is well formed, so the status is 1 for a failed run and not the 2 of a refused
    // command line.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("no screenshot at 10 s"), std::string::npos) << run.output;
    std::ifstream written(file);
    EXPECT_FALSE(written.good());
}

TEST(GameHostScreenshot, RefusesAMalformedRequest) {
    // In turn: no colon, a negative time, no file name, and a time that is not a number.
    for (const char* value : {"shot.png", "-1:shot.png", "1:", "x:shot.png"}) {
        HostOutcome run = runHost(std::string("--frames 1 --screenshot ") + value);
        EXPECT_EQ(run.status, 2) << value;
        EXPECT_NE(run.output.find("--screenshot wants T:FILE"), std::string::npos) << run.output;
    }
}
