#pragma once

#include <map>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/scene/layer.h"

namespace engine {
class Event;
class EventListener;
class Touch;
}  // namespace engine

class Base;
class Coin;
class TowerBase;
struct sTowerSaveInfo;

// The main battle layer's sub-layers in drawing order (later ones draw above).
enum eMainLayer {
    MAIN_LAYER_BOTTOM = 0,
    MAIN_LAYER_TOWER_BACK = 1,
    MAIN_LAYER_BASE = 2,
    MAIN_LAYER_TOWER_FRONT = 3,
    MAIN_LAYER_ITEM = 4,
    MAIN_LAYER_BOSS = 5,
    MAIN_LAYER_ARROW = 6,
    MAIN_LAYER_COIN = 7,
    MAIN_LAYER_BULLET = 8,
    MAIN_LAYER_ANGLE = 9,
    MAIN_LAYER_COLLECTOR = 10,
    MAIN_LAYER_EFFECT = 11,
    MAIN_LAYER_COUNT = 12,
};

// How the player's fingers act on the battlefield.
enum eControlMode {
    CONTROL_NORMAL = 0,
    CONTROL_BOSS_AIM = 1,
};

// The layer of every battle object: it builds the shown player's world (coin box, ground, collectors, bases
// and their towers), keeps it in step with the saved state's change events, scrolls the world while a finger
// rests near a screen edge and, in the player's own world, catches the coins under a swiping finger.
class GameMainLayer : public engine::Layer {
public:
    struct sTrackedTouch {
        int m_nID;
        engine::Vec2 m_vec2Location;  // screen coordinates
    };

    static GameMainLayer* create();
    ~GameMainLayer() override;
    bool init() override;
    void update(float dt) override;

    // By eMainLayer; null above MAIN_LAYER_EFFECT.
    virtual engine::Node* GetLayer(int index);
    virtual void SetControlMode(int mode) { m_nControlMode = mode; }
    // While paused new touches are ignored; touches already down still move and end.
    virtual void PauseControl() { m_bControlPaused = true; }
    virtual void ResumeControl() { m_bControlPaused = false; }

    int GetControlMode() const { return m_nControlMode; }
    bool IsControlPaused() const { return m_bControlPaused; }
    const std::vector<sTrackedTouch>& GetTrackedTouches() const { return m_vecTouches; }
    const std::map<int, Base*>& GetBases() const { return m_mapBase; }

private:
    void CreateCollectors();
    void CreateBases();
    Base* AddBase(int id);
    void ShowBaseLockState(Base* base, int id);
    // A tower of the record's id on the base, aimed as given; nothing when the tower cannot be made.
    void PlaceTower(Base* base, sTowerSaveInfo* record, const engine::Vec2& aim);
    void OnTowerChange(int baseID, int newTowerID);
    void OnTowerContextChange(int baseID);
    // Every tower of the field aims at a point of the screen (the boss fight's finger).
    static void AimAllTowers(const engine::Vec2& screenPoint);
    void AddListeners();

    void OnTouchesBegan(const std::vector<engine::Touch*>& touches);
    void OnTouchesMoved(const std::vector<engine::Touch*>& touches);
    void OnTouchesEnded(const std::vector<engine::Touch*>& touches);
    sTrackedTouch* FindTouch(int id);

    void OnSceneLevelChange();
    void OnBaseChange();
    void OnCollectorLevelChange();

    void ScrollAtEdge(float dt);
    // The coins under the fingers are caught; the number caught.
    int CatchUnderFingers();
    void ShowMoneyPopup(const engine::Vec2& pos, int64_t money);

    engine::Node* m_arrLayers[MAIN_LAYER_COUNT] = {};
    std::vector<sTrackedTouch> m_vecTouches;
    std::map<int, Base*> m_mapBase;
    int m_nControlMode = CONTROL_NORMAL;
    bool m_bControlPaused = false;
    std::vector<engine::EventListener*> m_vecListeners;
};
