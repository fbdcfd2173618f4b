/*
 * Simulates a coin that falls, bounces, rolls to rest, gains levels from damage and pays money
 * when caught. update runs the timers, then moves the coin unless it has landed or is controlled
 * from outside, and tells the scene of the new position. Damage and flags change the level, and
 * UpdateVisual then rebuilds the collider and picture from the current state. Flags keep their own
 * data in m_mapFlagData, which SetFlag fills and ResetFlag erases. Bullets steer coins through
 * SetSpeed or setPosition, and CanAttack tells them which coins they may affect.
 */
#include "world/coin.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "app/game_scene.h"
#include "app/platform.h"
#include "boss/boss_manager.h"
#include "common/sound_manager.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/app/director.h"
#include "engine/base/saturating.h"
#include "engine/platform/random_helper.h"
#include "online/client_manager.h"
#include "tutorial/guid_manager.h"
#include "world/collider_shape.h"

using engine::Vec2;

namespace {

constexpr float kGravity = 150.0f;
// The sign turns the fall into a rise and 35% of the speed is kept: landing at -200 gives a
// rebound of 70.
constexpr float kGroundBounce = -0.35f;
constexpr float kGroundFriction = 200.0f;
// Compared with the rebound, not the fall: a coin that hits the ground at -100 rebounds at 35 and
// may land, while one at -200 rebounds at 70 and goes on.
constexpr float kLandSpeed = 50.0f;
constexpr float kSquashSpeed = 60.0f;
// Rotation added per pixel of horizontal travel, so the spin matches the direction and speed of
// the roll.
constexpr float kSpin = 1.5f;
constexpr float kShadowHeight = 150.0f;
constexpr float kMoveReportDelay = 0.05f;
constexpr float kSquashTime = 0.1f;

engine::Node* CreateEffect(const std::string& id) {
    return ParticleManager::GetInstance()->CreateParticle(id);
}

float PictureWidth(engine::Node* picture) {
    return picture ? picture->getContentSize().width : 0;
}

}  // namespace

// The coin is returned autoreleased, so a caller that wants to keep it must add it to a parent or
// retain it. A level without coin data gives null.
Coin* Coin::create(int startId, int maxId) {
    auto* coin = new (std::nothrow) Coin();
    if (!coin) return nullptr;
    if (!coin->init(startId, maxId)) {
        delete coin;
        return nullptr;
    }
    coin->autorelease();
    return coin;
}

Coin::~Coin() {
    // The shadow is a child of the coin's parent, not of the coin, so it would stay on screen if
    // it were not removed here. The release pairs with the retain in UpdateShadow.
    if (m_pShadow) {
        m_pShadow->removeFromParent();
        m_pShadow->release();
    }
}

bool Coin::init(int startId, int maxId) {
    if (!Thing::init()) return false;
    m_nCurLevel = startId;
    m_nMaxLevel = maxId;
    // Must come before the start position is chosen, which needs the width of the picture made
    // here.
    if (!UpdateVisual()) return false;

    const engine::Size world = GameScene::GetInstance()->GetWorldSize();
    const float width = PictureWidth(m_pPicture);
    float x = engine::random_real(width, world.width - width);
    // About two coins in five take this path; the others keep the random x from above.
    if (!GuidManager::IsGuidOver() && engine::rand_0_1() >= 0.6f) {
        // Early in the tutorial coins gather over the first placed tower of the first kind.
        for (auto& [baseID, tower] : SaveDataCenter::GetInstance()->GetAllTowerInfo()) {
            if (tower.m_nTowerID < 100 || tower.m_nTowerID > 199) continue;
            if (const sBaseInfo* base = DataCenter::GetInstance()->GetBaseInfo(baseID)) {
                const float middle = world.width / 2 + base->x;
                x = std::clamp(engine::random_real(middle - 30, middle + 30), width, world.width - width);
            }
            break;
        }
    }
    setPosition(Vec2(x, engine::Director::getInstance()->getVisibleSize().height));

    // Each coin rests at its own depth on the ground, and a lower one is drawn in front: an offset
    // of 3.7 gives order 17, an offset of 15 gives order 5.
    m_fGroundOffset = engine::random_real(0.0f, 20.0f);
    setLocalZOrder(20 - static_cast<int>(m_fGroundOffset));
    m_pSquashNode = engine::Node::create();
    addChild(m_pSquashNode);
    scheduleUpdate();
    return true;
}

// Fails only when the level has no data; a missing picture is accepted. Effects attached to the
// old picture go away with it, so freeze, fire and lightning are put back from the flags and
// timers. Call it after each change of level.
bool Coin::UpdateVisual() {
    const sCoinInfo* info = DataCenter::GetInstance()->GetCoinInfo(m_nCurLevel);
    if (!info) return false;
    ClearCollider();
    m_fRadius = info->radius;
    AddCollider(ColliderCircle::Create(Vec2::ZERO, m_fRadius));
    if (!m_pBackNode) {
        m_pBackNode = engine::Node::create();
        addChild(m_pBackNode);
    }
    // After a squash the picture hangs under m_pSquashNode; removeFromParent works for either
    // parent, and the new picture goes straight under the coin.
    if (m_pPicture) m_pPicture->removeFromParent();
    m_pPicture = CreateEffect(info->res);
    if (m_pPicture) addChild(m_pPicture);
    UpdateFreeze(m_fSpeedScaleTime > 0 && m_fSpeedScale < 1);
    if (IsFlag(COIN_FLAG_BURNING)) AddPictureChild("fire_effect", kTagBurning);
    if (IsFlag(COIN_FLAG_LIGHTNING)) {
        if (FlagData* data = GetFlagData(COIN_FLAG_LIGHTNING))
            AddPictureChild((*data)[COIN_DATA_PARTICLE].asString(), kTagLightning);
    }
    return true;
}

void Coin::AddPictureChild(const std::string& effect, int tag) {
    // The tag keeps an effect from being added twice when a flag is set again.
    if (!m_pPicture || m_pPicture->getChildByTag(tag)) return;
    if (engine::Node* child = CreateEffect(effect)) m_pPicture->addChild(child, 0, tag);
}

// The two nodes are made on first need and afterwards only shown or hidden. The front one is lost
// with each picture change, while the back one survives on m_pBackNode.
void Coin::UpdateFreeze(bool on) {
    engine::Node* front = m_pPicture ? m_pPicture->getChildByTag(kTagFreezeFront) : nullptr;
    engine::Node* back = m_pBackNode ? m_pBackNode->getChildByTag(kTagFreezeBack) : nullptr;
    if (on) {
        if (!front && m_pPicture && (front = CreateEffect("freezeFront")))
            m_pPicture->addChild(front, 0, kTagFreezeFront);
        if (!back && m_pBackNode && (back = CreateEffect("freezeBack")))
            m_pBackNode->addChild(back, 0, kTagFreezeBack);
    }
    if (front) front->setVisible(on);
    if (back) back->setVisible(on);
}

void Coin::OnHurtParticleEvent(ParticleBase*, int event) {
    if (event == ParticleBase::MOVEMENT_COMPLETE || event == ParticleBase::MOVEMENT_LOOP_COMPLETE)
        UpdateVisual();
}

void Coin::setPosition(const Vec2& position) {
    Thing::setPosition(position);
}

void Coin::setPosition(float x, float y) {
    Thing::setPosition(x, y);
    // update reports the move to the scene when this delay runs out. Each call starts the delay
    // anew, so a quick run of moves gives one report after the last of them. A controlled coin
    // depends on this, since update returns before its usual report.
    m_fMoveReportTime = kMoveReportDelay;
}

// While COIN_FLAG_SPEED_HELD is set, an unforced speed is only stored and takes effect in
// ResetFlag. A forced one acts at once, but is replaced by the stored speed when the flag is
// cleared.
void Coin::SetSpeed(Vec2 v, bool force) {
    if (IsFlag(COIN_FLAG_SPEED_HELD) && !force) {
        m_vec2HeldSpeed = v;
    } else {
        m_vec2Speed = v;
    }
}

void Coin::AddSpeed(Vec2 v, bool force) {
    if (IsFlag(COIN_FLAG_SPEED_HELD) && !force) {
        m_vec2HeldSpeed = m_vec2HeldSpeed + v;
    } else {
        m_vec2Speed = m_vec2Speed + v;
    }
}

// A coin at its top level can no longer be attacked, nor can one that has not yet been wholly
// inside the world.
bool Coin::CanAttack() {
    return !m_bLand && m_nCurLevel < m_nMaxLevel && !m_bCatch && m_bEnterWorld && !IsFlag(COIN_FLAG_EATEN);
}

Coin::FlagData* Coin::GetFlagData(int bit) {
    auto it = m_mapFlagData.find(bit);
    return it == m_mapFlagData.end() ? nullptr : &it->second;
}

void Coin::SetFlag(int bits, bool hasData, FlagData* data) {
    m_nFlag |= bits;
    if (hasData && data) {
        // Data is stored under the whole value of bits. Set flags that have data one at a time:
        // data stored for two combined bits is not found under either of them.
        FlagData& stored = m_mapFlagData[bits];
        if (&stored != data) stored = *data;
    }
    // Raises the level by one and leaves the collected damage as it is. A coin that reaches the
    // top also loses its slowdown.
    if (bits & COIN_FLAG_LEVEL_UP) {
        if (m_nCurLevel < m_nMaxLevel) {
            ++m_nCurLevel;
            UpdateVisual();
            if (IsReachMaxLevel()) OnSpeedChange(0, 0);
        }
        return;
    }
    if (bits & COIN_FLAG_BURNING) {
        // The first burn comes after a full interval. With interval 0.5 and count 3 the coin is
        // hurt at about 0.5, 1.0 and 1.5 seconds, and the flag is then cleared. Setting the flag
        // again restarts both timer and count.
        FlagData& burn = m_mapFlagData[COIN_FLAG_BURNING];
        burn[COIN_DATA_BURN_TIMER] = burn[COIN_DATA_BURN_INTERVAL].asFloat();
        burn[COIN_DATA_BURN_TICKS_LEFT] = burn[COIN_DATA_BURN_COUNT].asInt();
        AddPictureChild("fire_effect", kTagBurning);
    } else if (bits & COIN_FLAG_LIGHTNING) {
        AddPictureChild(m_mapFlagData[COIN_FLAG_LIGHTNING][COIN_DATA_PARTICLE].asString(), kTagLightning);
    } else if (bits & COIN_FLAG_BOARD_HIT) {
        FlagData& mark = m_mapFlagData[COIN_FLAG_BOARD_HIT];
        mark[COIN_DATA_MARK_TIME_LEFT] = mark[COIN_DATA_MARK_TIME].asFloat();
    } else if (bits & COIN_FLAG_SPEED_HELD) {
        m_vec2HeldSpeed = Vec2::ZERO;
    }
}

void Coin::ResetFlag(int bits) {
    m_nFlag &= ~bits;
    // Erases the flag's data, so references into it are no longer valid after this call.
    m_mapFlagData.erase(bits);
    if (bits & COIN_FLAG_SPEED_HELD) m_vec2Speed = m_vec2HeldSpeed;
    if (m_pPicture && (bits & COIN_FLAG_BURNING)) m_pPicture->removeChildByTag(kTagBurning);
    if (m_pPicture && (bits & COIN_FLAG_LIGHTNING)) m_pPicture->removeChildByTag(kTagLightning);
}

void Coin::OnReachMaxLevel() {
    if (IsFlag(COIN_FLAG_BURNING)) ResetFlag(COIN_FLAG_BURNING);
}

void Coin::PlaySound(int entry) {
    const sCoinInfo* info = DataCenter::GetInstance()->GetCoinInfo(m_nCurLevel);
    if (!info || entry >= static_cast<int>(info->sound.size()) || info->sound[entry].empty()) return;
    SoundManager::GetInstance()->PlayEffect(info->sound[entry]);
}

// Damage adds up across hits, and what is left after a level counts towards the next. With lives
// of 10, 20 and 40, a hit of 35 uses 10 and 20, raises the coin two levels and keeps 5. Sound and
// picture change once, however many levels are passed.
void Coin::OnHurt(int damage) {
    if (damage <= 0) return;
    GameScene::GetInstance()->AddHitCoinNum();
    m_nDamage += damage;
    int level = m_nCurLevel;
    while (level < m_nMaxLevel) {
        const sCoinInfo* info = DataCenter::GetInstance()->GetCoinInfo(level);
        if (!info || m_nDamage < info->life) break;
        m_nDamage -= info->life;
        ++level;
    }
    if (level == m_nCurLevel) return;
    m_nCurLevel = level;
    PlaySound(0);
    UpdateVisual();
    if (IsReachMaxLevel()) {
        OnSpeedChange(0, 0);
        OnReachMaxLevel();
    }
}

int64_t Coin::OnCatch() {
    // The mark makes sure that a coin pays once, even if it is touched again before it is removed.
    if (m_bCatch || m_fCatchDelay > 0) return 0;
    m_bCatch = true;
    int64_t amount = 0;
    if (const sCoinInfo* info = DataCenter::GetInstance()->GetCoinInfo(m_nCurLevel)) {
        // With money 10 and a bonus of 0.5 the amount is 10 * 1.5 + 1 = 16.
        const float bonus = SaveDataCenter::GetInstance()->GetGlobalData(true)->m_fMoneyBonusPer;
        // A huge bonus or coin value holds at the top of the money range.
        amount = bonus > 0
                     ? engine::SaturatingCast<int64_t>(static_cast<float>(info->money) * (1 + bonus) + 1)
                     : info->money;
    }
    ClientManager::GetInstance()->AddMoneyToCurSceneUser(amount);
    if (BossManager::GetInstance()->GetCurBossStageID() == 0)
        GameScene::GetInstance()->AddMoneyForDps(amount);
    // Removal waits for the scheduler, so a caller that is still walking through coins does not
    // lose this one under its hands.
    scheduleOnce([this](float) { removeFromParent(); }, 0, "caught");
    return amount;
}

// A call with (0, 0) ends a slowdown. The scale of 0 left behind does not stop the coin, because
// update applies the scale only while time remains.
void Coin::OnSpeedChange(float scale, float seconds) {
    if (DataCenter::GetInstance()->GetCoinInfo(m_nCurLevel)) {
        if (m_fSpeedScaleTime <= 0 && seconds > 0 && scale < 1) {
            UpdateFreeze(true);
        } else if (seconds <= 0 && m_fSpeedScale < 1) {
            UpdateFreeze(false);
        }
    }
    m_fSpeedScale = scale;
    m_fSpeedScaleTime = seconds;
}

void Coin::Squash(Vec2 v, int side) {
    if (m_pPicture && m_pPicture->getParent() != m_pSquashNode) {
        // The retain keeps the picture alive between its two parents, and cleanup is off so that
        // its animation goes on.
        m_pPicture->retain();
        m_pPicture->removeFromParentAndCleanup(false);
        m_pSquashNode->addChild(m_pPicture);
        m_pPicture->release();
    }
    if (m_pPicture) m_pPicture->setRotation(getRotation());
    // Turning this node against the coin makes the squash act along the screen's axes. The picture
    // takes the coin's rotation R, so the sum R - R + R leaves its look unchanged.
    m_pSquashNode->setRotation(-getRotation());
    float scaleX = 1, scaleY = 1;
    if (side == 0) {
        // Callers pass speeds of at least kSquashSpeed, so t runs from 0 at 60 to 1 at 250. A
        // rebound of 155 gives t = 0.5 and a scale of 1.35 by 0.75.
        const float t = std::min((std::fabs(v.y) - kSquashSpeed) / 190.0f, 1.0f);
        scaleX = 1.2f + 0.3f * t;
        scaleY = 0.9f - 0.3f * t;
    } else if (side == 1 || side == 2) {
        const float t = std::min((std::fabs(v.x) - kSquashSpeed) / 190.0f, 1.0f);
        scaleX = 0.9f - 0.1f * t;
        scaleY = 1.1f + 0.2f * t;
    }
    if (side >= 0 && side <= 2) m_pSquashNode->setScale(scaleX, scaleY);
    m_fSquashTime = kSquashTime;
    // Change per second that brings the scale back to 1 within kSquashTime: from 1.35 it is -3.5.
    m_fSquashSpeedX = (1 - scaleX) / kSquashTime;
    m_fSquashSpeedY = (1 - scaleY) / kSquashTime;
}

void Coin::update(float dt) {
    if (m_fSquashTime > 0) {
        m_fSquashTime -= dt;
        if (m_fSquashTime <= 0) {
            m_pSquashNode->setScale(1);
        } else {
            m_pSquashNode->setScale(m_pSquashNode->getScaleX() + dt * m_fSquashSpeedX,
                                    m_pSquashNode->getScaleY() + dt * m_fSquashSpeedY);
        }
    }
    // This timer and the move report stand before the early return, so they also run for landed
    // and controlled coins.
    m_fCatchDelay -= dt;
    if (m_fMoveReportTime > 0) {
        m_fMoveReportTime -= dt;
        if (m_fMoveReportTime < 0) GameScene::GetInstance()->OnCoinMove(this);
    }
    if (m_bLand || m_nControl > 0) return;
    if (!m_bEnterWorld && IsAllInWorld()) m_bEnterWorld = true;
    if (m_fSpeedScaleTime > 0) {
        m_fSpeedScaleTime -= dt;
        // The scaled dt is used for all that follows, so a slowed coin also burns and loses its
        // board mark more slowly.
        dt *= m_fSpeedScale;
        if (m_fSpeedScaleTime < 0) OnSpeedChange(0, 0);
    }

    Vec2 p = getPosition() + m_vec2Speed * dt;
    if (!IsFlag(COIN_FLAG_SPEED_HELD)) m_vec2Speed.y -= kGravity * dt;
    setRotation(getRotation() + m_vec2Speed.x * kSpin * dt);
    UpdateShadow(p);
    UpdateBurning(dt);
    UpdateBoardMark(dt);
    Bounce(p, dt);
    // Coins start at the top of the screen, so the ceiling counts only once they have been fully
    // inside. The speed is forced downwards, not just reversed, so a coin cannot stick there.
    if (m_bEnterWorld) {
        const float H = GameScene::GetInstance()->GetWorldSize().height;
        if (p.y + m_fRadius >= H) {
            p.y = H - m_fRadius;
            m_vec2Speed.y = -std::fabs(m_vec2Speed.y);
        }
    }
    setPosition(p);
    GameScene::GetInstance()->OnCoinMove(this);
}

void Coin::UpdateShadow(const Vec2& p) {
    if (p.y >= kShadowHeight) {
        if (m_pShadow) m_pShadow->setVisible(false);
        return;
    }
    // Made when the coin first comes low enough, and only once it has a parent to hold the shadow.
    if (!m_pShadow && getParent()) {
        m_pShadow = CreateEffect("shadow1");
        if (!m_pShadow) return;
        m_pShadow->retain();
        m_fShadowScale = m_pShadow->getScale();
        getParent()->addChild(m_pShadow, -1);
    }
    if (!m_pShadow) return;
    const float groundY = Platform::GetGroundY() + m_fGroundOffset;
    m_pShadow->setVisible(true);
    m_pShadow->setPosition(Vec2(p.x, groundY));
    // The shadow shrinks with height: 75 px above the ground line it has half its own scale.
    m_pShadow->setScale((1 - (p.y - groundY) / kShadowHeight) * m_fShadowScale);
}

void Coin::UpdateBurning(float dt) {
    if (!IsFlag(COIN_FLAG_BURNING)) return;
    if (m_pPicture) {
        if (engine::Node* fire = m_pPicture->getChildByTag(kTagBurning)) fire->setRotation(-getRotation());
    }
    FlagData& burn = m_mapFlagData[COIN_FLAG_BURNING];
    const float timer = burn[COIN_DATA_BURN_TIMER].asFloat() - dt;
    burn[COIN_DATA_BURN_TIMER] = timer;
    if (timer > 0) return;
    OnHurt(burn[COIN_DATA_BURN_DAMAGE].asInt());
    if (!IsFlag(COIN_FLAG_BURNING)) return;
    // OnHurt may have cleared and so erased the data; read it again.
    FlagData& left = m_mapFlagData[COIN_FLAG_BURNING];
    const int ticks = left[COIN_DATA_BURN_TICKS_LEFT].asInt() - 1;
    left[COIN_DATA_BURN_TICKS_LEFT] = ticks;
    if (ticks < 1) {
        ResetFlag(COIN_FLAG_BURNING);
    } else {
        left[COIN_DATA_BURN_TIMER] = left[COIN_DATA_BURN_INTERVAL].asFloat();
    }
}

void Coin::UpdateBoardMark(float dt) {
    if (!IsFlag(COIN_FLAG_BOARD_HIT)) return;
    FlagData& mark = m_mapFlagData[COIN_FLAG_BOARD_HIT];
    const float left = mark[COIN_DATA_MARK_TIME_LEFT].asFloat() - dt;
    mark[COIN_DATA_MARK_TIME_LEFT] = left;
    if (left <= 0) ResetFlag(COIN_FLAG_BOARD_HIT);
}

// Corrects p and m_vec2Speed in place, so it must run before update stores the position.
void Coin::Bounce(Vec2& p, float dt) {
    const float r = m_fRadius;
    const float ground = Platform::GetGroundY() + m_fGroundOffset;
    const engine::Size world = GameScene::GetInstance()->GetWorldSize();
    Vec2& v = m_vec2Speed;
    if (p.y - r <= ground) {
        if (v.y < 0) p.y = ground + r;
        v.y *= kGroundBounce;
        // Friction slows the roll to a stop; it never turns it round.
        const float slow = kGroundFriction * dt;
        v.x = v.x > 0 ? std::max(v.x - slow, 0.0f) : std::min(v.x + slow, 0.0f);
        // Landing needs both a weak rebound and no sideways speed left, so a rolling coin is first
        // brought to a stop by friction. After this, update no longer moves the coin.
        if (v.y < kLandSpeed && v.x == 0) {
            m_bLand = true;
            OnGrounded();
        }
        if (v.y >= kSquashSpeed) {
            Squash(v, 0);
            PlaySound(1);
        }
        return;
    }
    int side = 0;
    const float before = v.x;
    if (p.x - r < 0) {
        p.x = r;
        side = 1;
    } else if (p.x + r > world.width) {
        p.x = world.width - r;
        side = 2;
    }
    if (side == 0) return;
    // Walls return the full sideways speed, unlike the ground; a fast enough hit squashes the coin
    // but plays no sound.
    v.x = -v.x;
    if (std::fabs(before) >= kSquashSpeed) Squash(Vec2(v.x, v.y), side);
}
