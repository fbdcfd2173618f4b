#include "app/game_scene.h"

#include <algorithm>
#include <new>

#include "app/game_world_layer.h"
#include "app/platform.h"
#include "boss/boss_manager.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "online/client_manager.h"
#include "world/base.h"
#include "world/coin.h"
#include "world/coin_box.h"
#include "world/thing.h"

using engine::Size;

GameScene* GameScene::s_Instance = nullptr;

namespace {

int CellCount(float length) {
    const int whole = static_cast<int>(length);
    return whole / GameScene::kGridCell + (whole % GameScene::kGridCell != 0 ? 1 : 0);
}

int CellOf(float v) {
    return static_cast<int>(v / GameScene::kGridCell);
}

}  // namespace

bool GameScene::sByID::operator()(const Coin* a, const Coin* b) const {
    return a->GetID() < b->GetID();
}

GameScene* GameScene::create() {
    return engine::create<GameScene>();
}

GameScene::~GameScene() {
    if (s_Instance == this) s_Instance = nullptr;
}

bool GameScene::init() {
    if (!Scene::init()) return false;
    s_Instance = this;
    const Size world = GetWorldSize();
    m_nColumns = CellCount(world.width);
    m_nRows = CellCount(world.height);
    m_vecCells.assign(m_nColumns, std::vector<CoinCell>(m_nRows));
    sGlobalData* record = ClientManager::GetInstance()->GetCurSceneUserGlobalData();
    if (const sMaxSceneCoinInfo* row = DataCenter::GetInstance()->GetMaxSceneCoinInfo(
            record->m_nMaxSceneCoinLevel, record->m_nSceneLevel)) {
        m_nMaxCoinNum = row->num;
    }
    GameWorldLayer* worldLayer = GameWorldLayer::create();
    if (!worldLayer) return false;
    addChild(worldLayer);
    m_vecLayer.push_back(worldLayer);
    return true;
}

engine::Node* GameScene::GetLayer(int index) {
    if (index < 0 || index >= static_cast<int>(m_vecLayer.size())) return nullptr;
    return m_vecLayer[index];
}

Size GameScene::GetWorldSize() {
    const sGlobalData* record = ClientManager::GetInstance()->GetCurSceneUserGlobalData();
    const sSceneInfo* scene =
        record ? DataCenter::GetInstance()->GetSceneInfo(record->m_nSceneLevel) : nullptr;
    return scene ? scene->size : Size();
}

void GameScene::OnAddThing(int id, Thing* thing) {
    if (!thing || m_mapThing.count(id)) return;
    switch (thing->GetType()) {
        case THING_COIN:
            m_mapCoin[id] = static_cast<Coin*>(thing);
            break;
        case THING_BOSS:
        case THING_BOSS_SKILL:
            m_mapBossThing[id] = thing;
            break;
        case THING_TOWER:
            m_mapTower[id] = thing;
            break;
        case THING_COIN_BOX:
            m_pCoinBox = static_cast<CoinBox*>(thing);
            break;
        case THING_BULLET:
            m_mapBullet[id] = thing;
            break;
        case THING_BASE:
            m_mapBase[id] = static_cast<Base*>(thing);
            break;
        case THING_COLLECTOR:
            m_mapCollector[id] = thing;
            break;
        case THING_PLATFORM:
            m_pPlatform = static_cast<Platform*>(thing);
            break;
        default:
            break;
    }
    m_mapThing[id] = thing;
}

void GameScene::OnRemoveThing(int id) {
    m_mapThing.erase(id);
    if (m_pPlatform && m_pPlatform->GetID() == id) {
        m_pPlatform = nullptr;
        return;
    }
    auto coin = m_mapCoin.find(id);
    if (coin != m_mapCoin.end()) {
        LeaveGrid(coin->second);
        m_setOutside.erase(coin->second);
        m_mapCoin.erase(coin);
    }
    m_mapBossThing.erase(id);
    m_mapTower.erase(id);
    m_mapBullet.erase(id);
    m_mapCollector.erase(id);
    if (m_pCoinBox && m_pCoinBox->GetID() == id) m_pCoinBox = nullptr;
}

Thing* GameScene::GetThing(int id) {
    auto it = m_mapThing.find(id);
    return it == m_mapThing.end() ? nullptr : it->second;
}

Coin* GameScene::GetCoinByID(int id) {
    auto it = m_mapCoin.find(id);
    return it == m_mapCoin.end() ? nullptr : it->second;
}

void GameScene::LeaveGrid(Coin* coin) {
    auto indexed = m_mapCoinCell.find(coin);
    if (indexed == m_mapCoinCell.end()) return;
    m_vecCells[indexed->second.first][indexed->second.second].erase(coin);
    m_mapCoinCell.erase(indexed);
}

void GameScene::OnCoinMove(Coin* coin) {
    const int column = CellOf(coin->getPositionX());
    const int row = CellOf(coin->getPositionY());
    if (column >= 0 && column < m_nColumns && row >= 0 && row < m_nRows) {
        auto indexed = m_mapCoinCell.find(coin);
        if (indexed != m_mapCoinCell.end() && indexed->second == std::make_pair(column, row)) return;
        LeaveGrid(coin);
        m_setOutside.erase(coin);
        m_vecCells[column][row].insert(coin);
        m_mapCoinCell[coin] = {column, row};
    } else {
        LeaveGrid(coin);
        m_setOutside.insert(coin);
    }
}

bool GameScene::WalkCells(int c0, int c1, int r0, int r1, const CoinFunctor& fn) {
    for (int c = c0; c <= c1; ++c) {
        for (int r = r0; r <= r1; ++r) {
            // A copy: fn may catch coins, which leave the cell.
            const std::vector<Coin*> coins(m_vecCells[c][r].begin(), m_vecCells[c][r].end());
            for (Coin* coin : coins) {
                if (!fn(coin)) return false;
            }
        }
    }
    return true;
}

void GameScene::GetRectGridCoinDoFunctor(engine::Rect rect, const CoinFunctor& fn) {
    WalkCells(std::max(CellOf(rect.getMinX()), 0), std::min(CellOf(rect.getMaxX()), m_nColumns - 1),
              std::max(CellOf(rect.getMinY()), 0), std::min(CellOf(rect.getMaxY()), m_nRows - 1), fn);
}

void GameScene::AddMaxCoinNum(int n) {
    m_nMaxCoinNum += n;
    m_llAddedCoinNum += n;
}

void GameScene::AddMoneyForDps(int64_t money) {
    if (BossManager::GetInstance()->GetCurBossStageID() > 0) return;
    if (m_queDps.empty()) {
        m_queDps.push_back(money);
    } else {
        m_queDps.back() += money;
    }
}

int64_t GameScene::GetCurDPS() const {
    int64_t sum = 0;
    for (int64_t bucket : m_queDps) sum += bucket;
    return sum / std::max<int64_t>(static_cast<int64_t>(m_queDps.size()), 1);
}
