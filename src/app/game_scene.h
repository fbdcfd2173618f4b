#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/scene/scene.h"

class Coin;
class Thing;
class Platform;
class CoinBox;
class Base;

// The battle scene's three top layers.
enum eSceneLayer {
    SCENE_LAYER_WORLD = 0,
    SCENE_LAYER_UI = 1,
    SCENE_LAYER_GUIDE = 2,
};

// The scene a world is played in: its layers, the registry of every battle object by id and by kind, the
// 30-pixel grid of coins for neighbourhood queries, the coin cap and the money-per-second meter.
class GameScene : public engine::Scene {
public:
    static constexpr int kGridCell = 30;

    using CoinFunctor = std::function<bool(Coin*)>;
    // Coins of a cell in thing-id order, so walks repeat from run to run.
    struct sByID {
        bool operator()(const Coin* a, const Coin* b) const;
    };
    using CoinCell = std::set<Coin*, sByID>;

    static GameScene* create();
    static GameScene* GetInstance() { return s_Instance; }
    ~GameScene() override;
    bool init() override;

    engine::Node* GetLayer(int index);
    // The scene size of the shown world's scene level; (0, 0) without a row.
    engine::Size GetWorldSize();

    // ---- registry
    void OnAddThing(int id, Thing* thing);
    void OnRemoveThing(int id);
    Thing* GetThing(int id);
    Coin* GetCoinByID(int id);
    std::map<int, Thing*>& GetAllThing() { return m_mapThing; }
    std::map<int, Coin*>& GetAllCoin() { return m_mapCoin; }
    std::map<int, Thing*>& GetAllBossThing() { return m_mapBossThing; }
    std::map<int, Thing*>& GetAllTower() { return m_mapTower; }
    std::map<int, Thing*>& GetAllBullet() { return m_mapBullet; }
    std::map<int, Base*>& GetAllBase() { return m_mapBase; }
    std::map<int, Thing*>& GetAllCollector() { return m_mapCollector; }
    Platform* GetPlatfrom() { return m_pPlatform; }
    CoinBox* GetCoinBox() { return m_pCoinBox; }

    // ---- coin grid
    void OnCoinMove(Coin* coin);
    void GetRectGridCoinDoFunctor(engine::Rect rect, const CoinFunctor& fn);

    // ---- coin cap
    int GetMaxCoinNum() const { return m_nMaxCoinNum; }
    int GetCurCoinNum() const { return static_cast<int>(m_mapCoin.size()); }
    void AddMaxCoinNum(int n);

    // ---- meter and counters
    void AddMoneyForDps(int64_t money);
    int64_t GetCurDPS() const;
    void AddHitCoinNum() { ++m_llHitCoinNum; }
    int64_t GetHitCoinNum() const { return m_llHitCoinNum; }
    void AddCollectedCoinNum() { ++m_llCollectedCoinNum; }
    int64_t GetCollectedCoinNum() const { return m_llCollectedCoinNum; }

private:
    // Walks the cells of columns [c0, c1] and rows [r0, r1]; false when fn stopped the walk.
    bool WalkCells(int c0, int c1, int r0, int r1, const CoinFunctor& fn);
    void LeaveGrid(Coin* coin);

    static GameScene* s_Instance;

    std::vector<engine::Node*> m_vecLayer;
    std::map<int, Thing*> m_mapThing;
    std::map<int, Coin*> m_mapCoin;
    std::map<int, Thing*> m_mapBossThing;
    std::map<int, Thing*> m_mapTower;
    std::map<int, Thing*> m_mapBullet;
    std::map<int, Base*> m_mapBase;
    std::map<int, Thing*> m_mapCollector;
    Platform* m_pPlatform = nullptr;
    CoinBox* m_pCoinBox = nullptr;

    int m_nColumns = 0;
    int m_nRows = 0;
    std::vector<std::vector<CoinCell>> m_vecCells;
    std::map<Coin*, std::pair<int, int>> m_mapCoinCell;
    CoinCell m_setOutside;

    int m_nMaxCoinNum = 0;
    int64_t m_llAddedCoinNum = 0;
    std::deque<int64_t> m_queDps;
    int64_t m_llHitCoinNum = 0;
    int64_t m_llCollectedCoinNum = 0;
};
