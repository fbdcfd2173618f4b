/*
 * Checks the three windows that offer a prize and a doubled one for a watched video: the general
 * card, the angel's present and the offline prize. Open shows one and waits out its pop-in; the
 * tests then press its buttons, and the video's end is delivered by calling the ad manager's
 * result method. Payment is read from the player's record, logging from the analytics events, and
 * server traffic from a fake network. While a window is busy it ignores presses, so most tests
 * step frames until that ends before going on.
 */
#include <functional>
#include <string>
#include <vector>

#include "common/tools.h"
#include "engine/jni/fake_java.h"
#include "engine/platform/clock.h"
#include "engine/testing/test_support.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "online/ad_manager.h"
#include "online/analytics_manager.h"
#include "online/name_node.h"
#include "online/offline_prize_manager.h"
#include "panels/ad_prize_wnd.h"
#include "panels/angel_prize_wnd.h"
#include "panels/offline_prize_wnd.h"
#include "panels_test_support.h"
#include "world/angle_manager.h"

namespace {

// Three angel levels: 0 pays money and tickets only, 1 both prize bullets, 2 the split line only.
const char kAngelLevels[] = R"(<root><scene>
    <a level="0" gemNum="5" gemExtraNum="10" coinNum="500" extraCoinNum="1000"/>
    <a level="1" coinNum="700" extraCoinNum="1400" splitBulletID="17" extraSplitBulletID="170"
       xichenqiBulletID="1000" extraXichenqiBulletID="1010"/>
    <a level="2" coinNum="900" extraCoinNum="1800" splitBulletID="17" extraSplitBulletID="170"/>
    </scene></root>)";

}  // namespace

// The three video-double windows over the panels' battle fixture. The video side of the app answers through
// the fake Java side: whether a video can play is a switch, and the videos started are counted.
class VideoPrizeWndTest : public PanelsTest {
protected:
    void LoadTables() override {
        PanelsTest::LoadTables();
        for (const char* layout :
             {"UI/AdPrizeWnd.csb", "UI/AngelPrizeWnd.csb", "UI/OfflinePrizeWnd.csb", "UI/WaitWnd.csb"})
            ShipLayout(layout);
        SetFile("Config/StringResConfig-Eng.xml", R"(<root><S id="misc_PointDesc" value="x%d"/>
            <S id="misc_TimeS" value="%ds"/><S id="GotoStealerHome" value="Visit"/>
            <S id="Tips_LikeAd" value="Double it?"/><S id="likeDouble" value="Watch"/></root>)");
        ASSERT_TRUE(DataCenter::GetInstance()->LoadStringResConfig(true));
        // With the best income of 1000 that the offline tests set, 12 pending prizes pay 12 x 1000
        // x 0.5 = 6000, or 12000 at the doubled value of 1.0.
        SetTable("MiscConfig.xml", R"(<ShowMaxDPS min="100" minDelta="10"/>
            <prize><offline value="0.5"/><offlinedouble value="1.0"/></prize>)");
        ASSERT_TRUE(DataCenter::GetInstance()->LoadMiscConfig(true));
        // The 10.9 seconds of bullet 17 are there to be cut down: the card has to show 10s and not
        // 11s.
        SetTable("BulletConfig.xml", R"(<bullet id="17" type="17" res="" splitTime="10.9"/>
            <bullet id="170" type="17" res="" splitTime="20"/>
            <bullet id="1000" type="1000" res="" time="8"/><bullet id="1010" type="1000" res="" time="16"/>)");
        ASSERT_TRUE(DataCenter::GetInstance()->LoadBulletConfig(true));
        SetFile("Config/AngleConfig.xml", kAngelLevels);
        // The record is filled before Create and not after, so the manager starts from level 0.
        Record()->m_nAngleLevel = 0;
        Record()->m_fAngleWaitTime = 9999;
        ASSERT_TRUE(AngleManager::GetInstance()->Create());
    }

    void SetUp() override {
        PanelsTest::SetUp();
        // Both are static and outlive a test, so they are set anew each time.
        s_bCanPlay = true;
        s_nVideos = 0;
        // The handler reads the switch at each call, so a test can change it halfway without
        // registering again.
        engine::FakeJava::registerStatic(kAds, "canPlayVideoAd", "()Z",
                                         [](const auto&) { return engine::FakeJava::Value(s_bCanPlay); });
        // Starting a video only counts it and gives no answer. A test has to report success or
        // failure itself through OnPlayVideoAdResult.
        engine::FakeJava::registerStatic(kAds, "playVideoAd", "()V", [](const auto&) {
            ++s_nVideos;
            return engine::FakeJava::Value();
        });
    }

    // Opens a window as its caller does and waits for its pop-in: the general card with a like prize of 100
    // or 200 money, the angel's present of the record's level, the offline prize with 12 pending.
    VideoPrizeWnd* Open(int type) {
        UIManager* windows = UIManager::GetInstance();
        if (type == WND_AD_PRIZE) {
            windows->ShowWndByType(WND_AD_PRIZE);
            // The pointer sent is good only during the call, because info ends with this block.
            sAdPrizeInfo info = LikePrize(PRIZE_MONEY);
            windows->OnMsgByType(WND_AD_PRIZE, "", &info);
        } else {
            // The pending count has to be in the record before the window is shown, as no message
            // follows to bring it.
            if (type == WND_OFFLINE_PRIZE) Record()->m_nOfflineNum = 12;
            AngleManager::GetInstance()->Reset();  // the level from the record
            windows->ShowWndByType(type);
        }
        auto* wnd = Window<VideoPrizeWnd>(type);
        EXPECT_TRUE(wnd && wnd->IsBusy()) << "busy while popping in";
        // Stops as soon as the window accepts presses and fails after 120 frames. The null check
        // in the condition keeps a missing window from crashing here, and callers assert on the
        // returned pointer.
        EXPECT_TRUE(engine::testing::stepUntil([wnd] { return wnd && !wnd->IsBusy(); }, 120, kDt));
        return wnd;
    }

    // The button text and the title are keys into the string table, so they come out as Watch and
    // Double it?. The label is the key under which the card's choices are logged.
    static sAdPrizeInfo LikePrize(int kind) {
        sAdPrizeInfo info;
        info.m_nPrizeType = kind;
        info.m_strLabel = "like";
        info.m_strAdBtnText = "likeDouble";
        info.m_strTitle = "Tips_LikeAd";
        info.m_llNum = 100;
        info.m_llDoubleNum = 200;
        return info;
    }

    // The first card's faces.
    static VideoPrizeWnd::sPrizeCard Card(int type) {
        // The angel's window has up to three cards with numbered parts, while the other two have a
        // single card without a number.
        engine::Node* part = Widget(type, type == WND_ANGEL_PRIZE ? "prizePart1" : "prizePart");
        return {part, WndBase::FindWidget(part, "bg1"), WndBase::FindWidget(part, "bg2")};
    }
    static bool Shown(int type, const std::string& name) {
        // A node that is not found counts as not shown, so a false result does not prove that the
        // name exists.
        engine::Node* node = Widget(type, name);
        return node && node->isVisible();
    }
    static int Events(const std::string& name, const std::string& key, const std::string& value) {
        int count = 0;
        for (const auto& event : AnalyticsManager::GetInstance()->GetEventsForTest()) {
            auto found = event.m_mapParams.find(key);
            // Adds one for each event that matches in name and parameter. The order of the
            // conditions matters, since found may only be read once it is known not to be the end.
            count += event.m_strName == name && found != event.m_mapParams.end() && found->second == value;
        }
        return count;
    }
    // The parameter name under which each window logs its choice in the ad event. For the general
    // card it is the label that LikePrize sets.
    static std::string KeyOf(int type) {
        return type == WND_AD_PRIZE ? "like" : type == WND_ANGEL_PRIZE ? "angle" : "offline";
    }

    // The server's offline reply of a count and that many stealers ("Thief0", ...), for a player with a
    // collector and a best income of 1000; the manager then opens the window over the HUD.
    static OfflinePrizeWnd* ReplyOffline(int num, int stealers) {
        // Level 0 of the collector and the income have to be in the record, and the connection
        // data set, before the manager is asked to send its request.
        Record()->m_nCollectorLevel = 0;
        Record()->m_llMaxDps = 1000;
        NetManager::GetInstance()->SetConnectInfo("u-1", "k-1");
        OfflinePrizeManager::GetInstance()->CheckOfflinePrize();
        std::string list;
        // A comma goes before each entry except the first, which keeps the list valid JSON and
        // leaves it empty for no stealers. Ids count up from 100, so entry 3 is user 103 with the
        // name Thief3.
        for (int i = 0; i < stealers; ++i)
            list += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(100 + i) +
                    R"(,"name":"Thief)" + std::to_string(i) + "\"}";
        const auto sent = net_test::SentRequests("steal/get");
        EXPECT_FALSE(sent.empty());
        // The last request is taken with back, which needs a list that is not empty, so the helper
        // gives up here and its callers assert on the null.
        if (sent.empty()) return nullptr;
        EXPECT_TRUE(net_test::Reply(sent.back().index, R"({"retCode":0,"getnum":)" + std::to_string(num) +
                                                           R"(,"stealList":[)" + list + "]}"));
        // The window is not shown by the test. The manager opens it after the reply, which may
        // take some frames.
        EXPECT_TRUE(engine::testing::stepUntil(
            [] { return UIManager::GetInstance()->IsWndVisible(WND_OFFLINE_PRIZE); }, 60, kDt));
        return Window<OfflinePrizeWnd>(WND_OFFLINE_PRIZE);
    }

    static constexpr char kAds[] = "org/kestrel/cpp/ADManager";
    static constexpr int kTypes[] = {WND_AD_PRIZE, WND_ANGEL_PRIZE, WND_OFFLINE_PRIZE};
    static bool s_bCanPlay;
    static int s_nVideos;
};

bool VideoPrizeWndTest::s_bCanPlay = true;
int VideoPrizeWndTest::s_nVideos = 0;

TEST_F(VideoPrizeWndTest, ADoublePressPlaysOneVideoAndAFailedOneKeepsTheNormalPrize) {
    for (int type : kTypes) {
        SCOPED_TRACE(type);
        s_nVideos = 0;
        VideoPrizeWnd* wnd = Open(type);
        ASSERT_NE(wnd, nullptr);
        // The window takes the back key, yet it must stay open with both buttons in place.
        EXPECT_TRUE(wnd->OnReturnKey());
        EXPECT_TRUE(Shown(type, "btnGet"));
        EXPECT_TRUE(Shown(type, "btnAd"));

        s_bCanPlay = false;
        Tap(Widget(type, "btnAd"));
        EXPECT_EQ(s_nVideos, 0);
        EXPECT_TRUE(UIManager::GetInstance()->IsWndVisible(WND_CONFIRM)) << "Tips_NoAd";
        EXPECT_FALSE(wnd->IsBusy());
        // The notice is put away so that it does not lie over the window for the presses that
        // follow.
        UIManager::GetInstance()->HideWndByType(WND_CONFIRM);

        s_bCanPlay = true;
        Tap(Widget(type, "btnAd"));
        Tap(Widget(type, "btnAd"));
        EXPECT_EQ(s_nVideos, 1) << "the second press comes while busy";
        EXPECT_TRUE(wnd->IsBusy());
        // The two steps lie on both sides of the release time: 0.1 s before it the window must
        // still be busy, and 0.1 s after it must not.
        step(static_cast<int>((VideoPrizeWnd::kUnpauseTime - 0.1f) / kDt));
        EXPECT_TRUE(wnd->IsBusy());
        step(static_cast<int>(0.2f / kDt));
        EXPECT_FALSE(wnd->IsBusy()) << "no answer: the buttons work again after 3 s";

        // The failure arrives after the window has already released its buttons. It must still be
        // logged, once, and must not take the normal prize away.
        ADManager::GetInstance()->OnPlayVideoAdResult(false);
        // Sixty frames give a card that wrongly began to turn the time to show its other face.
        step(60);
        EXPECT_EQ(Events("ad", KeyOf(type), "adno"), 1);
        EXPECT_TRUE(Card(type).bg1->isVisible());
        EXPECT_FALSE(Card(type).bg2->isVisible());
        EXPECT_TRUE(Shown(type, "btnGet"));
        EXPECT_TRUE(Shown(type, "btnAd"));
        EXPECT_FALSE(wnd->IsBusy());
        UIManager::GetInstance()->HideWndByType(type);
    }
}

// A watched video turns the card to its doubled face, leaves only the doubled prize's button, and that
// button pays the doubled prize (the offline prize is paid as the video ends) and closes the window.
TEST_F(VideoPrizeWndTest, AWatchedVideoTurnsTheCardAndPaysTheDoubledPrize) {
    struct Case {
        int type;
        const char* doubledButton;
        int64_t money;
        int tickets;
    };
    // The offline row needs this income: 12 x 1000 x 1.0 = 12000. The angel row pays the extra
    // values of level 0, which are 1000 money and 10 tickets.
    Record()->m_llMaxDps = 1000;
    for (Case c :
         {Case{WND_AD_PRIZE, "btnDoubleGet", 200, 0}, Case{WND_ANGEL_PRIZE, "btnDoubleGet", 1000, 10},
          Case{WND_OFFLINE_PRIZE, "btnHome", 12000, 0}}) {
        SCOPED_TRACE(c.type);
        VideoPrizeWnd* wnd = Open(c.type);
        ASSERT_NE(wnd, nullptr);
        // The counters are read before the video starts, because the offline prize is paid when
        // the video ends and not at the button. Comparing differences lets the rows follow one
        // another without resetting the record.
        const int64_t money = Record()->m_llMoney;
        const int64_t run = Record()->m_llRunMoneyEarned;
        const int tickets = Record()->m_nTicket;
        Tap(Widget(c.type, "btnAd"));
        ADManager::GetInstance()->OnPlayVideoAdResult(true);
        EXPECT_EQ(Events("ad", KeyOf(c.type), "adyes"), 1);
        EXPECT_TRUE(wnd->IsBusy()) << "until the doubled prize's button is in";
        ASSERT_TRUE(engine::testing::stepUntil([wnd] { return !wnd->IsBusy(); }, 120, kDt));
        EXPECT_FALSE(Card(c.type).bg1->isVisible());
        EXPECT_TRUE(Card(c.type).bg2->isVisible());
        EXPECT_FALSE(Shown(c.type, "btnGet"));
        EXPECT_FALSE(Shown(c.type, "btnAd"));
        EXPECT_TRUE(Shown(c.type, c.doubledButton));

        Tap(Widget(c.type, c.doubledButton));
        EXPECT_EQ(Record()->m_llMoney - money, c.money);
        // The money of the current run has to grow by the same amount as the total.
        EXPECT_EQ(Record()->m_llRunMoneyEarned - run, c.money);
        EXPECT_EQ(Record()->m_nTicket - tickets, c.tickets);
        EXPECT_FALSE(UIManager::GetInstance()->IsWndVisible(c.type));
    }
}

TEST_F(VideoPrizeWndTest, TheGeneralCardPaysMoneyOrTicketsByKind) {
    struct Case {
        int kind;
        bool doubled;
        int64_t money;
        int tickets;
    };
    VideoPrizeWnd* opened = Open(WND_AD_PRIZE);
    auto* wnd = dynamic_cast<AdPrizeWnd*>(opened);
    // The concrete type is needed to send further messages and to call the payment directly.
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(TextOf(Widget(WND_AD_PRIZE, "titlePart"), "title"), "Double it?");
    EXPECT_EQ(TextOf(Widget(WND_AD_PRIZE, "btnAd"), "text"), "Watch");
    EXPECT_EQ(TextOf(Card(WND_AD_PRIZE).bg2, "desc"), GetMoneyString(200));
    for (Case c :
         {Case{PRIZE_MONEY, false, 100, 0}, Case{PRIZE_MONEY, true, 200, 0}, Case{PRIZE_POINT, false, 0, 100},
          Case{PRIZE_POINT, true, 0, 200}, Case{PRIZE_DPS, true, 0, 0}}) {
        SCOPED_TRACE(c.kind);
        sAdPrizeInfo info = LikePrize(c.kind);
        // A new message to the open window replaces the prize it holds, so all kinds can be tried
        // without opening it again.
        wnd->OnMsg("", &info);
        const int64_t money = Record()->m_llMoney;
        const int64_t run = Record()->m_llRunMoneyEarned;
        const int tickets = Record()->m_nTicket;
        // Called directly, this pays without closing the window. The button further down covers
        // the closing.
        wnd->OnGetPrize(c.doubled);
        EXPECT_EQ(Record()->m_llMoney - money, c.money);
        EXPECT_EQ(Record()->m_llRunMoneyEarned - run, c.money);
        EXPECT_EQ(Record()->m_nTicket - tickets, c.tickets);
    }

    const int64_t money = Record()->m_llMoney;
    // The window still holds the PRIZE_DPS info of the last row, a kind that pays nothing here,
    // but the press must still be logged and close the window.
    Tap(Widget(WND_AD_PRIZE, "btnGet"));
    EXPECT_EQ(Record()->m_llMoney, money) << "the last message was a dps card";
    EXPECT_EQ(Events("ad", "like", "no"), 1);
    EXPECT_FALSE(UIManager::GetInstance()->IsWndVisible(WND_AD_PRIZE));
    // The pointer is still used after hiding, so the window object has to outlive its being shown.
    // Its prize must be cleared, or a later showing could pay an old one.
    EXPECT_EQ(wnd->GetPrizeInfo().m_nPrizeType, PRIZE_NONE) << "forgotten as it hides";
}

// Money always, then each prize bullet the level gives, at the places for that many cards; the bullets show
// their whole seconds.
TEST_F(VideoPrizeWndTest, TheAngelsPresentShowsOneToThreeCardsAtTheirPlaces) {
    struct Case {
        int level;
        int cards;
        std::vector<std::string> descs;
    };
    for (const Case& c : {Case{0, 1, {GetMoneyString(500)}}, Case{2, 2, {GetMoneyString(900), "10s"}},
                          Case{1, 3, {GetMoneyString(700), "10s", "8s"}}}) {
        SCOPED_TRACE(c.level);
        // The level is set before Open, because Open resets the angel manager to the level in the
        // record.
        Record()->m_nAngleLevel = c.level;
        auto* wnd = dynamic_cast<AngelPrizeWnd*>(Open(WND_ANGEL_PRIZE));
        ASSERT_NE(wnd, nullptr);
        ASSERT_EQ(wnd->GetCardNum(), c.cards);
        // Goes through all the places and not just the used ones, so that a card or halo left
        // visible beyond the count is caught.
        for (int i = 0; i < AngelPrizeWnd::kMaxCards; ++i) {
            const std::string n = std::to_string(i + 1);
            const bool used = i < c.cards;
            EXPECT_EQ(Shown(WND_ANGEL_PRIZE, "prizePart" + n), used) << i;
            EXPECT_EQ(Shown(WND_ANGEL_PRIZE, "haloPart" + n), used) << i;
            if (!used) continue;
            // Anchors are named by the number of cards and then by place: pos3_2 is the second
            // place when three cards are shown.
            engine::Node* anchor = Widget(WND_ANGEL_PRIZE, "pos" + std::to_string(c.cards) + "_" + n);
            ASSERT_NE(anchor, nullptr);
            EXPECT_EQ(wnd->GetCard(i).part->getPosition(), anchor->getPosition()) << i;
            EXPECT_EQ(TextOf(wnd->GetCard(i).bg1, "desc"), c.descs[i]) << i;
        }
    }
    auto* three = Window<AngelPrizeWnd>(WND_ANGEL_PRIZE);
    // The last level opened was 1, so its doubled faces are read from bullets 170 and 1010, with
    // 20 and 16 seconds.
    EXPECT_EQ(TextOf(three->GetCard(1).bg2, "desc"), "20s");
    EXPECT_EQ(TextOf(three->GetCard(2).bg2, "desc"), "16s");

    // Back to level 0 for the plain prize: 500 money and 5 tickets, without a video.
    Record()->m_nAngleLevel = 0;
    Open(WND_ANGEL_PRIZE);
    EXPECT_EQ(TextOf(Widget(WND_ANGEL_PRIZE, "pointPart"), "pointNum"), "x5");
    const int64_t money = Record()->m_llMoney;
    const int tickets = Record()->m_nTicket;
    Tap(Widget(WND_ANGEL_PRIZE, "btnGet"));
    EXPECT_EQ(Record()->m_llMoney - money, 500);
    EXPECT_EQ(Record()->m_nTicket - tickets, 5);
    EXPECT_EQ(Events("ad", "angle", "no"), 1);
    EXPECT_FALSE(UIManager::GetInstance()->IsWndVisible(WND_ANGEL_PRIZE));
}

TEST_F(VideoPrizeWndTest, TheOfflineCoinGrowsWithTheCount) {
    struct Case {
        int count;
        std::string icon;
    };
    // The values lie on the edges of the ranges: up to 30 is the first icon, 31 to 70 the second,
    // and from 71 on the third.
    for (const Case& c : {Case{0, "CoinPrize2"}, Case{30, "CoinPrize2"}, Case{31, "CoinPrize5"},
                          Case{70, "CoinPrize5"}, Case{71, "CoinPrize6"}})
        EXPECT_EQ(OfflinePrizeWnd::IconOfCount(c.count), c.icon) << c.count;
}

TEST_F(VideoPrizeWndTest, TwentyStealersJoinTheListOneAFrame) {
    OfflinePrizeWnd* wnd = ReplyOffline(31, 20);
    ASSERT_NE(wnd, nullptr);
    // The first row may or may not have been added in the frame that showed the window, so both 0
    // and 1 are accepted and the count goes on from there.
    const size_t first = wnd->GetStealers().size();
    EXPECT_LE(first, 1u);
    // Each frame has to add exactly one row; building several in a frame would fail here just as a
    // skipped frame would.
    for (size_t rows = first; rows < 20; ++rows) {
        step();
        ASSERT_EQ(wnd->GetStealers().size(), rows + 1);
    }
    EXPECT_EQ(wnd->GetQueuedNum(), 0u);
    const OfflinePrizeWnd::sStealerInfo& row = wnd->GetStealers()[3];
    EXPECT_EQ(row.userID, 103);
    EXPECT_EQ(row.name->getString(), "Thief3");
    ASSERT_NE(row.nameLabel, nullptr);
    EXPECT_EQ(row.nameLabel->GetPlayerName(), "Thief3");
    EXPECT_EQ(row.headPos->getChildrenCount(), 1) << "a known stealer's head";
    EXPECT_EQ(dynamic_cast<engine::ui::Button*>(row.btnVisit)->getTitleText(), "Visit");
    // The list widget has to hold as many items as the window keeps rows, so the two cannot drift
    // apart.
    EXPECT_EQ(WndBase::FindWidget<engine::ui::ListView>(Widget(WND_OFFLINE_PRIZE, "stealPart"), "listView")
                  ->getItems()
                  .size(),
              20u);
    ASSERT_TRUE(engine::testing::stepUntil([wnd] { return !wnd->IsBusy(); }, 120, kDt));
    EXPECT_TRUE(Shown(WND_OFFLINE_PRIZE, "stealPart"));
    EXPECT_EQ(Widget(WND_OFFLINE_PRIZE, "stealPart")->getPosition().x, 20) << "slid back onto its place";

    UIManager::GetInstance()->HideWndByType(WND_OFFLINE_PRIZE);
    UIManager::GetInstance()->ShowWndByType(WND_OFFLINE_PRIZE);
    // Twenty rows at one a frame need 20 frames, and 25 leave room for more to appear if the old
    // ones were kept.
    step(25);
    EXPECT_EQ(wnd->GetStealers().size(), 20u) << "shown again: the rows are made anew, not added twice";
}

TEST_F(VideoPrizeWndTest, TheOfflinePrizeTakenPlainLeavesOnlyTheWayHome) {
    OfflinePrizeWnd* wnd = ReplyOffline(12, 0);
    ASSERT_NE(wnd, nullptr);
    // The doubled amount is already on the card's back face before any video is watched, so both
    // faces can be read once the window is ready.
    ASSERT_TRUE(engine::testing::stepUntil([wnd] { return !wnd->IsBusy(); }, 120, kDt));
    EXPECT_EQ(TextOf(Card(WND_OFFLINE_PRIZE).bg1, "desc"), GetMoneyString(6000));
    EXPECT_EQ(TextOf(Card(WND_OFFLINE_PRIZE).bg2, "desc"), GetMoneyString(12000));
    // Without stealers there is no list to show, and the way home stays hidden while a prize is
    // pending.
    EXPECT_FALSE(Shown(WND_OFFLINE_PRIZE, "stealPart"));
    EXPECT_FALSE(Shown(WND_OFFLINE_PRIZE, "btnHome"));

    const int64_t money = Record()->m_llMoney;
    // Taking the plain prize pays at once but leaves this window open, where the other two close.
    Tap(Widget(WND_OFFLINE_PRIZE, "btnGet"));
    EXPECT_EQ(Record()->m_llMoney - money, 6000);
    EXPECT_EQ(Events("ad", "offline", "no"), 1);
    EXPECT_TRUE(wnd->IsBusy()) << "until the way home has popped in";
    ASSERT_TRUE(engine::testing::stepUntil([wnd] { return !wnd->IsBusy(); }, 120, kDt));
    EXPECT_FALSE(Shown(WND_OFFLINE_PRIZE, "btnGet"));
    EXPECT_FALSE(Shown(WND_OFFLINE_PRIZE, "btnAd"));
    EXPECT_TRUE(Shown(WND_OFFLINE_PRIZE, "btnHome"));

    // Shown again with nothing pending, the window has to come up with the way home alone, so the
    // same prize cannot be taken a second time.
    UIManager::GetInstance()->HideWndByType(WND_OFFLINE_PRIZE);
    UIManager::GetInstance()->ShowWndByType(WND_OFFLINE_PRIZE);
    ASSERT_TRUE(engine::testing::stepUntil([wnd] { return !wnd->IsBusy(); }, 120, kDt));
    EXPECT_FALSE(Shown(WND_OFFLINE_PRIZE, "btnGet")) << "nothing pending any more";
    EXPECT_TRUE(Shown(WND_OFFLINE_PRIZE, "btnHome"));
    Tap(Widget(WND_OFFLINE_PRIZE, "btnHome"));
    EXPECT_FALSE(UIManager::GetInstance()->IsWndVisible(WND_OFFLINE_PRIZE));
}

TEST_F(VideoPrizeWndTest, AFailedVisitToAStealerIsToldAndTheWaitEnds) {
    OfflinePrizeWnd* wnd = ReplyOffline(12, 1);
    ASSERT_NE(wnd, nullptr);
    // The row joins the list in a frame of its own, so both conditions are waited for before its
    // button is used.
    ASSERT_TRUE(engine::testing::stepUntil([wnd] { return !wnd->IsBusy() && !wnd->GetStealers().empty(); },
                                           120, kDt));
    // Only requests sent after this mark are counted, which leaves out the earlier one for the
    // offline prize.
    const size_t mark = net_test::Mark();
    Tap(wnd->GetStealers()[0].btnVisit);
    EXPECT_TRUE(UIManager::GetInstance()->IsWndVisible(WND_WAIT));
    const auto sent = net_test::SentRequests("user/getOtherData", mark);
    ASSERT_EQ(sent.size(), 1u);
    // The visit must carry the id of the stealer in that row, which is 100 for the first.
    EXPECT_EQ(net_test::Json(sent[0].json)["otherID"].GetInt(), 100);
    // The server answers with status 500. The wait window opened by the press has to go away on
    // failure too, or it would stay over the game.
    ASSERT_TRUE(net_test::Fake()->respond(sent[0].index, 500));
    step(2);
    EXPECT_FALSE(UIManager::GetInstance()->IsWndVisible(WND_WAIT));
    EXPECT_TRUE(UIManager::GetInstance()->IsWndVisible(WND_CONFIRM)) << "Tips_StealVisitFail";
    EXPECT_EQ(Events("social", "visitSteal", "false"), 1);
}

// Two cases the windows guard against: an angel level without a record leaves nothing to pay but the window
// still closes; a video that answers after its window was closed and shown again turns nothing.
TEST_F(VideoPrizeWndTest, AMissingAngelLevelStillClosesAndALateVideoTurnsNothing) {
    // The table has levels 0 to 2, so level 7 has no record.
    Record()->m_nAngleLevel = 7;
    AngleManager::GetInstance()->Reset();
    // Open is not used here because it expects a window that is busy popping in, while one without
    // cards is ready at once.
    UIManager::GetInstance()->ShowWndByType(WND_ANGEL_PRIZE);
    auto* angel = Window<AngelPrizeWnd>(WND_ANGEL_PRIZE);
    ASSERT_NE(angel, nullptr);
    EXPECT_EQ(angel->GetCardNum(), 0);
    EXPECT_FALSE(angel->IsBusy());
    const int64_t money = Record()->m_llMoney;
    Tap(Widget(WND_ANGEL_PRIZE, "btnGet"));
    EXPECT_FALSE(UIManager::GetInstance()->IsWndVisible(WND_ANGEL_PRIZE));
    EXPECT_EQ(Record()->m_llMoney, money);

    VideoPrizeWnd* card = Open(WND_AD_PRIZE);
    ASSERT_NE(card, nullptr);
    Tap(Widget(WND_AD_PRIZE, "btnAd"));
    // Hiding and showing the window lies between the start of the video and its answer. The answer
    // belongs to the earlier showing, so the new one must keep its normal face and its plain
    // button.
    UIManager::GetInstance()->HideWndByType(WND_AD_PRIZE);
    Open(WND_AD_PRIZE);
    ADManager::GetInstance()->OnPlayVideoAdResult(true);
    step(60);
    EXPECT_TRUE(Card(WND_AD_PRIZE).bg1->isVisible());
    EXPECT_FALSE(Shown(WND_AD_PRIZE, "btnDoubleGet"));
    EXPECT_TRUE(Shown(WND_AD_PRIZE, "btnGet"));
}
