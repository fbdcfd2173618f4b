// game-host plays a new player standing at a tutorial step that points at a button of the HUD: the mask's
// hole lies on that button, and the screen is darkened around it but not inside it.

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

// A new player made at the tutorial step in a folder of its own, into the world, with a screenshot at the
// time and the dump 0.1 s later.
HoleRun Play(const std::string& root, int step, float shotTime, const std::string& script) {
    const int frames = static_cast<int>((shotTime + 0.1f) * 60 + 0.5f);
    const std::string name = root + "/" + std::to_string(step) + "_" + std::to_string(frames) + "_" + script;
    const std::string shot = name + ".png";
    const std::string dump = name + ".json";
    HoleRun run;
    if (RunCommand(std::string(IDLE_MAKE_SAVE) + " --guide-step " + std::to_string(step) + " " + name +
                   "_data > /dev/null") != 0)
        return run;
    run.status = RunCommand(std::string(IDLE_GAME_HOST) + " --headless --frames " + std::to_string(frames) +
                            " --seed 3 --data " + name + "_data --input " + IDLE_TEST_FIXTURES_DIR + "/e2e/" +
                            script + " --screenshot " + std::to_string(shotTime) + ":" + shot +
                            " --dump-state " + dump + " --log " + name + "_log.txt");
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

// Step 400 points at the function button, then in the function window at the unlock button, each with a
// pointer animal; step 1500 points at the social button.
TEST(TutorialHole, TheHoleOnTheButtonOfTheStepIsLightAndTheScreenAroundItDark) {
    const std::string root = ::testing::TempDir() + "tutorial_hole_" + std::to_string(getpid());
    ASSERT_EQ(RunCommand("rm -rf " + root + " && mkdir -p " + root), 0);
    struct Case {
        int step;
        const char* script;
        const char* button;
        int pointerSlot;  // -1: none
        float shotTime;
    };
    for (const Case& c : {Case{400, "enter_world.txt", "FuncBtn", 0, 6.9f},
                          Case{400, "tutorial_unlock.txt", "UnlockBtn", 1, 6.9f},
                          Case{1500, "enter_world.txt", "SocialBtn", -1, 7.6f}}) {
        SCOPED_TRACE(c.button);
        HoleRun guided = Play(root, c.step, c.shotTime, c.script);
        HoleRun plain = Play(root, 2200, c.shotTime, c.script);
        ASSERT_EQ(plain.status, 0);
        ASSERT_NE(plain.shot, nullptr);
        EXPECT_FALSE(plain.dump["guide"]["layer"].GetBool());
        ASSERT_EQ(guided.status, 0);
        ASSERT_NE(guided.shot, nullptr);
        const auto& guide = guided.dump["guide"];
        EXPECT_EQ(guide["step"].GetInt(), c.step);
        const auto& mask = guide["mask"];
        ASSERT_TRUE(mask["shown"].GetBool());
        EXPECT_EQ(mask["target"].GetInt(), 1);
        // The picture is taken once the hole has shrunk in, and before it plays again.
        const float age = mask["age"].GetFloat() - 0.1f;
        EXPECT_GE(age, 0.3f);
        EXPECT_LT(age, 5.0f);
        ASSERT_TRUE(guide["widgets"].HasMember(c.button));
        const auto& button = guide["widgets"][c.button];
        const float x = mask["centre"][0].GetFloat(), y = mask["centre"][1].GetFloat();
        EXPECT_GE(x, button[0].GetFloat());
        EXPECT_LE(x, button[0].GetFloat() + button[2].GetFloat());
        EXPECT_GE(y, button[1].GetFloat());
        EXPECT_LE(y, button[1].GetFloat() + button[3].GetFloat());
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(guide["pointers"][slot].IsArray(), slot == c.pointerSlot)
                << "the pointer animal of slot " << slot;

        // Inside the hole, below a pointer and its bubble, the button shows as without the tutorial; the
        // middle of the screen is darkened.
        const int insideX = static_cast<int>(x), insideY = static_cast<int>(y) + 30;
        EXPECT_NEAR(Brightness(guided.shot, insideX, insideY), Brightness(plain.shot, insideX, insideY), 6);
        const int midX = guided.shot->getWidth() / 2, midY = guided.shot->getHeight() / 2;
        EXPECT_LT(Brightness(guided.shot, midX, midY), Brightness(plain.shot, midX, midY) * 2 / 3);
        guided.shot->release();
        plain.shot->release();
    }
    RunCommand("rm -rf " + root);
}

}  // namespace
