/*
 * Sells the locked base that the build tab has selected. The id arrives through SetCurBaseID or
 * the "SetCurCellBaseID" message, and a new id redraws picture and price. While the panel is shown
 * it listens to the remind manager under its own address, which drives the red dot on the button.
 * A purchase goes through the save data first, then the base in the scene, and last the owning
 * build part, which redraws the grid and opens the detail panel for the same base.
 */
#include "panels/unlock_base_part.h"

#include "app/game_scene.h"
#include "common/tools.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "panels/build_part.h"
#include "panels/panel_tools.h"
#include "panels/ui_remind_manager.h"
#include "ui/localize_manager.h"
#include "ui/wnd_base.h"
#include "world/base.h"

using namespace panel_tools;

namespace {

// The label and the purchase both take the price from here, so the amount shown and the amount
// charged follow the same rule.
int64_t NextBasePrice() {
    return DataCenter::GetInstance()->GetBasePrice(SaveDataCenter::GetInstance()->GetBaseUnlockNum());
}

}  // namespace

UnlockBasePart* UnlockBasePart::create(engine::Node* root, BuildPart* owner) {
    return engine::create<UnlockBasePart>(root, owner);
}

bool UnlockBasePart::init(engine::Node* root, BuildPart* owner) {
    if (!root) return false;
    m_pRoot = root;
    m_pBuildPart = owner;
    m_pBg = WndBase::FindWidget(root, "Bg");
    m_pBaseNode = WndBase::FindWidget(root, "BaseNode");
    m_pTitleText = WndBase::FindWidget(root, "TitleText");
    m_pMoneyIcon = WndBase::FindWidget(root, "MoneyIcon");
    m_pMoneyText = WndBase::FindWidget(root, "MoneyText");
    m_pUnlockBtn = WndBase::FindWidget(root, "UnlockBtn");
    m_pUnlockText = WndBase::FindWidget(m_pUnlockBtn, "UnlockText");
    m_pRemindMark = WndBase::FindWidget(m_pUnlockBtn, "remindMark");
    SetVisible(m_pRemindMark, false);
    OnClick(m_pUnlockBtn, [this](engine::Ref* sender) { OnUnlockBaseBtnClick(sender); });
    root->setVisible(false);
    return true;
}

void UnlockBasePart::SetCurBaseID(int baseID) {
    if (baseID == m_nBaseID) return;
    m_nBaseID = baseID;
    OnUpdateContent();
}

void UnlockBasePart::OnUpdateContent() {
    SetText(m_pMoneyText, GetMoneyString(NextBasePrice()));
    LocalizeManager::GetInstance()->UpdateAllFont(m_pMoneyText);
    if (!m_pBaseNode) return;
    // The old picture goes first, or pictures of earlier bases would pile up under the node.
    m_pBaseNode->removeAllChildren();
    const sBaseInfo* base = DataCenter::GetInstance()->GetBaseInfo(m_nBaseID);
    if (base && !base->res.empty()) {
        if (engine::Node* picture = ParticleManager::GetInstance()->CreateParticle(base->res))
            m_pBaseNode->addChild(picture);
    }
}

void UnlockBasePart::OnShow() {
    BasePart::OnShow();
    // AddCallBack replays the stored values at once, so the dot is right from the first frame. The
    // lambda holds this, which is why OnHide has to unregister.
    UIRemindManager::GetInstance()->AddCallBack(
        this, [this](int type, int subType, bool on) { OnRemind(type, subType, on); });
}

void UnlockBasePart::OnHide() {
    BasePart::OnHide();
    UIRemindManager::GetInstance()->RemoveCallBack(this);
}

void UnlockBasePart::OnMsg(std::string name, int a, int) {
    if (name == "SetCurCellBaseID") SetCurBaseID(a);
}

void UnlockBasePart::OnRemind(int type, int subType, bool on) {
    // Reminders for other types and other bases arrive here too and must not touch this dot.
    if (type != REMIND_BUILD_BUY_BASE || subType != m_nBaseID) return;
    SetRemindMarkKept(m_pRemindMark, on);
}

void UnlockBasePart::OnUnlockBaseBtnClick(engine::Ref*) {
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    if (saves->IsBaseUnlock(m_nBaseID)) return;
    // Read before UnlockBase, because unlocking raises the count on which the price depends.
    int64_t price = NextBasePrice();
    const sGlobalData* record = saves->GetGlobalData();
    if (!record || record->m_llMoney < price) {
        RunNamedAction(m_pUnlockBtn, "btnNoUse");
        return;
    }
    saves->AddMoney(-price, false);
    saves->UnlockBase(m_nBaseID);
    GameScene* scene = GameScene::GetInstance();
    if (Base* base = scene ? scene->GetBaseByCfgID(m_nBaseID) : nullptr) {
        base->OnUnLock();
        base->setVisible(false);  // the window keeps the field's bases hidden
    }
    if (m_pBuildPart) {
        m_pBuildPart->UpdateGridContent();
        m_pBuildPart->ShowCellDetailPart(m_nBaseID);
    }
}
