// Towers and bullets against a real boss in a running stage: the lightning tower's boss scan, the eat-in-out
// tower's volleys of boss bullets, a homing shot chasing the boss instead of coins, and the lightning chain
// linking boss things in id order until none is left, or swallowed by a hole.

#include <algorithm>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "boss/boss_skill_hole.h"
#include "boss_test_support.h"
#include "data/bullet_config.h"
#include "data/data_center.h"
#include "world/bullets/bullet_base.h"
#include "world/bullets/bullet_follow.h"
#include "world/bullets/bullet_lightning.h"
#include "world/coin.h"
#include "world/tower_eat_in_out.h"

namespace {

// Lets real towers and single bullets act on the boss of stage 2 and judges them by its HP, by
// their own states and by what is left on the field. Each test first brings the boss to its
// wandering phase, where towers may fire, and gives it a long stay. Towers that are not under test
// are paused, so that a loss of HP can be put down to the one shot or tower being watched. Things
// that may vanish are followed by id.
class BossTowersTest : public BossBattleTest {
protected:
    // The list has to be replaced in the constructor, because SetUp reads it to place the towers
    // before the battle starts.
    BossTowersTest() { placedTowers = {{1, 401}, {2, 301}}; }

    // Null when no such tower stands on the field.
    TowerBase* TowerOf(int towerID) const {
        for (TowerBase* tower : Towers())
            if (tower->GetTowerID() == towerID) return tower;
        return nullptr;
    }

    // The boss wandering (towers free to fire) and kept from hitting back or leaving.
    Boss* WanderingBoss() {
        Boss* boss = IdleBoss(2);
        if (!boss) return nullptr;
        // This wait does not stop the test when it runs out; only a missing boss gives null.
        EXPECT_TRUE(stepUntil([boss] { return boss->GetState() == BOSS_WANDER_START; }, 600));
        boss->SetLingerTime(1000);
        return boss;
    }

    // A resting coin far from every boss thing, in front of the towers.
    Coin* RestingCoin(engine::Vec2 at) {
        Coin* coin = Coin::create(1, 3);
        if (!coin) return nullptr;
        scene->GetMainLayer()->GetLayer(MAIN_LAYER_COIN)->addChild(coin);
        coin->setPosition(at);
        return coin;
    }
};

TEST_F(BossTowersTest, TheLightningTowerStrikesTheBossAndLeavesCoinsAlone) {
    Boss* boss = WanderingBoss();
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(TowerOf(401), nullptr);
    TowerOf(301)->Pause();  // only the lightning tower fires
    // The coin lies 120 points in front of the lightning tower, an easy target if coins were still
    // considered.
    Coin* coin = RestingCoin(TowerOf(401)->GetCenterPos() + engine::Vec2(0, 120));
    ASSERT_NE(coin, nullptr);
    const int coinID = coin->GetID();
    const int hp = boss->GetCurHP(0);
    bool coinStruck = false;
    stepUntil(
        [&] {
            Coin* c = scene->GetCoinByID(coinID);
            // Once true it stays true, since the flag or the coin itself may be gone by a later
            // frame. The coin is looked up anew each time and may be null.
            coinStruck = coinStruck || (c && c->IsFlag(COIN_FLAG_LIGHTNING));
            return boss->GetCurHP(0) < hp;
        },
        1200);
    EXPECT_LT(boss->GetCurHP(0), hp) << "the boss in the tower's window is struck";
    EXPECT_FALSE(coinStruck) << "no coin is linked in a boss stage";
}

TEST_F(BossTowersTest, TheEatInOutTowerThrowsVolleysOfBossBulletsInABossStage) {
    Boss* boss = WanderingBoss();
    ASSERT_NE(boss, nullptr);
    auto* eat = static_cast<TowerEatInOut*>(TowerOf(301));
    ASSERT_NE(eat, nullptr);
    std::vector<int> states;
    std::set<int> seen;
    int volley = 0;
    std::vector<int> volleys;
    stepUntil(
        [&] {
            // Runs once per change of state. The last entry of the list is still the old state
            // here, so leaving the throw stores its count and entering it starts from zero. Adding
            // the new state has to come last.
            if (states.empty() || states.back() != eat->GetState()) {
                if (!states.empty() && states.back() == EAT_STATE_THROW) volleys.push_back(volley);
                if (eat->GetState() == EAT_STATE_THROW) volley = 0;
                states.push_back(eat->GetState());
            }
            for (const auto& entry : scene->GetAllBullet()) {
                auto* bullet = static_cast<BulletBase*>(entry.second);
                // The insert succeeds only the first time an id is seen, so a bullet that flies
                // for many frames counts once. Four new bullets during one throw make a volley of
                // 4.
                if (seen.insert(entry.first).second && bullet->GetInfo() && bullet->GetInfo()->id == 1)
                    ++volley;
            }
            // Two finished volleys are enough; the limit of 3000 frames is 50 seconds.
            return volleys.size() >= 2;
        },
        3000);
    ASSERT_GE(volleys.size(), 2u);
    for (int count : volleys) {
        EXPECT_GE(count, 3);
        EXPECT_LE(count, 5);
    }
    // With a boss on the field the tower must go straight to throwing, so none of the states for
    // taking in coins may turn up.
    for (int state : {EAT_STATE_SUCK_BEGIN, EAT_STATE_SUCK, EAT_STATE_EAT})
        EXPECT_EQ(std::count(states.begin(), states.end(), state), 0) << "it sucks no coins: " << state;
    EXPECT_NE(std::find(states.begin(), states.end(), EAT_STATE_THROW_BEGIN), states.end());
    EXPECT_NE(std::find(states.begin(), states.end(), EAT_STATE_THROW_END), states.end());
}

TEST_F(BossTowersTest, AHomingShotChasesTheBossRatherThanACoin) {
    Boss* boss = WanderingBoss();
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(RestingCoin(engine::Vec2(100, 300)), nullptr);
    for (TowerBase* tower : Towers()) tower->Pause();  // only the shot hurts
    const sBulletInfo* follow = DataCenter::GetInstance()->GetBulletInfo(7);
    // Makes sure that the configured bullet really is a homing one before the unchecked cast
    // below.
    ASSERT_TRUE(follow && follow->type == BULLET_FOLLOW);
    auto* shot = static_cast<BulletFollow*>(
        BulletBase::CreateBullet(follow->id, engine::Vec2(0, 1), engine::Vec2(0, 1)));
    ASSERT_NE(shot, nullptr);
    shot->setPosition(240, 150);
    const int hp = boss->GetCurHP(0);
    const int shotID = shot->GetID();
    // The shot's disappearance ends the wait, and the HP then tell whether it hit the boss or was
    // lost elsewhere.
    ASSERT_TRUE(stepUntil([&] { return !scene->GetThing(shotID); }, 600));
    EXPECT_LT(boss->GetCurHP(0), hp) << "the shot reached the boss";
}

TEST_F(BossTowersTest, TheChainLinksBossThingsInIdOrderUntilNoneIsLeftThenHitsThemAll) {
    Boss* boss = WanderingBoss();
    ASSERT_NE(boss, nullptr);
    for (TowerBase* tower : Towers()) tower->Pause();
    // Entering this state creates the balls at once, without a frame in between, giving the chain
    // three things to link: the boss and two balls.
    boss->SetState(BOSS_SKILL_PREPARE);  // two balls of 20 HP
    ASSERT_EQ(boss->GetSkillBalls().size(), 2u);
    const int hp = boss->GetCurHP(0);
    auto* chain =
        static_cast<BulletLightning*>(BulletBase::CreateBullet(16, engine::Vec2(0, 1), engine::Vec2(0, 1)));
    ASSERT_NE(chain, nullptr);
    chain->setPosition(240, 150);
    // Naming the target starts the chain and deals the first hit within the call, so the HP can be
    // checked before any frame passes.
    chain->SetTarget(boss);
    EXPECT_EQ(boss->GetCurHP(0), hp - 5) << "the first link hurts at once (halved while charging)";
    ASSERT_TRUE(stepUntil([chain] { return chain->GetState() == BulletLightning::STATE_FINISHED; }, 120));
    // Two hits of 5 on the boss, one on linking and one at the end. Each ball takes 10 twice,
    // which uses up its 20 HP.
    EXPECT_EQ(boss->GetCurHP(0), hp - 10) << "the final hits reach every linked thing";
    EXPECT_EQ(boss->GetState(), BOSS_SKILL_INTERRUPT) << "both balls took two hits of 10 and broke";
}

TEST_F(BossTowersTest, AHoleSwallowsTheChainWithoutFinalHits) {
    Boss* boss = WanderingBoss();
    ASSERT_NE(boss, nullptr);
    for (TowerBase* tower : Towers()) tower->Pause();
    // Placed without a boss or a waiting time, since the chain is handed the hole directly as its
    // target.
    BossSkillHole* hole = BossSkillHole::create(&boss->GetInfo()->GetBInfo()->m_vecSkillHole[0]);
    ASSERT_NE(hole, nullptr);
    scene->GetMainLayer()->GetLayer(MAIN_LAYER_BOSS)->addChild(hole);
    hole->setPosition(240, 500);
    const int hp = boss->GetCurHP(0);
    auto* chain =
        static_cast<BulletLightning*>(BulletBase::CreateBullet(16, engine::Vec2(0, 1), engine::Vec2(0, 1)));
    ASSERT_NE(chain, nullptr);
    const int chainID = chain->GetID();
    // The hole takes the chain inside this call, so the state is right before a frame is stepped.
    chain->SetTarget(hole);
    EXPECT_EQ(chain->GetState(), BulletLightning::STATE_SWALLOWED);
    ASSERT_TRUE(stepUntil([this, chainID] { return !scene->GetThing(chainID); }, 120));
    // With the towers paused, any loss here would have to come from final hits that a swallowed
    // chain must not deal.
    EXPECT_EQ(boss->GetCurHP(0), hp);
}

}  // namespace
