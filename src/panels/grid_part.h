#pragma once

#include <map>

#include "engine/base/geometry.h"
#include "engine/ui/widget.h"
#include "ui/base_part.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine
class BuildPart;

// The build tab's grid of base cells, drawn over the battle world at the bases' places while the field's
// bases and towers are hidden: a locked cell shows the next base's price, an unlocked one its tower. A tap
// selects a cell and opens its panel; holding an unlocked cell for 0.5 s lifts it, and dropping it on another
// cell swaps the two bases' towers and lock states.
class GridPart : public BasePart {
public:
    struct sCellPart {
        engine::Node* cell = nullptr;
        engine::Node* bg = nullptr;
        engine::Node* bgWhite = nullptr;
        engine::Node* base = nullptr;
        engine::Node* lockTag = nullptr;
        engine::Node* moneyIcon = nullptr;
        engine::Node* moneyText = nullptr;
        engine::Node* talkBg = nullptr;
        engine::Node* talkText = nullptr;
        engine::Node* remindMark = nullptr;
        int viewID = 0;  // the tower view shown in "Base"; 0 = none
    };
    static constexpr float kLiftTime = 0.5f;
    static constexpr float kDefaultCellWidth = 96;

    static GridPart* create(engine::Node* root, BuildPart* owner);
    virtual bool init(engine::Node* root, BuildPart* owner);

    void OnShow() override;
    void OnHide() override;
    void OnMsg(std::string name, int a, int b) override;
    using BasePart::OnMsg;
    void update(float dt) override;

    void InitCellContent();
    void UpdateGridContent();
    void UpdateSingleCell(int baseID);
    void SelectCell(int baseID);
    int GetCurSelectCellBaseID() const { return m_nSelectedBaseID; }
    bool IsPressingCellBase() const { return m_nPressingBaseID > 0; }
    bool IsDraggingCellBase() const { return m_nDraggingBaseID > 0; }
    sCellPart* GetCellPartByBaseID(int baseID);
    sCellPart* GetCellPartByNode(engine::Node* node, int& baseID);
    void UpdateGridPos();
    int GetLeftRightMostBaseID(int& rightMost);
    int GetLeft2rdBaseID();
    float GetLeftMostCellLeftEdgePosXInWorld();
    float GetRightMostCellRightEdgePosXInWorld();
    float GetScreenEdgeClosetCellPositionX(int* baseID, bool* left, float* shift);
    float GetClosetCellSnapPosX();
    void ShowLockingCellBubble();
    void HideLockingCellBubble();
    // Red marks (REMIND_BUILD_GRID).
    void OnRemind(int type, int subType, bool on);
    void OnCellBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    const std::map<int, sCellPart>& GetCells() const { return m_mapCells; }
    float GetCellWidth() const { return m_fCellWidth; }
    int GetBubbleBaseID() const { return m_nBubbleBaseID; }

private:
    void PlaceCell(int baseID, sCellPart& cell);
    void DrawCellBase(int baseID, sCellPart& cell);
    void OnCellTouchMoved(engine::ui::Widget* widget);
    void OnCellTouchEnded(engine::ui::Widget* widget);
    // Exchanges the towers (records and objects) and the lock states of the dragged base and the target.
    void SwapBases(int from, int to);
    void ResetPress();
    static bool IsOver(const sCellPart& cell, engine::Vec2 point);
    static float WorldX();

    engine::Node* m_pCellTemplate = nullptr;
    std::map<int, sCellPart> m_mapCells;
    int m_nLeftMostBaseID = 0;
    int m_nRightMostBaseID = 0;
    float m_fCellWidth = 0;
    int m_nSelectedBaseID = 0;
    float m_fPressTime = 0;
    bool m_bPressed = false;
    int m_nPressingBaseID = 0;
    int m_nDraggingBaseID = 0;
    int m_nEdgeDirection = 0;
    BuildPart* m_pBuildPart = nullptr;
    int m_nBubbleBaseID = -1;
    engine::Vec2 m_bubbleHome;
};
