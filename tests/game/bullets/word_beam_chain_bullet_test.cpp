/*
 * Fires bullets that pass through several stages and follows them frame by frame: one that gathers
 * coins into a shape, a beam, a board that reflects coins and a chain that links them. Times in
 * the rows become frames at 64 to the second, so the step counts are sums of flight, unfolding,
 * holding and waiting. A flag on a coin shows that a bullet has claimed it, and the word and chain
 * tests check that flag and control are given back once the bullet ends.
 */
#include "bullet_test_support.h"

using engine::Vec2;

namespace {

// Shots fly 10 px a frame: fired from y = 300 at an aim point 100 px on, they arrive in their tenth frame.
const char* kRows = R"(
    <bullet id="1" type="13" res="Pic" explode="Once" speed="640" toWordSpeed="640" time="0.5" detectRadius="100"
            posIDList="1" damage="1" collider="5" bossDamage="6"/>
    <bullet id="2" type="15" res="Pic" damage="1" coinSpeed="50" time="1" hitIntervalTime="0.25"
            collider="-10,0,20,200" bossDamage="2"/>
    <bullet id="3" type="12" res="Pic" boardRes="Pic" startScale="0.5" endScale="1" scaleTime="0.25" collider="5"
            boardCollider="-60,-10,120,20" speed="640" coinSpeedReducePer="0.5" damage="1,1" time="1" hitCD="0.5"/>
    <bullet id="4" type="12" res="Pic" boardRes="Pic" startScale="1" endScale="0.5" scaleTime="0.25" collider="5"
            boardCollider="-60,-10,120,20" speed="640" time="1"/>
    <bullet id="5" type="16" res="Once,Mark" damage="1" holdTime="0.25" detectRadius="200" linkMinDistance="0"
            linkNextWait="0.125" linkNum="3" detectAngle="90" detectCenterOffset="0,0"/>)";

}  // namespace

class WordBeamChainTest : public BulletTest {
protected:
    void SetUp() override {
        BulletTest::SetUp();
        SetBullets(kRows);
    }
};

TEST_F(WordBeamChainTest, WordGathersMatchingCoinsIntoItsShapeHoldsThemAndLetsThemDrop) {
    Coin* held = AddStillCoin(Vec2(470, 410));
    std::vector<Coin*> free = {AddCoin(Vec2(480, 420)), AddCoin(Vec2(500, 430)), AddCoin(Vec2(450, 440))};
    step(1);
    auto* word = static_cast<BulletWord*>(Fire(1, Vec2(480, 300), Vec2(0, 1), Vec2(480, 400)));
    const int wordId = word->GetID();
    step(11);                                    // burst, then gathering
    ASSERT_EQ(word->GetMoveCoins().size(), 3u);  // a shape of four points, three free coins
    EXPECT_FALSE(held->IsFlag(COIN_FLAG_WORD));
    for (Coin* coin : free) EXPECT_TRUE(coin->IsFlag(COIN_FLAG_WORD) && coin->IsControl());
    // The key of GetMoveCoins is the index of a point in the shape. Three coins fill points 0 to 2
    // and the fourth stays empty, so three entries are enough here.
    const Vec2 points[] = {Vec2(430, 400), Vec2(480, 450), Vec2(530, 400)};
    // Coins travel at 10 px a frame, and the longest way from one of them to one of these points
    // is about 89 px, so 16 frames suffice for whatever pairing is chosen.
    step(16);
    EXPECT_EQ(word->GetState(), BulletWord::STATE_HOLDING);
    for (const auto& entry : word->GetMoveCoins()) {
        Coin* coin = scene->GetCoinByID(entry.second.id);
        EXPECT_EQ(coin->getPosition(), points[entry.first]);
        EXPECT_EQ(coin->GetDamage(), 1);
    }
    step(32);  // half a second of holding
    EXPECT_FALSE(Alive(wordId));
    for (Coin* coin : free) {
        EXPECT_FALSE(coin->IsFlag(COIN_FLAG_WORD));
        EXPECT_FALSE(coin->IsControl());
    }
}

TEST_F(WordBeamChainTest, WordTargetsStayTwentyPixelsInsideTheWorld) {
    auto* word = static_cast<BulletWord*>(Fire(1, Vec2(480, 300), Vec2(0, 1), Vec2(480, 400)));
    // The two ends differ: a coordinate below 0 goes to 20 while 0, 10 and 15 are left alone, but
    // near the far edges 950 comes back to 940 and 890 to 880. The axes are handled separately, so
    // -20 is moved and its y of 10 is not.
    const std::pair<Vec2, Vec2> cases[] = {
        {Vec2(-20, 10), Vec2(20, 10)},  {Vec2(15, 0), Vec2(15, 0)},       {Vec2(950, 890), Vec2(940, 880)},
        {Vec2(961, -1), Vec2(940, 20)}, {Vec2(480, 300), Vec2(480, 300)},
    };
    for (const auto& c : cases) EXPECT_EQ(word->GetWordTargetPosInWorld(c.first), c.second) << c.first.x;
}

TEST_F(WordBeamChainTest, WordAmongBossThingsTestsItsBurstPointOnScreenAndGathersNothing) {
    Coin* coin = AddCoin(Vec2(440, 420));
    // The world layer stands 120 px left of the screen: this box holds the burst point's world x on screen.
    FakeBossThing* unscrolled = AddBoss(Vec2(580, 400));
    // On screen the burst point lies at 440 - 120 = 320 and the box around 580 - 120 = 460.
    // Comparing the unconverted 440 with that box would count as a hit.
    BulletBase* word = Fire(1, Vec2(440, 300), Vec2(0, 1), Vec2(440, 400));
    const int wordId = word->GetID();
    // With a boss thing present the word ends in the frame it arrives, without a gathering or
    // holding stage.
    step(10);
    EXPECT_FALSE(Alive(wordId));
    EXPECT_TRUE(unscrolled->hurts.empty());
    EXPECT_FALSE(coin->IsFlag(COIN_FLAG_WORD));
}

TEST_F(WordBeamChainTest, LaserHitsWhatStaysInItAfterEachIntervalAndPushesOnlyFreeCoins) {
    Coin* free = AddCoin(Vec2(485, 440));
    Coin* held = AddStillCoin(Vec2(480, 400));
    FakeBossThing* boss = AddBoss(Vec2(480, 460));
    BulletBase* laser = Fire(2, Vec2(480, 300), Vec2(0, 1));
    const int laserId = laser->GetID();
    // The first hit falls in the very first frame and does not wait for an interval.
    step(1);
    EXPECT_EQ(held->GetDamage(), 1);
    EXPECT_EQ(held->GetCurSpeed(), Vec2::ZERO);
    EXPECT_EQ(free->GetDamage(), 1);
    EXPECT_FLOAT_EQ(free->GetCurSpeed().y, 50);
    // This makes 63 frames, one short of the beam's full second. A fifth hit would fall in frame
    // 65, after its end.
    step(62);
    // Hits in frames 1, 17, 33 and 49: each a quarter second after the one before.
    EXPECT_EQ(held->GetDamage(), 4);
    EXPECT_EQ(boss->hurts, (std::vector<int>{2, 2, 2, 2}));
    EXPECT_TRUE(Alive(laserId));
    step(1);
    EXPECT_FALSE(Alive(laserId));
}

TEST_F(WordBeamChainTest, BoardUnfoldsAtTheAimPointAndBouncesCoinsLikeAMirror) {
    auto* board = static_cast<BulletBoard*>(Fire(3, Vec2(480, 300), Vec2(0, 1), Vec2(480, 400)));
    const int boardId = board->GetID();
    step(10);
    EXPECT_EQ(board->GetState(), BulletBoard::STATE_UNFOLDING);
    EXPECT_EQ(board->getPosition(), Vec2(480, 400));
    // A scaleTime of 0.25 is 16 frames, counted from the arrival in frame 10.
    step(16);
    EXPECT_EQ(board->GetState(), BulletBoard::STATE_STANDING);
    EXPECT_FLOAT_EQ(board->GetBoardScale(), 1);
    // The board's collider spans y 390 to 410, so the coin at 405 touches it at once.
    Coin* coin = AddStillCoin(Vec2(480, 405));
    coin->SetSpeed(Vec2(0, -100), true);
    step(1);
    EXPECT_EQ(coin->GetDamage(), 1);
    EXPECT_TRUE(coin->IsFlag(COIN_FLAG_BOARD_HIT));
    EXPECT_FLOAT_EQ(coin->GetCurSpeed().y, 50);  // up at half its old speed
    step(1);
    EXPECT_EQ(coin->GetDamage(), 1);  // marked: no second bounce
    // The board stands for 64 frames, and two of them have already been stepped.
    step(64 - 2);
    EXPECT_FALSE(Alive(boardId));

    auto* shrinking = static_cast<BulletBoard*>(Fire(4, Vec2(480, 300), Vec2(0, 1), Vec2(480, 400)));
    // Ten frames of flight and one of unfolding. The start scale is already above the end scale,
    // so the scale goes to 0.5 at once and does not shrink over the 16 frames.
    step(11);
    EXPECT_FLOAT_EQ(shrinking->GetBoardScale(), 0.5f);  // at its end scale in its first unfolding frame
}

TEST_F(WordBeamChainTest, ChainLinksUpwardCoinsAndFinishesAtItsLastLink) {
    Coin* first = AddCoin(Vec2(480, 350));
    Coin* second = AddCoin(Vec2(480, 420));
    Coin* third = AddCoin(Vec2(490, 500));
    Coin* below = AddCoin(Vec2(470, 330));
    step(1);
    auto* chain = static_cast<BulletLightning*>(Fire(5, Vec2(480, 300), Vec2(0, 1)));
    const int chainId = chain->GetID();
    // The caller hands in the first coin, which is flagged and controlled before a frame has run.
    chain->SetTarget(first);
    EXPECT_TRUE(first->IsFlag(COIN_FLAG_LIGHTNING) && first->IsControl());
    EXPECT_EQ(chain->GetState(), BulletLightning::STATE_WAITING);
    // A linkNextWait of 0.125 is 8 frames per link. Seen from the first coin, the second is 70 px
    // away and the third about 150, both within the radius of 200, and the nearer one is linked
    // first.
    step(8);
    EXPECT_EQ(chain->GetLinkedCoins(), (std::vector<int>{first->GetID(), second->GetID()}));
    // Damage is held back until the chain finishes; then the three linked coins take it together.
    EXPECT_EQ(first->GetDamage(), 0);
    step(8);
    EXPECT_EQ(chain->GetLinkedCoins().size(), 3u);
    EXPECT_EQ(chain->GetState(), BulletLightning::STATE_FINISHED);
    for (Coin* coin : {first, second, third}) EXPECT_EQ(coin->GetDamage(), 1);
    EXPECT_EQ(below->GetDamage(), 0);
    // A holdTime of 0.25 keeps the finished chain, and its claim on the coins, for 16 frames.
    step(15);
    EXPECT_TRUE(Alive(chainId));
    step(1);
    EXPECT_FALSE(Alive(chainId));
    for (Coin* coin : {first, second, third}) {
        EXPECT_FALSE(coin->IsFlag(COIN_FLAG_LIGHTNING));
        EXPECT_FALSE(coin->IsControl());
    }
}

TEST_F(WordBeamChainTest, ChainWithNothingInItsConeFinishesAfterItsWait) {
    Coin* only = AddCoin(Vec2(480, 350));
    // At about 220 px from the first coin it is also beyond the detectRadius of 200.
    AddCoin(Vec2(700, 360));  // far outside the upward cone
    step(1);
    auto* chain = static_cast<BulletLightning*>(Fire(5, Vec2(480, 300), Vec2(0, 1)));
    chain->SetTarget(only);
    // One frame short of the 8 frame wait; the chain does not give up early although no coin is in
    // reach.
    step(7);
    EXPECT_EQ(chain->GetState(), BulletLightning::STATE_WAITING);
    step(1);
    EXPECT_EQ(chain->GetState(), BulletLightning::STATE_FINISHED);
    EXPECT_EQ(only->GetDamage(), 1);
}
