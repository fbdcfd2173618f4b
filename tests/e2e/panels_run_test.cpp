// The panels played through game-host as a player taps them: a tower's settings window, a formation slot
// swapped with the field and back, the HUD's red dot when money affords a base, and the social window's
// settings tab.

#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "host_process.h"

namespace {

// The towers make_save places, by base.
const std::vector<std::pair<int, int>> kMadeTowers = {{1, 101}, {2, 201}, {3, 401}, {4, 501}, {5, 104}};

// Screenshots of a run: game time and picture name.
using Shots = std::vector<std::pair<const char*, const char*>>;

// Gives each test its own folder. A test stores a made world there with MakeSave, plays a tap
// script on it with Run, and reads the outcome from the parsed dump through the other helpers.
class PanelsRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run side by side out of each other's
        // folders.
        root = ::testing::TempDir() + "panels_run_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_EQ(RunCommand("rm -rf " + root + " && mkdir -p " + root), 0);
    }

    static void MakeSave(const std::string& folder, const std::string& options) {
        ASSERT_EQ(RunCommand(std::string(IDLE_MAKE_SAVE) + " " + options + " " + folder + "/data >/dev/null"),
                  0);
    }

    // Plays the script on the folder's data for `frames` frames with the screenshots; the dump parsed.
    static void Run(const std::string& folder, const std::string& script, int frames, const Shots& shots,
                    rapidjson::Document& dump) {
        // The dump, log and output are named after the script, so two scripts played on one folder
        // keep their files apart.
        const std::string dumpPath = folder + "/" + script + ".json";
        std::string command = std::string(IDLE_GAME_HOST) + " --frames " + std::to_string(frames) +
                              " --seed 1 --data " + folder + "/data --input " + IDLE_TEST_FIXTURES_DIR +
                              "/e2e/" + script + ".txt --dump-state " + dumpPath + " --log " + folder + "/" +
                              script + "_log.txt";
        // The time is pasted in as text, so {"8", "x"} becomes --screenshot 8:folder/x.png.
        for (const auto& [time, name] : shots)
            command += std::string(" --screenshot ") + time + ":" + folder + "/" + name + ".png";
        ASSERT_EQ(RunCommand(command + " >" + folder + "/" + script + "_output.txt 2>&1"), 0)
            << "see " << folder;
        // ReadFile gives "" for a missing file too, so this catches both a missing and an empty
        // picture.
        for (const auto& shot : shots)
            EXPECT_FALSE(ReadFile(folder + "/" + shot.second + ".png").empty()) << shot.second;
        dump.Parse(ReadFile(dumpPath).c_str());
        // ASSERT macros return without a value and so need a void function, which is why the dump
        // comes back through a parameter.
        ASSERT_TRUE(dump.IsObject());
    }

    // The dump's entry of a base in a list keyed by "base"; null when absent.
    static const rapidjson::Value* ByBase(const rapidjson::Value& list, int base) {
        // The pointer leads into the caller's document and is good only while that document lives
        // unchanged.
        for (const auto& entry : list.GetArray())
            if (entry["base"].GetInt() == base) return &entry;
        return nullptr;
    }

    // The (base, tower id) pairs of a layout in the dump.
    static std::vector<std::pair<int, int>> TowersOf(const rapidjson::Value& layout) {
        // The dump's order is kept, so a comparison with kMadeTowers checks the order of the bases
        // as well.
        std::vector<std::pair<int, int>> towers;
        for (const auto& entry : layout.GetArray())
            towers.emplace_back(entry["base"].GetInt(), entry["m_nTowerID"].GetInt());
        return towers;
    }

    // The field's tower objects as (base, tower id); each must play, seen and not paused.
    static std::vector<std::pair<int, int>> PlayingTowers(const rapidjson::Value& field) {
        std::vector<std::pair<int, int>> towers;
        for (const auto& entry : field.GetArray()) {
            // An entry with tower 0 is a base with nothing on it; it is neither listed nor
            // expected to play.
            if (entry["tower"].GetInt() == 0) continue;
            towers.emplace_back(entry["base"].GetInt(), entry["tower"].GetInt());
            EXPECT_FALSE(entry["paused"].GetBool()) << "base " << entry["base"].GetInt();
            EXPECT_TRUE(entry["visible"].GetBool()) << "base " << entry["base"].GetInt();
        }
        return towers;
    }

    static void ExpectBackOnTheHud(const rapidjson::Document& dump) {
        // The HUD is window 0, and exactly one visible window means that the panels opened by the
        // script were closed again. The size is checked first because the next line indexes the
        // list.
        ASSERT_EQ(dump["ui"]["visibleWindows"].Size(), 1u);
        EXPECT_EQ(dump["ui"]["visibleWindows"][0].GetInt(), 0);
    }

    // The fixture does not delete the folder after the test, so the logs and pictures can be
    // looked at when a run fails.
    std::string root;
};

TEST_F(PanelsRun, TheSettingsWindowFromTheUpgradePanelGivesTheTowerThreeAndAHalfSecondsOfStartDelay) {
    MakeSave(root, "--tutorial-over");
    rapidjson::Document dump;
    Run(root, "tower_settings", 1000,
        {{"8", "tower_settings_opened"}, {"11.5", "tower_settings_set"}, {"16", "tower_settings_after"}},
        dump);
    const rapidjson::Value* record = ByBase(dump["towers"], 5);
    ASSERT_NE(record, nullptr);
    // The buttons' 3 s and the slider's half second add up to 3.5; the tolerance allows for a
    // float stored as text.
    EXPECT_NEAR((*record)["m_fStartDelay"].GetDouble(), 3.5, 1e-6)
        << "3 s from the buttons, 50 % from the slider";
    EXPECT_EQ((*record)["m_fEndDelay"].GetDouble(), 0.0);
    EXPECT_EQ((*record)["m_sWordParam"]["m_nWordIndex"].GetInt(), 0) << "a general tower's word stays";
    // The other four bases must keep a delay of exactly 0, which shows that the window changed
    // only the tower it was opened for.
    for (int other = 1; other <= 4; ++other) {
        const rapidjson::Value* untouched = ByBase(dump["towers"], other);
        ASSERT_NE(untouched, nullptr);
        EXPECT_EQ((*untouched)["m_fStartDelay"].GetDouble(), 0.0) << "base " << other;
    }
    // The stored record was checked above; this is the live tower on the field, which has to have
    // taken over the same delay.
    const rapidjson::Value* tower = ByBase(dump["field"], 5);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ((*tower)["tower"].GetInt(), 104);
    EXPECT_NEAR((*tower)["startDelay"].GetDouble(), 3.5, 1e-6) << "the tower on the field plays by it";
    EXPECT_EQ(PlayingTowers(dump["field"]), kMadeTowers);
    ExpectBackOnTheHud(dump);
}

TEST_F(PanelsRun, FormationSlotZeroTakesTheFieldAndGivesItBackInTheNextRun) {
    MakeSave(root, "--tutorial-over");
    rapidjson::Document swapped;
    Run(root, "formation_swap", 1020,
        {{"7.5", "formation_window"}, {"9.5", "formation_confirm"}, {"11.5", "formation_swapped"}}, swapped);
    // Fatal, because the slots are indexed below.
    ASSERT_EQ(swapped["formations"].Size(), 3u);
    EXPECT_EQ(TowersOf(swapped["formations"][0]), kMadeTowers) << "the slot holds the field";
    EXPECT_EQ(swapped["formations"][1].Size(), 0u);
    EXPECT_EQ(swapped["towers"].Size(), 0u) << "and the field is sold";
    EXPECT_TRUE(PlayingTowers(swapped["field"]).empty());
    const int64_t refunded = swapped["record"]["m_llMoney"].GetInt64();
    EXPECT_GT(refunded, 5000) << "make_save's money and the towers' sell value";
    int unlocked = 0;
    // The comparison adds 1 for an id above 0 and nothing for an unused entry, so this counts the
    // bought bases, one for each tower in kMadeTowers.
    for (const auto& id : swapped["record"]["m_arrUnlockedBaseID"].GetArray()) unlocked += id.GetInt() > 0;
    EXPECT_EQ(unlocked, 5) << "the bases stay bought";
    ExpectBackOnTheHud(swapped);

    rapidjson::Document back;
    // This run starts from the folder the first one left, so the slot's layout and the refunded
    // money must have been stored on disk. Its swap buys the towers back, and the money returns
    // from above 5000 to exactly 5000.
    Run(root, "formation_swap_again", 1020, {{"11.5", "formation_back"}, {"16", "formation_battle"}}, back);
    EXPECT_EQ(TowersOf(back["towers"]), kMadeTowers);
    EXPECT_EQ(back["formations"][0].Size(), 0u) << "the empty field went into the slot";
    EXPECT_EQ(PlayingTowers(back["field"]), kMadeTowers) << "the towers stand and shoot again";
    EXPECT_EQ(back["record"]["m_llMoney"].GetInt64(), 5000) << "the same towers cost what they were sold for";
    // The towers that come back from the slot aim along (0, 1).
    for (const auto& tower : back["towers"].GetArray()) {
        EXPECT_EQ(tower["m_vec2AimDirection"][0].GetDouble(), 0.0);
        EXPECT_EQ(tower["m_vec2AimDirection"][1].GetDouble(), 1.0);
    }
    ExpectBackOnTheHud(back);
}

// A player with nothing bought and the tutorial over: the first base costs 10, so 10 money lights the HUD's
// build button through the buy-base dots and 9 leaves everything dark.
TEST_F(PanelsRun, TheBuildButtonShowsItsDotOnceMoneyAffordsABase) {
    // The two rows sit on either side of the price of 10, so a comparison that is off by one fails
    // one of them.
    const struct {
        int money;
        bool dot;
    } kCases[] = {{9, false}, {10, true}};
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.money);
        // A folder for each row keeps the first row's save out of the second run.
        const std::string folder = root + "/money_" + std::to_string(row.money);
        ASSERT_EQ(RunCommand("mkdir -p " + folder), 0);
        MakeSave(folder, "--bare --tutorial-over --money " + std::to_string(row.money));
        rapidjson::Document dump;
        Run(folder, "enter_world", 300, {{"4.5", "red_dot"}}, dump);
        // The money must be unchanged at the end; a coin earned on the way could lift 9 to the
        // price and light the dot.
        EXPECT_EQ(dump["record"]["m_llMoney"].GetInt64(), row.money);
        const rapidjson::Value& remind = dump["remind"];
        EXPECT_EQ(remind["funcMark"].GetBool(), row.dot);
        EXPECT_FALSE(remind["socialMark"].GetBool());
        const rapidjson::Value& on = remind["on"];
        if (!row.dot) {
            EXPECT_EQ(on.MemberCount(), 0u) << "no dot anywhere";
            continue;
        }
        // The dots are keyed by their type's number written as text. HasMember comes first because
        // reading an absent member is an error in rapidjson.
        ASSERT_TRUE(on.HasMember("20001"));
        EXPECT_EQ(on["20001"].Size(), 18u) << "every locked base";
        // Of the types that are on, only 20001 and the three others named here are allowed; one
        // more would mean that a dot is lit for something else.
        for (const auto& type : on.GetObject()) {
            const std::string name = type.name.GetString();
            EXPECT_TRUE(name == "0" || name == "1" || name == "200" || name == "20001")
                << name << " is on too";
        }
    }
}

TEST_F(PanelsRun, TheSettingsTabStoresTheMusicSwitchedOffAndTheLanguageChosen) {
    MakeSave(root, "--tutorial-over");
    rapidjson::Document dump;
    Run(root, "settings_tab", 780, {{"7.5", "settings_tab"}, {"10", "settings_changed"}}, dump);
    // game-host has ended by now, so this is what the next start would load, not just what the
    // window showed.
    const std::string settings = ReadFile(root + "/data/settings.xml");
    EXPECT_NE(settings.find("<int key=\"Language\">3</int>"), std::string::npos) << "Spanish; " << settings;
    EXPECT_NE(settings.find("<bool key=\"MusicToggle\">false</bool>"), std::string::npos) << settings;
    // Only a stored false fails here; a stored true and an absent key both pass.
    EXPECT_EQ(settings.find("<bool key=\"SoundEffectToggle\">false</bool>"), std::string::npos)
        << "the sound effects stay on";
    ExpectBackOnTheHud(dump);
}

}  // namespace
