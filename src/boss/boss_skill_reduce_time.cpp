/*
 * Flies an effect across the UI layer while the object itself stays in its own parent and follows
 * along. Creation leaves it waiting; SetTimePos converts the start into UI space, sets the speed
 * and lets update run. On arrival the boss loses linger time or a miss effect shows, and either
 * way the object ends.
 */
#include "boss/boss_skill_reduce_time.h"

#include <cmath>

#include "app/game_scene.h"
#include "boss/boss.h"

engine::Node* BossSkillReduceTime::UILayer() {
    GameScene* scene = GameScene::GetInstance();
    return scene ? scene->GetLayer(SCENE_LAYER_UI) : nullptr;
}

BossSkillReduceTime::~BossSkillReduceTime() {
    // The flyer is not a child of this object, so it must be removed here if OnDestroy never ran.
    if (!m_pFlyer) return;
    m_pFlyer->removeFromParent();
    m_pFlyer->release();
}

bool BossSkillReduceTime::init(const Info* info) {
    m_pInfo = info;
    m_fRadius2 = info->m_fRadius * info->m_fRadius;
    if (!SetUp(info->m_fRadius, "")) return false;
    m_pFlyer = MakeEffect(info->m_strParticle);
    // It has no parent until SetTimePos, so this reference keeps it alive; OnDestroy or the
    // destructor releases it.
    if (m_pFlyer) m_pFlyer->retain();
    return true;
}

void BossSkillReduceTime::SetTimePos(engine::Vec2 target) {
    engine::Node* ui = UILayer();
    const engine::Vec2 world = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
    const engine::Vec2 start = ui ? ui->convertToNodeSpace(world) : world;
    m_vTarget = target;
    m_vSpeed = (target - start).getNormalized() * m_pInfo->m_fSpeed;
    m_bWaiting = false;
    if (!m_pFlyer) return;
    m_pFlyer->setPosition(start);
    // Radians to degrees, measured from straight up: flying up gives 0, flying right gives 90.
    m_pFlyer->setRotation(90 - std::atan2(m_vSpeed.y, m_vSpeed.x) * 57.29578f);
    if (ui && !m_pFlyer->getParent()) ui->addChild(m_pFlyer);
}

void BossSkillReduceTime::ShowOnUI(const std::string& effect, engine::Vec2 at) {
    engine::Node* ui = UILayer();
    engine::Node* node = ui && !effect.empty() ? MakeEffect(effect) : nullptr;
    if (!node) return;
    node->setPosition(at);
    ui->addChild(node);
}

void BossSkillReduceTime::update(float dt) {
    if (m_bDestroyed || m_bWaiting) return;
    // Without a flyer the target counts as reached on the first update.
    const engine::Vec2 at = m_pFlyer ? m_pFlyer->getPosition() + m_vSpeed * dt : m_vTarget;
    Boss* boss = GetBoss();
    if (!boss) {
        ShowOnUI(m_pInfo->m_strMissParticle, at);
        OnDestroy();
        return;
    }
    if (m_pFlyer) {
        m_pFlyer->setPosition(at);
        // Goes through world space because the two parents have different coordinate systems.
        if (m_pFlyer->getParent() && getParent())
            setPosition(getParent()->convertToNodeSpace(m_pFlyer->getParent()->convertToWorldSpace(at)));
    }
    if (at.distanceSquared(m_vTarget) > m_fRadius2) return;
    const int state = boss->GetState();
    if (state == BOSS_CHALLENGE_FAIL || state == BOSS_DEAD || boss->IsLingerTimePause()) {
        ShowOnUI(m_pInfo->m_strMissParticle, m_vTarget);
    } else {
        boss->ReduceLingerTime(m_pInfo->m_fSeconds);
        ShowOnUI(m_pInfo->m_strHitParticle, m_vTarget);
    }
    OnDestroy();
}

void BossSkillReduceTime::OnDestroy() {
    if (m_bDestroyed) return;
    TellBoss();
    if (m_pFlyer) {
        m_pFlyer->removeFromParent();
        m_pFlyer->release();
        // Cleared so the destructor does not release it a second time.
        m_pFlyer = nullptr;
    }
    m_bWaiting = true;
    BossThing::OnDestroy();
}
