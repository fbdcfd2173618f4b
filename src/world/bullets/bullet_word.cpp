/*
 * Runs a shot through a chain of states, one handled per update: fly, gather, move, hold, end.
 * Burst fixes the centre of the shape, Gather pairs coins with its points, MoveCoins carries them
 * there, and the hold timer then leads to OnDestroy. The link between the steps is m_mapMoveCoin,
 * which keeps coin IDs and not pointers, so each step must allow for a coin that has gone.
 * Gathered coins carry COIN_FLAG_WORD and one control count, and OnDestroy takes both back.
 */
#include "world/bullets/bullet_word.h"

#include <algorithm>
#include <limits>

#include "app/game_main_layer.h"
#include "app/game_scene.h"
#include "app/game_world_layer.h"
#include "boss/boss_thing.h"
#include "data/data_center.h"
#include "data/tower_config.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/platform/random_helper.h"
#include "world/coin.h"

using engine::Vec2;

bool BulletWord::init(const sBulletInfo* info, Vec2 direction, Vec2 target) {
    if (!BulletBase::init(info, direction, target)) return false;
    const auto& param = Param<sBulletInfo::sWordParamInfo>();
    CreatePicture(param.res);
    if (m_pPicture) m_pPicture->setRotation(0);
    setRotation(FacingRotation(direction));
    AddCircleCollider(param.collider);
    m_vec2Velocity = direction * param.speed;
    m_fHoldTime = param.time;
    // With no position list the shape stays null; the shot still flies and bursts, and Gather then
    // ends it. random_int includes both ends, hence the - 1.
    if (!param.posIDList.empty()) {
        const int pick = engine::random_int(0, static_cast<int>(param.posIDList.size()) - 1);
        m_pShape = DataCenter::GetInstance()->GetPositionInfo(param.posIDList[pick]);
    }
    m_nState = STATE_FLYING;
    scheduleUpdate();
    return true;
}

// Turns down coins that are already controlled or flagged for a word, so that two holders never
// pull at the same coin.
bool BulletWord::IsCoinMatch(Coin* coin) {
    return coin && coin->CanAttack() && !coin->IsControl() && !coin->IsFlag(COIN_FLAG_WORD) &&
           !coin->IsLand();
}

// The two ends work differently. At the low end only a point below 0 is moved, so -5 becomes 20
// and 10 stays 10. At the high end all that lies past the margin is pulled back: in a world 1000
// wide, 990 becomes 980.
Vec2 BulletWord::GetWordTargetPosInWorld(Vec2 point) {
    const engine::Size world = GameScene::GetInstance()->GetWorldSize();
    if (point.x < 0) point.x = kEdgeMargin;
    if (point.x > world.width - kEdgeMargin) point.x = world.width - kEdgeMargin;
    if (point.y < 0) point.y = kEdgeMargin;
    if (point.y > world.height - kEdgeMargin) point.y = world.height - kEdgeMargin;
    return point;
}

bool BulletWord::IsBossInRange(Thing* thing) {
    // Boss rectangles are in screen space: the burst point moves with the world's scroll.
    GameScene* scene = GameScene::GetInstance();
    engine::Node* world = scene->GetLayer(SCENE_LAYER_WORLD);
    const Vec2 at = m_vec2BurstPos + Vec2(world ? world->getPositionX() : 0, 0);
    const engine::Rect range(at.x - m_halfSize.width, at.y - m_halfSize.height, m_halfSize.width * 2,
                             m_halfSize.height * 2);
    return range.intersectsRect(thing->GetRectIncludeAllCollider());
}

std::vector<Coin*> BulletWord::GetCanToWordCoin(int n) {
    std::vector<Coin*> coins;
    // The callback adds a coin before it tests the count, so without this exit a request for 0
    // could still return one coin.
    if (n <= 0) return coins;
    const float radius = Param<sBulletInfo::sWordParamInfo>().detectRadius;
    GameScene::GetInstance()->GetRadiusGridCoinDoFunctor(m_vec2BurstPos, static_cast<int>(radius),
                                                         [&](Coin* coin) {
                                                             if (IsCoinMatch(coin)) coins.push_back(coin);
                                                             return static_cast<int>(coins.size()) < n;
                                                         });
    return coins;
}

Vec2 BulletWord::GetWordCenterPosAndSize(engine::Size& size) {
    Vec2 low(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    // The box starts inside out, so the first point sets both corners. The lowest float is the
    // negated maximum; numeric_limits min() would be a tiny positive number.
    Vec2 high = -low;
    if (m_pShape) {
        for (const Vec2& p : m_pShape->pos) {
            low = Vec2(std::min(low.x, p.x), std::min(low.y, p.y));
            high = Vec2(std::max(high.x, p.x), std::max(high.y, p.y));
        }
    }
    // Without points the corners still hold their extreme start values, so the size must not be
    // worked out from them. With x from -30 to 50 the half width is 40.
    size = m_pShape && !m_pShape->pos.empty() ? engine::Size((high.x - low.x) / 2, (high.y - low.y) / 2)
                                              : engine::Size();
    const engine::Size world = GameScene::GetInstance()->GetWorldSize();
    Vec2 p = getPosition();
    // Only one side is corrected per axis and the low side goes first. With a half width of 40 in
    // a world 1000 wide, x = 10 becomes 40 and x = 980 becomes 960.
    if (p.x < size.width) {
        p.x = size.width;
    } else if (p.x + size.width > world.width) {
        p.x = world.width - size.width;
    }
    if (p.y < size.height) {
        p.y = size.height;
    } else if (p.y + size.height > world.height) {
        p.y = world.height - size.height;
    }
    return p;
}

void BulletWord::OnWordKeepDone() {
    const int damage = Param<sBulletInfo::sWordParamInfo>().damage;
    for (const auto& entry : m_mapMoveCoin) {
        if (Coin* coin = GameScene::GetInstance()->GetCoinByID(entry.second.id)) coin->OnHurt(damage);
    }
}

void BulletWord::update(float dt) {
    switch (m_nState) {
        case STATE_FLYING:
            if (FlyOneFrame(dt) && IsAimReached()) Burst();
            break;
        case STATE_GATHERING:
            Gather();
            break;
        case STATE_MOVING:
            MoveCoins(dt);
            break;
        case STATE_HOLDING:
            m_fHoldTime -= dt;
            if (m_fHoldTime <= 0) OnDestroy();
            break;
        default:
            break;
    }
}

void BulletWord::Burst() {
    m_nState = STATE_GATHERING;
    m_vec2BurstPos = getPosition();
    RemovePicture();
    if (engine::Node* effect =
            ParticleManager::GetInstance()->CreateParticle(Param<sBulletInfo::sWordParamInfo>().explode)) {
        effect->setPosition(m_vec2BurstPos);
        AddParticle(effect, MAIN_LAYER_ARROW);
    }
    GameScene* scene = GameScene::GetInstance();
    // Without boss-side things the state stays STATE_GATHERING and the next update collects the
    // coins. With them the shot ends here, whether or not one was in range, and no coin has been
    // taken yet.
    if (scene->GetAllBossThing().empty()) return;
    for (BossThing* boss : GetAttackableBossThings([this](BossThing* boss) { return IsBossInRange(boss); }))
        boss->OnHurt(m_nBossDamage);
    OnDestroy();
}

void BulletWord::Gather() {
    const size_t points = m_pShape ? m_pShape->pos.size() : 0;
    std::vector<Coin*> coins;
    if (points > 0) {
        // The callback returns false once there is a coin for each point, which ends the search.
        GameScene::GetInstance()->GetRadiusGridNearCoin(
            m_vec2BurstPos, 0, Param<sBulletInfo::sWordParamInfo>().detectRadius, [&](Coin* coin) {
                if (IsCoinMatch(coin)) coins.push_back(coin);
                return coins.size() < points;
            });
    }
    // Spare points stay empty: with 12 points and 7 coins, the first 7 points are filled in the
    // order in which the coins were found.
    for (size_t i = 0; i < points && i < coins.size(); ++i) {
        Coin* coin = coins[i];
        // The flag and the control count are set together, and OnDestroy relies on the pair: it
        // lowers the count only for coins that still carry the flag.
        coin->SetFlag(COIN_FLAG_WORD, false, nullptr);
        coin->AddControl(1);
        sMoveCoinInfo move;
        move.id = coin->GetID();
        move.from = coin->getPosition();
        move.target = GetWordTargetPosInWorld(m_pShape->pos[i] + m_vec2BurstPos);
        move.direction = (move.target - move.from).getNormalized();
        m_mapMoveCoin[static_cast<int>(i)] = move;
    }
    // Covers both a missing shape and a lack of coins. STATE_MOVING is left only when an entry
    // arrives, so with an empty map the bullet would never end.
    if (m_mapMoveCoin.empty()) {
        OnDestroy();
        return;
    }
    m_nState = STATE_MOVING;
}

void BulletWord::MoveCoins(float dt) {
    const auto& param = Param<sBulletInfo::sWordParamInfo>();
    GameScene* scene = GameScene::GetInstance();
    for (auto& entry : m_mapMoveCoin) {
        sMoveCoinInfo& move = entry.second;
        if (move.arrived) continue;
        Coin* coin = scene->GetCoinByID(move.id);
        // Progress is measured from the start point. A coin going from 0 to 100 in steps of 10 may
        // move from 95 to 105; the next frame finds it past the target and sets it back to 100. A
        // target equal to the start counts as reached at once.
        if (coin && move.target.distanceSquared(move.from) > coin->getPosition().distanceSquared(move.from)) {
            const Vec2 p = coin->getPosition() + move.direction * param.toWordSpeed * dt;
            coin->setPosition(p.x, p.y);
            continue;
        }
        if (coin) {
            coin->setPosition(move.target.x, move.target.y);
            coin->OnHurt(param.damage);
        }
        // A coin that has gone counts as arrived too; otherwise the total would never be met and
        // the hold would not begin.
        move.arrived = true;
        if (++m_nArrived >= static_cast<int>(m_mapMoveCoin.size())) m_nState = STATE_HOLDING;
    }
}

void BulletWord::OnDestroy() {
    if (m_bDestroyed) return;
    GameScene* scene = GameScene::GetInstance();
    for (const auto& entry : m_mapMoveCoin) {
        Coin* coin = scene ? scene->GetCoinByID(entry.second.id) : nullptr;
        if (!coin || !coin->IsFlag(COIN_FLAG_WORD)) continue;
        coin->ResetFlag(COIN_FLAG_WORD);
        coin->AddControl(-1);
        // The coin starts from rest, so gravity alone takes it down from its place in the shape.
        coin->SetSpeed(Vec2::ZERO, false);
    }
    BulletBase::OnDestroy();
}
