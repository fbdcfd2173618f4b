#pragma once

#include <vector>

#include "engine/base/geometry.h"
#include "ui/base_part.h"

namespace engine {
class Node;
class Ref;
namespace ui {
class ListView;
}
}  // namespace engine
class BuildPart;

// The build tab's tower list: one item per tower type (its first level), moved item by item with two arrows,
// from which the player builds on the selected empty base. Arrows pulse while a new tower lies their way.
class BuildTowerPart : public BasePart {
public:
    struct sItemTemplate {
        engine::Node* item = nullptr;
        engine::Node* towerNode = nullptr;
        engine::Node* titleText = nullptr;
        engine::Node* moneyText = nullptr;
        engine::Node* numText = nullptr;
        engine::Node* moneyIcon = nullptr;
        engine::Node* descText = nullptr;
        engine::Node* lockingDesc = nullptr;
        engine::Node* buildBtn = nullptr;
        engine::Node* newTag = nullptr;
        engine::Node* remindMark = nullptr;
        int towerID = 0;

        void SetLockingStateVisible(bool locked);
    };
    static constexpr int kLuoBoTowerID = 101;

    static BuildTowerPart* create(engine::Node* root, BuildPart* owner);
    ~BuildTowerPart() override;
    virtual bool init(engine::Node* root, BuildPart* owner);
    virtual void OnUpdateContent();
    virtual void OnUpdateNumContent();
    virtual void SetCurBaseID(int baseID) { m_nBaseID = baseID; }

    void OnShow() override;
    void OnMsg(std::string name, int a, int b) override;
    using BasePart::OnMsg;
    void update(float dt) override;

    int GetCurItemIndex() const { return m_nCurIndex; }
    bool IsCenteringItem() const { return m_bCentering; }
    int GetItemByTowerID(int id) const;
    int GetLuoBoIndex() const;
    const std::vector<sItemTemplate>& GetItems() const { return m_vecItems; }
    int GetSelectedTowerID() const { return m_nSelectedTowerID; }
    int GetTowerToAnnounce() const { return m_nUnlockTowerID; }
    bool IsOnlyType2() const { return m_bOnlyType2; }

    void OnLeftArrowBtnClick(engine::Ref* sender);
    void OnRightArrowBtnClick(engine::Ref* sender);
    void OnBuildTowerBtnClick(engine::Ref* sender);
    void DelayShowUnlockWnd(float dt);
    void UpdateLeftRightArrow();
    void UpdateTowerVisible();
    void UpdateLocalizeWidget();

private:
    // Adds the list item of a type's first-level tower; false when base 1 (the item's base picture) is
    // missing.
    bool AddItem(int towerID, bool locked);
    void FillCount(sItemTemplate& item, int type);
    void MoveBy(int step);
    // Starts or stops an arrow's pulse and its new-tips mark.
    void SetArrowPulse(engine::Node* arrow, engine::Node* tips, engine::Vec2 home, const char* action,
                       bool on);
    engine::Vec2 InnerPosition() const;

    bool m_bListBuilt = false;
    engine::Node* m_pLeftBtn = nullptr;
    engine::Node* m_pLeftRange = nullptr;
    engine::Node* m_pRightBtn = nullptr;
    engine::Node* m_pRightRange = nullptr;
    std::vector<sItemTemplate> m_vecItems;
    engine::ui::ListView* m_pListView = nullptr;
    int m_nCurIndex = -1;
    int m_nSelectedTowerID = 0;
    BuildPart* m_pBuildPart = nullptr;
    int m_nBaseID = 0;
    engine::Vec2 m_centreTarget;
    bool m_bCentering = false;
    engine::Vec2 m_bubbleHome;
    engine::Node* m_pItemModel = nullptr;
    engine::Vec2 m_leftHome;
    engine::Vec2 m_rightHome;
    int m_nUnlockTowerID = 0;
    engine::Node* m_pLeftNewTips = nullptr;
    engine::Node* m_pRightNewTips = nullptr;
    bool m_bOnlyType2 = false;
};
