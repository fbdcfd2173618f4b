/*
 * Checks how a coin box turns clicks into coins, with clicks made directly, by taps and by its own
 * timer. Tests set levels in the save record before AddBox, because the box reads them when it is
 * created; later changes reach it through custom events. Time advances in frames of 1/64 s, and
 * separate counters tell the clicks from the coins they yield.
 */
#include <cmath>
#include <cstdlib>

#include "../net_test_support.h"
#include "common/custom_events.h"
#include "online/net_manager.h"
#include "world/coin_box.h"
#include "world_test_support.h"

using engine::Vec2;

// The box of the fixture drops coins 1..3, three a click, under a cap of 5; auto-click level 0 clicks every 2
// s.
class CoinBoxTest : public WorldTest {
protected:
    // A box of its own in place of the scene's, made from the record as it is now.
    CoinBox* AddBox() {
        // The scene's own box goes first, so that GetCoinBox finds the new one and no second box
        // drops coins.
        if (CoinBox* own = scene->GetCoinBox()) own->removeFromParent();
        CoinBox* box = CoinBox::create();
        if (box) MainLayer()->addChild(box);
        return box;
    }
    int CoinsInLayer() { return static_cast<int>(SubLayer(MAIN_LAYER_COIN)->getChildrenCount()); }
};

TEST_F(CoinBoxTest, ClicksDropUpToTheCapAndAlwaysCount) {
    CoinBox* box = AddBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(scene->GetCoinBox(), box);
    EXPECT_TRUE(box->OnClick());
    EXPECT_EQ(CoinsInLayer(), 3);
    EXPECT_TRUE(box->OnClick());  // two places left under the cap
    EXPECT_EQ(CoinsInLayer(), 5);
    // A full layer refuses the drop, yet the click still counts.
    EXPECT_FALSE(box->OnClick());
    EXPECT_EQ(CoinsInLayer(), 5);
    EXPECT_EQ(box->GetClickNum(), 3);
    EXPECT_EQ(box->GetCoinDroppedNum(), 5);
    Coin* coin = scene->GetAllCoin().begin()->second;
    EXPECT_EQ(coin->GetCoinCurLevel(), 1);
    EXPECT_EQ(coin->GetCoinMaxLevel(), 3);

    scene->AddMaxCoinNum(10);
    // The raised cap leaves room again, so the refusal below comes from the pause, and a paused
    // click is not counted.
    box->PauseClick();
    EXPECT_FALSE(box->OnClick());
    EXPECT_EQ(box->GetClickNum(), 3);
}

// The number a click drops is the C library's 48-bit draw scaled into [min, max].
TEST_F(CoinBoxTest, CountsComeFromClickPowerAndTheSeededDraw) {
    Record()->m_nClickPowerLevel = 1;  // 1..4
    scene->AddMaxCoinNum(1000);
    CoinBox* box = AddBox();
    srand48(7);
    std::vector<int> expected;
    // The draw is scaled by 4 - 1 + 1 = 4 and shifted by the minimum 1: a draw at half the range
    // gives 0.5 * 4 + 1 = 3.
    for (int i = 0; i < 40; ++i)
        expected.push_back(static_cast<int>(static_cast<float>(lrand48()) * (1.0f / 2147483648.0f) * 4 + 1));
    // The same seed replays the same draws, which match only while a click takes one lrand48
    // number and nothing else uses that generator in between.
    srand48(7);
    int seen[5] = {};
    for (int n : expected) {
        const int64_t before = box->GetCoinDroppedNum();
        box->OnClick();
        ASSERT_EQ(box->GetCoinDroppedNum() - before, n);
        ++seen[n];
    }
    for (int n = 1; n <= 4; ++n) EXPECT_GT(seen[n], 0) << n;
}

TEST_F(CoinBoxTest, TapsHaveACooldownAndAreNeverClaimed) {
    scene->AddMaxCoinNum(100);
    CoinBox* box = AddBox();
    // Auto-clicks would raise the same click count that the taps are measured by.
    box->PauseAutoClick();
    Record()->m_nGuidStep = 100;
    const size_t mark = net_test::Mark();
    engine::testing::tap(300, 300);
    EXPECT_EQ(box->GetClickNum(), 1);
    step(6);  // 0.094 s
    engine::testing::tap(300, 300);
    EXPECT_EQ(box->GetClickNum(), 1);
    step(7);  // 0.203 s after the first
    engine::testing::tap(300, 300);
    EXPECT_EQ(box->GetClickNum(), 2);
    // The tutorial's first step counts every tap that clicked.
    const auto events = net_test::SentRequests("common/event", mark);
    ASSERT_EQ(events.size(), 2u);
    rapidjson::Document first = net_test::Json(events[0].json);
    EXPECT_EQ(first["type"].GetInt(), NET_EVENT_COUNT);
    EXPECT_EQ(net_test::FunnelEvents(mark)[0], "ClickNum=1");

    box->PauseClick();
    // Waits out the cooldown, so that only the pause can stop this tap.
    step(13);
    engine::testing::tap(300, 300);
    EXPECT_EQ(box->GetClickNum(), 2);
}

TEST_F(CoinBoxTest, AutoClickFollowsItsLevelAndPauses) {
    scene->AddMaxCoinNum(1000);
    Record()->m_nAutoClickLevel = 0;
    CoinBox* box = AddBox();
    EXPECT_FLOAT_EQ(box->GetAutoClickTime(), 2);
    // Two seconds are 128 frames: nothing after 127, one click on the next.
    step(127);
    EXPECT_EQ(box->GetClickNum(), 0);
    step(1);
    EXPECT_EQ(box->GetClickNum(), 1);
    step(128);
    EXPECT_EQ(box->GetClickNum(), 2);
    box->PauseAutoClick();
    step(256);
    EXPECT_EQ(box->GetClickNum(), 2);
    box->ResmueAutoClick();

    Record()->m_nAutoClickLevel = 1;
    DispatchCustomEvent(EVENT_AUTO_CLICK_LEVEL_CHANGE);
    EXPECT_FLOAT_EQ(box->GetAutoClickTime(), 1);
    Record()->m_nAutoClickLevel = 5;  // no record: unchanged
    DispatchCustomEvent(EVENT_AUTO_CLICK_LEVEL_CHANGE);
    EXPECT_FLOAT_EQ(box->GetAutoClickTime(), 1);

    // Level -1 gives no auto-click at all: ten seconds pass without one.
    Record()->m_nAutoClickLevel = -1;
    CoinBox* idle = AddBox();
    step(640);
    EXPECT_EQ(idle->GetClickNum(), 0);
}

TEST_F(CoinBoxTest, LevelChangesRereadTheirRecords) {
    CoinBox* box = AddBox();
    Record()->m_nBoxLevel = 1;
    Record()->m_nClickPowerLevel = 1;
    DispatchCustomEvent(EVENT_BOX_LEVEL_CHANGE);
    EXPECT_EQ(box->GetMinCoinID(), 2);
    EXPECT_EQ(box->GetMaxCoinID(), 3);
    EXPECT_EQ(box->GetMinNum(), 3);
    // The box event reread the box record alone; the click power, though already changed in the
    // save, waits for its own event.
    DispatchCustomEvent(EVENT_CLICK_LEVEL_CHANGE);
    EXPECT_EQ(box->GetMinNum(), 1);
    EXPECT_EQ(box->GetMaxNum(), 4);
}

TEST_F(CoinBoxTest, SetUpFailsWithoutItsRecords) {
    Record()->m_nBoxLevel = 9;
    EXPECT_EQ(CoinBox::create(), nullptr);
    // The box level is valid again, so the second failure comes from the click power.
    Record()->m_nBoxLevel = 0;
    Record()->m_nClickPowerLevel = 9;
    EXPECT_EQ(CoinBox::create(), nullptr);
}

TEST_F(CoinBoxTest, BurstThrowsCoinsFromAPointPastTheCap) {
    CoinBox* box = AddBox();
    // Eight coins pass the cap of 5 and count neither as a click nor as dropped. The two ranges
    // are speed and angle in degrees, and the last argument is the id the coins start with.
    box->GenerateCoinAtPos(Vec2(400, 300), 8, Vec2(500, 600), Vec2(-70, 70), 2);
    ASSERT_EQ(CoinsInLayer(), 8);
    EXPECT_EQ(box->GetClickNum(), 0);
    EXPECT_EQ(box->GetCoinDroppedNum(), 0);
    for (auto& [id, coin] : scene->GetAllCoin()) {
        EXPECT_EQ(coin->getPosition(), Vec2(400, 300));
        EXPECT_EQ(coin->GetCoinCurLevel(), 2);
        const Vec2 v = coin->GetCurSpeed();
        EXPECT_GE(v.length(), 500 - 1e-3);
        EXPECT_LE(v.length(), 600 + 1e-3);
        // Up to 70 degrees either side of straight up.
        EXPECT_GE(v.y, v.length() * std::cos(70 * M_PI / 180) - 1e-3);
        EXPECT_EQ(coin->OnCatch(), 0);  // a second before it may be caught
    }
}
