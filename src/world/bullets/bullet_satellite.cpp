/*
 * Runs a drone that moves between flying, waiting, searching, approaching and attacking. The
 * per-frame update handles movement and timers, while the armature's events drive the attack: a
 * frame event fires a bullet, and a movement event ends the attack and picks the next state. The
 * target is kept as an id, with 0 for none, and looked up again at each use because it may
 * disappear. After init the drone only ages until its owner sets a waiting point and then a state.
 */
#include "world/bullets/bullet_satellite.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/game_scene.h"
#include "boss/boss_thing.h"
#include "common/tools.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_data.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/platform/random_helper.h"

using engine::Vec2;

namespace {

constexpr float kDegToRad = 3.14159265f / 180.0f;
constexpr float kAttackReachSq = 100 * 100;

// A hole counts as a target even when CanAttack refuses it.
bool MayBeTargeted(BossThing* thing, int droneID) {
    return thing->CanAttack(droneID) || thing->GetBossThingType() == BOSS_THING_HOLE;
}

}  // namespace

bool BulletSatellite::init(const sBulletInfo* info, Vec2 direction, Vec2 target) {
    if (!BulletBase::init(info, direction, target)) return false;
    // Kept for the drone's whole life and used without a null check by the other methods, so they
    // may be called only after a successful init.
    m_pParam = &Param<sBulletInfo::sSatelliteParamInfo>();
    const std::string& res = m_pParam->res;
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo("Image/Misc/" + res + "/" + res +
                                                                    ".ExportJson");
    m_pArmature = engine::Armature::create(res);
    if (!m_pArmature) return false;
    addChild(m_pArmature);
    m_pArmature->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature* armature, engine::MovementEventType type, const std::string& name) {
            OnAniMovementEvent(armature, type, name);
        });
    m_pArmature->getAnimation()->setFrameEventCallFunc(
        [this](engine::Bone* bone, const std::string& name, int origin, int current) {
            OnAniFrameEvent(bone, name, origin, current);
        });
    if (const engine::MovementData* attack =
            m_pArmature->getAnimation()->getAnimationData()->getMovement("gongji")) {
        // Converts the length from frames to seconds at 60 frames per second: a duration of 30
        // with a scale of 0.5 gives 30 / (0.5 * 60) = 1 second.
        m_mapAniDuration["gongji"] = attack->duration / (attack->scale * 60.0f);
    }
    UpdateAttackAnimationScale();
    m_fLifeTime = m_pParam->time;
    m_fSearchTime = m_pParam->findNextTargetTime;
    scheduleUpdate();
    return true;
}

float BulletSatellite::GetCurAttackTime() {
    return m_pParam->attackCD;
}

void BulletSatellite::UpdateAttackAnimationScale() {
    const float attack = GetCurAttackTime();
    const float length = m_mapAniDuration.count("gongji") ? m_mapAniDuration["gongji"] : 0;
    // A 1 second animation with an attack time of 0.5 plays at speed 2; with an attack time of 2
    // it keeps speed 1. A missing animation has length 0 and also keeps speed 1.
    m_pArmature->getAnimation()->setSpeedScale(attack < length ? length / attack : 1.0f);
}

void BulletSatellite::SetIdlePos(Vec2 point) {
    // Only stores the point and a velocity; the state is unchanged. Call it before entering
    // STATE_FLY_TO_IDLE, which works out its velocity from this point.
    m_vec2IdlePos = point;
    m_vec2Velocity = (point - getPosition()).getNormalized() * m_pParam->speed;
}

BossThing* BulletSatellite::GetLiveTarget() {
    GameScene* scene = GameScene::GetInstance();
    BossThing* target = scene && m_nTargetID ? AsBossThing(scene->GetThing(m_nTargetID)) : nullptr;
    return target && MayBeTargeted(target, GetID()) ? target : nullptr;
}

BossThing* BulletSatellite::SearchATarget() {
    GameScene* scene = GameScene::GetInstance();
    if (!scene) return nullptr;
    std::vector<BossThing*> candidates;
    for (const auto& entry : scene->GetAllBossThing()) {
        BossThing* thing = AsBossThing(entry.second);
        if (thing && MayBeTargeted(thing, GetID())) candidates.push_back(thing);
    }
    if (candidates.empty()) return nullptr;
    // Both bounds are inclusive, hence the - 1. The empty list has to be turned away above, as its
    // unsigned size minus 1 would wrap around.
    return candidates[engine::random_int<size_t>(0, candidates.size() - 1)];
}

Vec2 BulletSatellite::GetTargetPos(bool newPlace) {
    GameScene* scene = GameScene::GetInstance();
    BossThing* target = scene && m_nTargetID ? AsBossThing(scene->GetThing(m_nTargetID)) : nullptr;
    if (!target) return Vec2::ZERO;
    if (newPlace) {
        const engine::Rect box = target->GetRectIncludeAllCollider();
        // A box of 100 by 60 at scale 1 with an edge distance of 50 gives a radius of 150.
        const float radius = std::max(box.size.width, box.size.height) * std::fabs(target->getScaleY()) +
                             m_pParam->distanceToCircleEdge;
        const float degrees = engine::random_real(0.0f, 360.0f);
        m_vec2Offset = Vec2(radius * std::cos(degrees * kDegToRad), radius * std::sin(degrees * kDegToRad));
    }
    // The offset is kept between calls, so without a new draw the place moves along with the
    // target.
    return target->getPosition() + m_vec2Offset;
}

void BulletSatellite::SetState(int state) {
    // Set first because STATE_ATTACK may redirect to another state, whose nested call must have
    // the last word.
    m_nState = state;
    engine::ArmatureAnimation* animation = m_pArmature->getAnimation();
    switch (state) {
        case STATE_FLY_TO_IDLE:
            m_vec2StartPos = getPosition();
            m_vec2Velocity = (m_vec2IdlePos - m_vec2StartPos).getNormalized() * m_pParam->speed;
            animation->play("feixing", -1, 1);
            break;
        case STATE_WAIT:
            m_fWaitTime = m_pParam->idlePosStayTime;
            animation->play("daiji", -1, 1);
            break;
        case STATE_SEARCH:
            animation->play("feixing", -1, 1);
            // Restarted here and counted down only while attacking, so it measures time spent in
            // attacks on one target, not the flights between them.
            m_fSearchTime = m_pParam->findNextTargetTime;
            break;
        case STATE_APPROACH:
            animation->play("feixing", -1, 1);
            // Called for the new offset it stores; the returned place is not needed here.
            GetTargetPos(true);
            break;
        case STATE_ATTACK:
            if (!GetLiveTarget()) {
                // The target may have gone or moved since the approach. At a distance of exactly
                // 100 or more from its place the drone flies again instead of attacking.
                SetState(STATE_SEARCH);
            } else if (getPosition().distanceSquared(GetTargetPos(false)) >= kAttackReachSq) {
                SetState(STATE_APPROACH);
            } else {
                UpdateAttackAnimationScale();
                animation->play("gongji", -1, 1);
            }
            break;
        default:
            break;
    }
}

void BulletSatellite::update(float dt) {
    m_fLifeTime -= dt;
    if (m_fLifeTime <= 0) {
        OnDestroy();
        return;
    }
    switch (m_nState) {
        case STATE_FLY_TO_IDLE:
            MoveBy(m_vec2Velocity * dt);
            // Arrival is judged by the distance covered from the start. With 100 to go and steps
            // of 30, the fourth step reaches 120 and the drone is set back onto the point.
            if (getPosition().distanceSquared(m_vec2StartPos) >=
                m_vec2IdlePos.distanceSquared(m_vec2StartPos)) {
                setPosition(m_vec2IdlePos);
                SetState(STATE_WAIT);
            }
            break;
        case STATE_WAIT:
            m_fWaitTime -= dt;
            if (m_fWaitTime <= 0) SetState(STATE_SEARCH);
            break;
        case STATE_SEARCH:
            // With no target found the state stays, and the search is repeated in the next frame.
            if (BossThing* target = SearchATarget()) {
                m_nTargetID = target->GetID();
                SetState(STATE_APPROACH);
            }
            break;
        case STATE_APPROACH: {
            if (!GetLiveTarget()) {
                SetState(STATE_SEARCH);
                break;
            }
            // Read anew each frame, so the drone follows a moving target.
            const Vec2 place = GetTargetPos(false);
            m_vec2Velocity = (place - getPosition()).getNormalized() * m_pParam->speed;
            MoveBy(m_vec2Velocity * dt);
            if (IsReachOrPass(getPosition(), place, m_vec2Velocity)) SetState(STATE_ATTACK);
            break;
        }
        case STATE_ATTACK:
            m_fSearchTime -= dt;
            break;
        default:
            break;
    }
}

void BulletSatellite::OnAniMovementEvent(engine::Armature*, engine::MovementEventType type,
                                         const std::string& name) {
    if (name != "gongji" || type == engine::MovementEventType::START) return;
    // The drone changes place after each attack: it looks for a target again once the search time
    // is below zero, otherwise it approaches a new place around the same one.
    SetState(m_fSearchTime < 0 ? STATE_SEARCH : STATE_APPROACH);
}

void BulletSatellite::OnAniFrameEvent(engine::Bone*, const std::string& name, int, int) {
    if (name != "zidan") return;
    GameScene* scene = GameScene::GetInstance();
    // The target need only still exist at this moment; whether it may be attacked is not asked
    // again.
    Thing* target = scene && m_nTargetID ? scene->GetThing(m_nTargetID) : nullptr;
    if (!target) return;
    const Vec2 direction = (target->getPosition() - getPosition()).getNormalized();
    BulletBase* bullet = CreateBullet(m_pParam->fireBulletID, direction, target->getPosition());
    if (!bullet) return;
    bullet->setPosition(getPosition());
    bullet->SetSource(this);
}
