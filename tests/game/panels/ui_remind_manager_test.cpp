/*
 * Checks which reminder dots go on and off as the player's record changes, by listening to the
 * manager the way a panel does. A listener is registered under an owner pointer and gets a type, a
 * sub type and an on flag, which Listen collects in a vector. Tests change the record, run a pass
 * and search the vector, clearing it between steps so that older calls do not count. The manager
 * is a singleton holding references into the fixture, so owners are removed before a test ends.
 */
#include "panels/ui_remind_manager.h"

#include <tuple>
#include <vector>

#include "boss/boss_manager.h"
#include "panels_test_support.h"

// The reminders over the panels' battle (bases 1 and 2 for 10 and 100, both locked; no towers, no
// technology lines): passes are driven by hand except where the timer itself is tested.
class UIRemindManagerTest : public PanelsTest {
protected:
    void LoadTables() override {
        PanelsTest::LoadTables();
        SetFile("Config/BaseConfig.xml", R"(<root price="10,100">
            <base id="1" x="-100" y="200" res=""/><base id="2" x="100" y="200" res=""/></root>)");
        // The manager is created after the tables are loaded, so that it starts from the two bases
        // given here.
        ReloadTables();
        ASSERT_TRUE(UIRemindManager::GetInstance()->Create());
    }

    using Call = std::tuple<int, int, bool>;

    // The calls an owner hears, kept in the vector.
    static void Listen(void* owner, std::vector<Call>& heard) {
        // The callback holds the vector by reference, so the vector has to live for as long as the
        // owner stays registered.
        UIRemindManager::GetInstance()->AddCallBack(
            owner, [&heard](int type, int subType, bool on) { heard.emplace_back(type, subType, on); });
    }
    static bool Heard(const std::vector<Call>& heard, const Call& call) {
        return std::find(heard.begin(), heard.end(), call) != heard.end();
    }
    // Runs a pass with no time elapsed, which keeps the timer out of the tests that use it.
    static void Pass() { UIRemindManager::GetInstance()->update(0); }

    // Only the address matters, as the key for adding and removing the callback.
    int owner = 0;
    std::vector<Call> heard;
};

TEST_F(UIRemindManagerTest, ALateOwnerHearsEveryValueThenOnlyChangesAndTheGridEveryPass) {
    UIRemindManager* reminds = UIRemindManager::GetInstance();
    // This pass runs before anyone listens, so whatever the owner hears on registering must be a
    // replay of values already known.
    Pass();
    Listen(&owner, heard);
    EXPECT_TRUE(Heard(heard, Call(REMIND_FUNC, 0, false)));
    EXPECT_TRUE(Heard(heard, Call(REMIND_BUILD_BUY_BASE, 2, false)));
    heard.clear();
    Pass();
    // Comparing the whole vector proves that nothing but the grid reminder is sent again when no
    // value has changed.
    EXPECT_EQ(heard, std::vector<Call>({Call(REMIND_BUILD_GRID, 0, false)}));
    heard.clear();
    std::vector<Call> second;
    Listen(&owner, second);  // the same owner again: kept as it was, nothing replayed
    EXPECT_TRUE(second.empty());
    reminds->RemoveCallBack(&owner);
    Pass();
    EXPECT_TRUE(heard.empty());
}

TEST_F(UIRemindManagerTest, HundredTicketsLightTheShopAndTheHudsFunctionDot) {
    Listen(&owner, heard);
    Record()->m_nTicket = 99;
    Pass();
    EXPECT_TRUE(Heard(heard, Call(REMIND_FUNC, 0, false)));
    heard.clear();
    Record()->m_nTicket = 100;
    Pass();
    // One cause lights a whole chain: the dot of the shop part is passed on to the shop, the
    // function button and the root.
    for (int type : {REMIND_SHOP_PART, REMIND_SHOP, REMIND_FUNC, REMIND_ROOT})
        EXPECT_TRUE(Heard(heard, Call(type, 0, true))) << type;
    UIRemindManager::GetInstance()->RemoveCallBack(&owner);
}

TEST_F(UIRemindManagerTest, TheBossDotNeedsAnOpenChallengeAndNoCooldown) {
    Listen(&owner, heard);
    Record()->m_nBossStage = -1;
    Pass();
    EXPECT_TRUE(Heard(heard, Call(REMIND_BOSS_PART, 1, false)));
    heard.clear();
    Record()->m_nBossStage = 0;
    Pass();
    // The expected value is read from the boss manager itself, so the check holds whether or not a
    // cooldown is running.
    EXPECT_EQ(Heard(heard, Call(REMIND_BOSS_PART, 1, true)),
              BossManager::GetInstance()->GetCDLeftTime() <= 0);
    UIRemindManager::GetInstance()->RemoveCallBack(&owner);
}

TEST_F(UIRemindManagerTest, MoneyForTheNextBaseLightsItsDot) {
    Listen(&owner, heard);
    // The money is set to exactly the price of the next base, so having just enough must already
    // light the dot, and the build tab's dot with it.
    Record()->m_llMoney =
        DataCenter::GetInstance()->GetBasePrice(SaveDataCenter::GetInstance()->GetBaseUnlockNum());
    Pass();
    EXPECT_TRUE(Heard(heard, Call(REMIND_BUILD_BUY_BASE, 2, true)));
    EXPECT_TRUE(Heard(heard, Call(REMIND_BUILD, 0, true)));
    UIRemindManager::GetInstance()->RemoveCallBack(&owner);
}

// Started at tutorial step 400 the dots stay dark until the tutorial is past step 1300.
TEST_F(UIRemindManagerTest, TheFirstTutorialStepsKeepTheDotsDark) {
    struct Case {
        int stepAtStart, stepLater;
        bool lit;
    };
    // The pairs sit on both edges: a start at 400 is still dark at 1300 and lit at 1301, while a
    // start at 401 is lit at once.
    for (Case c : {Case{400, 1300, false}, Case{400, 1301, true}, Case{401, 401, true}}) {
        Record()->m_nGuidStep = c.stepAtStart;
        Record()->m_nTicket = 100;
        // Create must come after the starting step is set and before the later one, since the
        // outcome depends on both.
        ASSERT_TRUE(UIRemindManager::GetInstance()->Create());
        Record()->m_nGuidStep = c.stepLater;
        heard.clear();
        Listen(&owner, heard);
        step(80);  // 1.25 s: two timer passes
        EXPECT_EQ(Heard(heard, Call(REMIND_SHOP_PART, 0, true)), c.lit)
            << c.stepAtStart << " " << c.stepLater;
        // Registering an owner a second time is ignored, so it has to be removed for the next
        // round to hear anything.
        UIRemindManager::GetInstance()->RemoveCallBack(&owner);
    }
}
