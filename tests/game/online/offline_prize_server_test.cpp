/*
 * Checks the pay for time spent away, from the request sent on return to the claim, with the whole
 * game running against a local server. The HUD and prize windows are replaced by ones that count
 * their shows, and the player record is written before StartGame so that start-up works from known
 * values. Pay is minutes away x best income x 0.5, and double on request.
 */
#include <string>

#include "engine/platform/clock.h"
#include "online/offline_prize_manager.h"
#include "server_test_support.h"

namespace {

using engine::testing::step;

// A window that only counts how often it was shown.
class CountingWnd : public WndBase {
public:
    static CountingWnd* create(int type, int* shows) {
        CountingWnd* wnd = engine::create<CountingWnd>(WndSpec{type, "", 0, false, nullptr});
        // Set after creation, so the window must not be shown before create returns: OnShow writes
        // through this pointer.
        if (wnd) wnd->m_pShows = shows;
        return wnd;
    }
    void OnShow() override {
        ++*m_pShows;
        WndBase::OnShow();
    }

private:
    int* m_pShows = nullptr;
};

// A player with a collector and a best income of 1000 a second, the HUD and the offline prize window
// standing in.
class OfflinePrizeServerTest : public ServerGameTest {
protected:
    void SetUp() override {
        ServerGameTest::SetUp();
        UIManager::GetInstance()->SetCreatorForTest(
            WND_BATTLE, [this] { return CountingWnd::create(WND_BATTLE, &hudShows); });
        UIManager::GetInstance()->SetCreatorForTest(
            WND_OFFLINE_PRIZE, [this] { return CountingWnd::create(WND_OFFLINE_PRIZE, &prizeShows); });
        SaveDataCenter::GetInstance()->Create();
        // The record is saved as well as changed, so start-up finds these values in the store too.
        // Level 0 is a collector; -1 is none.
        Record()->m_nCollectorLevel = 0;
        Record()->m_llMaxDps = 1000;
        SaveDataCenter::GetInstance()->SaveGlobalData(Record(), true);
    }
    static OfflinePrizeManager* Prize() { return OfflinePrizeManager::GetInstance(); }

    int hudShows = 0;
    int prizeShows = 0;
};

TEST_F(OfflinePrizeServerTest, TimeAwayIsPaidOnceTheOwnHudShows) {
    StartGame();
    ASSERT_TRUE(Settle());
    step(30);
    const int windowAtStart = prizeShows;
    EXPECT_EQ(windowAtStart, 0) << "a new player asks before the registration: nothing was sent";

    m_app.applicationDidEnterBackground();
    server.AdvanceClock(30 * 60);
    engine::Clock::advanceWallTimeForTest(30 * 60);
    const int64_t before = server.GetRequestCount("steal/get");
    m_app.applicationWillEnterForeground();
    m_app.applicationDidEnterBackground();
    m_app.applicationWillEnterForeground();  // a second foreground within the minute asks nothing
    ASSERT_TRUE(Settle());
    step(30);
    EXPECT_EQ(Prize()->GetOfflineNum(), 30);
    EXPECT_EQ(prizeShows, windowAtStart + 1);
    EXPECT_TRUE(Prize()->IsWndOpen());
    EXPECT_EQ(server.GetRequestCount("steal/get") - before, 1);

    // 30 minutes x 1000 x 0.5 = 15000, and true doubles it to 30000.
    EXPECT_EQ(Prize()->GetPrizeMoney(false), 15000);
    EXPECT_EQ(Prize()->GetPrizeMoney(true), 30000);
    const int64_t money = Record()->m_llMoney;
    const int64_t run = Record()->m_llRunMoneyEarned;
    // Claiming clears the pending prize, and the money counts for the run as well as for the
    // balance.
    Prize()->ClaimPrize(true);
    EXPECT_EQ(Record()->m_llMoney, money + 30000);
    EXPECT_EQ(Record()->m_llRunMoneyEarned, run + 30000);
    EXPECT_FALSE(Prize()->IsHavePrize());
    Prize()->ClaimPrize(false);
    EXPECT_EQ(Record()->m_llMoney, money + 30000) << "nothing pending: nothing paid";
}

TEST_F(OfflinePrizeServerTest, APrizeLeftPendingIsPaidPlainAtTheNextStart) {
    // An unclaimed number kept in the saved record is paid during start-up, without doubling.
    Record()->m_nOfflineNum = 4;
    SaveDataCenter::GetInstance()->SaveGlobalData(Record(), true);
    const int64_t money = Record()->m_llMoney;
    StartGame();
    EXPECT_EQ(Record()->m_llMoney, money + 2000) << "4 x 1000 x 0.5";
}

TEST_F(OfflinePrizeServerTest, NoCollectorNoRequestAndNoWindow) {
    Record()->m_nCollectorLevel = -1;
    SaveDataCenter::GetInstance()->SaveGlobalData(Record(), true);
    StartGame();
    step(30);
    EXPECT_EQ(prizeShows, 0);
    // Asked directly as well, and the count is read before another frame runs, so a request sent
    // here would still be in flight.
    Prize()->CheckOfflinePrize();
    EXPECT_EQ(engine::network::HttpClient::getInstance()->getInFlightCount(), 0u);
}

}  // namespace
