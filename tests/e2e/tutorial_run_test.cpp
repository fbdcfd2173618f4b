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
// visited worlds' steal buttons and the last step's card of the tickets.
constexpr struct {
    float time;
    const char* name;
} kShots[] = {
    {4.0f, "swipe"}, {63.5f, "func-btn"}, {458.0f, "steal-1"}, {738.5f, "steal-2"}, {825.0f, "card"}};

TEST(TutorialRun, AFreshPlayerPlaysFromTheLogoThroughEveryStepToTheTickets) {
    const std::string root = ::testing::TempDir() + "tutorial_run_" + std::to_string(getpid());
    ASSERT_EQ(RunCommand("rm -rf " + root + " && mkdir -p " + root + "/data"), 0);
    std::string shots;
    for (const auto& shot : kShots)
        shots += " --screenshot " + std::to_string(shot.time) + ":" + root + "/" + shot.name + ".png";
    const std::string dump = root + "/dump.json";
    ASSERT_EQ(
        RunCommand(std::string(IDLE_GAME_HOST) + " --headless --frames " + std::to_string(826 * 60) +
                   " --seed 3 --data " + root + "/data --input " + IDLE_TEST_FIXTURES_DIR +
                   "/e2e/tutorial_run.txt" + shots + " --dump-state " + dump + " --log " + root + "/log.txt"),
        0);
    rapidjson::Document state;
    state.Parse(ReadFile(dump).c_str());
    ASSERT_TRUE(state.IsObject());

    // The tutorial is over in the own world with the 100 tickets and their card (window 10) on screen; two
    // towers stand, each upgraded once (101 to 102, and 201 to 202 on the second base).
    EXPECT_EQ(state["guide"]["step"].GetInt(), 2200);
    EXPECT_GT(state["online"]["worldUserID"].GetInt(), 0);
    EXPECT_EQ(state["record"]["m_nGuidStep"].GetInt(), 2200);
    EXPECT_EQ(state["record"]["m_nTicket"].GetInt(), 100);
    bool card = false;
    for (const auto& window : state["ui"]["visibleWindows"].GetArray()) card = card || window.GetInt() == 10;
    EXPECT_TRUE(card);
    std::string towers;
    for (const auto& base : state["field"].GetArray())
        if (base["unlocked"].GetBool()) towers += std::to_string(base["tower"].GetInt()) + " ";
    EXPECT_EQ(towers, "102 202 ");

    for (const auto& shot : kShots) {
        engine::Image* image = engine::Image::create();
        EXPECT_TRUE(image->initWithImageFile(root + "/" + shot.name + ".png")) << shot.name;
        image->release();
    }
    RunCommand("rm -rf " + root);
}

}  // namespace
