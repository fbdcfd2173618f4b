// The visited world's HUD and steal game by frames, against a loopback server seeded with the demo players:
// likes and steals of the tutorial's built-in friend and of demo players with storages of 90, 70 and 50,
// the energy refill face, the like badge and the friend buttons.

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "demo_players.h"
#include "effects/particle_base.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_animation.h"
#include "engine/ui/text.h"
#include "online/energy_manager.h"
#include "online/fb_head_node.h"
#include "online/friend_battle_wnd.h"
#include "online/steal_part.h"
#include "panels/prize_tips_info.h"
#include "server_test_support.h"
#include "tutorial/guid_manager.h"

namespace {

using engine::testing::step;
using engine::testing::tapWidget;

// The prize card standing in: the cards it was sent, as "icon money".
class CardWnd : public WndBase {
public:
    // The list belongs to the fixture and must outlive the window, which keeps a bare pointer to
    // it.
    static CardWnd* create(int type, std::vector<std::string>* cards) {
        CardWnd* wnd = engine::create<CardWnd>(WndSpec{type, "", 0, false, nullptr});
        if (wnd) wnd->m_pCards = cards;
        return wnd;
    }
    // The cast is unchecked, so messages to this window must carry an sPrizeTipsInfo or null; null
    // is skipped.
    void OnMsg(const std::string&, void* data) override {
        const auto* card = static_cast<const sPrizeTipsInfo*>(data);
        if (card) m_pCards->push_back(card->m_strIcon + " " + std::to_string(card->m_llNum));
    }
    using WndBase::OnMsg;

private:
    std::vector<std::string>* m_pCards = nullptr;
};

// The video-double window standing in: the offers it was sent, as "label num doubled icon doubled-icon".
class OfferWnd : public WndBase {
public:
    // Works like CardWnd::create, with the fixture's other list, so a test can tell a prize paid
    // at once from one that was offered doubled.
    static OfferWnd* create(int type, std::vector<std::string>* offers) {
        OfferWnd* wnd = engine::create<OfferWnd>(WndSpec{type, "", 0, false, nullptr});
        if (wnd) wnd->m_pOffers = offers;
        return wnd;
    }
    // Flattens the offer into one string, so that a test compares label, both amounts and both
    // icons in a single check.
    void OnMsg(const std::string&, void* data) override {
        const auto* offer = static_cast<const sAdPrizeInfo*>(data);
        if (offer)
            m_pOffers->push_back(offer->m_strLabel + " " + std::to_string(offer->m_llNum) + " " +
                                 std::to_string(offer->m_llDoubleNum) + " " + offer->m_strIcon + " " +
                                 offer->m_strDoubleIcon);
    }
    using WndBase::OnMsg;

private:
    std::vector<std::string>* m_pOffers = nullptr;
};

// Runs the whole game against the fixture's own server. Tests go through Visit, OpenSteal and
// Steal in that order, and read the outcome from the money, the two recorded lists, the widgets
// and the server's store.
class FriendBattleTest : public ServerGameTest {
protected:
    // The order matters: players, addresses and window creators have to be in place before
    // StartGame, since the game reads its content and talks to the server from then on.
    void SetUp() override {
        ServerGameTest::SetUp();
        ASSERT_TRUE(DemoPlayers::Seed(server));
        // Sends the game's requests and its picture downloads to the loopback server instead of
        // the addresses in the shipped config.
        SetFile("Config/ClientConfig.xml", "<root><ServerAddress value=\"" + server.GetAddress() +
                                               "\"/><PictureAddress value=\"" + server.GetPictureAddress() +
                                               "\"/></root>");
        // The creators replace the real prize windows, so that a prize ends up as a line of text
        // in a list that the test can compare.
        UIManager::GetInstance()->SetCreatorForTest(
            WND_PRIZE_TIPS, [this] { return CardWnd::create(WND_PRIZE_TIPS, &cards); });
        UIManager::GetInstance()->SetCreatorForTest(
            WND_AD_PRIZE, [this] { return OfferWnd::create(WND_AD_PRIZE, &doubled); });
        // The last moment at which a derived test can still replace a content file.
        ChangeContent();
        StartGame();
    }
    // The content a test plays with, changed before the game starts.
    virtual void ChangeContent() {}

    // Into the world of a player (a demo id, or a built-in friend), its HUD shown.
    void Visit(int id) {
        // A failed ASSERT in a helper leaves the helper but not the test that called it, so the
        // later checks of the test still run.
        ASSERT_TRUE(ClientManager::GetInstance()->GotoOthersGame(id, OPEN_UI_FRIEND));
        ASSERT_TRUE(AwaitTouches(id));
        ASSERT_TRUE(Settle());
        ASSERT_NE(Wnd(), nullptr);
        ASSERT_TRUE(Wnd()->isVisible());
    }
    // Returns to the player's own world. A test that visits several worlds calls it between
    // visits.
    void GoHome() {
        ClientManager::GetInstance()->GoToMyGame();
        ASSERT_TRUE(AwaitTouches(Account()->m_nUserID));
    }
    // The world's battle scene up and its entry over, so that it takes touches.
    static bool AwaitTouches(int id) {
        // The battle being up is not enough: while the blocker node is still in the scene, a tap
        // would not reach the buttons.
        return AwaitBattle(id) &&
               Await([] { return !GameScene::GetInstance()->getChildByTag(GameScene::TAG_TOUCH_BLOCKER); },
                     20);
    }
    // Null when the window does not exist or has another type; Visit checks this before a test
    // goes on.
    static FriendBattleWnd* Wnd() {
        return dynamic_cast<FriendBattleWnd*>(UIManager::GetInstance()->GetWndByType(WND_FRIEND_BATTLE));
    }
    // Follows Wnd() without a null check, so it may be called only after a successful Visit.
    static StealPart* Part() { return Wnd()->GetStealPart(); }
    // Looks the name up below a named parent, because names repeat: "StealBtn" is both in
    // "BottomPart", where it opens the game, and in "StealPart", where it steals.
    static engine::Node* Widget(const char* under, const char* name) {
        return WndBase::GetWidgetByName(WndBase::GetWidgetByName(Wnd(), under), name);
    }
    // Opens the steal game from the bottom button and waits for the storage.
    void OpenSteal() {
        tapWidget(Widget("BottomPart", "StealBtn"));
        ASSERT_TRUE(Await([] { return Part()->IsVisible(); }));
        step(30);  // the pop-in
    }
    // Taps the game's steal button and waits until the steal has ended.
    void Steal() {
        // A refused tap leaves IsStealing false, so the wait ends at once and the helper also
        // serves tests of refusals.
        tapWidget(Widget("StealPart", "StealBtn"));
        ASSERT_TRUE(Await([] { return !Part()->IsStealing(); }, 20));
    }
    // The text of the confirm box's tap-to-close panel, then the box closed.
    static std::string TakeTip() {
        // Gives the box 30 frames to come up. The texts in angle brackets make a failed comparison
        // say whether the box or its text was missing, and hiding the box at the end keeps a later
        // call from reading an old tip.
        engine::testing::step(30);
        WndBase* box = UIManager::GetInstance()->GetWndByType(WND_CONFIRM);
        if (!box || !box->isVisible()) return "<no box>";
        auto* text = dynamic_cast<engine::ui::Text*>(Widget2(box, "EmptyPart", "Desc"));
        const std::string shown = text ? text->getString() : "<no text>";
        UIManager::GetInstance()->HideWndByType(WND_CONFIRM);
        step(30);
        return shown;
    }
    // The same lookup as Widget, but from a root passed in, because the confirm box is not part of
    // the visited world's window.
    static engine::Node* Widget2(engine::Node* root, const char* under, const char* name) {
        return WndBase::GetWidgetByName(WndBase::GetWidgetByName(root, under), name);
    }
    // A refused button shakes by an engine action. This counts running actions of whatever kind,
    // so it suits buttons that are otherwise at rest.
    static bool Shaking(engine::Node* button) { return button->getNumberOfRunningActions() > 0; }
    static int64_t Money() { return SaveDataCenter::GetInstance()->GetMoney(); }

    // Both lists grow in the order the windows are told, so back() is the latest prize.
    std::vector<std::string> cards;
    std::vector<std::string> doubled;
};

TEST_F(FriendBattleTest, TheBuiltInFriendIsLikedAndStolenFromOnceLocally) {
    // Set before the visit, because the prizes below are worked out from the best income.
    Record()->m_llMaxDps = 1000;
    Visit(-1);
    // Taken once the visit is complete, so that the differences below hold the prizes alone.
    const int64_t money = Money();
    tapWidget(Widget("BottomPart", "LikeBtn"));
    step();
    EXPECT_EQ(Money(), money + 685);
    EXPECT_EQ(cards, (std::vector<std::string>{"CoinPrize2 685"}));
    // A second like right away pays nothing. Hardly any time has passed, so the tip still names
    // the full 24 hours.
    tapWidget(Widget("BottomPart", "LikeBtn"));
    EXPECT_EQ(TakeTip(), "You can like again in 24h 0m.");
    EXPECT_EQ(Money(), money + 685);

    // 3 of 61 at a best income of 1000 and "steal" 0.2 are worth 600, raised to 657.
    OpenSteal();
    EXPECT_EQ(Part()->GetStorageNum(), 61);
    Steal();
    // The steal's 657 comes on top of the 685 of the like, which was paid once in spite of two
    // taps.
    EXPECT_EQ(Money(), money + 685 + 657);
    EXPECT_EQ(cards.back(), "CoinPrize3 657");
    EXPECT_EQ(EnergyManager::GetInstance()->GetCurEnergyUnitNum(), 4);
    EXPECT_TRUE(ClientManager::GetInstance()->GetOthersData(-1)->m_bStolen);

    tapWidget(Widget("BottomPart", "StealBtn"));  // closes the game, opens it again on 20
    step(30);
    EXPECT_EQ(Part()->GetStorageNum(), 20);
    // The friend has already been stolen from, so this tap is refused: the button shakes, and
    // neither money nor energy changes.
    Steal();
    EXPECT_TRUE(Shaking(Widget("StealPart", "StealBtn")));
    EXPECT_EQ(Money(), money + 685 + 657);
    EXPECT_EQ(EnergyManager::GetInstance()->GetCurEnergyUnitNum(), 4);
    // Counts cannot be negative, so a sum of 0 means that neither request was sent: the built-in
    // friend is handled without the server.
    EXPECT_EQ(server.GetRequestCount("like/like") + server.GetRequestCount("steal/steal"), 0);
}

TEST_F(FriendBattleTest, TheTutorialsVisitStepEndsWithTheBuiltInFriendsSteal) {
    Visit(-1);
    ASSERT_NE(GuidManager::GetInstance(), nullptr) << "the tutorial runs in the visited world";
    // Puts the tutorial at its visit step directly instead of playing up to it; the steal then has
    // to move it on to 1600.
    Record()->m_nGuidStep = 1500;
    OpenSteal();
    Steal();
    EXPECT_EQ(GuidManager::GetGuidStep(), 1600);
    // A steal of a real player's world tells the tutorial nothing.
    GoHome();
    // Set back to 1500, so that a wrong advance in the second world would show.
    Record()->m_nGuidStep = 1500;
    Visit(2);
    OpenSteal();
    Steal();
    EXPECT_EQ(GuidManager::GetGuidStep(), 1500);
}

TEST_F(FriendBattleTest, AStorageAbove80IsOfferedDoubledOthersPayAtOnce) {
    // Gives the third case its storage, so that the cases lie on both sides of the limit of 80.
    server.SetStorage(3, 50);
    const struct {
        int id;
        int storage;
        bool offered;
    } cases[] = {{1, 90, true}, {2, 70, false}, {3, 50, false}};
    // Carried through the loop: each case spends one unit, and the expected count goes down with
    // it.
    int energy = EnergyManager::GetInstance()->GetCurEnergyUnitNum();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Visit(c.id);
        OpenSteal();
        ASSERT_EQ(Part()->GetStorageNum(), c.storage);
        const int64_t money = Money();
        // The lists keep the entries of earlier cases, so the checks compare growth and not
        // absolute sizes.
        const size_t cardsBefore = cards.size();
        const size_t offersBefore = doubled.size();
        Steal();
        EXPECT_FALSE(Part()->IsStealing());
        // A steal takes a tenth of the storage, in whole numbers: 90 becomes 81, 70 becomes 63 and
        // 50 becomes 45.
        EXPECT_EQ(Part()->GetStorageNum(), c.storage - c.storage / 10);
        // EXPECT_EQ evaluates its arguments once, so the decrement inside it runs once for each
        // case.
        EXPECT_EQ(EnergyManager::GetInstance()->GetCurEnergyUnitNum(), --energy);
        const bool shown = UIManager::GetInstance()->IsWndVisible(WND_AD_PRIZE);
        EXPECT_EQ(shown, c.offered);
        // No best income yet: the least prize.
        EXPECT_EQ(Money(), c.offered ? money : money + 657);
        // A prize shows up in exactly one list. An offered prize leaves the money as it was, since
        // nobody has answered the offer yet.
        EXPECT_EQ(cards.size(), cardsBefore + (c.offered ? 0 : 1));
        EXPECT_EQ(doubled.size(), offersBefore + (c.offered ? 1 : 0));
        if (c.offered) {
            // 1314 is twice 657, the amount the offer shows for the doubled prize.
            EXPECT_EQ(doubled.back(), "steal 657 1314 CoinPrize5 CoinPrize6") << "the least prizes";
        }
        // Closed before the next case, or its visibility check would see this window.
        UIManager::GetInstance()->HideWndByType(WND_AD_PRIZE);
        // Reads the server's own copy, because the number on screen could be right even if the
        // server had not stored the steal.
        ServerStore::sPlayer victim;
        server.GetPlayer(c.id, victim);
        EXPECT_EQ(victim.storage, c.storage - c.storage / 10) << "the server took the steal";
        GoHome();
    }
}

TEST_F(FriendBattleTest, TheHouseDropsOnceForASecondStealInReport) {
    Visit(1);
    OpenSteal();
    tapWidget(Widget("StealPart", "StealBtn"));
    // The house is the first child of its holder node; at() throws if the holder is empty.
    auto* house = dynamic_cast<engine::Armature*>(Widget("StealPart", "FangziNode")->childrenInOrder().at(0));
    ASSERT_NE(house, nullptr);
    ASSERT_TRUE(Await([house] { return house->getAnimation()->getCurrentMovementID() == "da_zhong"; }, 10));
    // Moves the animation past its first frames, so that a restart would show as a lower frame
    // number.
    step(5);
    const float frame = house->getAnimation()->getCurrentFrame();
    // Repeats by hand the report that the running effect has already made. The second one must
    // leave the drop animation running as it is.
    Part()->OnStealInParticleEvent(nullptr);
    EXPECT_EQ(house->getAnimation()->getCurrentMovementID(), "da_zhong");
    EXPECT_GE(house->getAnimation()->getCurrentFrame(), frame) << "not started again";
    // The extra report must not block the end of the steal either; a storage of 90 then ends in
    // the doubled offer.
    ASSERT_TRUE(Await([] { return !Part()->IsStealing(); }, 20));
    EXPECT_TRUE(UIManager::GetInstance()->IsWndVisible(WND_AD_PRIZE));
}

TEST_F(FriendBattleTest, WithoutEnergyTheRefillAndItsCountdownShow) {
    Visit(2);
    // Spends whatever the manager holds before the game is opened, so that the steal part comes up
    // with its refill face.
    EnergyManager::GetInstance()->UseEnergy(EnergyManager::GetInstance()->GetCurEnergyUnitNum());
    OpenSteal();
    EXPECT_TRUE(Widget("StealPart", "FillBtn")->isVisible());
    EXPECT_FALSE(Widget("StealPart", "StealBtn")->isVisible());
    EXPECT_FALSE(Widget("StealPart", "HandBoard")->isVisible());
    step(70);
    auto* countdown = dynamic_cast<engine::ui::Text*>(Widget("RemainTimeBoard", "RemainTimeText"));
    ASSERT_NE(countdown, nullptr);
    // regex_match has to fit the whole text, so it must be exactly two digits, a colon and two
    // digits. "00:00" would fit as well, which is why the next check rules it out.
    EXPECT_TRUE(std::regex_match(countdown->getString(), std::regex("[0-9]{2}:[0-9]{2}")))
        << countdown->getString();
    EXPECT_NE(countdown->getString(), "00:00");

    // A store that cannot take the payment: told, and nothing waits.
    tapWidget(Widget("StealPart", "FillBtn"));
    EXPECT_EQ(TakeTip(), "The purchase failed.");
    // A wait window left open after the failure would keep the player from trying again.
    EXPECT_FALSE(UIManager::GetInstance()->IsWndVisible(WND_WAIT));
    EXPECT_TRUE(Widget("StealPart", "FillBtn")->isVisible());

    // The store's refill fills the hands again.
    EnergyManager::GetInstance()->FillEnergyNow();
    step(70);
    EXPECT_TRUE(Widget("StealPart", "StealBtn")->isVisible());
    EXPECT_FALSE(Widget("StealPart", "FillBtn")->isVisible());
}

TEST_F(FriendBattleTest, TheStealTestsTheRecordsEnergy) {
    Visit(2);
    OpenSteal();
    // Makes the two counts differ. The refusal below shows that the record decides, and that it
    // does so before a request goes to the server.
    Record()->m_nEnergyUnitNum = 0;  // the manager still counts five
    tapWidget(Widget("StealPart", "StealBtn"));
    step();
    EXPECT_FALSE(Part()->IsStealing());
    EXPECT_TRUE(Shaking(Widget("StealPart", "StealBtn")));
    EXPECT_EQ(server.GetRequestCount("steal/steal"), 0);
}

TEST_F(FriendBattleTest, TheCardShowsTheVisitedPlayersNameAndPicture) {
    Visit(1);
    auto* name = dynamic_cast<engine::ui::Text*>(Widget("Bg", "PlayerName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "Aurora");
    // This pointer and the name label are used again after the second visit, so the test relies on
    // the window and its widgets staying alive across the trip home.
    engine::Node* holder = Widget("Bg", "HeadNode");
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    auto* head = dynamic_cast<FBHeadNode*>(holder->childrenInOrder().at(0));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetSocialID(), "demo_aurora");
    // The picture comes by a separate request after the card is shown, so it has to be awaited.
    ASSERT_TRUE(Await([head] { return head->GetPicSprite() != nullptr; })) << "the server drew the picture";
    EXPECT_EQ(server.GetRequestCount("social/picture"), 1);
    GoHome();
    Visit(2);  // no social id: a local picture
    // Still one child: the new picture has replaced the old one and was not added to it.
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    EXPECT_EQ(dynamic_cast<FBHeadNode*>(holder->childrenInOrder().at(0)), nullptr);
    EXPECT_EQ(name->getString(), "Basil");
}

TEST_F(FriendBattleTest, TheLikeBadgeWidensAbove1000) {
    Visit(2);
    engine::Node* badge = Widget("LikeBtn", "RedBg");
    // The values lie on the edges: 0 hides the badge, 1 and 1000 are the ends of the narrow one,
    // and 1001 is the first wide one. The width for 0 is not compared.
    const struct {
        int likes;
        bool shown;
        float width;
    } cases[] = {{0, false, 0}, {1, true, 33}, {1000, true, 33}, {1001, true, 48}};
    for (const auto& c : cases) {
        // Hands the number straight to the window, so no likes need to be stored on the server.
        Wnd()->OnUpdateLikeNum(c.likes);
        EXPECT_EQ(badge->isVisible(), c.shown) << c.likes;
        if (c.shown) {
            EXPECT_EQ(badge->getContentSize().width, c.width) << c.likes;
            EXPECT_EQ(badge->getContentSize().height, 25);
        }
    }
}

TEST_F(FriendBattleTest, ALikeOfADemoPaysOnceThenTellsTheCoolDown) {
    // A fixed server clock keeps the remaining time below from depending on how long the test
    // takes.
    server.SetClock([] { return int64_t(1800000000); });
    Visit(1);
    const int64_t money = Money();
    tapWidget(Widget("BottomPart", "LikeBtn"));
    // Unlike the built-in friend's like, this one is paid after the server's answer, so the card
    // has to be awaited.
    ASSERT_TRUE(Await([this] { return !cards.empty(); }, 10));
    EXPECT_EQ(cards.back(), "CoinPrize2 100") << "no best income: the least like prize";
    EXPECT_EQ(Money(), money + 100);
    auto* likes = dynamic_cast<engine::ui::Text*>(Widget("RedBg", "LikeNum"));
    EXPECT_EQ(likes->getString(), "1");
    ServerStore::sPlayer liked;
    server.GetPlayer(1, liked);
    EXPECT_EQ(liked.likenum, 1);

    // 86400 - 61 = 86339 s are left, which is 23 h 58 min 59 s; the tip drops the seconds.
    server.AdvanceClock(61);
    tapWidget(Widget("BottomPart", "LikeBtn"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(TakeTip(), "You can like again in 23h 58m.");
    EXPECT_EQ(Money(), money + 100);
}

TEST_F(FriendBattleTest, ALikeThatCannotReachTheServerFails) {
    Visit(1);
    // Stopped after the visit, because the visit itself needs the server.
    server.Stop();
    tapWidget(Widget("BottomPart", "LikeBtn"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(TakeTip(), "Could not send the like.");
}

TEST_F(FriendBattleTest, FriendButtonsFollowTheVisitedPlayer) {
    Visit(1);  // a friend
    EXPECT_TRUE(Widget("", "DeleteFriendBtn")->isVisible());
    EXPECT_FALSE(Widget("", "AddFriendBtn")->isVisible());
    GoHome();
    Visit(-1);  // the tutorial's friend has neither
    EXPECT_FALSE(Widget("", "DeleteFriendBtn")->isVisible());
    EXPECT_FALSE(Widget("", "AddFriendBtn")->isVisible());
    GoHome();
    // Starts from a player who is not a friend. Once the server has answered, the two buttons must
    // change places without a new visit.
    Visit(9);  // not a friend: added
    EXPECT_FALSE(Widget("", "DeleteFriendBtn")->isVisible());
    ASSERT_TRUE(Widget("", "AddFriendBtn")->isVisible());
    tapWidget(Widget("", "AddFriendBtn"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(TakeTip(), "Friend added.");
    EXPECT_TRUE(Widget("", "DeleteFriendBtn")->isVisible());
    EXPECT_FALSE(Widget("", "AddFriendBtn")->isVisible());
}

TEST_F(FriendBattleTest, TheReturnButtonClosesTheStealGameFirstAndTheBackKeyNeverLeaves) {
    Visit(2);
    OpenSteal();
    // The first press closes the steal game and its grey layer; the second finds nothing to close
    // and must leave the player in the visited world.
    engine::testing::pressKey(engine::EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_FALSE(Part()->IsVisible());
    EXPECT_FALSE(Wnd()->IsGreyLayerVisible());
    engine::testing::pressKey(engine::EventKeyboard::KeyCode::KEY_BACK);
    step(10);
    EXPECT_EQ(ClientManager::GetInstance()->GetCurGameUserID(), 2);
    OpenSteal();
    // The button works in two steps: with the steal game open it closes that and stays in world 2,
    // and the next tap goes home.
    tapWidget(Widget("", "ReturnBtn"));
    EXPECT_FALSE(Part()->IsVisible());
    EXPECT_EQ(ClientManager::GetInstance()->GetCurGameUserID(), 2);
    tapWidget(Widget("", "ReturnBtn"));
    ASSERT_TRUE(AwaitBattle(Account()->m_nUserID));
}

}  // namespace

namespace {

// The mantis's steal-out effect without its marked moment.
class UnmarkedStealOutTest : public FriendBattleTest {
protected:
    // Takes the shipped particle table and removes one event mark from it, so the rest of the
    // table stays as the game has it.
    void ChangeContent() override {
        std::ifstream file(std::string(IDLE_RESOURCES_DIR) + "/Config/ParticleConfig.xml");
        std::stringstream text;
        text << file.rdbuf();
        std::string config = text.str();
        const size_t marked = config.find(R"(tangLangStealMoveOut_2.png" event="steal")");
        // Without this check a renamed entry would leave the mark in place, and the test would
        // pass without testing anything.
        ASSERT_NE(marked, std::string::npos);
        // The search text includes the file name, so this effect's mark is the one removed and
        // other effects keep theirs.
        config.replace(marked, std::string(R"(tangLangStealMoveOut_2.png" event="steal")").size(),
                       R"(tangLangStealMoveOut_2.png")");
        SetFile("Config/ParticleConfig.xml", config);
    }
};

// With no mark the effect never reports its moment, so the end of the effect has to trigger the
// payment. The list with a single card shows that it is paid once.
TEST_F(UnmarkedStealOutTest, TheStealIsPaidWhenTheStealOutEnds) {
    Visit(-1);
    const int64_t money = Money();
    OpenSteal();
    Steal();
    EXPECT_EQ(Money(), money + 657);
    EXPECT_EQ(cards, (std::vector<std::string>{"CoinPrize3 657"}));
}

}  // namespace
