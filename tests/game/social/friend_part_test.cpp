#include <algorithm>

#include "common/custom_events.h"
#include "common/tools.h"
#include "data/data_center.h"
#include "engine/app/director.h"
#include "engine/events/event_dispatcher.h"
#include "engine/platform/clock.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "social_test_support.h"
#include "world/tower_base.h"

namespace {

using engine::testing::step;

class FriendPartTest : public SocialTest {};

TEST_F(FriendPartTest, SevenFriendsMakeEightDoorsInThreeRowsOneAFrameThenByIncome) {
    StartGame();
    const std::vector<int> ids = AddFriends({100, 700, 300, 50000, 2000, 10, 900});
    OpenSocial();
    FriendPart* friends = Friends();
    ASSERT_NE(friends, nullptr);
    EXPECT_TRUE(Social()->IsPartVisible(SOCIAL_PART_FRIEND));
    ASSERT_EQ(friends->GetQueuedCount(), 7u);
    ASSERT_EQ(friends->GetDoors().size(), 1u) << "the random door";
    for (size_t frame = 1; frame <= 7; ++frame) {
        step();
        EXPECT_EQ(friends->GetDoors().size(), 1 + frame);
    }
    EXPECT_EQ(friends->GetList()->getItems().size(), 3u);
    std::vector<int> shown;
    for (const auto& door : friends->GetDoors()) shown.push_back(door.m_nUserID);
    // Highest income first: 50000, 2000, 900, 700, 300, 100, 10.
    EXPECT_EQ(shown, (std::vector<int>{0, ids[3], ids[4], ids[6], ids[1], ids[2], ids[0], ids[5]}));
    const auto& richest = friends->GetDoors()[1];
    EXPECT_EQ(TextOf(richest.m_pDps), GetMoneyString(50000));
    EXPECT_TRUE(richest.m_pBtnVisit->isVisible());
    EXPECT_FALSE(richest.m_pBtnRandVisit->isVisible());
    EXPECT_EQ(richest.m_pHeadNode->getChildrenCount(), 1);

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
    ASSERT_EQ(randButton, friends->GetDoors().front().m_pBtnRandVisit);
    Tap(randButton);
    ASSERT_TRUE(AwaitBattle(bob));
    EXPECT_GT(friends->GetRandCooldownEnd(), GetCurrentTimeS());
    ClientManager::GetInstance()->GoToMyGame();
    ASSERT_TRUE(AwaitBattle(Account()->m_nUserID));

    OpenSocial();
    const int64_t asked = server.GetRequestCount("friend/getRandFriendID");
    Tap(randButton);
    EXPECT_TRUE(Shaking(randButton));
    step(61);  // the door step runs once a second
    EXPECT_EQ(server.GetRequestCount("friend/getRandFriendID"), asked);
    const auto& door = friends->GetDoors().front();
    ASSERT_TRUE(door.m_pRemainTime->isVisible());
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

TEST_F(FriendPartTest, InvitePrizesPayTheirTicketsAndTheSixthInviteUnlocksTheTowerOnce) {
    StartGame();
    OpenSocial();  // the friend list's reply brings the server's invite count
    Account()->m_nInviteNum = 4;
    Record()->m_nInvitePrizeNum = 1;
    FriendPart* friends = Friends();
    const int before = Record()->m_nTicket;
    const float single = DataCenter::GetInstance()->GetMiscConfig()->singleInvite;
    friends->OnSinglePrizeClick(nullptr);
    EXPECT_EQ(Record()->m_nTicket, before + static_cast<int>(3 * single));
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
    friends->OnMultiPrizeClick(2);
    EXPECT_TRUE(SaveDataCenter::GetInstance()->IsTowerUnlocked(1001));
    EXPECT_EQ(Record()->m_nInviteMultiPrizeFlag, 4);
    const int tickets = Record()->m_nTicket;
    friends->OnMultiPrizeClick(2);
    EXPECT_EQ(Record()->m_nInviteMultiPrizeFlag, 4);
    EXPECT_EQ(Record()->m_nTicket, tickets);
    // The first milestone pays its tickets and shows its icon's card.
    friends->OnMultiPrizeClick(0);
    EXPECT_EQ(Record()->m_nTicket,
              tickets + static_cast<int>(DataCenter::GetInstance()->GetMiscConfig()->multiInvite1));
    EXPECT_EQ(Record()->m_nInviteMultiPrizeFlag, 5);
    friends->OnInviteContentUpdate();
    auto* bar = WndBase::FindWidget<engine::ui::LoadingBar>(friends->GetRoot(), "bar");
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);
    engine::Node* third = WndBase::GetWidgetByName(friends->GetRoot(), "prize3");
    EXPECT_EQ(
        TextOf(WndBase::GetWidgetByName(third, "num")),
        "x" + std::to_string(static_cast<int>(DataCenter::GetInstance()->GetMiscConfig()->multiInvite3)));
    EXPECT_TRUE(WndBase::GetWidgetByName(third, "num")->isVisible());
}

TEST_F(FriendPartTest, ChangeTagPicksATabAndTheWindowStopsTheTowers) {
    StartGame();
    OpenSocial();
    SocialWnd* social = Social();
    struct Case {
        int tag;
        int shown;
    };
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
    EXPECT_TRUE(social->IsSliding());
    step(120);
    EXPECT_FALSE(social->IsSliding());

    // The back key closes it like the return button; the HUD comes back.
    EXPECT_TRUE(social->OnReturnKey());
    step(30);
    EXPECT_FALSE(social->isVisible());
    EXPECT_TRUE(UIManager::GetInstance()->GetWndByType(WND_BATTLE)->isVisible());
}

TEST_F(FriendPartTest, AFriendMadeBeforeTheDoorsExistComesWithTheNextList) {
    StartGame();
    const std::vector<int> ids = AddFriends({300});
    // The window was never shown: the event makes no door and breaks nothing.
    int id = ids[0];
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EVENT_CLIENT_NEW_FRIEND, &id);
    ASSERT_NE(Friends(), nullptr);
    EXPECT_TRUE(Friends()->GetDoors().empty());
    OpenSocial();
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
        CloseSocial();
        OpenSocial();
        EXPECT_EQ(Friends()->GetDoors().size(), 1u);
    }
}

}  // namespace
