/*
 * Feeds short boss and stage tables to the BossManager and checks the records made from them, the
 * links between stages and what a refresh may change. Load writes both files, reads them and then
 * derives the next stages, so a test starts from a complete set of tables. The boss records are
 * lists with one entry per phase in some fields and shorter ones in others, and much of the
 * checking is about which index a phase gets.
 */
#include <string>

#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "boss/boss_manager.h"

namespace {

class BossConfigTest : public GameFixture {
protected:
    // The next-stage links come last because they are worked out from the stages just read. EXPECT
    // is used since GoogleTest's ASSERT macros need a function that returns void.
    BossManager* Load(const std::string& bosses, const std::string& stages) {
        SetFile("Config/BossConfig.xml", bosses);
        SetFile("Config/BossStageConfig.xml", stages);
        BossManager* manager = BossManager::GetInstance();
        EXPECT_TRUE(manager->LoadBossConfig(false));
        EXPECT_TRUE(manager->LoadBossStageConfig(false));
        manager->CalculateNextStageID();
        return manager;
    }
};

// Type 1 is a line of three stages, with stage 3 naming two predecessors; type 2 has a single
// stage without a predecessor or unlock level.
const char* const kStages =
    "<root nextChallengeCD='120'>"
    "<s id='1' type='1' bossID='1' unlockSceneLevel='1'/>"
    "<s id='2' type='1' bossID='2' preStageID='1'/>"
    "<s id='3' type='1' bossID='3' preStageID='1,2'/>"
    "<s id='4' type='2' bossID='1'/></root>";

TEST_F(BossConfigTest, BossRecordsFollowTheFileRules) {
    BossManager* m = Load(
        "<root appearPosY='600' forceWanderTime='3,5'>"
        // effect3 missing: effect4 is not read; "True" is not true.
        "<b id='1' type='1' hp='100,40,15' divideScale='0.7,0.5' effect1='True,shine,effect1,Fx' "
        "effect2='true,unshine,effect1,Fx' effect4='true,x,y,z' rewardMoney='5000000000,Coin'>"
        "<p hpPerMoreThen='0.6' dropCoin='1,5,0,2,3,0.5,7' skillBall='20,2,Ball,Die,25' "
        "skillBallLink='L,0,60'/>"
        "<p hpPerMoreThen='0.3'/>"  // no skillBall, no link: the lists do not grow
        "<p skillBall='10,1,Ball2,Die,20'/></b>"
        "<b id='2' type='2' hp='300'><p/></b>"
        "<b id='3' type='3' hp='400'/></root>",
        kStages);
    const sBossInfo* a = m->GetBossInfo(1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(m->GetBossAppearInfo()->m_nAppearPosY, 600);
    EXPECT_FLOAT_EQ(m->GetBossAppearInfo()->m_arrForceWanderTime[1], 5);
    ASSERT_EQ(a->m_vecEffect.size(), 2u);
    EXPECT_FALSE(a->m_vecEffect[0].m_bShow);
    EXPECT_TRUE(a->m_vecEffect[1].m_bShow);
    // The first of the three HP values is the boss's own; the kind block keeps the whole list.
    EXPECT_EQ(a->m_nHP, 100);
    ASSERT_NE(a->GetAInfo(), nullptr);
    EXPECT_EQ(a->GetAInfo()->m_vecHP.size(), 3u);
    // Above the range of a 32-bit int, so a narrower parse would show here.
    EXPECT_EQ(a->m_llRewardMoney, 5000000000LL);
    // One list per phase, even for phases that drop nothing. Phase 0 has seven values, which make
    // two entries of three: 1,5,0 and 2,3,0.5.
    ASSERT_EQ(a->m_vecDropCoin.size(), 3u);
    EXPECT_EQ(a->m_vecDropCoin[0].size(), 2u);  // the seventh value starts no entry
    EXPECT_TRUE(a->m_vecDropCoin[1].empty());
    EXPECT_FLOAT_EQ(a->m_vecHpPerMoreThen[2], 0);
    ASSERT_EQ(a->m_vecSkillBall.size(), 2u);
    EXPECT_EQ(a->m_vecSkillBall[1].m_strParticle, "Ball2");  // phase 2's ball sits at index 1
    EXPECT_EQ(a->GetAInfo()->m_vecSkillBallLink.size(), 1u);
    EXPECT_EQ(a->GetSkillLink(1), nullptr);
    // Grows with each phase although no phase names a pet, unlike the ball and link lists above.
    EXPECT_EQ(a->GetAInfo()->m_vecSkillPet.size(), 3u);
    ASSERT_NE(m->GetBossInfo(2)->GetBInfo(), nullptr);
    EXPECT_EQ(m->GetBossInfo(2)->GetBInfo()->m_vecSkillBallLink.size(), 1u);  // kind B always appends
    EXPECT_EQ(m->GetBossInfo(3)->m_pKindInfo, nullptr);                       // no phases, no kind block
    EXPECT_EQ(m->GetBossInfoByTypeAndLevel(2, 0), m->GetBossInfo(2));
}

TEST_F(BossConfigTest, StagesDeriveLinesAndNextStages) {
    BossManager* m = Load("<root/>", kStages);
    EXPECT_EQ(m->GetNextChallengeCfgCD(), 120);
    // The file only names predecessors, so the next stage is found backwards: 1 is named by 2 and
    // 3, 2 by 3, and 3 by none, which gives 0.
    EXPECT_EQ(m->GetBossStageInfo(1)->m_nNextStageID, 2);  // named by 2 and 3: the lower id
    EXPECT_EQ(m->GetBossStageInfo(2)->m_nNextStageID, 3);
    EXPECT_EQ(m->GetBossStageInfo(3)->m_nNextStageID, 0);
    EXPECT_EQ(m->GetBossStageInfo(2)->m_nUnlockSceneLevel, -1);
    EXPECT_EQ(m->GetFirstBossStageInfoByType(1)->m_nID, 1);
    EXPECT_EQ(m->GetBossTypeLastStageID(1)->m_nID, 3);
    EXPECT_EQ(m->GetBossTypeLastStageID(3), nullptr);
    EXPECT_FALSE(m->StartBossInfinteStage());
}

TEST_F(BossConfigTest, RefreshKeepsRewardsAndTakesTheRest) {
    BossManager* m =
        Load("<root><b id='1' type='2' hp='300' speed='80' rewardMoney='5000,Coin'><p/></b></root>", kStages);
    const sBossInfo* before = m->GetBossInfo(1);
    SetFile("Config/BossConfig.xml",
            "<root><b id='1' type='2' hp='500' speed='90' rewardMoney='1,Other'><p/><p/></b></root>");
    m->Refresh();
    const sBossInfo* after = m->GetBossInfo(1);
    // The address must not change, because a boss may hold this pointer across a refresh.
    EXPECT_EQ(after, before);  // the record stays where the boss points
    EXPECT_EQ(after->m_nHP, 500);
    EXPECT_FLOAT_EQ(after->m_fSpeed, 90);
    EXPECT_EQ(after->m_llRewardMoney, 5000);
    EXPECT_EQ(after->m_strRewardMoneyIcon, "Coin");
    // Two phases in the new file give two entries; appending to the old phase's entry would have
    // given three.
    EXPECT_EQ(after->GetBInfo()->m_vecSkillBubble.size(), 2u);
}

TEST_F(BossConfigTest, AnUnparsableFileFails) {
    SetFile("Config/BossConfig.xml", "<root");
    EXPECT_FALSE(BossManager::GetInstance()->LoadBossConfig(false));
}

}  // namespace
