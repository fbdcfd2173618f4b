/*
 * Holds a line across the world at a set height that throws nearby coins upwards and doubles them
 * while there is room. For its lifetime it raises the scene's coin limit. A flag on each thrown
 * coin, the twins included, keeps the line from handling it again, and OnDestroy clears the flags
 * and takes the raise back.
 */
#include "world/bullets/bullet_split_line.h"

#include <cmath>

#include "app/game_scene.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "engine/platform/random_helper.h"
#include "online/client_manager.h"
#include "world/coin.h"

using engine::Vec2;

bool BulletSplitLine::init(const sBulletInfo* info, Vec2 direction, Vec2 target) {
    if (!BulletBase::init(info, direction, target)) return false;
    const auto& param = Param<sBulletInfo::sSplitLineParamInfo>();
    CreatePicture(param.res);
    if (m_pPicture) m_pPicture->setRotation(0);
    m_fTimeLeft = param.splitTime;
    GameScene* scene = GameScene::GetInstance();
    if (scene) {
        setPosition(scene->GetWorldSize().width / 2, param.splitHeight);
        // The raise is a share of the current limit, cut to a whole number: 0.5 of 200 adds 100.
        // It is stored so that OnDestroy can subtract exactly this amount even if the limit has
        // changed since.
        m_nAddMaxCoinNum =
            static_cast<int32_t>(static_cast<float>(scene->GetMaxCoinNum()) * param.addMaxSceneCoinNum);
        scene->AddMaxCoinNum(m_nAddMaxCoinNum);
    }
    scheduleUpdate();
    return true;
}

bool BulletSplitLine::IsCoinAttackable(Coin* coin) {
    return coin && !coin->IsControl() && !coin->IsFlag(COIN_FLAG_SPLIT_LINE) &&
           std::fabs(coin->getPositionY() - Param<sBulletInfo::sSplitLineParamInfo>().splitHeight) <= kReach;
}

void BulletSplitLine::update(float dt) {
    m_fTimeLeft -= dt;
    if (m_fTimeLeft <= 0) {
        OnDestroy();
        return;
    }
    const auto& param = Param<sBulletInfo::sSplitLineParamInfo>();
    GameScene* scene = GameScene::GetInstance();
    // The line stands across the middle of the world wherever its creator put it.
    setPosition(scene->GetWorldSize().width / 2, param.splitHeight);
    const int cap = scene->GetMaxCoinNum();
    int count = scene->GetCurCoinNum();
    const sGlobalData* record = ClientManager::GetInstance()->GetCurSceneUserGlobalData();
    // Without a user record there is no box info, and the coins are thrown but not copied.
    const sBoxInfo* box = record ? DataCenter::GetInstance()->GetBoxInfo(record->m_nBoxLevel) : nullptr;
    scene->GetAtHeightCoinDoFunctor(param.splitHeight, [&](Coin* coin) {
        if (!IsCoinAttackable(coin)) return true;
        // The count is kept here as twins are added: at 299 coins with a limit of 300 the first
        // coin is copied and the others are only thrown.
        const bool copy = box && count < cap;
        Split(coin, copy, box ? box->coinMinLevel : 0, box ? box->coinMaxLevel : 0);
        if (copy) ++count;
        return true;
    });
}

void BulletSplitLine::Throw(Coin* coin) {
    coin->SetSpeed(Vec2(engine::random_real(-200.0f, 200.0f), engine::random_real(200.0f, 300.0f)), false);
    coin->SetFlag(COIN_FLAG_SPLIT_LINE, false, nullptr);
    // Remembered so that OnDestroy can find the coin and clear its flag.
    m_vecMarked.push_back(coin->GetID());
}

void BulletSplitLine::Split(Coin* coin, bool copy, int minLevel, int maxLevel) {
    if (copy && coin->getParent()) {
        if (Coin* twin = Coin::create(minLevel, maxLevel)) {
            coin->getParent()->addChild(twin);
            twin->setPosition(coin->getPositionX() + 10, coin->getPositionY());
            // The twin needs the flag as well, or the line would split it again in the next frame.
            Throw(twin);
        }
    }
    Throw(coin);
}

void BulletSplitLine::OnDestroy() {
    // Lets the cleanup run once; a repeated call returns before touching the scene.
    if (m_bDestroyed) return;
    GameScene* scene = GameScene::GetInstance();
    for (int id : std::vector<int>(m_vecMarked)) {
        if (Coin* coin = scene ? scene->GetCoinByID(id) : nullptr) coin->ResetFlag(COIN_FLAG_SPLIT_LINE);
    }
    m_vecMarked.clear();
    if (scene) scene->AddMaxCoinNum(-m_nAddMaxCoinNum);
    m_nAddMaxCoinNum = 0;
    BulletBase::OnDestroy();
}
