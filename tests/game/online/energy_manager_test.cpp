/*
 * Checks how steal energy is spent, refilled and filled up, and that the manager's count and
 * refill start are written to the saved record. A test puts values in the record, loads them with
 * Init or LoadSavedData, sets the server time and then runs a refill step. The expected numbers
 * rest on a full count of 5 and 1800 s for one unit.
 */
#include <string>

#include "online/energy_manager.h"
#include "online_test_support.h"

namespace {

// Steal energy on a server clock set by a "common/getTime" reply.
class EnergyManagerTest : public NetFixture {
protected:
    static EnergyManager* Energy() { return EnergyManager::GetInstance(); }
    static sGlobalData* Record() { return SaveDataCenter::GetInstance()->GetGlobalData(false); }
    // Puts the server clock at t (seconds) from now on.
    static void ServerTimeIs(int64_t t) {
        // UpdateTime comes first so that ReplyLast has a time request to answer.
        Net()->UpdateTime(0);
        ReplyLast("common/getTime", R"({"retCode":0,"date":)" + std::to_string(t) + "}");
    }
    // The refill step as the 1 s timer runs it.
    static void Tick() { Energy()->Update(1.0f); }
};

TEST_F(EnergyManagerTest, AFirstRunStartsFullAndSpendingStartsTheClock) {
    ASSERT_TRUE(Energy()->Init());
    EXPECT_EQ(Energy()->GetCurEnergyUnitNum(), 5);
    EXPECT_EQ(Record()->m_nEnergyUnitNum, 5) << "saved at once";
    ServerTimeIs(10000);
    EXPECT_EQ(Energy()->GetAllUnitRefillRemainTime(), 0);
    ASSERT_TRUE(Energy()->UseEnergy(1));
    EXPECT_EQ(Energy()->GetRefillBeginTime(), 10000);
    EXPECT_EQ(Record()->m_llEnergyRefillBeginTime, 10000);
    EXPECT_EQ(Record()->m_nEnergyUnitNum, 4);

    // The wall clock moves without a new server reply, and 1800 - 100 leaves 1700: server time
    // runs on between replies.
    engine::Clock::advanceWallTimeForTest(100);
    EXPECT_EQ(Energy()->GetOneUnitRefillRemainTime(), 1700);
    ServerTimeIs(11800);
    Tick();
    EXPECT_EQ(Energy()->GetCurEnergyUnitNum(), 5);
    EXPECT_EQ(Energy()->GetRefillBeginTime(), 10000) << "full again: the clock stays";
}

TEST_F(EnergyManagerTest, RefillCountsWholeUnitsAndKeepsTheRemainder) {
    Record()->m_nEnergyUnitNum = 2;
    Record()->m_llEnergyRefillBeginTime = 50000;
    ASSERT_TRUE(Energy()->Init());
    Tick();
    EXPECT_EQ(Energy()->GetCurEnergyUnitNum(), 2) << "no server time yet: nothing refills";
    // 4000 s hold two whole units of 1800 s. The start moves on by 3600, and the other 400 s count
    // towards the next unit, which leaves 1400.
    ServerTimeIs(50000 + 4000);
    Tick();
    EXPECT_EQ(Energy()->GetCurEnergyUnitNum(), 4);
    EXPECT_EQ(Energy()->GetRefillBeginTime(), 50000 + 3600);
    EXPECT_EQ(Energy()->GetOneUnitRefillRemainTime(), 1400);
    EXPECT_EQ(Record()->m_llEnergyRefillBeginTime, 50000 + 3600);
}

TEST_F(EnergyManagerTest, FillingAndRemainingTimes) {
    Record()->m_nEnergyUnitNum = 4;
    Record()->m_llEnergyRefillBeginTime = 1;
    ASSERT_TRUE(Energy()->LoadSavedData());
    // From 4, adding 3 stops at 5. After one is spent the forced fill goes past full: 4 + 3 = 7.
    Energy()->FillSomeEnergyNow(3);
    EXPECT_EQ(Energy()->GetCurEnergyUnitNum(), 5);
    Energy()->UseEnergy(1);
    Energy()->FillSomeEnergeNowForce(3);
    EXPECT_EQ(Energy()->GetCurEnergyUnitNum(), 7);
    Energy()->UseEnergy(1);
    EXPECT_EQ(Energy()->GetCurEnergyUnitNum(), 6) << "above full: spending starts no clock";

    Record()->m_nEnergyUnitNum = 3;
    Record()->m_llEnergyRefillBeginTime = 20000;
    Energy()->LoadSavedData();
    ServerTimeIs(20100);
    // Two units are missing: 2 * 1800 less the 100 s already run is 3500.
    EXPECT_EQ(Energy()->GetAllUnitRefillRemainTime(), 3500);
    Energy()->FillEnergyNow();
    EXPECT_EQ(Energy()->GetCurEnergyUnitNum(), 5);
    EXPECT_EQ(Energy()->GetOneUnitRefillRemainTime(), 0);
}

}  // namespace
