/*
 * Repeats an attack clip on a timer and fires bullets when the clip reaches its frame events.
 * After a start delay, update counts m_fAttackTime down and SetState starts each attack; the
 * clip's frame events arrive in OnAniFrameEvent and go on to Fire, which creates a bullet for each
 * matching entry at the place GetShot works out. When the clip ends the tower idles while the same
 * countdown runs on. Derived towers replace ShowAim, GetShot and GetFireBulletID to change how
 * they aim and what they fire, without touching the cycle.
 */
#include "world/tower_general.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "data/data_center.h"
#include "data/tower_save_info.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_data.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/armature/bone.h"
#include "engine/events/touch.h"
#include "world/bullets/bullet_base.h"
#include "world/collider_shape.h"

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 3.14159265f / 180.0f;

}  // namespace

TowerGeneral* TowerGeneral::create(const sTowerViewInfo* view) {
    return CreateKind<TowerGeneral>(view);
}

engine::Node* TowerGeneral::CreatePreview(const sTowerViewInfo* view) {
    const auto* param = dynamic_cast<const sTowerViewInfo::sGeneralParamInfo*>(view->pParam.get());
    return param ? CreateArmaturePreview(view, param->res, view->type != TOWER_STALK) : nullptr;
}

bool TowerGeneral::init(const sTowerViewInfo* view) {
    if (!TowerBase::init(view)) return false;
    m_pParam = dynamic_cast<const sTowerViewInfo::sGeneralParamInfo*>(view->pParam.get());
    if (!m_pParam) return false;
    const bool armature = SetUpArmature(
        m_pParam->res, m_pArmature,
        [this](engine::Armature* a, engine::MovementEventType type, const std::string& name) {
            OnAniMovementEvent(a, type, name);
        },
        [this](engine::Bone* bone, const std::string& name, int origin, int current) {
            OnAniFrameEvent(bone, name, origin, current);
        });
    if (!armature) return false;
    if (const engine::MovementData* attack =
            m_pArmature->getAnimation()->getAnimationData()->getMovement("attack")) {
        // Turns a length in frames into seconds at 60 frames a second: 30 frames at scale 1 last
        // 0.5 s, and at scale 0.5 they last 1 s. Without an attack clip no entry is made and the
        // duration counts as 0.
        m_mapAniDuration["attack"] = attack->duration / (attack->scale * 60.0f);
    }
    // Needs the clip length stored just above and m_pParam, so it cannot move up.
    UpdateAttackSpeed();
    ListenAimTouches([this](engine::Touch* t) { return OnTouchBegin(t, nullptr); },
                     [this](engine::Touch* t) { OnTouchMove(t, nullptr); },
                     [this](engine::Touch* t) { OnTouchEnd(t, nullptr); });
    SetState(TOWER_STATE_WAIT_START);
    scheduleUpdate();
    return true;
}

void TowerGeneral::DoAnchor() {
    AnchorArmature(m_pArmature);
}

bool TowerGeneral::SetAimDirection(Vec2 direction) {
    float degrees = 0;
    // A locked aim or a refused angle leaves both the picture and the stored aim as they were.
    if (!m_bCanChangeAim || !ClampAimAngle(direction, m_pParam->rotationRange, degrees)) return false;
    ShowAim(degrees);
    // Stores the angle that is shown, not the one asked for, but keeps the requested length, which
    // later sets how far away the shot's target lies.
    return TowerBase::SetAimDirection(AimOfAngle(degrees, direction.length()));
}

void TowerGeneral::ShowAim(float degrees) {
    m_pArmature->setRotation(degrees);
}

Vec2 TowerGeneral::GetArmatureAnchorWorld() const {
    return m_pArmature->convertToWorldSpace(m_pArmature->getAnchorPointInPoints());
}

void TowerGeneral::SetAimTargetWorldPos(Vec2 worldPos) {
    if (!m_bCanChangeAim) return;
    SetAimDirection(worldPos - GetArmatureAnchorWorld());
}

void TowerGeneral::SetTowerContext(sTowerSaveInfo* save) {
    TowerBase::SetTowerContext(save);
    if (!save) return;
    DataCenter* tables = DataCenter::GetInstance();
    const sTowerInfo* tower = tables->GetTowerInfo(m_nTowerID);
    if (!tower || tower->saveType != 1) return;
    const sTowerWordInfo* words = tables->GetTowerWordInfo(tower->wordID);
    if (!words) return;
    // Pairs the two lists by position and stops at the shorter one. With words 4 and 7 and bullets
    // 101 and 102, a saved index of 7 picks 102. If an index is listed twice the later entry wins,
    // and with no match the bullet id stays as it was.
    for (size_t i = 0; i < words->wordList.size() && i < words->bulletList.size(); ++i) {
        if (words->wordList[i] == save->m_sWordParam.m_nWordIndex) m_nWordBulletID = words->bulletList[i];
    }
}

void TowerGeneral::FreezeAttack() {
    Pause();
    // Leaves m_fAttackTime alone, so after a thaw the countdown goes on from where it stopped. A
    // freeze during the start delay drops the rest of that delay, as the state is no longer the
    // waiting one.
    SetState(TOWER_STATE_IDLE);
}

void TowerGeneral::IncreaseAttackSpeed(float fraction) {
    TowerBase::IncreaseAttackSpeed(fraction);
    UpdateAttackSpeed();
}

float TowerGeneral::GetCurAttackTime() {
    // An attackCD of 2 s with an increase of 0.25 gives 1.5 s. The lower bound keeps large
    // increases from bringing the time to zero or below it.
    return std::max(GetAttackTimeAtMaxSpeed(), m_pParam->attackCD * (1 - m_fIncreaseAttackSpeedPer));
}

float TowerGeneral::GetAttackDuration() const {
    auto found = m_mapAniDuration.find("attack");
    return found == m_mapAniDuration.end() ? 0 : found->second;
}

void TowerGeneral::UpdateAttackSpeed() {
    const float duration = GetAttackDuration();
    const float attack = GetCurAttackTime();
    // Speeds the clip up to fit the cycle but never slows it down: a 1.2 s clip in a 0.8 s cycle
    // plays at 1.5, while a 0.5 s clip stays at 1.
    m_pArmature->getAnimation()->setSpeedScale(duration > attack ? duration / attack : 1.0f);
}

void TowerGeneral::SetState(int state) {
    m_nState = state;
    switch (state) {
        case TOWER_STATE_WAIT_START:
            m_fWaitTime = DataCenter::GetInstance()->GetTowerViewInitAttackDelayPre() + m_fStartDelay;
            m_pArmature->getAnimation()->play("idle");
            break;
        case TOWER_STATE_ATTACK:
            UpdateAttackSpeed();
            m_pArmature->getAnimation()->play("attack", -1, 1);
            // The end delay lengthens the cycle but not the clip speed: 1.5 s plus a delay of 0.5
            // s puts the next attack 2 s away.
            m_fAttackTime = GetCurAttackTime() + m_fEndDelay;
            break;
        case TOWER_STATE_IDLE:
            m_pArmature->getAnimation()->play("idle");
            break;
        default:
            break;
    }
}

void TowerGeneral::update(float dt) {
    if (m_bPause) return;
    if (m_nState == TOWER_STATE_WAIT_START) {
        m_fWaitTime -= dt;
        if (m_fWaitTime <= 0) SetState(TOWER_STATE_ATTACK);
    } else if (m_nState == TOWER_STATE_ATTACK || m_nState == TOWER_STATE_IDLE) {
        // Counts in both states, so the time between attacks runs from start to start, however
        // long the clip is. SetState then refills it in full, and any overshoot of the last tick
        // is not carried over.
        m_fAttackTime -= dt;
        if (m_fAttackTime <= 0) SetState(TOWER_STATE_ATTACK);
    }
}

void TowerGeneral::OnAniMovementEvent(engine::Armature*, engine::MovementEventType type,
                                      const std::string& name) {
    // The attack clip plays with looping on, so any event but START counts as its end, not just
    // COMPLETE. While paused the test below does not hold the clip, and the tower drops to idle.
    if (name != "attack" || type == engine::MovementEventType::START) return;
    // A clip longer than the cycle keeps running until the next attack restarts it.
    if (GetAttackDuration() > GetCurAttackTime() + m_fEndDelay && !m_bPause) return;
    SetState(TOWER_STATE_IDLE);
}

void TowerGeneral::OnAniFrameEvent(engine::Bone*, const std::string& name, int, int) {
    // Frame events that come during a pause are dropped, not saved for later.
    if (m_bPause) return;
    Fire(name);
}

TowerGeneral::sShot TowerGeneral::GetShot(const Vec3& point) {
    const float scale = m_pViewInfo->scale;
    // The armature's rotation counts clockwise in degrees and Rotate counter-clockwise in radians,
    // hence the minus.
    const float turn = -m_pArmature->getRotation() * kDegToRad;
    sShot shot;
    // Offset and scale come before the turn: a point at x 10 with an offset of 5 and a scale of 2
    // lies 30 units from the anchor, and is then turned with the armature.
    const Vec2 local = tower_math::Rotate(
        Vec2((point.x + m_vec2AnchorOffset.x) * scale, (point.y + m_vec2AnchorOffset.y) * scale), turn);
    shot.dir =
        tower_math::Rotate(m_vec2AimDirection.getNormalized(), -(point.z * kRadToDeg + 90) * kDegToRad);
    shot.base = ToMainLayer(GetArmatureAnchorWorld());
    // Measured from the anchor and not from the muzzle, so the target keeps the aim's length
    // whatever the point's offset.
    shot.target = shot.base + shot.dir * m_vec2AimDirection.length();
    shot.pos = shot.base + local;
    return shot;
}

void TowerGeneral::Fire(const std::string& frameEvent) {
    // Comes before the bullet search, so an event can trigger effects even when no fire entry uses
    // it.
    TriggerEffectEvent(frameEvent, m_pArmature);
    const sFireFrameInfo* points = GetFireFrameInfo(m_pParam->res);
    for (const auto& entry : m_pParam->fireList) {
        if (entry.frameEvent != frameEvent) continue;
        if (!points) break;
        auto point = points->mapPoint.find(entry.bone);
        // A bone without a fire point ends the loop, so entries after it do not fire on this event
        // either.
        if (point == points->mapPoint.end()) break;
        const sShot shot = GetShot(point->second);
        BulletBase* bullet = BulletBase::CreateBullet(GetFireBulletID(entry), shot.dir, shot.target);
        if (!bullet) continue;
        bullet->setPosition(shot.pos);
        bullet->SetSource(this);
        // Runs once per bullet created, so several entries on one frame event ask for the sound
        // several times.
        if (IsFireSound()) PlaySoundEffect(0);
    }
}

int TowerGeneral::GetFireBulletID(const sTowerViewInfo::sGeneralParamInfo::sFireInfo& entry) {
    // An id below 1 stands for the bullet of the saved word, which SetTowerContext looks up.
    return entry.bulletID < 1 ? m_nWordBulletID : entry.bulletID;
}

void TowerGeneral::GetCurFireBulletLocInfo(Vec2* pos, Vec2* dir, Vec2* target, int index) {
    // On a bad index, or with no fire point for the entry, the outputs are left untouched, so
    // callers should set them beforehand. Each pointer may be null if its value is not wanted.
    if (index < 0 || index >= static_cast<int>(m_pParam->fireList.size())) return;
    const sFireFrameInfo* points = GetFireFrameInfo(m_pParam->res);
    if (!points) return;
    auto point = points->mapPoint.find(m_pParam->fireList[index].bone);
    if (point == points->mapPoint.end()) return;
    const Vec3& p = point->second;
    const Vec2 at = ToMainLayer(m_pArmature->convertToWorldSpace(Vec2(p.x, p.y)));
    const Vec2 direction =
        tower_math::Rotate(m_vec2AimDirection.getNormalized(), -(p.z * kRadToDeg + 90) * kDegToRad);
    if (pos) *pos = at;
    if (dir) *dir = direction;
    if (target) *target = at + direction * m_vec2AimDirection.length();
}

Vec2 TowerGeneral::MeanAimTarget(Vec2* meanStart) {
    const sFireFrameInfo* points = GetFireFrameInfo(m_pParam->res);
    // Also guards the division by the number of points below. The caller's start is not written in
    // this case.
    if (!points || points->mapPoint.empty()) return Vec2::ZERO;
    Vec2 start, target, dir;
    // Averages over every fire point of the armature, whether or not a fire entry uses it: two
    // shots starting at (0, 10) and (20, 10) give a mean start of (10, 10).
    for (const auto& point : points->mapPoint) {
        const sShot shot = GetShot(point.second);
        start += shot.pos;
        target += shot.target;
        dir += shot.dir;
    }
    const float n = static_cast<float>(points->mapPoint.size());
    if (meanStart) *meanStart = start / n;
    return GetPosWithinVisibleArea(target / n, dir / n, start / n);
}

Vec2 TowerGeneral::GetAimTargetPos() {
    return MeanAimTarget();
}

bool TowerGeneral::OnTouchBegin(engine::Touch* touch, engine::Event*) {
    return AimTouchBegan(touch, m_nTouchID);
}

void TowerGeneral::OnTouchMove(engine::Touch* touch, engine::Event*) {
    // Passes the same anchor that SetAimTargetWorldPos measures from, so both ways of aiming share
    // one origin.
    AimTouchMoved(touch, m_nTouchID, GetArmatureAnchorWorld());
}

void TowerGeneral::OnTouchEnd(engine::Touch* touch, engine::Event*) {
    AimTouchEnded(touch, m_nTouchID);
}

void TowerGeneral::OnTouchCancel(engine::Touch* touch, engine::Event*) {
    AimTouchEnded(touch, m_nTouchID);
}
