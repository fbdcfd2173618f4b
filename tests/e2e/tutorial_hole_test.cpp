// game-host plays a new player standing at the tutorial's "build the first tower" step: the mask's hole
// lies on the HUD's function button, and the screen is darkened around it but not inside it.

#include <unistd.h>

#include <string>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "engine/platform/image.h"
#include "host_process.h"

namespace {

struct HoleRun {
    int status = -1;
    rapidjson::Document dump;
    engine::Image* shot = nullptr;
};

// A player made at the tutorial step, into the world, with a screenshot at 6.9 s and the dump at 7 s.
HoleRun Play(const std::string& root, int step) {
    const std::string data = root + "/data" + std::to_string(step);
    const std::string shot = root + "/shot" + std::to_string(step) + ".png";
    const std::string dump = root + "/dump" + std::to_string(step) + ".json";
    HoleRun run;
    if (RunCommand(std::string(IDLE_MAKE_SAVE) + " --guide-step " + std::to_string(step) + " " + data +
                   " > /dev/null") != 0)
        return run;
    run.status =
        RunCommand(std::string(IDLE_GAME_HOST) + " --headless --frames 420 --seed 3 --data " + data +
                   " --input " + IDLE_TEST_FIXTURES_DIR + "/e2e/enter_world.txt --screenshot 6.9:" + shot +
                   " --dump-state " + dump + " --log " + root + "/log.txt");
    run.dump.Parse(ReadFile(dump).c_str());
    run.shot = engine::Image::create();
    if (!run.shot->initWithImageFile(shot)) {
        run.shot->release();
        run.shot = nullptr;
    }
    return run;
}

// The brightness of a frame pixel (origin top left).
int Brightness(const engine::Image* image, int x, int y) {
    const unsigned char* pixel = image->getData() + (y * image->getWidth() + x) * 4;
    return pixel[0] + pixel[1] + pixel[2];
}

TEST(TutorialHole, TheHoleOnTheFunctionButtonIsLightAndTheScreenAroundItDark) {
    const std::string root = ::testing::TempDir() + "tutorial_hole_" + std::to_string(getpid());
    ASSERT_EQ(RunCommand("rm -rf " + root + " && mkdir -p " + root), 0);
    HoleRun guided = Play(root, 400);
    HoleRun plain = Play(root, 2200);
    ASSERT_EQ(guided.status, 0);
    ASSERT_EQ(plain.status, 0);
    ASSERT_NE(guided.shot, nullptr);
    ASSERT_NE(plain.shot, nullptr);

    const auto& guide = guided.dump["guide"];
    EXPECT_EQ(guide["step"].GetInt(), 400);
    const auto& mask = guide["mask"];
    ASSERT_TRUE(mask["shown"].GetBool());
    EXPECT_EQ(mask["target"].GetInt(), 1);
    const auto& button = guide["widgets"]["FuncBtn"];
    const float x = mask["centre"][0].GetFloat(), y = mask["centre"][1].GetFloat();
    EXPECT_GE(x, button[0].GetFloat());
    EXPECT_LE(x, button[0].GetFloat() + button[2].GetFloat());
    EXPECT_GE(y, button[1].GetFloat());
    EXPECT_LE(y, button[1].GetFloat() + button[3].GetFloat());
    EXPECT_TRUE(guide["pointers"][0].IsArray()) << "the pointer animal on the button";
    EXPECT_FALSE(plain.dump["guide"]["layer"].GetBool());

    // Inside the hole, below the pointer and its bubble, the button shows as without the tutorial; the
    // middle of the screen is darkened.
    const int insideX = static_cast<int>(x), insideY = static_cast<int>(y) + 30;
    EXPECT_NEAR(Brightness(guided.shot, insideX, insideY), Brightness(plain.shot, insideX, insideY), 6);
    const int midX = guided.shot->getWidth() / 2, midY = guided.shot->getHeight() / 2;
    EXPECT_LT(Brightness(guided.shot, midX, midY), Brightness(plain.shot, midX, midY) * 2 / 3);
    guided.shot->release();
    plain.shot->release();
    RunCommand("rm -rf " + root);
}

}  // namespace
