#pragma once

#include "engine/base/geometry.h"
#include "ui/base_part.h"

namespace engine {
class Node;
class Ref;
namespace ui {
class LoadingBar;
}
}  // namespace engine
class BuildPart;

// The build tab's panel for a base with a tower: name, description, level bar and the next level's price,
// with buttons to upgrade the tower (keeping its aim, delays and word), to sell it and to open its settings.
class UpgradeTowerPart : public BasePart {
public:
    static UpgradeTowerPart* create(engine::Node* root, BuildPart* owner);
    virtual bool init(engine::Node* root, BuildPart* owner);
    virtual void SetCurBaseID(int baseID);
    virtual void OnUpdateContent();

    void OnShow() override;
    void OnHide() override;
    void OnMsg(std::string name, int a, int b) override;
    using BasePart::OnMsg;
    void OnUpgradeTowerBtnClick(engine::Ref* sender);
    void OnSellTowerBtnClick(engine::Ref* sender);
    void OnSettingTowerBtnClick(engine::Ref* sender);
    // Red dot of the upgrade button (REMIND_BUILD_UPGRADE_TOWER for this base).
    void OnRemind(int type, int subType, bool on);

    int GetCurBaseID() const { return m_nBaseID; }

private:
    void DrawLevelBar(int towerID, int type);

    BuildPart* m_pBuildPart = nullptr;
    engine::Node* m_pTowerNode = nullptr;
    engine::Node* m_pSettingBtn = nullptr;
    engine::Node* m_pTitleText = nullptr;
    engine::Node* m_pDescText = nullptr;
    engine::Node* m_pMoneyText = nullptr;
    engine::Node* m_pMoneyIcon = nullptr;
    engine::Node* m_pMaxText = nullptr;
    engine::Node* m_pUpgradeBtn = nullptr;
    engine::Node* m_pUpgradeText = nullptr;
    engine::Node* m_pSellBtn = nullptr;
    engine::Node* m_pProgressBg = nullptr;
    engine::ui::LoadingBar* m_pProgressBar = nullptr;
    engine::Node* m_pTags[2] = {};
    int m_nBaseID = 0;
    int m_nTowerID = 0;
    engine::Vec2 m_bubbleHome;
    engine::Node* m_pTagContainer = nullptr;
    engine::Node* m_pRemindMark = nullptr;
};
