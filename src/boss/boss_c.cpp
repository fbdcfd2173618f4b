/*
 * Adds a shield layer to the common boss behaviour. Entering the return state refills the shield
 * and slows the boss; while shield HP remains, damage is taken from it first and SetSpeed replaces
 * the requested speed. When the shield reaches 0 it bursts and the normal speed comes back. Damage
 * that gets through lowers the boss's HP, which may kill it or move it to the next phase and make
 * it escape, and the return after that brings a new shield.
 */
#include "boss/boss_c.h"

#include <cmath>

#include "boss/boss_skill_add_hp.h"
#include "boss/boss_skill_ball.h"
#include "boss/boss_skill_reduce_time.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/app/director.h"
#include "engine/armature/armature.h"
#include "engine/armature/bone.h"

namespace {

const float kNoSpeed = 0.0001f;

}  // namespace

BossC* BossC::Create(int bossID) {
    return CreateKind<BossC>(bossID);
}

bool BossC::init(int bossID) {
    if (!Boss::init(bossID)) return false;
    if (m_pArmature) {
        m_pArmature->setScaleX(-m_pArmature->getScaleX());
        m_pShieldBone = m_pArmature->getBone("fhzdingdian");
    }
    m_pCInfo = m_pInfo->GetCInfo();
    return true;
}

const int* BossC::GetUnhittableStates() const {
    static const int kStates[] = {0, 6, 8, 9, 10, 13, -1};
    return kStates;
}

const sBossInfo::sBossCInfo::sShieldInfo* BossC::CurShield() const {
    return m_pCInfo ? PhaseEntry(m_pCInfo->m_vecShield, m_nCurPhrase) : nullptr;
}

engine::Vec2 BossC::ShieldPlace() const {
    if (!m_pShieldBone || !m_pArmature) return engine::Vec2::ZERO;
    // The bone's position is in the armature's space, while the particle is a child of the boss.
    return convertToNodeSpace(m_pArmature->convertToWorldSpace(m_pShieldBone->getPosition()));
}

void BossC::SetState(int state) {
    Boss::SetState(state);
    const sBossInfo::sBossCInfo::sShieldInfo* shield = CurShield();
    // A phase without shield HP leaves the shield state as it is.
    if (state != BOSS_RETURN || !shield || shield->m_nHP <= 0) return;
    // A particle still present from an earlier return is reused; only the HP is refilled.
    if (!m_pShieldParticle &&
        (m_pShieldParticle = ParticleManager::GetInstance()->CreateParticle(shield->m_strParticle)))
        addChild(m_pShieldParticle);
    if (m_pShieldParticle) m_pShieldParticle->setPosition(ShieldPlace());
    m_nShieldHP = shield->m_nHP;
    // The shield HP has to be set first, as SetSpeed passes the speed through unchanged while it
    // is 0.
    SetSpeed(m_vSpeed);  // the return starts at the shielded speed
}

void BossC::SetSpeed(engine::Vec2 v) {
    const sBossInfo::sBossCInfo::sShieldInfo* shield = CurShield();
    if (m_nShieldHP <= 0 || !shield) {
        Boss::SetSpeed(v);
        return;
    }
    // Only movement along one axis is changed, keeping its direction: at a shielded speed of 40,
    // (-100, 0) becomes (-40, 0). A standing or diagonal speed passes unchanged.
    const bool xZero = std::fabs(v.x) <= kNoSpeed, yZero = std::fabs(v.y) <= kNoSpeed;
    const float s = shield->m_fShieldedSpeed;
    if (xZero && !yZero) v = engine::Vec2(0, v.y > 0 ? s : -s);
    if (!xZero && yZero) v = engine::Vec2(v.x > 0 ? s : -s, 0);
    Boss::SetSpeed(v);
}

void BossC::update(float dt) {
    Boss::update(dt);
    // The bone moves with the animation, so the shield is placed again after the base update.
    if (m_pShieldBone && m_pShieldParticle) m_pShieldParticle->setPosition(ShieldPlace());
}

void BossC::BreakShield() {
    const sBossInfo::sBossCInfo::sShieldInfo* shield = CurShield();
    if (m_pShieldParticle) {
        m_pShieldParticle->removeFromParent();
        // Cleared so that the next return creates a new particle.
        m_pShieldParticle = nullptr;
    }
    if (shield && !shield->m_strBreakParticle.empty())
        if (engine::Node* burst =
                ParticleManager::GetInstance()->CreateParticle(shield->m_strBreakParticle)) {
            burst->setPosition(ShieldPlace());
            addChild(burst);
        }
    // Puts back the configured speed in the direction of travel; a boss standing still stays
    // still.
    const float speed = m_pInfo->m_fSpeed;
    if (std::fabs(m_vSpeed.x) > kNoSpeed)
        Boss::SetSpeed(engine::Vec2(m_vSpeed.x > 0 ? speed : -speed, 0));
    else if (std::fabs(m_vSpeed.y) > kNoSpeed)
        Boss::SetSpeed(engine::Vec2(0, m_vSpeed.y > 0 ? speed : -speed));
}

void BossC::OnHurt(int damage) {
    if (m_nCurHP <= 0 || !CanAttack(0)) return;
    if (m_nState == BOSS_SKILL_PREPARE) damage = static_cast<int>(damage * m_pInfo->m_fHurtPercentWhenEmit);
    if (m_nShieldHP > 0) {
        // With 30 shield HP, a hit of 50 breaks the shield and the remaining 20 reaches the boss.
        const int absorbed = std::min(damage, m_nShieldHP);
        m_nShieldHP -= absorbed;
        damage -= absorbed;
        if (m_nShieldHP == 0) BreakShield();
    }
    m_nCurHP -= damage;
    if (m_nCurHP < 1) {
        SetState(BOSS_DEAD);
        return;
    }
    const std::vector<float>& t = m_pInfo->m_vecHpPerMoreThen;
    if (m_pInfo->m_nHP <= 0 || t.empty()) return;
    const float f = static_cast<float>(m_nCurHP) / static_cast<float>(m_pInfo->m_nHP);
    int phase = 0;
    // Searches from the lowest threshold up, so a big hit can skip phases. With thresholds 0.5,
    // 0.25 and 0 and 1000 HP, 200 left is 0.2, which gives phase 2.
    for (int i = static_cast<int>(t.size()) - 1; i >= 0; --i)
        if (f <= t[i]) {
            phase = i + 1;
            break;
        }
    phase = std::min(phase, static_cast<int>(t.size()) - 1);
    if (phase <= m_nCurPhrase) return;
    // HP is put back to the threshold just crossed, 250 in that example, so one hit cannot eat
    // into the new phase.
    m_nCurHP = static_cast<int>(t[phase - 1] * m_pInfo->m_nHP);
    SetCurPhrase(phase);
    SetNeedEscape(this);
}

void BossC::OnAddHP(int amount) {
    if (m_nState == BOSS_DEAD) return;
    const float* previous = PhaseEntry(m_pInfo->m_vecHpPerMoreThen, m_nCurPhrase - 1);
    // In phase 2 of the same example the cap is 250, so healing cannot undo a finished phase.
    const int cap =
        m_nCurPhrase == 0 || !previous ? m_pInfo->m_nHP : static_cast<int>(m_pInfo->m_nHP * *previous);
    m_nCurHP = std::min(m_nCurHP + amount, cap);
}

BossSkillObject* BossC::CreateSkillThing(int skillIndex, BossSkillBall*) {
    if (!m_pCInfo) return nullptr;
    if (skillIndex == 1) return BossSkillAddHP::create(PhaseEntry(m_pCInfo->m_vecSkillAddHP, m_nCurPhrase));
    return BossSkillReduceTime::create(PhaseEntry(m_pCInfo->m_vecSkillReduceTime, m_nCurPhrase));
}

void BossC::OnSkillThingAdded(int skillIndex, BossSkillObject* thing, BossSkillBall*) {
    // Only skill 0 creates the time-cutting object that the cast below expects.
    if (skillIndex != 0) return;
    const float height = engine::Director::getInstance()->getVisibleSize().height;
    static_cast<BossSkillReduceTime*>(thing)->SetTimePos(engine::Vec2(56, height - 40));
}
