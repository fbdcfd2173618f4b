// game-host plays a new player's tutorial from an empty data folder, from the logo on, through the script's
// steps, and writes pictures along the way.

#include <unistd.h>

#include <string>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "engine/platform/image.h"
#include "host_process.h"

namespace {

// The pictures the run writes: the first play's hole on the swipe finger, the function button's hole, the
// visited world's steal button and home again.
constexpr struct {
    float time;
    const char* name;
} kShots[] = {{4.0f, "swipe"}, {63.5f, "func-btn"}, {458.0f, "steal"}, {491.5f, "home"}};

TEST(TutorialRun, AFreshPlayerPlaysFromTheLogoToTheLevelThreeAnimalStep) {
    const std::string root = ::testing::TempDir() + "tutorial_run_" + std::to_string(getpid());
    ASSERT_EQ(RunCommand("rm -rf " + root + " && mkdir -p " + root + "/data"), 0);
    std::string shots;
    for (const auto& shot : kShots)
        shots += " --screenshot " + std::to_string(shot.time) + ":" + root + "/" + shot.name + ".png";
    const std::string dump = root + "/dump.json";
    ASSERT_EQ(
        RunCommand(std::string(IDLE_GAME_HOST) + " --headless --frames " + std::to_string(505 * 60) +
                   " --seed 3 --data " + root + "/data --input " + IDLE_TEST_FIXTURES_DIR +
                   "/e2e/tutorial_run.txt" + shots + " --dump-state " + dump + " --log " + root + "/log.txt"),
        0);
    rapidjson::Document state;
    state.Parse(ReadFile(dump).c_str());
    ASSERT_TRUE(state.IsObject());

    // Step 1800 in the own world: two towers stand (101 upgraded to 102, and 201 on the second base), the
    // coin box, click power and scene coin lines are upgraded, and the visit's stolen money is partly spent.
    const auto& guide = state["guide"];
    EXPECT_EQ(guide["step"].GetInt(), 1800);
    EXPECT_EQ(guide["panel"].GetString(), std::string("CollectBaoYa"));
    EXPECT_GT(state["online"]["worldUserID"].GetInt(), 0);
    EXPECT_EQ(state["record"]["m_nGuidStep"].GetInt(), 1800);
    EXPECT_EQ(state["record"]["m_nTicket"].GetInt(), 0);
    std::string towers;
    for (const auto& base : state["field"].GetArray())
        if (base["unlocked"].GetBool()) towers += std::to_string(base["tower"].GetInt()) + " ";
    EXPECT_EQ(towers, "102 201 ");

    for (const auto& shot : kShots) {
        engine::Image* image = engine::Image::create();
        EXPECT_TRUE(image->initWithImageFile(root + "/" + shot.name + ".png")) << shot.name;
        image->release();
    }
    RunCommand("rm -rf " + root);
}

}  // namespace
