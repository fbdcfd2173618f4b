/*
 * Checks the likes tab and the ranking tab of the social window on a running game with a loopback
 * server. The like tests set the like count or the last tier taken straight on the live account
 * and record, then read the bar, the prizes and the red dot back from the widgets. The rank tests
 * seed other players or a stored rank before the window opens, because opening it asks for the
 * ranking and compares the answer with the stored rank. Replies are also fed in by hand where a
 * test needs an exact rank.
 */
#include <string>
#include <vector>

#include "data/data_center.h"
#include "engine/storage/user_default.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text_bm_font.h"
#include "panels/panel_tools.h"
#include "social_test_support.h"

namespace {

using engine::testing::step;

// Tests with their own tiers call SetTiers before StartGame, so the game starts with that prize
// file in place.
class LikePartTest : public SocialTest {
protected:
    // Tiers of the like prizes: num, gold, point.
    void SetTiers(const std::vector<std::array<int, 3>>& tiers) {
        std::string xml = "<root>";
        for (const auto& t : tiers)
            xml += "<tier num=\"" + std::to_string(t[0]) + "\" gold=\"" + std::to_string(t[1]) +
                   "\" point=\"" + std::to_string(t[2]) + "\" res=\"CoinPrize2\"/>";
        SetFile("Config/LikePrizeConfig.xml", xml + "</root>");
    }
    // Where the snail stands along the bar, 0 at its start and 1 at its end.
    static float SnailAt() {
        // Measured as a share of the bar's length, so the expected values follow from the like
        // counts alone and not from the layout's pixels.
        LikePart* likes = Likes();
        return (likes->GetCollectorPart()->getPositionX() - likes->GetBarStartX()) / likes->GetBarLength();
    }
    static std::string Target() {
        return TextOf(WndBase::GetWidgetByName(Likes()->GetRoot(), "targetLikeNum"));
    }
    // The text the confirm box shows.
    static std::string TipsText() {
        WndBase* box = UIManager::GetInstance()->GetWndByType(WND_CONFIRM);
        if (!box || !box->isVisible()) return "";
        return TextOf(WndBase::GetWidgetByName(WndBase::GetWidgetByName(box, "EmptyPart"), "Desc"));
    }
    static void Take() {
        Likes()->OnPrizeClick(nullptr);
        step();
    }
};

TEST_F(LikePartTest, TheSnailWalksTowardsEachTierAndEachTierPaysOnce) {
    // Gold is paid as a multiple of the best income and point as tickets. The last tier pays
    // neither, to show that taking it still moves the record on.
    SetTiers({{5, 2, 0}, {10, 0, 3}, {20, 0, 0}});
    StartGame();
    Record()->m_llMaxDps = 400;
    Record()->m_nGuidStep = 2200;  // the red dots light up
    OpenSocial(SOCIAL_PART_LIKE);
    Account()->m_nLikeNum = 3;
    // The count was set behind the part's back, so it has to be told to redraw. 3 likes of the
    // first tier's 5 put the snail at 0.6.
    Likes()->OnContentUpdate();
    EXPECT_EQ(Target(), "5");
    EXPECT_NEAR(SnailAt(), 0.6f, 1e-4);

    Account()->m_nLikeNum = 6;
    step(70);
    engine::Node* mark =
        WndBase::GetWidgetByName(WndBase::GetWidgetByName(Likes()->GetRoot(), "btnPrize"), "remindMark");
    EXPECT_TRUE(mark->isVisible()) << "a tier to take";
    const int64_t money = Record()->m_llMoney;
    Take();
    // The first tier's gold of 2 times the income of 400 adds 800.
    EXPECT_EQ(Record()->m_llMoney, money + 2 * 400);
    EXPECT_EQ(Record()->m_nLikePrizeNum, 5);
    EXPECT_EQ(Target(), "10");
    // The bar restarts at the tier just taken: (6 - 5) / (10 - 5) = 0.2.
    EXPECT_NEAR(SnailAt(), 0.2f, 1e-4) << "the bar runs from 5 to 10";
    Take();  // 6 of 10: refused
    EXPECT_EQ(Record()->m_nLikePrizeNum, 5);
    EXPECT_EQ(TipsText(), panel_tools::Localized("Tips_LikeNoPrize"));

    // 25 likes reach both remaining tiers, yet each take pays just one: first the 3 tickets of
    // tier 10, then the empty tier 20.
    Account()->m_nLikeNum = 25;
    const int tickets = Record()->m_nTicket;
    Take();
    EXPECT_EQ(Record()->m_nTicket, tickets + 3);
    const int64_t before = Record()->m_llMoney;
    Take();  // 20: gold 0 and point 0 pay nothing but move on
    EXPECT_EQ(Record()->m_nLikePrizeNum, 20);
    EXPECT_EQ(Record()->m_llMoney, before);
    EXPECT_EQ(Record()->m_nTicket, tickets + 3);
    EXPECT_FLOAT_EQ(SnailAt(), 1.0f);

    // The last tier taken pays no more, and its red dot goes out.
    Record()->m_llMaxDps = 1000;
    // At an income of 1000 a second payment of the first tier would add 2000, so unchanged money
    // shows that nothing was paid again.
    Take();
    EXPECT_EQ(Record()->m_llMoney, before);
    step(70);
    EXPECT_FALSE(mark->isVisible());
}

TEST_F(LikePartTest, ATierAskingNoMoreThanTheOneBeforeStandsFull) {
    // The last two tiers both ask for 10. With 10 taken and 10 as the target there is no distance
    // left to divide by, so the snail is expected at the end even with 0 likes.
    SetTiers({{5, 0, 1}, {10, 0, 1}, {10, 0, 1}});
    StartGame();
    OpenSocial(SOCIAL_PART_LIKE);
    Account()->m_nLikeNum = 0;
    Record()->m_nLikePrizeNum = 10;
    Likes()->OnContentUpdate();
    EXPECT_EQ(Target(), "10");
    EXPECT_FLOAT_EQ(SnailAt(), 1.0f);
}

TEST_F(LikePartTest, SixteenLikersMakeSixRows) {
    StartGame();
    OpenSocial(SOCIAL_PART_LIKE);
    LikePart* likes = Likes();
    // The views are added directly, without a server reply. A list row holds three likers, so 16
    // fill five rows and leave one in the sixth.
    for (int id = 1; id <= 16; ++id) likes->AddView(100 + id);
    ASSERT_EQ(likes->GetRows().size(), 16u);
    const auto rows = likes->GetList()->getItems();
    ASSERT_EQ(rows.size(), 6u);
    auto used = [](engine::Node* row) {
        int n = 0;
        for (const char* pos : {"pos1", "pos2", "pos3"})
            n += WndBase::GetWidgetByName(row, pos)->getChildrenCount();
        return n;
    };
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(used(rows.at(i)), 3) << i;
    EXPECT_EQ(used(rows.back()), 1);
    EXPECT_EQ(TextOf(WndBase::GetWidgetByName(likes->GetRows()[0].m_pBtnVisit, "text")),
              panel_tools::Localized("GotoLikeFriendText"));
}

class RankPartTest : public SocialTest {
protected:
    // Incomes rise with the index, so the player added last ranks first.
    void AddRanked(int count) {
        for (int i = 0; i < count; ++i) AddPlayer("R" + std::to_string(i), 1000 + i);
    }
    // The default of 0 stands for no rank stored yet.
    static int LastRank() { return engine::UserDefault::getInstance()->getIntegerForKey("lastRank", 0); }
    // The copy used by the turning animation is a sibling of selfBg and is found by its tag; null
    // means that no animation has left one behind.
    static engine::Node* Clone() {
        engine::Node* self = WndBase::GetWidgetByName(Ranks()->GetRoot(), "selfBg");
        return self->getParent()->getChildByTag(RankPart::kCloneTag);
    }
    static engine::Node* Mask() { return WndBase::GetWidgetByName(Ranks()->GetRoot(), "TouchMask"); }
};

TEST_F(RankPartTest, TheFirstRankIsOnlyStoredAndTheRowsShowTheTopThreeAsPictures) {
    StartGame();
    AddRanked(4);
    OpenSocial(SOCIAL_PART_RANK);
    // Four richer players put the own player fifth. With no earlier rank to compare with, nothing
    // turns and the mask stays hidden.
    EXPECT_EQ(LastRank(), 5);
    EXPECT_EQ(Clone(), nullptr);
    EXPECT_FALSE(Mask()->isVisible());
    step(25);
    const auto& rows = Ranks()->GetRows();
    ASSERT_EQ(rows.size(), 5u) << "the four with an income, then the own player";
    for (size_t i = 0; i < rows.size(); ++i) {
        const int rank = static_cast<int>(i) + 1;
        SCOPED_TRACE(rank);
        EXPECT_EQ(rows[i].m_pRankIcon->isVisible(), rank <= 3);
        EXPECT_EQ(rows[i].m_pRank->isVisible(), rank > 3);
        EXPECT_EQ(rows[i].m_pBg2->isVisible(), rank % 2 == 1);
        EXPECT_EQ(rows[i].m_pBg1->isVisible(), rank % 2 == 0);
    }
    EXPECT_EQ(dynamic_cast<engine::ui::TextBMFont*>(rows[3].m_pRank)->getString(), "4");
    EXPECT_EQ(rows[4].m_nUserID, Account()->m_nUserID);
    EXPECT_EQ(TextOf(WndBase::GetWidgetByName(Ranks()->GetRoot(), "selfRank")), "5");
}

TEST_F(RankPartTest, ABetterRankTurnsUpFromTheOldOneAndATapSendsItBack) {
    StartGame();
    AddRanked(11);
    // Eleven richer players make the new rank 12, so a stored 15 counts as a climb of three
    // places.
    engine::UserDefault::getInstance()->setIntegerForKey("lastRank", 15);
    OpenSocial(SOCIAL_PART_RANK);
    // The new rank is stored as soon as the reply is handled, while the copy still shows the old
    // 15.
    EXPECT_EQ(LastRank(), 12);
    engine::Node* clone = Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(Mask()->isVisible());
    EXPECT_TRUE(Ranks()->IsRankAnimating());
    engine::Node* cloneRank = WndBase::GetWidgetByName(clone, "selfRank");
    EXPECT_EQ(TextOf(cloneRank), "15");
    Tap(Mask());  // no closing while it turns
    EXPECT_FALSE(Ranks()->IsRankHiding());
    step(120);
    EXPECT_FALSE(Ranks()->IsRankAnimating());
    EXPECT_EQ(TextOf(cloneRank), "12");
    engine::Node* arrow = WndBase::GetWidgetByName(Mask(), "rankUp");
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->isVisible());
    EXPECT_EQ(WndBase::GetWidgetByName(Mask(), "rankDown"), nullptr);

    // The same tap that was ignored during the turn now starts the way back, and the copy and mask
    // are gone once it ends.
    Tap(Mask());
    EXPECT_TRUE(Ranks()->IsRankHiding());
    step(60);
    EXPECT_EQ(Clone(), nullptr);
    EXPECT_FALSE(Mask()->isVisible());
    EXPECT_FALSE(Ranks()->IsRankHiding());
}

TEST_F(RankPartTest, TheRankingIsAskedForOnceAMinuteUnlessReset) {
    StartGame();
    OpenSocial(SOCIAL_PART_RANK);
    EXPECT_EQ(server.GetRequestCount("rank/get"), 1);
    CloseSocial();
    OpenSocial(SOCIAL_PART_RANK);
    EXPECT_EQ(server.GetRequestCount("rank/get"), 1);
    // Sent while the window is still open; it drops the one-minute wait, so the next opening asks
    // a second time.
    UIManager::GetInstance()->OnMsgByType(WND_SOCIAL, "reset", 0, 0);
    CloseSocial();
    OpenSocial(SOCIAL_PART_RANK);
    EXPECT_EQ(server.GetRequestCount("rank/get"), 2);
}

TEST_F(RankPartTest, TheOwnRanksFontFollowsItsDigitsAndUnrankedIsNotKept) {
    struct Case {
        int rank;
        float size;
        int outline;
    };
    // The pairs sit on both sides of each change in digit count: 9 and 10, 99 and 100, 999 and
    // 1000.
    for (const Case& c : {Case{1, 80, 5}, Case{9, 80, 5}, Case{10, 70, 5}, Case{99, 70, 5}, Case{100, 65, 5},
                          Case{999, 65, 5}, Case{1000, 50, 4}, Case{25000, 50, 4}}) {
        EXPECT_FLOAT_EQ(RankPart::RankFontSize(c.rank), c.size) << c.rank;
        EXPECT_EQ(RankPart::RankOutlineWidth(c.rank), c.outline) << c.rank;
    }
    StartGame();
    OpenSocial(SOCIAL_PART_RANK);
    const int stored = LastRank();
    auto* self = WndBase::FindWidget<engine::ui::Text>(Ranks()->GetRoot(), "selfRank");
    const std::vector<int> none;
    // Calls the reply handler by hand with an empty ranking, so that only the own rank matters.
    // 1000 has four digits and gets size 50 with outline 4.
    Ranks()->OnRankReply(true, 1000, &none);
    EXPECT_FLOAT_EQ(self->getFontSize(), 50);
    EXPECT_EQ(self->getOutlineSize(), 4);
    EXPECT_EQ(LastRank(), 1000);
    // Rank 0 means unranked: the label shows question marks, and the 1000 stored before must
    // survive.
    Ranks()->OnRankReply(true, 0, &none);
    EXPECT_EQ(self->getString(), "???");
    EXPECT_EQ(LastRank(), 1000);
    // Opening the window had already stored a real rank, so the 1000 above replaced a value and
    // did not just fill an empty key.
    EXPECT_NE(stored, 0);
    // A failed reply shows the tips and asks again at the next show.
    Ranks()->OnRankReply(false, 0, nullptr);
    EXPECT_TRUE(WndBase::GetWidgetByName(Ranks()->GetRoot(), "noRankTips")->isVisible());
    EXPECT_EQ(Ranks()->GetLastRequestTime(), 0);
}

}  // namespace
