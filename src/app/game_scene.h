#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "app/coin_grid.h"
#include "app/dps_meter.h"
#include "engine/base/geometry.h"
#include "engine/scene/scene.h"

namespace engine {
class Armature;
class EventListener;
}  // namespace engine

class Base;
class Coin;
class CoinBox;
class Collector;
class GameMainLayer;
class GameWorldLayer;
class Platform;
class Thing;

// The battle scene's top layers, by index of GetLayer.
enum eSceneLayer {
    SCENE_LAYER_WORLD = 0,
    SCENE_LAYER_UI = 1,
    SCENE_LAYER_GUIDE = 2,
};

// The scene a world is played in, the player's own or a visited one. It holds the world, UI and tutorial
// layers, the registry of every battle object by id and by kind, the coin grid with its neighbourhood walks,
// the cap on coins on screen and the money-per-second meter; it opens with the clouds, and after a scene
// upgrade with a camera move over the whole world. Only one exists at a time.
class GameScene : public engine::Scene {
public:
    using CoinFunctor = std::function<bool(Coin*)>;
    static constexpr const char* kArrowNumKey = "arrowNum";
    static const int kDefaultArrowNum = 5;
    enum eNodeTag {
        TAG_TOUCH_BLOCKER = 999,
        TAG_EDGE_FINGER = 987,
        TAG_LEFT_ARROW = 988,
        TAG_RIGHT_ARROW = 989,
    };

    static GameScene* create();
    // The battle scene set up last, while it lives; null without one.
    static GameScene* GetInstance() { return s_Instance; }
    // Plays the camera move over the whole world at the next entry (after a scene upgrade).
    static void SetShowLeftRightSide(bool show) { s_bNeedShowLeftRightSide = show; }
    static bool IsNeedShowLeftRightSide() { return s_bNeedShowLeftRightSide; }
    // The camera-move flag back off, for tests.
    static void ResetForTest();

    ~GameScene() override;
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;

    // By eSceneLayer; null above SCENE_LAYER_GUIDE or without that layer.
    engine::Node* GetLayer(int index) const;
    GameWorldLayer* GetWorldLayer() const { return m_pWorldLayer; }
    // The main battle layer, where every battle object lives; null without the world layer.
    GameMainLayer* GetMainLayer() const;
    // The size of the shown player's scene; (0, 0) without a scene row.
    engine::Size GetWorldSize() const;
    bool IsEnterTransitionDidFinish() const { return m_bTransitionFinished; }

    // Registry: things register as they enter the tree and leave as they exit it.
    void OnAddThing(int id, Thing* thing);
    void OnRemoveThing(int id);
    Thing* GetThing(int id) const;
    Coin* GetCoinByID(int id) const;
    const std::map<int, Thing*>& GetAllThing() const { return m_mapThing; }
    const std::map<int, Coin*>& GetAllCoin() const { return m_mapCoin; }
    const std::map<int, Thing*>& GetAllBossThing() const { return m_mapBossThing; }
    const std::map<int, Thing*>& GetAllTower() const { return m_mapTower; }
    const std::map<int, Thing*>& GetAllBullet() const { return m_mapBullet; }
    const std::map<int, Base*>& GetAllBase() const { return m_mapBase; }
    const std::map<int, Collector*>& GetAllCollector() const { return m_mapCollector; }
    Platform* GetPlatfrom() const { return m_pPlatform; }
    CoinBox* GetCoinBox() const { return m_pCoinBox; }
    // The first base in id order made from that base record; null when none.
    Base* GetBaseByCfgID(int id) const;

    // Coin grid.
    void OnCoinMove(Coin* coin);
    // Every coin in id order, for the benchmark's walk; false when fn stopped it.
    bool WalkAllCoins(const CoinFunctor& fn);
    const CoinGrid& GetCoinGrid() const { return m_coinGrid; }
    bool Get9GridCoinDoFunctor(engine::Vec2 pos, const CoinFunctor& fn);
    bool GetRadiusGridCoinDoFunctor(engine::Vec2 pos, int radius, const CoinFunctor& fn);
    void GetRectGridCoinDoFunctor(engine::Rect rect, const CoinFunctor& fn);
    void GetAtHeightCoinDoFunctor(float y, const CoinFunctor& fn);
    void GetBelowHeightCoinDoFunctor(float y, const CoinFunctor& fn);
    void GetRadiusGridNearCoin(engine::Vec2 pos, float minRadius, float maxRadius, const CoinFunctor& fn);

    // Coins on screen.
    int GetMaxCoinNum() const { return m_nMaxCoinNum; }
    int GetCurCoinNum() const { return static_cast<int>(m_mapCoin.size()); }
    void AddMaxCoinNum(int n);

    // Money per second; ignored while a boss stage runs.
    void AddMoneyForDps(int64_t money);
    int64_t GetCurDPS() const { return m_dpsMeter.GetCurDPS(); }

    void AddHitCoinNum() { ++m_llHitCoinNum; }
    int64_t GetHitCoinNum() const { return m_llHitCoinNum; }
    void AddCollectedCoinNum() { ++m_llCollectedCoinNum; }
    int64_t GetCollectedCoinNum() const { return m_llCollectedCoinNum; }

    // The arrows at the screen edges that tell the world scrolls.
    void ShowLeftRightArrow();
    void HideLeftRightArrow();
    bool IsLeftRightArrowShowing() const;
    void ReduceLeftRightArrowShowNum();

protected:
    // Test seam: a scene of a subclass may have every coin-grid query walk all coins instead (the battlefield
    // benchmark measures the grid's worth so).
    void SetWalkAllCoins(bool walkAll) { m_bWalkAllCoins = walkAll; }

private:
    void AddTouchBlocker();
    void PlayEntryCloud();
    // The clouds have opened: the world is let go, or first shown end to end.
    void OnEntryFinished();
    void PlaySceneOpenMove();
    void OnSceneOpenMoveFinished();
    // Pauses or resumes the player's control, the coin box and every tower during the camera move.
    void SetWorldControlPaused(bool paused);
    void AddEdgeEffect(const char* id, float x, int tag);
    // The cap from the own record's coins-on-screen level.
    void RefreshMaxCoinNum();
    void SaveBestDps();

    static GameScene* s_Instance;
    static bool s_bNeedShowLeftRightSide;

    GameWorldLayer* m_pWorldLayer = nullptr;
    engine::Node* m_pUILayer = nullptr;
    engine::Node* m_pGuideLayer = nullptr;
    engine::Armature* m_pCloud = nullptr;

    std::map<int, Thing*> m_mapThing;
    std::map<int, Coin*> m_mapCoin;
    std::map<int, Thing*> m_mapBossThing;
    std::map<int, Thing*> m_mapTower;
    std::map<int, Thing*> m_mapBullet;
    std::map<int, Base*> m_mapBase;
    std::map<int, Collector*> m_mapCollector;
    Platform* m_pPlatform = nullptr;
    int m_nPlatformID = 0;
    CoinBox* m_pCoinBox = nullptr;
    int m_nCoinBoxID = 0;

    CoinGrid m_coinGrid;
    int m_nMaxCoinNum = 0;
    int64_t m_llAddedCoinNum = 0;
    DpsMeter m_dpsMeter;
    int64_t m_llHitCoinNum = 0;
    int64_t m_llCollectedCoinNum = 0;
    bool m_bTransitionFinished = false;
    bool m_bWalkAllCoins = false;
    std::vector<engine::EventListener*> m_vecListeners;
};
