/*
 * Shows one prize on a card that has a separate part for each prize kind. OnMsg picks and fills
 * the part from the caller's record, OnShow pops the card in, and a tap on the grey background
 * closes it through OnHide. A countdown run by update and shared by showing and hiding makes taps
 * wait.
 */
#include "panels/prize_tips_wnd.h"

#include "common/sound_manager.h"
#include "common/tools.h"
#include "data/data_center.h"
#include "data/tower_config.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/actions/action_composites.h"
#include "engine/actions/action_instant.h"
#include "engine/ui/widget.h"
#include "panels/panel_tools.h"
#include "ui/localized_format.h"

using namespace panel_tools;

namespace {

// The card's part of each prize kind, in kind order.
const char* const kPartNames[PRIZE_NONE] = {"moneyPart",     "pointPart", "towerNewPart",
                                            "towerFreePart", "dpsPart",   "towerNumPart"};

void ShowIcon(engine::Node* part, const std::string& icon) {
    engine::Node* holder = WndBase::FindWidget(part, "iconPos");
    if (!holder) return;
    // The card is reused, so the icon of the previous prize has to go first.
    holder->removeAllChildren();
    if (engine::Node* effect = ParticleManager::GetInstance()->CreateParticle(icon)) holder->addChild(effect);
}

}  // namespace

bool PrizeTipsWnd::init(const WndSpec& row) {
    if (!WndBase::init(row)) return false;
    m_pRoot2 = FindWidget("root");
    m_pHaloBack = FindWidget(m_pRoot2, "haloBack");
    m_pHaloFront = FindWidget(m_pRoot2, "haloFront");
    // The index is the prize kind itself, so kPartNames must follow the order of ePrizeType.
    for (int i = 0; i < PRIZE_NONE; ++i) m_pParts[i] = FindWidget(m_pRoot2, kPartNames[i]);
    OnTouchEnded(FindWidget("GreyBg"), [this](engine::Ref*) { OnGreyBgClick(); });
    return true;
}

engine::Node* PrizeTipsWnd::GetPart(int prizeType) const {
    // PRIZE_NONE and unknown kinds give null, which makes OnMsg leave all parts hidden.
    return prizeType >= 0 && prizeType < PRIZE_NONE ? m_pParts[prizeType] : nullptr;
}

void PrizeTipsWnd::OnMsg(const std::string&, void* data) {
    // The pointer is cast unchecked, so senders must pass an sPrizeTipsInfo. It isn't stored: the
    // record can go once this call returns.
    const auto* record = static_cast<const sPrizeTipsInfo*>(data);
    if (!record) return;
    for (engine::Node* part : m_pParts) SetVisible(part, false);
    engine::Node* part = GetPart(record->m_nPrizeType);
    if (!part) return;
    part->setVisible(true);
    switch (record->m_nPrizeType) {
        case PRIZE_MONEY:
        case PRIZE_POINT:
            ShowIcon(part, record->m_strIcon);
            SetText(FindWidget(part, "num"), GetMoneyString(record->m_llNum));
            break;
        case PRIZE_TOWER_FREE:
            ShowIcon(part, record->m_strIcon);
            SetText(FindWidget(part, "num"), GetMoneyString(record->m_llNum));
            FillTower(part, record->m_nTowerID);
            break;
        case PRIZE_TOWER_NUM:
            SetText(FindWidget(part, "num"),
                    LocalizedFormat("misc_TowerNum", {LocalizedArg::Int(static_cast<int>(record->m_llNum))}));
            FillTower(part, record->m_nTowerID);
            break;
        case PRIZE_TOWER_NEW:
            FillTower(part, record->m_nTowerID);
            break;
        case PRIZE_DPS:
            SetText(FindWidget(part, "num"), record->m_strText);
            break;
    }
}

void PrizeTipsWnd::FillTower(engine::Node* part, int towerID) {
    engine::Node* holder = FindWidget(part, "towerPos");
    // Cleared before the lookups, so an unknown tower shows no picture rather than the last one.
    if (holder) holder->removeAllChildren();
    DataCenter* tables = DataCenter::GetInstance();
    // The picture under the tower is always that of base 1, whichever tower is won.
    const sBaseInfo* base = tables->GetBaseInfo(1);
    const sTowerInfo* tower = tables->GetTowerInfo(towerID);
    if (!base || !tower) return;
    AddTowerPreview(holder, tables->GetTowerViewInfo(tower->towerViewID), base->res);
    SetLocalizedText(FindWidget(part, "name"), tower->name);
}

void PrizeTipsWnd::OnShow() {
    WndBase::OnShow();
    RestartNamedAction(m_pHaloBack, "haloBackRotate");
    RestartNamedAction(m_pHaloFront, "haloFrontRotate");
    if (m_pRoot2) {
        // Drops a pop-out still running, whose last step would otherwise hide the card just shown.
        // The scale of 0 lets the pop start from nothing.
        m_pRoot2->stopAllActions();
        m_pRoot2->setScale(0);
        RunNamedAction(m_pRoot2, "ui_PopShow");
    }
    scheduleUpdate();
    // Keeps a tap meant for the screen before from closing the card at once.
    m_fCloseLock = kShowLock;
}

void PrizeTipsWnd::update(float dt) {
    // Runs on below zero, which OnGreyBgClick treats as unlocked.
    m_fCloseLock -= dt;
}

void PrizeTipsWnd::OnGreyBgClick() {
    if (m_fCloseLock > 0) return;
    SoundManager::GetInstance()->PlayEffect("click");
    OnHide();
}

// The card pops out, and only then the window hides and leaves the canvas (the manager keeps it).
void PrizeTipsWnd::OnHide() {
    // A second tap during the pop-out would otherwise start it over.
    m_fCloseLock = kHideLock;
    auto finish = [this] {
        // Removal may drop the last other reference, so the window holds one on itself until the
        // final release; nothing may touch it after that.
        retain();  // kept alive across its removal
        WndBase::OnHide();
        unscheduleUpdate();
        // Passing false leaves scheduled callbacks in place, hence the unscheduleUpdate before it.
        removeFromParentAndCleanup(false);
        release();
    };
    if (!m_pRoot2) {
        finish();
        return;
    }
    m_pRoot2->stopAllActions();
    // Sequence takes only actions of finite length. If the named action is missing or of another
    // kind, the window closes without animation.
    auto* popOut = dynamic_cast<engine::FiniteTimeAction*>(
        ParticleManager::GetInstance()->GeneralAction("ui_PopHide", nullptr));
    if (popOut) {
        m_pRoot2->runAction(engine::Sequence::create(popOut, engine::CallFunc::create(finish)));
    } else {
        finish();
    }
}
