/*
 * Ties a boss to its skill balls in two steps. OnStartEmitSkill stretches a beam from the body to
 * a ball, and OnSkillEmitted later puts a skill object in the place of each ball still alive. Both
 * take ball ids from m_mapSkillBall and look them up in the scene again, since a ball may have
 * gone in between.
 */
#include "boss/boss_kind.h"
#include "boss/boss_skill_object.h"

#include "app/game_main_layer.h"
#include "app/game_scene.h"
#include "boss/boss_skill_ball.h"
#include "common/tools.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"

bool BossKind::CanAttack(int) {
    // The table must end with a negative value, or this loop runs past its end.
    for (const int* state = GetUnhittableStates(); *state >= 0; ++state)
        if (*state == m_nState) return false;
    return true;
}

BossSkillBall* BossKind::GetLiveBall(int id) const {
    GameScene* scene = GameScene::GetInstance();
    Thing* thing = scene ? scene->GetThing(id) : nullptr;
    return thing && thing->GetType() == THING_BOSS_SKILL ? dynamic_cast<BossSkillBall*>(thing) : nullptr;
}

void BossKind::OnStartEmitSkill(int, int ballID) {
    auto known = m_mapSkillBall.find(ballID);
    BossSkillBall* ball = known != m_mapSkillBall.end() ? GetLiveBall(ballID) : nullptr;
    const sBossInfo::sSkillLinkInfo* link = m_pInfo->GetSkillLink(m_nCurPhrase);
    Node* layer = GetMainLayerNode(MAIN_LAYER_EFFECT);
    if (!ball || !link || !layer) return;
    engine::Node* beam = ParticleManager::GetInstance()->CreateParticle(link->m_strParticle);
    if (!beam) return;
    // A mirrored body with an offset of 30 starts the beam at -30.
    const float dx = MirrorBeam() && getScaleX() < 0 ? -link->m_fOffsetX : link->m_fOffsetX;
    const engine::Vec2 from = getPosition() + engine::Vec2(dx, link->m_fOffsetY);
    const engine::Vec2 toBall = ball->getPosition() - from;
    layer->addChild(beam);
    beam->setPosition(from);
    beam->setRotation(GetAngleFromVecTo(engine::Vec2(0, -1), toBall));
    const float height = beam->getContentSize().height;
    // A beam 50 high and a ball 200 away give a scale of 4; the test avoids a division by zero.
    if (height > 0) beam->setScaleY(toBall.length() / height);
    ball->SetLinkEffect(beam);
}

void BossKind::AddSkillThing(BossSkillObject* thing, BossSkillBall* ball) {
    thing->setPosition(ball->getPosition());
    if (Node* layer = GetMainLayerNode(MAIN_LAYER_BOSS)) layer->addChild(thing);
    thing->SetBoss(this);
    m_mapSkillThing[thing->GetID()] = true;
}

void BossKind::OnSkillEmitted(int skillIndex) {
    // Walks a copy, because creating objects and removing balls may change the member map.
    const std::map<int, bool> balls = m_mapSkillBall;
    for (const auto& entry : balls) {
        BossSkillBall* ball = entry.second ? GetLiveBall(entry.first) : nullptr;
        if (!ball) continue;
        if (BossSkillObject* thing = CreateSkillThing(skillIndex, ball)) {
            AddSkillThing(thing, ball);
            OnSkillThingAdded(skillIndex, thing, ball);
        }
        ball->OnRemove();
    }
    m_mapSkillBall.clear();
}
