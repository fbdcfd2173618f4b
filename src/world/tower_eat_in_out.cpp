/*
 * Runs a cycle of waiting, sucking coins in, eating, throwing them out and resting, with bullets
 * thrown instead of coins in a boss stage. Timers counted down in update end the looping states,
 * and the end of an animation moves the others on; both go through SetState, which plays the clip
 * and sets up the new state. Captured coins stay in the scene, hidden and flagged, and are
 * remembered by id. While coins are thrown m_nIndex is the next id to release, but in a boss stage
 * it counts the bullets left.
 */
#include "world/tower_eat_in_out.h"

#include <cmath>

#include "app/game_scene.h"
#include "boss/boss_manager.h"
#include "data/data_center.h"
#include "effects/bend_sprite.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_data.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/armature/bone.h"
#include "engine/platform/random_helper.h"
#include "world/bullets/bullet_base.h"
#include "world/coin.h"
#include "world/collider_shape.h"
#include "world/tower_stalk.h"

using engine::Vec2;

namespace {

constexpr float kDegToRad = 3.14159265f / 180.0f;
// Compared with a squared length, so 20 units is stored as 400 and no square root is needed.
constexpr float kCaptureDistanceSq = 20 * 20;

bool InBossStage() {
    return BossManager::GetInstance()->GetCurBossStageID() >= 1;
}

}  // namespace

// Indexed by the state number, so the order must match eEatInOutState; the first two states share
// one clip.
const char* const TowerEatInOut::s_aStateAni[] = {"idle", "idle",       "suckbegin", "suck",    "suckend",
                                                  "eat",  "throwbegin", "throw",     "throwend"};

TowerEatInOut* TowerEatInOut::create(const sTowerViewInfo* view) {
    return CreateKind<TowerEatInOut>(view);
}

engine::Node* TowerEatInOut::CreatePreview(const sTowerViewInfo* view) {
    const auto* param = dynamic_cast<const sTowerViewInfo::sEatInOutParamInfo*>(view->pParam.get());
    return param ? CreateArmaturePreview(view, param->res, view->type != TOWER_STALK) : nullptr;
}

TowerEatInOut::~TowerEatInOut() {
    GameScene* scene = GameScene::GetInstance();
    // The scene may already be gone when the tower is destroyed, and then there is nowhere to look
    // the coins up.
    if (!scene) return;
    // Only coins still held: those already thrown carry no mark any more.
    for (size_t i = static_cast<size_t>(m_nIndex); i < m_vecEatCoinID.size(); ++i) {
        Coin* coin = scene->GetCoinByID(m_vecEatCoinID[i]);
        // An id may no longer lead to a coin, and a coin without the mark is not held, so both are
        // passed over.
        if (coin && coin->IsFlag(COIN_FLAG_EATEN)) ThrowCoin(coin, getPosition());
    }
}

bool TowerEatInOut::init(const sTowerViewInfo* view) {
    if (!TowerBase::init(view)) return false;
    m_pParam = dynamic_cast<const sTowerViewInfo::sEatInOutParamInfo*>(view->pParam.get());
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
    m_pStalk = ReplaceWithBendSprite(m_pArmature->getBone(m_pParam->stalkName));
    m_pHeadBone = m_pArmature->getBone(m_pParam->headName);
    if (!m_pStalk || !m_pHeadBone) return false;
    const engine::BoneData* head = m_pHeadBone->makeOwnBoneData();
    // The head's rest position, stored once here and handed to BendTowardAim with each aim, so a
    // new bend starts from the same point and not from the last one.
    m_vec2HeadPos = Vec2(head->x, head->y) + m_vec2AnchorOffset;
    ListenAimTouches([this](engine::Touch* t) { return OnTouchBegin(t, nullptr); },
                     [this](engine::Touch* t) { OnTouchMove(t, nullptr); },
                     [this](engine::Touch* t) { OnTouchEnd(t, nullptr); });
    scheduleUpdate();
    // Comes after the armature is set up, because entering a state plays a clip on it.
    SetState(EAT_STATE_WAIT_START);
    return true;
}

void TowerEatInOut::DoAnchor() {
    AnchorArmature(m_pArmature);
}

bool TowerEatInOut::SetAimDirection(Vec2 direction) {
    float degrees = 0;
    // With the aim locked or the angle refused, neither the stalk nor the stored aim changes.
    if (!m_bCanChangeAim || !ClampAimAngle(direction, m_pParam->rotationRange, degrees)) return false;
    BendTowardAim(m_pStalk, m_pHeadBone, m_vec2HeadPos, degrees);
    // The base gets the direction rebuilt from the angle ClampAimAngle gave, with the requested
    // length, so the stored aim matches the bend on screen.
    return TowerBase::SetAimDirection(AimOfAngle(degrees, direction.length()));
}

void TowerEatInOut::SetAimTargetWorldPos(Vec2 worldPos) {
    if (!m_bCanChangeAim) return;
    SetAimDirection(worldPos - m_pArmature->convertToWorldSpace(m_pArmature->getAnchorPointInPoints()));
}

void TowerEatInOut::FreezeAttack() {
    Pause();
    // Entering idle refills the rest time, so after a thaw the tower rests in full before it acts
    // again. The coin ids stay in the list.
    SetState(EAT_STATE_IDLE);
}

void TowerEatInOut::RestInitAttack() {
    if (GameScene* scene = GameScene::GetInstance()) {
        for (size_t i = static_cast<size_t>(m_nIndex); i < m_vecEatCoinID.size(); ++i) {
            Coin* coin = scene->GetCoinByID(m_vecEatCoinID[i]);
            if (coin && coin->IsFlag(COIN_FLAG_EATEN)) coin->OnCatch();
        }
    }
    // Index and list are cleared together, so no id paid out above reaches the next cycle.
    m_nIndex = 0;
    m_vecEatCoinID.clear();
    SetState(EAT_STATE_WAIT_START);
}

Vec2 TowerEatInOut::MouthPoint(Vec2 local) {
    // Turns the aim into clockwise degrees from straight up: aim (0, 1) gives 90 - 90 = 0 and aim
    // (1, 0) gives 90 - 0 = 90. Rotate counts counter-clockwise, hence the minus below, and a
    // local point (0, 50) with no anchor offset then lies at (50, 0) from the tower.
    const float degrees = 90 - std::atan2(m_vec2AimDirection.y, m_vec2AimDirection.x) / kDegToRad;
    return getPosition() + tower_math::Rotate(local + m_vec2AnchorOffset, -degrees * kDegToRad);
}

Vec2 TowerEatInOut::GetMouthEatPos() {
    return MouthPoint(m_pParam->mouthEatPos);
}

Vec2 TowerEatInOut::GetMouthOutPos() {
    return MouthPoint(m_pParam->mouthOutPos);
}

Vec2 TowerEatInOut::GetAimTargetPos() {
    const Vec2 start = getPosition() + m_vec2AnchorOffset;
    return GetPosWithinVisibleArea(start + m_vec2AimDirection, m_vec2AimDirection, start);
}

void TowerEatInOut::SetState(int state) {
    // An unknown state is ignored, which also keeps the index into s_aStateAni within the table.
    if (state < EAT_STATE_WAIT_START || state > EAT_STATE_THROW_END) return;
    m_nState = state;
    // These four states last until update ends them, so their clips loop. The others play once,
    // and their COMPLETE event leads to the next state.
    const bool loops = state == EAT_STATE_WAIT_START || state == EAT_STATE_IDLE || state == EAT_STATE_SUCK ||
                       state == EAT_STATE_THROW;
    m_pArmature->getAnimation()->play(s_aStateAni[state], -1, loops ? 1 : 0);
    switch (state) {
        case EAT_STATE_WAIT_START:
            m_fWaitTime = DataCenter::GetInstance()->GetTowerViewInitAttackDelayPre() + m_fStartDelay;
            break;
        case EAT_STATE_IDLE:
            m_fRestTime = m_pParam->restTime;
            break;
        case EAT_STATE_SUCK:
            m_fSuckTime = m_pParam->suckCoinTime;
            break;
        case EAT_STATE_THROW:
            // In a boss stage this is the number of bullets to throw, counted down to 0; otherwise
            // it is the first coin id, counted up.
            m_nIndex = InBossStage()
                           ? engine::random_int(m_pParam->bossBulletNum[0], m_pParam->bossBulletNum[1])
                           : 0;
            break;
        case EAT_STATE_THROW_BEGIN:
        case EAT_STATE_THROW_END:
            m_nIndex = 0;
            break;
        default:
            break;
    }
}

void TowerEatInOut::OnAniMovementEvent(engine::Armature*, engine::MovementEventType type,
                                       const std::string&) {
    // Other event types, such as the start of a clip, must not advance the cycle.
    if (type != engine::MovementEventType::COMPLETE) return;
    switch (m_nState) {
        case EAT_STATE_SUCK_BEGIN:
            SetState(EAT_STATE_SUCK);
            break;
        case EAT_STATE_SUCK_END:
            // With nothing caught, the eat and throw states are skipped.
            SetState(m_vecEatCoinID.empty() ? EAT_STATE_IDLE : EAT_STATE_EAT);
            break;
        case EAT_STATE_EAT:
            SetState(EAT_STATE_THROW_BEGIN);
            break;
        case EAT_STATE_THROW_BEGIN:
            SetState(EAT_STATE_THROW);
            break;
        case EAT_STATE_THROW_END:
            SetState(EAT_STATE_IDLE);
            break;
        default:
            break;
    }
}

void TowerEatInOut::update(float dt) {
    if (m_bPause) return;
    switch (m_nState) {
        case EAT_STATE_WAIT_START:
            m_fWaitTime -= dt;
            // A boss stage goes straight to throwing, as its bullets need no coins; the rest state
            // below makes the same choice.
            if (m_fWaitTime <= 0) SetState(InBossStage() ? EAT_STATE_THROW_BEGIN : EAT_STATE_SUCK_BEGIN);
            break;
        case EAT_STATE_IDLE:
            m_fRestTime -= dt;
            if (m_fRestTime <= 0) SetState(InBossStage() ? EAT_STATE_THROW_BEGIN : EAT_STATE_SUCK_BEGIN);
            break;
        case EAT_STATE_SUCK:
            Suck(dt);
            break;
        case EAT_STATE_THROW:
            Throw(dt);
            break;
        default:
            break;
    }
}

void TowerEatInOut::Suck(float dt) {
    m_fSuckTime -= dt;
    GameScene* scene = GameScene::GetInstance();
    if (m_fSuckTime > 0 && scene) {
        const Vec2 mouth = GetMouthEatPos();
        // The mouth is worked out once per tick, so the coins visited in it are pulled to the same
        // point.
        scene->GetRadiusGridCoinDoFunctor(mouth, static_cast<int>(m_pParam->suckRadius),
                                          [this, mouth](Coin* coin) { return SuckCoin(coin, mouth); });
    }
    // Reached both when the time runs out and when SuckCoin sets it to 0 for a full mouth, so the
    // suck ends in the same tick.
    if (m_fSuckTime <= 0) SetState(EAT_STATE_SUCK_END);
}

bool TowerEatInOut::SuckCoin(Coin* coin, Vec2 mouth) {
    // True means go on to the next coin. The flag test keeps a coin that is already held from
    // being captured twice.
    if (!coin->CanAttack() || coin->IsControl() || coin->IsFlag(COIN_FLAG_EATEN)) return true;
    const Vec2 toMouth = mouth - coin->getPosition();
    // The angle between the aim and the line from mouth to coin: a coin dead ahead gives 0. With a
    // range of 0 to 45, a coin 60 degrees off is left alone.
    const float angle = tower_math::UnsignedDegrees(-toMouth, m_vec2AimDirection);
    if (angle < m_pParam->suckInRange.x || angle > m_pParam->suckInRange.y) return true;
    // Set again on each tick the coin is in reach, so it keeps heading for the mouth when the aim
    // moves.
    coin->SetSpeed(toMouth.getNormalized() * m_pParam->suckSpeed, false);
    // At 25 units the square is 625, above 400, and the coin is only pulled; at 15 units it is 225
    // and the coin is captured.
    if (toMouth.lengthSquared() > kCaptureDistanceSq) return true;
    coin->setVisible(false);
    coin->SetFlag(COIN_FLAG_EATEN, false, nullptr);
    // Matched by the AddControl(-1) in ThrowCoin; the two must stay in balance.
    coin->AddControl(1);
    m_vecEatCoinID.push_back(coin->GetID());
    if (static_cast<int>(m_vecEatCoinID.size()) < m_pParam->maxEatCoinNum) return true;
    // With a limit of 5, the fifth coin brings the size to 5, ends the suck time and stops the
    // visit.
    m_fSuckTime = 0;
    return false;
}

void TowerEatInOut::Throw(float dt) {
    // Counts down only in the throw state and is not reset on entry, so what is left of an
    // interval carries over into the next throw.
    m_fThrowTime -= dt;
    if (m_fThrowTime > 0) return;
    const Vec2 mouth = GetMouthOutPos();
    if (InBossStage()) {
        ThrowBullets(mouth);
        return;
    }
    m_fThrowTime = m_pParam->nextCoinOutTime;
    GameScene* scene = GameScene::GetInstance();
    for (int n = 0; n < m_pParam->coinOutNumPerTime; ++n) {
        // The end is noticed on the step after the last coin. With 5 coins and 2 per turn, the
        // turns throw 2, 2 and 1, and the third one ends the state; with 4 coins a further turn is
        // needed to end it.
        if (m_nIndex >= static_cast<int>(m_vecEatCoinID.size())) {
            m_nIndex = 0;
            m_vecEatCoinID.clear();
            SetState(EAT_STATE_THROW_END);
            return;
        }
        if (Coin* coin = scene ? scene->GetCoinByID(m_vecEatCoinID[m_nIndex]) : nullptr)
            ThrowCoin(coin, mouth);
        // Moves on even when the coin is no longer found, so a lost coin cannot hold up the throw.
        ++m_nIndex;
    }
}

void TowerEatInOut::ThrowBullets(Vec2 mouth) {
    m_fThrowTime = m_pParam->bossNextCoinOutTime;
    for (int n = 0; n < m_pParam->bossCoinOutNumPerTime; ++n) {
        if (m_nIndex <= 0) {
            m_nIndex = 0;
            SetState(EAT_STATE_THROW_END);
            return;
        }
        const Vec2 direction = SpreadDirection(m_pParam->bossCoinOutRange);
        if (BulletBase* bullet = BulletBase::CreateBullet(m_pParam->bossBulletID, direction, direction)) {
            bullet->setPosition(mouth);
            bullet->SetSource(this);
        }
        // Counted down even if no bullet was created, so the throw still comes to an end.
        --m_nIndex;
    }
}

void TowerEatInOut::ThrowCoin(Coin* coin, Vec2 from) {
    // Undoes the capture made in SuckCoin: visibility, control count and mark. The coin must not
    // be null, which the callers check.
    coin->setVisible(true);
    coin->OnHurt(m_pParam->damage);
    coin->AddControl(-1);
    coin->ResetFlag(COIN_FLAG_EATEN);
    coin->setPosition(from);
    const float speed = engine::random_real(m_pParam->coinOutSpeed.x, m_pParam->coinOutSpeed.y);
    // The spread direction has length 1, so the random speed alone sets how fast the coin leaves.
    coin->SetSpeed(SpreadDirection(m_pParam->coinOutRange) * speed, false);
}

Vec2 TowerEatInOut::SpreadDirection(Vec2 range) {
    const float degrees = engine::random_real(range.x, range.y);
    // The aim also carries a length, the distance to its target, which is normalised away here. A
    // range of -15 to 15 spreads evenly to both sides of the aim.
    return tower_math::Rotate(m_vec2AimDirection, degrees * kDegToRad).getNormalized();
}

bool TowerEatInOut::OnTouchBegin(engine::Touch* touch, engine::Event*) {
    // The touch handlers share m_nTouchID, through which the base helpers tie moves and ends to
    // the touch that began the aim.
    return AimTouchBegan(touch, m_nTouchID);
}

void TowerEatInOut::OnTouchMove(engine::Touch* touch, engine::Event*) {
    AimTouchMoved(touch, m_nTouchID, m_pArmature->convertToWorldSpace(m_pArmature->getAnchorPointInPoints()));
}

void TowerEatInOut::OnTouchEnd(engine::Touch* touch, engine::Event*) {
    AimTouchEnded(touch, m_nTouchID);
}

void TowerEatInOut::OnTouchCancel(engine::Touch* touch, engine::Event*) {
    AimTouchEnded(touch, m_nTouchID);
}
