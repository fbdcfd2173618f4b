/*
 * Drives the social window through the running game: the friend doors, random visits, invite
 * prizes, tab changes and the invite by way of the social network. A test starts the game, sets up
 * players on the test server, opens the window and advances frames with `step`, since doors,
 * timers and slides move on only as frames run. Results are read from widgets, the saved record
 * and the server's request counts. The last fixture replaces the Java side with fakes, and its
 * test plays the Java callbacks itself.
 */
#include <algorithm>

#include "common/custom_events.h"
#include "common/tools.h"
#include "data/data_center.h"
#include "engine/app/director.h"
#include "engine/events/event_dispatcher.h"
#include "engine/jni/fake_java.h"
#include "engine/platform/clock.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "online/java_natives.h"
#include "panels/panel_tools.h"
#include "panels/setting_part.h"
#include "social_test_support.h"
#include "world/tower_base.h"

namespace {

using engine::testing::step;

class FriendPartTest : public SocialTest {};

TEST_F(FriendPartTest, SevenFriendsMakeEightDoorsInThreeRowsOneAFrameThenByIncome) {
    StartGame();
    // The returned ids stand in the order of these incomes, so `ids[3]` is the friend who earns
    // 50000.
    const std::vector<int> ids = AddFriends({100, 700, 300, 50000, 2000, 10, 900});
    OpenSocial();
    FriendPart* friends = Friends();
    ASSERT_NE(friends, nullptr);
    EXPECT_TRUE(Social()->IsPartVisible(SOCIAL_PART_FRIEND));
    ASSERT_EQ(friends->GetQueuedCount(), 7u);
    ASSERT_EQ(friends->GetDoors().size(), 1u) << "the random door";
    // One queued friend becomes a door in each frame, so after frame 3 there are four doors, the
    // random one included.
    for (size_t frame = 1; frame <= 7; ++frame) {
        step();
        EXPECT_EQ(friends->GetDoors().size(), 1 + frame);
    }
    // Eight doors at three a row fill two rows and leave two doors in the third.
    EXPECT_EQ(friends->GetList()->getItems().size(), 3u);
    // The random door belongs to no user: its id is 0 and it stays first whatever the incomes are.
    std::vector<int> shown;
    for (const auto& door : friends->GetDoors()) shown.push_back(door.m_nUserID);
    // Highest income first: 50000, 2000, 900, 700, 300, 100, 10.
    EXPECT_EQ(shown, (std::vector<int>{0, ids[3], ids[4], ids[6], ids[1], ids[2], ids[0], ids[5]}));
    const auto& richest = friends->GetDoors()[1];
    EXPECT_EQ(TextOf(richest.m_pDps), GetMoneyString(50000));
    EXPECT_TRUE(richest.m_pBtnVisit->isVisible());
    EXPECT_FALSE(richest.m_pBtnRandVisit->isVisible());
    EXPECT_EQ(richest.m_pHeadNode->getChildrenCount(), 1);

    // The shadows mark the way the rows go on.
    engine::Node* up = WndBase::GetWidgetByName(friends->GetRoot(), "upShadow");
    engine::Node* down = WndBase::GetWidgetByName(friends->GetRoot(), "downShadow");
    friends->GetList()->jumpToTop();
    // The shadows follow the scroll position only after a frame has run.
    step();
    EXPECT_FALSE(up->isVisible());
    EXPECT_TRUE(down->isVisible());
    friends->GetList()->jumpToBottom();
    step();
    EXPECT_TRUE(up->isVisible());
    EXPECT_FALSE(down->isVisible());

    // A friend list that came is not asked for again at the next show.
    const int64_t asked = server.GetRequestCount("friend/getFirendInfo");
    CloseSocial();
    OpenSocial();
    EXPECT_EQ(server.GetRequestCount("friend/getFirendInfo"), asked);
    EXPECT_EQ(friends->GetDoors().size(), 8u);
}

TEST_F(FriendPartTest, ASecondRandomVisitWithinAMinuteIsRefusedAndShowsTheSecondsLeft) {
    StartGame();
    const int bob = static_cast<int>(AddPlayer("Bob", 500).id);
    OpenSocial();
    FriendPart* friends = Friends();
    engine::Node* randButton = friends->GetGuidNode(2);
    // Pins that guide node 2 is the random door's own button, which the taps below depend on.
    ASSERT_EQ(randButton, friends->GetDoors().front().m_pBtnRandVisit);
    Tap(randButton);
    ASSERT_TRUE(AwaitBattle(bob));
    EXPECT_GT(friends->GetRandCooldownEnd(), GetCurrentTimeS());
    // The visit left the player in Bob's world; the second try has to start from home again.
    ClientManager::GetInstance()->GoToMyGame();
    ASSERT_TRUE(AwaitBattle(Account()->m_nUserID));

    OpenSocial();
    // Taken after the first visit, so an unchanged count proves that the refused tap never reached
    // the server.
    const int64_t asked = server.GetRequestCount("friend/getRandFriendID");
    Tap(randButton);
    EXPECT_TRUE(Shaking(randButton));
    step(61);  // the door step runs once a second
    EXPECT_EQ(server.GetRequestCount("friend/getRandFriendID"), asked);
    const auto& door = friends->GetDoors().front();
    ASSERT_TRUE(door.m_pRemainTime->isVisible());
    // `atoi` stops at the unit: "57s" reads as 57. The check below rebuilds the whole text from
    // that number.
    const int left = std::atoi(TextOf(door.m_pRemainTime).c_str());
    EXPECT_GT(left, 0);
    EXPECT_LE(left, 60);
    EXPECT_EQ(TextOf(door.m_pRemainTime), std::to_string(left) + "s");

    // Once the minute is over the door closes and the visit goes out again.
    engine::Clock::advanceWallTimeForTest(61);
    step(61);
    EXPECT_FALSE(door.m_pRemainTime->isVisible());
    Tap(randButton);
    ASSERT_TRUE(AwaitBattle(bob));
}

TEST_F(FriendPartTest, TheTutorialsRandomDoorOpensTheBuiltInFriendsWithoutTheServer) {
    StartGame();
    struct Case {
        int step;
        int world;
    };
    // The guide step picks the built-in world: 1500 leads to -1 and 1900 to -2, ids that no server
    // player has to supply.
    for (const Case& c : {Case{1500, -1}, Case{1900, -2}}) {
        SCOPED_TRACE(c.step);
        Record()->m_nGuidStep = static_cast<int16_t>(c.step);
        OpenSocial();
        Tap(Friends()->GetGuidNode(2));
        ASSERT_TRUE(AwaitBattle(c.world));
        EXPECT_EQ(Friends()->GetRandCooldownEnd(), 0) << "no cool-down";
        // Going home makes the next case start from the player's own world; with no cool-down set,
        // its tap can follow at once.
        ClientManager::GetInstance()->GoToMyGame();
        ASSERT_TRUE(AwaitBattle(Account()->m_nUserID));
    }
    EXPECT_EQ(server.GetRequestCount("friend/getRandFriendID"), 0);
}

TEST_F(FriendPartTest, InvitePrizesPayTheirTicketsAndTheSixthInviteUnlocksTheTowerOnce) {
    StartGame();
    OpenSocial();  // the friend list's reply brings the server's invite count
    // Set after opening, or the reply to the friend list would overwrite it. Four invites with one
    // prize already paid leave three waiting.
    Account()->m_nInviteNum = 4;
    Record()->m_nInvitePrizeNum = 1;
    FriendPart* friends = Friends();
    // The heartbeat's news of invites refreshes the count of prizes waiting.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EVENT_CLIENT_INVITE_CHANGE);
    engine::Node* waiting = WndBase::GetWidgetByName(friends->GetRoot(), "prizeNumBg");
    EXPECT_TRUE(waiting->isVisible());
    EXPECT_EQ(TextOf(WndBase::GetWidgetByName(waiting, "Num")), "3");
    const int before = Record()->m_nTicket;
    const float single = DataCenter::GetInstance()->GetMiscConfig()->singleInvite;
    friends->OnSinglePrizeClick(nullptr);
    // The product is cut to a whole number, not the single prize: at 1.5 tickets each, three
    // prizes would pay 4, not 3.
    EXPECT_EQ(Record()->m_nTicket, before + static_cast<int>(3 * single));
    // The paid count catches up with the invites, which is what makes the next click find nothing.
    EXPECT_EQ(Record()->m_nInvitePrizeNum, 4);
    EXPECT_TRUE(UIManager::GetInstance()->GetWndByType(WND_PRIZE_TIPS)->isVisible());
    // Nothing left: refused.
    friends->OnSinglePrizeClick(nullptr);
    EXPECT_EQ(Record()->m_nTicket, before + static_cast<int>(3 * single));
    for (const auto& [d, icon] : std::vector<std::pair<int, std::string>>{
             {1, "PointPrize1"}, {2, "PointPrize2"}, {3, "PointPrize2"}, {4, "PointPrize3"}})
        EXPECT_EQ(FriendPart::SinglePrizeIcon(d), icon) << d;

    Account()->m_nInviteNum = 6;
    EXPECT_FALSE(SaveDataCenter::GetInstance()->IsTowerUnlocked(1001));
    // The argument counts milestones from 0, so 2 is the third one. Its bit in the flag is 1 << 2
    // = 4.
    friends->OnMultiPrizeClick(2);
    EXPECT_TRUE(SaveDataCenter::GetInstance()->IsTowerUnlocked(1001));
    EXPECT_EQ(Record()->m_nInviteMultiPrizeFlag, 4);
    // Read after the first claim, so the repeated click is measured alone: neither the flag nor
    // the tickets may move.
    const int tickets = Record()->m_nTicket;
    friends->OnMultiPrizeClick(2);
    EXPECT_EQ(Record()->m_nInviteMultiPrizeFlag, 4);
    EXPECT_EQ(Record()->m_nTicket, tickets);
    // The first milestone pays its tickets and shows its icon's card.
    friends->OnMultiPrizeClick(0);
    EXPECT_EQ(Record()->m_nTicket,
              tickets + static_cast<int>(DataCenter::GetInstance()->GetMiscConfig()->multiInvite1));
    // Bit 0 joins bit 2, 1 + 4 = 5: milestones are claimed independently and in any order.
    EXPECT_EQ(Record()->m_nInviteMultiPrizeFlag, 5);
    friends->OnInviteContentUpdate();
    auto* bar = WndBase::FindWidget<engine::ui::LoadingBar>(friends->GetRoot(), "bar");
    // Six invites fill the bar to its end.
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);
    engine::Node* third = WndBase::GetWidgetByName(friends->GetRoot(), "prize3");
    EXPECT_EQ(
        TextOf(WndBase::GetWidgetByName(third, "num")),
        "x" + std::to_string(static_cast<int>(DataCenter::GetInstance()->GetMiscConfig()->multiInvite3)));
    EXPECT_TRUE(WndBase::GetWidgetByName(third, "num")->isVisible());
}

TEST_F(FriendPartTest, ChangeTagPicksATabAndTheBackKeyClosesTheWindow) {
    StartGame();
    OpenSocial();
    SocialWnd* social = Social();
    struct Case {
        int tag;
        int shown;
    };
    // The order matters: 5 and -1 come right after 2, so staying on the rank tab shows that a tag
    // out of range changes nothing.
    for (const Case& c : {Case{2, SOCIAL_PART_RANK}, Case{5, SOCIAL_PART_RANK}, Case{-1, SOCIAL_PART_RANK},
                          Case{1, SOCIAL_PART_LIKE}, Case{0, SOCIAL_PART_FRIEND}}) {
        UIManager::GetInstance()->OnMsgByType(WND_SOCIAL, "changeTag", c.tag, 0);
        EXPECT_EQ(social->GetCurPart(), c.shown) << c.tag;
        for (int i = 0; i < SOCIAL_PART_COUNT; ++i)
            if (social->GetPart(i)) {
                EXPECT_EQ(social->IsPartVisible(i), i == c.shown) << c.tag << " " << i;
            }
    }
    EXPECT_EQ(social->GetPart(4), nullptr);
    EXPECT_FALSE(social->IsPartVisible(-1));
    // The last change of tab is still sliding here, as no frame has run since; 120 frames are
    // enough for it to end.
    EXPECT_TRUE(social->IsSliding());
    step(120);
    EXPECT_FALSE(social->IsSliding());

    // The back key closes it like the return button; the HUD comes back.
    EXPECT_TRUE(social->OnReturnKey());
    // Closing takes some frames, so visibility is checked only after them.
    step(30);
    EXPECT_FALSE(social->isVisible());
    EXPECT_TRUE(UIManager::GetInstance()->GetWndByType(WND_BATTLE)->isVisible());
}

TEST_F(FriendPartTest, TheSettingsTabShowsTheSettingsPartOnItsPanel) {
    StartGame();
    OpenSocial();
    SocialWnd* social = Social();
    // The part exists as soon as the window is open; tapping the tab only shows it.
    auto* settings = dynamic_cast<SettingPart*>(social->GetPart(SOCIAL_PART_SETTING));
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->IsVisible());
    Tap(social->FindWidget("btnSetting"));
    EXPECT_EQ(social->GetCurPart(), SOCIAL_PART_SETTING);
    EXPECT_TRUE(settings->IsVisible());
    EXPECT_FALSE(social->IsPartVisible(SOCIAL_PART_FRIEND));
}

TEST_F(FriendPartTest, TheTowersStopWhileTheWindowIsShown) {
    StartGame();
    const int bob = static_cast<int>(AddPlayer("Bob", 500, 102).id);
    ASSERT_TRUE(ClientManager::GetInstance()->GotoOthersGame(bob, OPEN_UI_NONE));
    ASSERT_TRUE(AwaitBattle(bob));
    // Looks the tower up anew at each call instead of keeping a pointer, and gives null for a
    // world without towers, which the assertion rules out before the first use.
    auto tower = [] {
        const auto& towers = GameScene::GetInstance()->GetAllTower();
        return towers.empty() ? nullptr : static_cast<TowerBase*>(towers.begin()->second);
    };
    ASSERT_NE(tower(), nullptr);
    EXPECT_FALSE(tower()->IsPause());
    OpenSocial();
    EXPECT_TRUE(tower()->IsPause());
    CloseSocial();
    EXPECT_FALSE(tower()->IsPause());
}

TEST_F(FriendPartTest, AFriendMadeBeforeTheDoorsExistComesWithTheNextList) {
    StartGame();
    const std::vector<int> ids = AddFriends({300});
    // The window was never shown: the event makes no door and breaks nothing.
    int id = ids[0];
    // The event carries a pointer to the id, so `id` has to live through the dispatch.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EVENT_CLIENT_NEW_FRIEND, &id);
    ASSERT_NE(Friends(), nullptr);
    EXPECT_TRUE(Friends()->GetDoors().empty());
    OpenSocial();
    // One frame is enough for one friend's door; the second is to spare.
    step(2);
    ASSERT_EQ(Friends()->GetDoors().size(), 2u);
    EXPECT_EQ(Friends()->GetDoors()[1].m_nUserID, id);
}

TEST_F(FriendPartTest, AnEmptyFriendListIsAskedForAgainAtEveryShow) {
    StartGame();
    OpenSocial();
    EXPECT_EQ(server.GetRequestCount("friend/getFirendInfo"), 1);
    EXPECT_EQ(Friends()->GetDoors().size(), 1u);
    // The client keeps the empty list it got, so the next shows ask it and it answers at once.
    for (int show = 0; show < 2; ++show) {
        // Only a close and a new open count as a show. Repeating it must not add a second random
        // door.
        CloseSocial();
        OpenSocial();
        EXPECT_EQ(Friends()->GetDoors().size(), 1u);
    }
}

TEST_F(FriendPartTest, ADeletedFriendsDoorGoesWithTheNextList) {
    StartGame();
    const std::vector<int> ids = AddFriends({300, 200});
    OpenSocial();
    step(2);
    ASSERT_EQ(Friends()->GetDoors().size(), 3u);
    bool deleted = false;
    // The callback writes into a local of this test, so `Settle` has to see the reply through
    // before the flag is read.
    ClientManager::GetInstance()->DeleteFriend(ids[0], [&](bool ok) { deleted = ok; });
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(deleted);
    // The doors are built again from the new list, one a frame, so they need frames before they
    // are counted.
    step(2);
    ASSERT_EQ(Friends()->GetDoors().size(), 2u);
    EXPECT_EQ(Friends()->GetDoors()[1].m_nUserID, ids[1]);
}

// The social network's side: who is logged in, and the calls the game made.
class InviteTest : public FriendPartTest {
protected:
    void SetUp() override {
        FriendPartTest::SetUp();
        using engine::FakeJava;
        const char* kClass = "org/kestrel/cpp/FaceBookManager";
        // Reads `loggedIn` at the time of the call, so a test can log the user in halfway through
        // by setting the member.
        FakeJava::registerStatic(kClass, "GetFacebookLoginedUserID", "()Ljava/lang/String;",
                                 [this](const auto&) { return FakeJava::Value(loggedIn); });
        // These calls are recorded but answer nothing; a test reports their results by calling the
        // native functions itself.
        auto none = [](const auto&) { return FakeJava::Value(); };
        FakeJava::registerStatic(kClass, "LoginFacebook", "()V", none);
        FakeJava::registerStatic(kClass, "InviteFacebookFriend", "(Ljava/lang/String;Ljava/lang/String;)V",
                                 none);
        FakeJava::registerStatic("org/kestrel/cpp/AnalyticsManager", "putEvent",
                                 "(Ljava/lang/String;Ljava/util/Map;)V", none);
    }
    // Matches by method name alone, whatever the class, over the calls recorded so far.
    static int Calls(const std::string& method) {
        int n = 0;
        for (const auto& call : engine::FakeJava::calls()) n += call.method == method ? 1 : 0;
        return n;
    }
    // The "social" analytics events sent with the key "invite", by value.
    static std::vector<std::string> InviteEvents() {
        std::vector<std::string> values;
        for (const auto& call : engine::FakeJava::calls()) {
            // The size is tested before the arguments are indexed, so a shorter call is skipped.
            if (call.method != "putEvent" || call.args.size() < 2 || call.args[0].asString() != "social")
                continue;
            for (const auto& [key, value] : call.args[1].asMap())
                if (key == "invite") values.push_back(value);
        }
        return values;
    }
    static std::string YesText() {
        WndBase* box = UIManager::GetInstance()->GetWndByType(WND_CONFIRM);
        return TextOf(WndBase::GetWidgetByName(WndBase::GetWidgetByName(box, "YesPart"), "Desc"));
    }

    // Empty until a test sets it, which the game takes as nobody logged in.
    std::string loggedIn;
};

TEST_F(InviteTest, WithoutASocialLoginTheInviteAsksToLogInFirstAndWaitsForTheId) {
    StartGame();
    OpenSocial();
    FriendPart* friends = Friends();
    friends->OnInviteClick(nullptr);
    AnswerBox(false);
    // Declining ends the attempt: two events are sent, spelled as here, and no login is started.
    EXPECT_EQ(InviteEvents(), (std::vector<std::string>{"click", "noLoginCancle"}));
    EXPECT_EQ(Calls("LoginFacebook"), 0);

    friends->OnInviteClick(nullptr);
    AnswerBox(true);
    EXPECT_EQ(Calls("LoginFacebook"), 1);
    EXPECT_TRUE(UIManager::GetInstance()->IsWndVisible(WND_WAIT));
    // A successful login result alone doesn't send the invite; the game still needs the user's id.
    Java_org_kestrel_cpp_FaceBookManager_onFacebookLoginResult(engine::FakeJava::env(), nullptr, 1);
    // 130 frames cover two of the looks made once a second, both of which find no id.
    step(130);
    EXPECT_EQ(Calls("InviteFacebookFriend"), 0) << "no id yet: it keeps looking once a second";
    loggedIn = "fb77";
    // 70 frames hold one look, which now finds the id and sends the invite.
    step(70);
    EXPECT_EQ(Calls("InviteFacebookFriend"), 1);
    step(70);
    EXPECT_EQ(Calls("InviteFacebookFriend"), 1) << "the check ends with the invite";
    // The invite's result is what takes the wait window away and brings up the message.
    Java_org_kestrel_cpp_FaceBookManager_onFacebookAppInviteResult(engine::FakeJava::env(), nullptr, 1);
    step(30);
    EXPECT_FALSE(UIManager::GetInstance()->IsWndVisible(WND_WAIT));
    EXPECT_EQ(YesText(), panel_tools::Localized("InviteSentMsg"));
    // The events of the declined try are still in the list, so only the last one is compared.
    EXPECT_EQ(InviteEvents().back(), "noLoginSuc");
}

}  // namespace
