#include "demo_players.h"
#include "engine/scene/sprite.h"
#include "engine/storage/user_default.h"
#include "engine/ui/list_view.h"
#include "online/fb_head_node.h"
#include "online/name_node.h"
#include "social_test_support.h"

namespace {

using engine::testing::step;

// The social window of a player who registers on a server seeded with the demo players: demos 1-5 are
// friends, 6-8 like the player, and everyone ranks ahead of a new world.
class SeededSocialTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        ASSERT_TRUE(DemoPlayers::Seed(server));
    }
    static engine::Sprite* Picture(engine::Node* holder) {
        if (!holder || holder->getChildrenCount() == 0) return nullptr;
        auto* head = dynamic_cast<FBHeadNode*>(holder->childrenInOrder().front());
        return head ? head->GetPicSprite() : nullptr;
    }
};

TEST_F(SeededSocialTest, TheDemoFriendsLikersAndRanksShowWithTheirDownloadedHeads) {
    StartGame();
    OpenSocial();
    FriendPart* friends = Friends();
    ASSERT_TRUE(Await([friends] {
        return friends->GetDoors().size() == 6 && friends->GetQueuedCount() == 0;
    })) << "the random door and demos 1-5";
    EXPECT_EQ(friends->GetDoors()[1].m_nUserID, 1) << "the richest first";
    EXPECT_EQ(friends->GetDoors()[1].m_pNameNode->GetPlayerName(), "Aurora");
    engine::Node* aurora = friends->GetDoors()[1].m_pHeadNode;
    ASSERT_TRUE(Await([aurora] { return Picture(aurora) != nullptr; })) << "demo 1's picture arrives";
    // Demo 3's request may still be on its way to the server when demo 1's picture is back.
    EXPECT_TRUE(Await([this] { return server.GetRequestCount("social/picture") == 2; }))
        << "demos 1 and 3 have social ids";

    UIManager::GetInstance()->OnMsgByType(WND_SOCIAL, "changeTag", SOCIAL_PART_LIKE, 0);
    LikePart* likes = Likes();
    ASSERT_TRUE(Await([likes] { return likes->GetRows().size() == 3; })) << "demos 6-8";
    EXPECT_TRUE(likes->GetList()->isVisible());
    EXPECT_EQ(Account()->m_nLikeNum, 3);
    // Demo 6's picture, the third download; a head shown again needs none.
    ASSERT_TRUE(Await([likes] { return Picture(likes->GetRows()[0].m_pHeadPos) != nullptr; }));
    const int64_t pictures = server.GetRequestCount("social/picture");
    EXPECT_EQ(pictures, 3);

    // A liker's visit comes home to the likes tab.
    Tap(likes->GetRows()[0].m_pBtnVisit);
    ASSERT_TRUE(AwaitBattle(6));
    ClientManager::GetInstance()->GoToMyGame();
    ASSERT_TRUE(AwaitBattle(Account()->m_nUserID));
    ASSERT_TRUE(UIManager::GetInstance()->IsWndVisible(WND_SOCIAL));
    EXPECT_EQ(Social()->GetCurPart(), SOCIAL_PART_LIKE);

    UIManager::GetInstance()->OnMsgByType(WND_SOCIAL, "changeTag", SOCIAL_PART_RANK, 0);
    RankPart* ranks = Ranks();
    ASSERT_TRUE(Await([ranks] { return ranks->GetRows().size() == 12; }));
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("lastRank", 0), 13);
    EXPECT_EQ(TextOf(WndBase::GetWidgetByName(Ranks()->GetRoot(), "selfRank")), "13");
    EXPECT_NE(Picture(Ranks()->GetRows()[0].m_pHeadPos), nullptr) << "demo 1's kept picture";
    EXPECT_EQ(server.GetRequestCount("social/picture"), pictures);
}

}  // namespace
