/*
 * Runs a charged volley as a state machine. update counts the timers down, clip ends reported to
 * OnAniMovementEvent move PREPARE on to CHARGE, and in CHARGE a timed Scan looks for targets. Scan
 * or ScanBosses stores target ids and enters ATTACK, and SetState calls Fire at once, so the ids
 * are picked, used and cleared within one call chain. The attack time then has to run out before
 * the cycle returns to PREPARE.
 */
#include "world/tower_lightning.h"

#include "app/game_scene.h"
#include "boss/boss_manager.h"
#include "boss/boss_thing.h"
#include "engine/armature/armature.h"
#include "world/bullets/bullet_base.h"
#include "world/coin.h"

using engine::Vec2;

TowerLightning* TowerLightning::create(const sTowerViewInfo* view) {
    return CreateKind<TowerLightning>(view);
}

bool TowerLightning::init(const sTowerViewInfo* view) {
    // Set before the base init, so an override called from there already finds it. A null view or
    // a parameter block of another kind gives null and fails the init.
    m_pLightningParam =
        dynamic_cast<const sTowerViewInfo::sLightningParamInfo*>(view ? view->pParam.get() : nullptr);
    if (!m_pLightningParam || !TowerGeneral::init(view)) return false;
    // Until an aim is set, the search centre lies on the positive y side of the tower.
    m_vec2DetectPos = getPosition() + Vec2(0, m_pLightningParam->detectOffsetDistance);
    return true;
}

bool TowerLightning::SetAimDirection(Vec2 direction) {
    if (!TowerGeneral::SetAimDirection(direction)) return false;
    // The length of the aim is dropped here and just its direction counts: a tower at (100, 200)
    // with aim (0, 300) and an offset of 50 searches around (100, 250). A refused aim leaves the
    // old centre in place.
    m_vec2DetectPos =
        getPosition() + m_vec2AimDirection.getNormalized() * m_pLightningParam->detectOffsetDistance;
    return true;
}

void TowerLightning::SetState(int state) {
    switch (state) {
        case TOWER_STATE_ATTACK:
            m_nState = state;
            UpdateAttackSpeed();
            m_pArmature->getAnimation()->play("attack", -1, 1);
            // The empty name selects entries of any frame event. Frame events do nothing in this
            // tower, so the volley leaves as the clip starts.
            Fire("");
            // Covers both ATTACK and IDLE: an attack time of 2 s with an end delay of 0.5 s puts
            // PREPARE 2.5 s after the shot, however long the clip runs.
            m_fAttackTime = GetCurAttackTime() + m_fEndDelay;
            break;
        case TOWER_STATE_CHARGE:
            m_nState = state;
            // OnAniMovementEvent has no branch for this clip, so CHARGE lasts until a scan finds
            // its targets.
            m_pArmature->getAnimation()->play("xuli", -1, 9999);
            break;
        case TOWER_STATE_PREPARE:
            m_nState = state;
            // update has no timer for PREPARE; the COMPLETE event of this clip is what leads on to
            // CHARGE.
            m_pArmature->getAnimation()->play("zhunbei", -1, 0);
            break;
        default:
            TowerGeneral::SetState(state);
            break;
    }
}

void TowerLightning::update(float dt) {
    if (m_bPause) return;
    switch (m_nState) {
        case TOWER_STATE_WAIT_START:
            m_fWaitTime -= dt;
            if (m_fWaitTime <= 0) SetState(TOWER_STATE_PREPARE);
            break;
        case TOWER_STATE_ATTACK:
        case TOWER_STATE_IDLE:
            m_fAttackTime -= dt;
            if (m_fAttackTime <= 0) SetState(TOWER_STATE_PREPARE);
            break;
        case TOWER_STATE_CHARGE:
            // The timer starts at 0, so the first CHARGE scans on its first update. It is refilled
            // before the scan that starts an attack, so with a detectTimeCD of 0.5 the next CHARGE
            // waits 0.5 s before it searches.
            m_fDetectTime -= dt;
            if (m_fDetectTime <= 0) {
                m_fDetectTime = m_pLightningParam->detectTimeCD;
                Scan();
            }
            break;
        default:
            break;
    }
}

void TowerLightning::OnAniMovementEvent(engine::Armature*, engine::MovementEventType type,
                                        const std::string& name) {
    // Without this the START event of the attack clip would drop the state to IDLE at once.
    if (type == engine::MovementEventType::START) return;
    if (name == "zhunbei" && type == engine::MovementEventType::COMPLETE) {
        SetState(TOWER_STATE_CHARGE);
    } else if (name == "attack") {
        SetState(TOWER_STATE_IDLE);
    }
}

void TowerLightning::Scan() {
    if (BossManager::GetInstance()->GetCurBossStageID() > 0) {
        ScanBosses();
        return;
    }
    GameScene* scene = GameScene::GetInstance();
    if (!scene) return;
    // With three fire entries the third accepted coin starts the attack. SetState has already
    // fired and emptied the list when it returns, so the visitor must stop there.
    const size_t wanted = m_pParam->fireList.size();
    scene->GetRadiusGridNearCoin(m_vec2DetectPos, m_pLightningParam->detectMinDistance,
                                 m_pLightningParam->detectRadius, [this, wanted](Coin* coin) {
                                     if (!IsCoinAttactable(coin)) return true;
                                     m_vecFoundCoin.push_back(coin->GetID());
                                     if (m_vecFoundCoin.size() < wanted) return true;
                                     SetState(TOWER_STATE_ATTACK);
                                     return false;
                                 });
}

void TowerLightning::ScanBosses() {
    m_mapBossTarget.clear();
    GameScene* scene = GameScene::GetInstance();
    if (!scene) return;
    for (const auto& entry : scene->GetAllBossThing()) {
        auto* boss = dynamic_cast<BossThing*>(entry.second);
        if (!boss || !boss->CanAttack(GetID())) continue;
        // Measured from the search centre against the aim. With a rotationRange of 0 to 60 a boss
        // thing at 45 degrees is taken and one at 75 is passed over.
        const float angle =
            tower_math::UnsignedDegrees(boss->getPosition() - m_vec2DetectPos, m_vec2AimDirection);
        if (angle < m_pParam->rotationRange.x || angle > m_pParam->rotationRange.y) continue;
        // Fire reads just the key. The id has to be stored before SetState, which fires
        // immediately.
        m_mapBossTarget[boss->GetID()] = 1.0f;
        SetState(TOWER_STATE_ATTACK);
        return;
    }
}

bool TowerLightning::IsCoinAttactable(Coin* coin) {
    // Keeps front() below valid, and keeps Scan from attacking when it wants 0 coins.
    if (m_pParam->fireList.empty()) return false;
    if (!coin->CanAttack() || coin->IsReachMaxLevel() || coin->IsControl() ||
        coin->IsFlag(COIN_FLAG_LIGHTNING) || coin->IsLand()) {
        return false;
    }
    const sFireFrameInfo* points = GetFireFrameInfo(m_pParam->res);
    if (!points) return false;
    auto point = points->mapPoint.find(m_pParam->fireList.front().bone);
    if (point == points->mapPoint.end()) return false;
    // The first entry's fire point stands for the whole tower. A detectAngle of 60 accepts a coin
    // 25 degrees off that shot's direction and refuses one at 35.
    const sShot shot = GetShot(point->second);
    return tower_math::UnsignedDegrees(coin->getPosition() - shot.pos, shot.dir) <=
           m_pLightningParam->detectAngle / 2;
}

// The pointers refer into m_pParam->fireList and keep its order. Entries whose bone has no fire
// point are left out, which FireAt relies on.
std::vector<const sTowerViewInfo::sGeneralParamInfo::sFireInfo*> TowerLightning::SelectEntries(
    const std::string& frameEvent) {
    std::vector<const sTowerViewInfo::sGeneralParamInfo::sFireInfo*> selected;
    const sFireFrameInfo* points = GetFireFrameInfo(m_pParam->res);
    if (!points) return selected;
    for (const auto& entry : m_pParam->fireList) {
        if (!frameEvent.empty() && entry.frameEvent != frameEvent) continue;
        if (points->mapPoint.count(entry.bone)) selected.push_back(&entry);
    }
    return selected;
}

void TowerLightning::FireAt(const sTowerViewInfo::sGeneralParamInfo::sFireInfo& entry, Thing* target) {
    // Needs an entry from SelectEntries: neither the frame info nor the bone is checked again, and
    // at() throws for an unknown bone.
    const sShot shot = GetShot(GetFireFrameInfo(m_pParam->res)->mapPoint.at(entry.bone));
    const Vec2 aimed =
        GetPosWithinVisibleArea(shot.base + shot.dir * m_vec2AimDirection.length(), shot.dir, shot.pos);
    BulletBase* bullet = BulletBase::CreateBullet(entry.bulletID, shot.dir, aimed);
    if (!bullet) return;
    bullet->setPosition(shot.pos);
    bullet->SetSource(this);
    bullet->SetTarget(target);
}

void TowerLightning::Fire(const std::string& frameEvent) {
    const auto selected = SelectEntries(frameEvent);
    GameScene* scene = GameScene::GetInstance();
    if (BossManager::GetInstance()->GetCurBossStageID() > 0) {
        // One bullet from the first usable entry, however many entries there are. The id is looked
        // up again, and the map is emptied even when nothing was fired.
        if (scene && !selected.empty() && !m_mapBossTarget.empty()) {
            if (Thing* boss = scene->GetThing(m_mapBossTarget.begin()->first))
                FireAt(*selected.front(), boss);
        }
        m_mapBossTarget.clear();
        return;
    }
    // Entry k goes with coin k, up to the shorter list. With coins 7, 8 and 9 picked and 8 gone,
    // the first and third entries still fire at 7 and 9.
    for (size_t k = 0; k < selected.size() && k < m_vecFoundCoin.size(); ++k) {
        if (Coin* coin = scene ? scene->GetCoinByID(m_vecFoundCoin[k]) : nullptr) FireAt(*selected[k], coin);
    }
    m_vecFoundCoin.clear();
}
