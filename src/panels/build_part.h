#pragma once

#include <vector>

#include "engine/base/geometry.h"
#include "ui/base_part.h"

namespace engine {
class EventListenerTouchAllAtOnce;
class Node;
class Touch;
}  // namespace engine
class BuildTowerPart;
class GridPart;
class UnlockBasePart;
class UpgradeTowerPart;

// The build tab's sub-panels, also the numbers the tutorial asks about.
enum eBuildSubPart {
    BUILD_SUB_BUILD_TOWER = 0,
    BUILD_SUB_UPGRADE_TOWER = 1,
    BUILD_SUB_UNLOCK_BASE = 2,
    BUILD_SUB_GRID = 3,
    BUILD_SUB_COUNT = 4,
};

// The build tab: the base grid over the battle world and the detail panel of the selected base (build,
// upgrade or unlock). A finger resting near a screen edge scrolls the world; when the fingers lift the world
// snaps so that no cell is cut by an edge.
class BuildPart : public BasePart {
public:
    struct sTouchInfo {
        int id;
        engine::Vec2 location;
    };
    // A finger this close to the left edge (or beyond the right mark) scrolls the world.
    static constexpr float kLeftEdge = 80;
    static constexpr float kRightEdge = 400;
    static constexpr float kEdgeScrollSpeed = 160;

    static BuildPart* create(engine::Node* root, engine::Node* greyBg);
    ~BuildPart() override;
    virtual bool init(engine::Node* root, engine::Node* greyBg);

    void OnShow() override;
    void OnHide() override;
    void OnMsg(std::string name, int a, int b) override;
    using BasePart::OnMsg;
    void update(float dt) override;
    BasePart* GetSubPart(int i) override;
    bool IsPartVisible(int i);

    // Opens the panel that fits the base: unlock, upgrade or build.
    void ShowCellDetailPart(int baseID);
    void SnapToX(float x);
    float GetSnapToCellPosX();
    void UpdateSingleCell(int baseID);
    void UpdateGridContent();
    void InitCell();

    bool IsSnapping() const { return m_bSnapping; }
    float GetSnapTargetX() const { return m_fSnapTargetX; }
    const std::vector<sTouchInfo>& GetTrackedTouches() const { return m_vecTouches; }
    GridPart* GetGridPart() const { return m_pGridPart; }
    BuildTowerPart* GetBuildTowerPart() const { return m_pBuildTowerPart; }
    UpgradeTowerPart* GetUpgradeTowerPart() const { return m_pUpgradeTowerPart; }
    UnlockBasePart* GetUnlockBasePart() const { return m_pUnlockBasePart; }

    void OnTouchesBegan(const std::vector<engine::Touch*>& touches);
    void OnTouchesMoved(const std::vector<engine::Touch*>& touches);
    void OnTouchesEnded(const std::vector<engine::Touch*>& touches);

private:
    // Moves the world layer one frame toward the snap target, or by the first finger at an edge.
    void ScrollWorld(float dt);

    engine::Node* m_pGreyBg = nullptr;
    std::vector<sTouchInfo> m_vecTouches;
    engine::EventListenerTouchAllAtOnce* m_pListener = nullptr;  // retained
    BasePart* m_pSubParts[BUILD_SUB_COUNT] = {};                 // retained
    GridPart* m_pGridPart = nullptr;
    UnlockBasePart* m_pUnlockBasePart = nullptr;
    BuildTowerPart* m_pBuildTowerPart = nullptr;
    UpgradeTowerPart* m_pUpgradeTowerPart = nullptr;
    bool m_bSnapping = false;
    float m_fSnapTargetX = 0;
};
