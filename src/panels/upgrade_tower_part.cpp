/*
 * Shows the tower placed on the selected base and lets the player upgrade it, sell it or open its
 * settings. The base id is the panel's key: the handlers look the placed tower up again in the
 * save data, so they act on the current record and not on what was last drawn. Upgrading and
 * selling both change the money, write the base's tower record and then ask the build part to
 * redraw the cell and choose the detail panel. The upgrade dot comes from the remind manager while
 * the panel is shown, and a talk bubble is switched by messages.
 */
#include "panels/upgrade_tower_part.h"

#include <string>

#include "app/game_scene.h"
#include "common/tools.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "data/tower_config.h"
#include "data/tower_save_info.h"
#include "engine/ui/loading_bar.h"
#include "online/analytics_manager.h"
#include "panels/build_part.h"
#include "panels/panel_tools.h"
#include "panels/ui_remind_manager.h"
#include "ui/confirm_wnd.h"
#include "ui/ui_manager.h"
#include "ui/wnd_base.h"
#include "world/base.h"
#include "world/tower_base.h"

using namespace panel_tools;

namespace {

// Level marks light at these level indexes, placed at these shares of the bar.
const int kMarkLevels[2] = {5, 10};
// Shares of the container's width, not of its level range: the first mark stands at one third of
// the bar. Each place pairs with the level of the same index in kMarkLevels.
const float kMarkPlaces[2] = {5.0f / 15, 11.0f / 15};
const float kPreviewScale = 1.4f;

}  // namespace

UpgradeTowerPart* UpgradeTowerPart::create(engine::Node* root, BuildPart* owner) {
    return engine::create<UpgradeTowerPart>(root, owner);
}

bool UpgradeTowerPart::init(engine::Node* root, BuildPart* owner) {
    if (!root) return false;
    m_pRoot = root;
    m_pBuildPart = owner;
    m_pTowerNode = WndBase::FindWidget(root, "TowerNode");
    m_pSettingBtn = WndBase::FindWidget(root, "btnSetting");
    m_pTitleText = WndBase::FindWidget(root, "TowerTitleText");
    m_pDescText = WndBase::FindWidget(root, "TowerDescText");
    m_pMoneyText = WndBase::FindWidget(root, "MoneyText");
    m_pMoneyIcon = WndBase::FindWidget(root, "MoneyIcon");
    m_pMaxText = WndBase::FindWidget(root, "MaxText");
    m_pUpgradeBtn = WndBase::FindWidget(root, "UpgradeTowerBtn");
    m_pUpgradeText = WndBase::FindWidget(m_pUpgradeBtn, "Text");
    m_pRemindMark = WndBase::FindWidget(m_pUpgradeBtn, "remindMark");
    m_pSellBtn = WndBase::FindWidget(root, "SellTowerBtn");
    m_pProgressBg = WndBase::FindWidget(root, "ProgressBg");
    m_pProgressBar = WndBase::FindWidget<engine::ui::LoadingBar>(m_pProgressBg, "ProgressBar");
    m_pTagContainer = WndBase::FindWidget(m_pProgressBg, "TagContainer");
    m_pTags[0] = WndBase::FindWidget(m_pTagContainer, "Tag1");
    m_pTags[1] = WndBase::FindWidget(m_pTagContainer, "Tag2");
    OnClick(m_pSettingBtn, [this](engine::Ref* sender) { OnSettingTowerBtnClick(sender); });
    OnClick(m_pUpgradeBtn, [this](engine::Ref* sender) { OnUpgradeTowerBtnClick(sender); });
    OnClick(m_pSellBtn, [this](engine::Ref* sender) { OnSellTowerBtnClick(sender); });
    SetVisible(m_pRemindMark, false);
    if (engine::Node* talk = root->getChildByName("TalkBg2")) {
        talk->setVisible(false);
        // The resting place is kept because OnMsg puts the bubble back there before it starts the
        // repeating action again.
        m_bubbleHome = talk->getPosition();
    }
    root->setVisible(false);
    return true;
}

void UpgradeTowerPart::SetCurBaseID(int baseID) {
    // There is no early return for an unchanged id: the same base can hold another tower after an
    // upgrade, and the panel must then be drawn again.
    m_nBaseID = baseID;
    OnUpdateContent();
}

void UpgradeTowerPart::OnShow() {
    BasePart::OnShow();
    // Registered under this panel's address and told the stored values at once, so the dot needs
    // no separate refresh. OnHide removes the entry, which holds this.
    UIRemindManager::GetInstance()->AddCallBack(
        this, [this](int type, int subType, bool on) { OnRemind(type, subType, on); });
}

void UpgradeTowerPart::OnHide() {
    BasePart::OnHide();
    UIRemindManager::GetInstance()->RemoveCallBack(this);
}

void UpgradeTowerPart::OnMsg(std::string name, int, int) {
    engine::Node* talk = m_pRoot->getChildByName("TalkBg2");
    if (!talk) return;
    if (name == "ShowUpgradeTowerTalkBubble") {
        talk->setVisible(true);
        SetText(WndBase::FindWidget(talk, "Text"), Localized("TryUpgradeThisTower"));
        // Position and scale are set back first, so a repeated show message starts from the same
        // pose whatever the last run left behind.
        talk->setPosition(m_bubbleHome);
        talk->setScale(0.1f);
        RestartNamedAction(talk, "TowerBubbleActionRepeat");
    } else if (name == "HideUpgradeTowerTalkBubble") {
        talk->setVisible(false);
        talk->stopAllActions();
    }
}

void UpgradeTowerPart::OnRemind(int type, int subType, bool on) {
    if (type != REMIND_BUILD_UPGRADE_TOWER || subType != m_nBaseID) return;
    SetRemindMarkKept(m_pRemindMark, on);
}

void UpgradeTowerPart::OnUpdateContent() {
    // The preview is cleared before the lookups, so a base without a tower, or with an unknown
    // tower id, shows no preview. The texts and the level bar keep their last content in that
    // case.
    if (m_pTowerNode) m_pTowerNode->removeAllChildren();
    DataCenter* tables = DataCenter::GetInstance();
    const sTowerSaveInfo* placed = SaveDataCenter::GetInstance()->GetTowerInfoByBaseID(m_nBaseID);
    const sTowerInfo* tower = placed ? tables->GetTowerInfo(placed->m_nTowerID) : nullptr;
    if (!tower) return;
    m_nTowerID = tower->id;
    const sTowerViewInfo* view = tables->GetTowerViewInfo(tower->towerViewID);
    SetLocalizedText(m_pTitleText, tower->name);
    SetLocalizedText(m_pDescText, tower->desc);
    // Null at the top level. The price and its icon then give way to the maximum text, and the
    // button's caption changes, but the button stays clickable and OnUpgradeTowerBtnClick refuses
    // the tap.
    const sTowerInfo* next = tables->GetTowerNextLevelInfo(tower->id);
    SetLocalizedText(m_pUpgradeText, next ? "UpgradeTower" : "MaxTowerLevel");
    if (next) SetText(m_pMoneyText, GetMoneyString(next->cost));
    SetVisible(m_pMoneyText, next != nullptr);
    SetVisible(m_pMoneyIcon, next != nullptr);
    SetVisible(m_pMaxText, next == nullptr);
    DrawLevelBar(tower->id, tower->type);
    const sBaseInfo* base = tables->GetBaseInfo(m_nBaseID);
    AddTowerPreview(m_pTowerNode, view, base ? base->res : "");
    if (m_pTowerNode) m_pTowerNode->setScale(kPreviewScale);
}

// The level is the distance between ids, so the towers of one type must have consecutive ids in
// level order. With first id 201, last id 211 and tower 206, the level is 5, the bar stands at 50
// percent, the first mark lights and the second stays dark.
void UpgradeTowerPart::DrawLevelBar(int towerID, int type) {
    DataCenter* tables = DataCenter::GetInstance();
    const sTowerInfo* first = tables->GetTowerTypeFirstLevelTowerInfo(type);
    // Without a first-level row the tower counts as its own first level, which makes the level 0
    // and leaves both marks dark.
    int f = first ? first->id : towerID;
    int m = tables->GetTowerTypeMaxLevelTowerID(type);
    int level = towerID - f;
    // A chain of one level (or a broken one) shows the bar full.
    float percent = m - f > 0 ? static_cast<float>(level) / static_cast<float>(m - f) * 100.0f : 100.0f;
    if (m_pProgressBar) m_pProgressBar->setPercent(percent);
    float width = m_pTagContainer ? m_pTagContainer->getContentSize().width : 0;
    for (int i = 0; i < 2; ++i) {
        if (!m_pTags[i]) continue;
        m_pTags[i]->setPositionX(width * kMarkPlaces[i]);
        SetVisible(WndBase::FindWidget(m_pTags[i], "Light"), level >= kMarkLevels[i]);
    }
}

void UpgradeTowerPart::OnUpgradeTowerBtnClick(engine::Ref*) {
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    DataCenter* tables = DataCenter::GetInstance();
    const sTowerSaveInfo* placed = saves->GetTowerInfoByBaseID(m_nBaseID);
    const sTowerInfo* tower = placed ? tables->GetTowerInfo(placed->m_nTowerID) : nullptr;
    if (!tower) return;
    const sTowerInfo* next = tables->GetTowerNextLevelInfo(tower->id);
    const sGlobalData* record = saves->GetGlobalData();
    // No next level, no record and too little money all end in the same refusal animation, before
    // anything is changed.
    if (!next || !record || record->m_llMoney < next->cost) {
        RunNamedAction(m_pUpgradeBtn, "btnNoUse");
        return;
    }
    // Copied by value, because SetTowerInfo below rewrites the record that placed points to, while
    // the aim is needed again afterwards for the new tower.
    sTowerSaveInfo kept = *placed;
    saves->AddMoney(-next->cost, false);
    GameScene* scene = GameScene::GetInstance();
    Base* base = scene ? scene->GetBaseByCfgID(m_nBaseID) : nullptr;
    // Sent before SetTowerInfo, so the event carries the id of the tower being upgraded and not
    // the id of its next level.
    if (base && base->GetTower() && base->GetTower()->GetInfo())
        AnalyticsManager::GetInstance()->putEvent("upgradeTower", "towerID",
                                                  std::to_string(base->GetTower()->GetInfo()->id));
    if (!base) kept = sTowerSaveInfo();
    saves->SetTowerInfo(m_nBaseID, next->id, base ? kept.m_vec2AimDirection : engine::Vec2::ZERO,
                        base ? kept.m_fStartDelay : 0, base ? kept.m_fEndDelay : 0,
                        base ? &kept.m_sWordParam : nullptr);
    // The field keeps its towers hidden and still while the window is open.
    if (TowerBase* fresh = base ? base->GetTower() : nullptr) {
        fresh->Pause();
        fresh->SetAimDirection(kept.m_vec2AimDirection);
        fresh->setVisible(false);
    }
    if (m_pBuildPart) {
        m_pBuildPart->UpdateSingleCell(m_nBaseID);
        m_pBuildPart->ShowCellDetailPart(m_nBaseID);
    }
}

void UpgradeTowerPart::OnSellTowerBtnClick(engine::Ref*) {
    const sTowerSaveInfo* placed = SaveDataCenter::GetInstance()->GetTowerInfoByBaseID(m_nBaseID);
    if (!placed) return;
    // The ids and the sale value are copied into the answer handler. The answer comes later, and
    // the sale must still concern the tower named in the question even if the panel has moved to
    // another base.
    int towerID = placed->m_nTowerID;
    int baseID = m_nBaseID;
    int64_t value = DataCenter::GetInstance()->GetTowerSellAccMoney(towerID, baseID);
    std::string text = LocalizedFormat("SellTowerConfirmText", {LocalizedArg::String(GetMoneyString(value))});
    UIManager::GetInstance()->PopTipsWnd(TIPS_YES_NO, text, [this, towerID, baseID, value](bool yes) {
        if (!yes) return;
        SaveDataCenter* saves = SaveDataCenter::GetInstance();
        saves->AddMoney(value, false);
        // Tower id 0 with zeroed aim and delays is how a base is written as empty.
        saves->SetTowerInfo(baseID, 0, engine::Vec2::ZERO, 0, 0, nullptr);
        if (m_pBuildPart) {
            m_pBuildPart->UpdateSingleCell(baseID);
            m_pBuildPart->ShowCellDetailPart(baseID);
        }
        UIManager::GetInstance()->OnMsgByType(WND_FUNC, "AddTowerNum", 0, 0);
        AnalyticsManager::GetInstance()->putEvent("destroyTower", "towerID", std::to_string(towerID));
    });
}

void UpgradeTowerPart::OnSettingTowerBtnClick(engine::Ref*) {
    UIManager::GetInstance()->ShowWndByType(WND_TOWER_DETAIL);
    // The window is shown first and then told which base it is about.
    UIManager::GetInstance()->OnMsgByType(WND_TOWER_DETAIL, "", m_nBaseID, 0);
}
