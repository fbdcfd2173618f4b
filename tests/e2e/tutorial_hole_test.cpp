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
// time and the dump at the end, by default 0.1 s later. A grown player has the built world and the levels of
// a later scene (its coin box drops animals up to level 3).
HoleRun Play(const std::string& root, int step, float shotTime, const std::string& script, float endTime = 0,
             bool grown = false) {
    const int frames = static_cast<int>((endTime > 0 ? endTime : shotTime + 0.1f) * 60 + 0.5f);
    const std::string name = root + "/" + std::to_string(step) + "_" + std::to_string(frames) + "_" + script;
    const std::string shot = name + ".png";
    const std::string dump = name + ".json";
    HoleRun run;
    const std::string save = std::string(IDLE_MAKE_SAVE) + " " + name + "_data";
    const std::string made = grown ? save + " && " + save + " --guide-step " + std::to_string(step) + " && " +
                                         save + " --reset-ready"
                                   : save + " --guide-step " + std::to_string(step);
    if (RunCommand("(" + made + ") > /dev/null") != 0) return run;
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

// The dump's hole (target 1) is shown with its centre, given back in x and y, inside the widget's rectangle,
// and the picture 0.1 s before the dump was taken once the hole had shrunk in and before it played again.
void ExpectHoleOn(const rapidjson::Value& guide, const char* widget, float& x, float& y) {
    const auto& mask = guide["mask"];
    ASSERT_TRUE(mask["shown"].GetBool());
    EXPECT_EQ(mask["target"].GetInt(), 1);
    const float age = mask["age"].GetFloat() - 0.1f;
    EXPECT_GE(age, 0.3f);
    EXPECT_LT(age, 5.0f);
    ASSERT_TRUE(guide["widgets"].HasMember(widget));
    const auto& rect = guide["widgets"][widget];
    x = mask["centre"][0].GetFloat();
    y = mask["centre"][1].GetFloat();
    EXPECT_GE(x, rect[0].GetFloat());
    EXPECT_LE(x, rect[0].GetFloat() + rect[2].GetFloat());
    EXPECT_GE(y, rect[1].GetFloat());
    EXPECT_LE(y, rect[1].GetFloat() + rect[3].GetFloat());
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
        float x = 0, y = 0;
        ASSERT_NO_FATAL_FAILURE(ExpectHoleOn(guide, c.button, x, y));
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

// Steps 1500 and 1900 played through: the random door of the friends tab leads into a built-in friend's
// world, where the hole lies on the HUD's steal button; the steal ends the step, and the next step's hint
// leads back home.
TEST(TutorialHole, AVisitStepVisitsABuiltInFriendStealsAndGoesHome) {
    const std::string root = ::testing::TempDir() + "tutorial_visit_" + std::to_string(getpid());
    ASSERT_EQ(RunCommand("rm -rf " + root + " && mkdir -p " + root), 0);
    const struct {
        int step;
        int friendID;
        int next;
    } cases[] = {{1500, -1, 1600}, {1900, -2, 2000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        HoleRun guided = Play(root, c.step, 12.5f, "tutorial_visit.txt");
        // The same run to its end, with a picture of the visited HUD while the next step's hint still waits.
        HoleRun whole = Play(root, c.step, 23.0f, "tutorial_visit.txt", 31.0f);
        ASSERT_EQ(guided.status, 0);
        ASSERT_EQ(whole.status, 0);
        ASSERT_NE(guided.shot, nullptr);
        ASSERT_NE(whole.shot, nullptr);

        EXPECT_EQ(guided.dump["online"]["worldUserID"].GetInt(), c.friendID);
        const auto& guide = guided.dump["guide"];
        EXPECT_EQ(guide["step"].GetInt(), c.step);
        float x = 0, y = 0;
        ASSERT_NO_FATAL_FAILURE(ExpectHoleOn(guide, "StealBtn", x, y));

        // The steal button shows as without the mask; the like button beside it, outside the hole, is
        // darkened.
        const int insideX = static_cast<int>(x), insideY = static_cast<int>(y) + 30;
        EXPECT_NEAR(Brightness(guided.shot, insideX, insideY), Brightness(whole.shot, insideX, insideY), 6);
        const int outsideX = insideX - 300, outsideY = static_cast<int>(y);
        EXPECT_LT(Brightness(guided.shot, outsideX, outsideY),
                  Brightness(whole.shot, outsideX, outsideY) * 2 / 3);

        // Home again at the next step with the stolen money and one unit of energy spent.
        EXPECT_EQ(whole.dump["guide"]["step"].GetInt(), c.next);
        EXPECT_GT(whole.dump["online"]["worldUserID"].GetInt(), 0);
        EXPECT_EQ(whole.dump["record"]["m_llMoney"].GetInt64(), 657);
        EXPECT_EQ(whole.dump["online"]["energy"].GetInt(), 4);
        guided.shot->release();
        whole.shot->release();
    }
    RunCommand("rm -rf " + root);
}

// The last step in a grown world: the level-3 animal caught, the tutorial is over and the card of its 100
// tickets shows.
TEST(TutorialHole, TheLastStepEndsWithTheTicketsCard) {
    const std::string root = ::testing::TempDir() + "tutorial_last_" + std::to_string(getpid());
    ASSERT_EQ(RunCommand("rm -rf " + root + " && mkdir -p " + root), 0);
    HoleRun run = Play(root, 2100, 17.0f, "tutorial_last_step.txt", 0, true);
    ASSERT_EQ(run.status, 0);
    ASSERT_NE(run.shot, nullptr);
    EXPECT_EQ(run.dump["guide"]["step"].GetInt(), 2200);
    EXPECT_EQ(run.dump["record"]["m_nTicket"].GetInt(), 100);
    bool card = false;
    for (const auto& wnd : run.dump["ui"]["visibleWindows"].GetArray()) card = card || wnd.GetInt() == 10;
    EXPECT_TRUE(card) << "the prize card";
    run.shot->release();
    RunCommand("rm -rf " + root);
}

}  // namespace
