// The shipped bosses against their armatures and effects: every movement the machine plays, every bone an
// effect or the shield names, a box to turn at the edges, and every effect id a boss or its phases name,
// looping where it is kept and deleting itself where it is only shown.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "boss/boss.h"
#include "boss/boss_manager.h"
#include "effects/particle_manager.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_animation.h"
#include "engine/armature/armature_data.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/platform/file_utils.h"

using namespace engine;

namespace {

// Holds the shipped boss data to what its users ask of it, in two tests over bosses 1 to 4. SetUp
// loads the boss config and Bosses hands the entries to both tests. The first builds each armature
// and looks up movements, bones, frame events and box. The second flattens a boss into id and
// eNeed pairs through EffectsOf, then compares the loop and self-delete flags of each id in the
// particle config with its eNeed. The tests read data and step no frames themselves.
enum eNeed { LOOPS, DELETES, ANY };

struct sNamed {
    std::string id;
    eNeed need;
};

// Every effect id the boss and its phases name, with what its use needs.
std::vector<sNamed> EffectsOf(const sBossInfo& boss) {
    // No field is skipped when empty, so each one here must name an entry in the particle config.
    // The two reward icons are needed twice, plain and with "Boss" appended: an icon "x" requires
    // both "x" and "xBoss".
    std::vector<sNamed> named = {{boss.m_strIcon, ANY},
                                 {boss.m_strIcon2, ANY},
                                 {boss.m_strRewardMoneyIcon, ANY},
                                 {boss.m_strRewardMoneyIcon + "Boss", ANY},
                                 {boss.m_strRewardTicketIcon, ANY},
                                 {boss.m_strRewardTicketIcon + "Boss", ANY}};
    for (const auto& effect : boss.m_vecEffect) named.push_back({effect.m_strParticle, LOOPS});
    for (const auto& ball : boss.m_vecSkillBall) {
        named.push_back({ball.m_strParticle, LOOPS});
        named.push_back({ball.m_strDeathParticle, DELETES});
    }
    // m_pKindInfo is dereferenced without a check, so the caller has to rule out null before
    // calling.
    for (const auto& link : boss.m_pKindInfo->m_vecSkillBallLink)
        named.push_back({link.m_strParticle, LOOPS});
    // The A, B and C getters may return null, and then that kind's effects are left out of the
    // list. A new kind with effects of its own needs its own block here, or its ids go unchecked.
    if (const auto* a = boss.GetAInfo()) {
        for (const auto& barrier : a->m_vecSkillBarrier)
            named.push_back({barrier.m_strDeathParticle, DELETES});
        for (const auto& pet : a->m_vecSkillPet) {
            named.push_back({pet.m_strParticle, LOOPS});
            named.push_back({pet.m_strDeathParticle, DELETES});
        }
        for (const auto& divide : a->m_vecDivideEffect) named.push_back({divide.m_strParticle, DELETES});
    }
    if (const auto* b = boss.GetBInfo()) {
        for (const auto& bubble : b->m_vecSkillBubble) {
            named.push_back({bubble.m_strParticle, LOOPS});
            named.push_back({bubble.m_strDeathParticle, DELETES});
        }
        for (const auto& hole : b->m_vecSkillHole) {
            named.push_back({hole.m_strParticle, LOOPS});
            named.push_back({hole.m_strDeathParticle, DELETES});
        }
        // These are asked to exist and nothing more, so either looping or ending passes.
        for (const auto& scale : b->m_vecScale) named.push_back({scale.m_strParticle, ANY});
    }
    if (const auto* c = boss.GetCInfo()) {
        for (const auto& shield : c->m_vecShield) {
            named.push_back({shield.m_strParticle, LOOPS});
            named.push_back({shield.m_strBreakParticle, DELETES});
        }
        for (const auto& heal : c->m_vecSkillAddHP) {
            named.push_back({heal.m_strParticle, LOOPS});
            named.push_back({heal.m_strDeathParticle, DELETES});
            named.push_back({heal.m_strHealParticle, DELETES});
        }
        for (const auto& cut : c->m_vecSkillReduceTime) {
            named.push_back({cut.m_strParticle, LOOPS});
            named.push_back({cut.m_strMissParticle, DELETES});
            named.push_back({cut.m_strHitParticle, DELETES});
        }
    }
    return named;
}

class BossContentTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        FileUtils::getInstance()->setSearchRoots({IDLE_GENERATED_DIR, IDLE_RESOURCES_DIR});
        // A fatal failure here makes gtest skip the test body, so no test goes on without a loaded
        // boss config.
        ASSERT_TRUE(BossManager::GetInstance()->LoadBossConfig(false));
    }

    static std::vector<const sBossInfo*> Bosses() {
        std::vector<const sBossInfo*> bosses;
        // The ids are fixed, so a fifth boss stays untested until this bound is raised. A missing
        // id is reported with EXPECT, since ASSERT cannot be used in a function that returns a
        // value, and is left out so that callers get no null pointers.
        for (int id = 1; id <= 4; ++id) {
            const sBossInfo* boss = BossManager::GetInstance()->GetBossInfo(id);
            EXPECT_NE(boss, nullptr) << id;
            if (boss) bosses.push_back(boss);
        }
        return bosses;
    }
};

TEST_F(BossContentTest, EveryBossArmatureHasTheMachinesMovementsBonesAndBox) {
    const std::vector<const char*> movements = {Boss::s_strEnterSceneAniName,
                                                Boss::s_strIdleAniName,
                                                Boss::s_strWanderAniName,
                                                Boss::s_strEmitPrepareSkillAniName,
                                                Boss::s_strEmittingSkillAniName,
                                                Boss::s_strEmittedSkillAniName,
                                                Boss::s_strInterruptedSkillAniName,
                                                Boss::s_strEscapePrepareInterruptedAniName,
                                                Boss::s_strChallengeFailAniName,
                                                Boss::s_strEscapeAniName,
                                                Boss::s_strDeadAniName};
    for (const sBossInfo* boss : Bosses()) {
        const std::string& res = boss->m_strRes;
        // The folder and the file share the resource name: "x" gives "Image/Boss/x/x.ExportJson".
        // The file is registered before create asks for the armature by that name.
        ArmatureDataManager::getInstance()->addArmatureFileInfo("Image/Boss/" + res + "/" + res +
                                                                ".ExportJson");
        Armature* armature = Armature::create(res);
        // The lines below dereference the armature, so a null one ends the whole test, and later
        // bosses are not looked at.
        ASSERT_NE(armature, nullptr) << res;
        AnimationData* data = armature->getAnimation()->getAnimationData();
        for (const char* movement : movements)
            EXPECT_NE(data->getMovement(movement), nullptr) << res << movement;
        // Gathers frame event names over all movements, so an effect's event passes if it occurs
        // in at least one of them, whichever that is.
        std::set<std::string> events;
        for (const std::string& name : data->getMovementNames())
            for (const FrameEventData& event : data->getMovement(name)->events) events.insert(event.name);
        for (const auto& effect : boss->m_vecEffect) {
            EXPECT_NE(armature->getBone(effect.m_strBone), nullptr) << res << " " << effect.m_strBone;
            EXPECT_TRUE(events.count(effect.m_strEvent)) << res << " " << effect.m_strEvent;
        }
        // Just type C bosses are asked for this bone; the others pass without it.
        if (boss->m_nType == BOSS_TYPE_C) {
            EXPECT_NE(armature->getBone("fhzdingdian"), nullptr) << res;
        }
        // Both sides must be above zero, as a box that is flat in one direction gives no edge to
        // turn by.
        EXPECT_GT(armature->getContentSize().width, 0) << res;
        EXPECT_GT(armature->getContentSize().height, 0) << res;
    }
}

TEST_F(BossContentTest, EveryEffectABossNamesExistsAndEndsAsItsUseNeeds) {
    ASSERT_TRUE(ParticleManager::GetInstance()->Create("Config/ParticleConfig.xml"));
    for (const sBossInfo* boss : Bosses()) {
        // EffectsOf reads through this pointer, so the check has to stay ahead of the call.
        ASSERT_NE(boss->m_pKindInfo, nullptr) << boss->m_nID;
        for (const sNamed& named : EffectsOf(*boss)) {
            const sParticleInfo* info = ParticleManager::GetInstance()->GetParticleInfo(named.id);
            // A missing id ends the test because the flags are read from info next. Wrong flags
            // are reported with EXPECT, so several of them can show in one run.
            ASSERT_NE(info, nullptr) << "boss " << boss->m_nID << " names " << named.id;
            if (named.need == LOOPS) {
                EXPECT_TRUE(info->m_bLoop) << named.id;
            } else if (named.need == DELETES) {
                // Both flags count: an effect that does not loop but lacks m_bDeleteSelf fails as
                // well. ANY reaches neither branch, so existence is its whole check.
                EXPECT_TRUE(!info->m_bLoop && info->m_bDeleteSelf) << named.id;
            }
        }
    }
}

}  // namespace
