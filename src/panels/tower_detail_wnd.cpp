/*
 * Edits the delays and the word of one placed tower. OnShow clears the state, then OnMsg brings
 * the base id and Prepare loads the record into the widgets, so the message has to follow the
 * show. Buttons, sliders and word slots change only the window's own fields, and OnConfirmClick
 * writes them back to the save data. Both panels share one delay part and one pair of buttons,
 * which Prepare moves into the panel it shows.
 */
#include "panels/tower_detail_wnd.h"

#include <algorithm>
#include <cmath>

#include "common/sound_manager.h"
#include "data/data_center.h"
#include "data/save_data_center.h"
#include "data/tower_config.h"
#include "data/tower_save_info.h"
#include "effects/particle_manager.h"
#include "engine/actions/action_composites.h"
#include "engine/actions/action_instant.h"
#include "engine/ui/slider.h"
#include "panels/panel_tools.h"
#include "ui/ui_manager.h"

using namespace panel_tools;

namespace {

// The holders of each panel, in the order of the widgets they take: the delays, cancel, confirm.
const char* const kHolderNames[3] = {"delayPos", "cancelPos", "confirmPos"};
const int kSaveTypeGeneral = 0;
const int kSaveTypeWord = 1;

std::string SlotName(const char* prefix, int number) {
    return prefix + std::to_string(number);
}

}  // namespace

bool TowerDetailWnd::init(const WndSpec& row) {
    if (!WndBase::init(row)) return false;
    m_pDelayPart = FindWidget("delayPart");
    m_pStartText = FindWidget(m_pDelayPart, "startDealyText");
    m_pEndText = FindWidget(m_pDelayPart, "endDealyText");
    m_pStartSub = FindWidget(m_pDelayPart, "startDelaySub");
    m_pStartAdd = FindWidget(m_pDelayPart, "startDelayAdd");
    m_pEndSub = FindWidget(m_pDelayPart, "endDelaySub");
    m_pEndAdd = FindWidget(m_pDelayPart, "endDelayAdd");
    m_pStartSlider = FindWidget<engine::ui::Slider>(m_pDelayPart, "startDelaySlide");
    m_pEndSlider = FindWidget<engine::ui::Slider>(m_pDelayPart, "endDelaySlide");
    m_pCancel = FindWidget("btnCancle");
    m_pConfirm = FindWidget("btnConfirm");
    m_pGeneralPanel = FindWidget("generalPart");
    m_pWordPanel = FindWidget("wordPart");
    for (int i = 0; i < 3; ++i) {
        m_pGeneralHolders[i] = FindWidget(m_pGeneralPanel, kHolderNames[i]);
        m_pWordHolders[i] = FindWidget(m_pWordPanel, kHolderNames[i]);
    }
    OnTouchEnded(FindWidget("GreyBg"), [this](engine::Ref* sender) { OnCancelClick(sender); });
    OnTouchEnded(m_pCancel, [this](engine::Ref* sender) { OnCancelClick(sender); });
    OnTouchEnded(m_pConfirm, [this](engine::Ref* sender) { OnConfirmClick(sender); });
    OnTouchEnded(m_pStartSub, [this](engine::Ref* sender) { OnStartDelaySub(sender); });
    OnTouchEnded(m_pStartAdd, [this](engine::Ref* sender) { OnStartDelayAdd(sender); });
    OnTouchEnded(m_pEndSub, [this](engine::Ref* sender) { OnEndDelaySub(sender); });
    OnTouchEnded(m_pEndAdd, [this](engine::Ref* sender) { OnEndDelayAdd(sender); });
    using SliderEvent = engine::ui::Slider::EventType;
    if (m_pStartSlider)
        m_pStartSlider->addEventListener([this](engine::Ref*, SliderEvent) { UpdateStartDelayContext(); });
    if (m_pEndSlider)
        m_pEndSlider->addEventListener([this](engine::Ref*, SliderEvent) { UpdateEndDelayContext(); });
    InitWordSlots();
    return true;
}

// Slot u of the word table shows word v: the widgets numbered v + 1 move onto the anchor numbered u + 1.
void TowerDetailWnd::InitWordSlots() {
    const auto& table = DataCenter::GetInstance()->GetAllTowerWordTable();
    for (int u = 0; u < kWordSlots; ++u) {
        m_pSlotAnchors[u] = FindWidget(m_pWordPanel, SlotName("pos", u + 1));
        // Slots past the end of the table keep their anchor but have null lock, selection and
        // choice widgets, so code that uses the arrays must allow for null.
        if (u >= static_cast<int>(table.size())) continue;
        // A resID of 4 in row 0 takes lock5, select5 and unlock5 and puts them on pos1. From here
        // on the row number, not the resID, identifies the slot.
        int number = table[u].resID + 1;
        m_pSlotLocks[u] = FindWidget(m_pWordPanel, SlotName("lock", number));
        m_pSlotSelections[u] = FindWidget(m_pWordPanel, SlotName("select", number));
        m_pSlotChoices[u] = FindWidget(m_pWordPanel, SlotName("unlock", number));
        for (engine::Node* widget : {m_pSlotLocks[u], m_pSlotSelections[u], m_pSlotChoices[u]})
            if (widget && m_pSlotAnchors[u]) widget->setPosition(m_pSlotAnchors[u]->getPosition());
        OnTouchEnded(m_pSlotChoices[u], [this](engine::Ref* sender) { OnWordSelClick(sender); });
    }
}

void TowerDetailWnd::OnShow() {
    WndBase::OnShow();
    m_nBaseID = 0;
    m_nStartSeconds = 0;
    m_fStartDelay = 0;
    m_nEndSeconds = 0;
    m_fEndDelay = 0;
    m_nChosenWord = 0;
    // With no current panel, a hide before Prepare succeeds skips the pop-out.
    m_pCurPanel = nullptr;
}

void TowerDetailWnd::OnMsg(const std::string&, int a, int) {
    m_nBaseID = a;
    if (!Prepare()) OnHide();
}

// Hides both panels first, so a failed lookup leaves neither showing and OnMsg closes the window.
// The record's save type picks the panel, and any type other than the two known ones fails.
bool TowerDetailWnd::Prepare() {
    SetVisible(m_pGeneralPanel, false);
    SetVisible(m_pWordPanel, false);
    const sTowerSaveInfo* record = SaveDataCenter::GetInstance()->GetTowerInfoByBaseID(m_nBaseID);
    if (!record) return false;
    const sTowerInfo* tower = DataCenter::GetInstance()->GetTowerInfo(record->m_nTowerID);
    if (!tower) return false;
    engine::Node* panel = nullptr;
    engine::Node* const* holders = nullptr;
    if (record->m_nSaveType == kSaveTypeGeneral) {
        panel = m_pGeneralPanel;
        holders = m_pGeneralHolders;
    } else if (record->m_nSaveType == kSaveTypeWord) {
        // PrepareWords dereferences this row without a check, so a missing one has to stop here.
        if (!DataCenter::GetInstance()->GetTowerWordInfo(tower->wordID)) return false;
        panel = m_pWordPanel;
        holders = m_pWordHolders;
    }
    if (!panel) return false;
    MoveInto(m_pDelayPart, holders[0]);
    MoveInto(m_pCancel, holders[1]);
    MoveInto(m_pConfirm, holders[2]);
    if (record->m_nSaveType == kSaveTypeWord) PrepareWords(*record, tower->wordID);
    int percent = 0;
    SplitDelay(record->m_fStartDelay, m_nStartSeconds, percent);
    // The sliders must be set before the two context updates below, which read the percent back
    // from them to compute the delays and texts.
    if (m_pStartSlider) m_pStartSlider->setPercent(percent);
    SplitDelay(record->m_fEndDelay, m_nEndSeconds, percent);
    if (m_pEndSlider) m_pEndSlider->setPercent(percent);
    UpdateStartDelayContext();
    UpdateEndDelayContext();
    m_pCurPanel = panel;
    panel->setVisible(true);
    // Also drops a pop-out still running on this panel, whose last step would hide the window.
    panel->stopAllActions();
    panel->setScale(0);
    RunNamedAction(panel, "ui_PopShow");
    return true;
}

// Every slot starts locked; the words of the tower's record open, the stored one selected.
void TowerDetailWnd::PrepareWords(const sTowerSaveInfo& record, int wordID) {
    for (int u = 0; u < kWordSlots; ++u) {
        SetVisible(m_pSlotLocks[u], true);
        SetVisible(m_pSlotSelections[u], false);
        SetVisible(m_pSlotChoices[u], false);
    }
    for (int w : DataCenter::GetInstance()->GetTowerWordInfo(wordID)->wordList) {
        // A word number is used directly as a slot index, so one outside 0..31 has no widgets and
        // is skipped.
        if (!InSlots(w)) continue;
        bool chosen = w == record.m_sWordParam.m_nWordIndex;
        SetVisible(m_pSlotLocks[w], false);
        SetVisible(m_pSlotSelections[w], chosen);
        SetVisible(m_pSlotChoices[w], !chosen);
        if (chosen) m_nChosenWord = w;
    }
}

void TowerDetailWnd::MoveInto(engine::Node* node, engine::Node* holder) {
    // A node already in the right holder is left alone, which is the case when the same panel is
    // shown again.
    if (!node || !holder || node->getParent() == holder) return;
    // Leaving the parent gives up the parent's reference. The extra one keeps the node alive until
    // the new holder has taken it.
    node->retain();
    // Passing false keeps the node's running actions and callbacks, which a removal with cleanup
    // would stop.
    node->removeFromParentAndCleanup(false);
    holder->addChild(node);
    node->setPosition(engine::Vec2::ZERO);
    node->release();
}

void TowerDetailWnd::SplitDelay(float delay, int& whole, int& percent) {
    whole = static_cast<int>(delay);
    // A delay without a fraction gives one second to the slider: 3.0 becomes 2 and 100 percent,
    // and 60.0 becomes 59 and 100 percent, which keeps the seconds within the buttons' limit of
    // 59. For 0 the result is -1, which the next line lifts back to 0.
    if (static_cast<float>(whole) >= delay) --whole;
    whole = std::max(whole, 0);
    // Rounding absorbs float error: 2.35 less 2 may come out just under 0.35, and truncation would
    // then give 34 instead of 35.
    percent = static_cast<int>(std::lround((delay - static_cast<float>(whole)) * 100.0f));
    percent = std::clamp(percent, 0, 100);
}

// Puts the two halves back together, the reverse of SplitDelay: 59 and 100 percent give 60. A
// missing slider counts as 0 percent.
float TowerDetailWnd::UpdateDelay(int whole, engine::ui::Slider* slider, engine::Node* text) {
    int percent = slider ? slider->getPercent() : 0;
    float delay =
        std::clamp(static_cast<float>(whole) + static_cast<float>(percent) / 100.0f, 0.0f, kMaxDelay);
    SetText(text, LocalizedFormat("misc_FloatTimeS", {LocalizedArg::Float(delay)}));
    return delay;
}

void TowerDetailWnd::UpdateStartDelayContext() {
    m_fStartDelay = UpdateDelay(m_nStartSeconds, m_pStartSlider, m_pStartText);
}

void TowerDetailWnd::UpdateEndDelayContext() {
    m_fEndDelay = UpdateDelay(m_nEndSeconds, m_pEndSlider, m_pEndText);
}

void TowerDetailWnd::StepWholeSeconds(int& seconds, int delta) {
    SoundManager::GetInstance()->PlayEffect("click");
    // Only the whole part moves, so with the slider at 35 a step up from 2 gives 3.35, and a step
    // down at 0 leaves 0.35.
    seconds = std::clamp(seconds + delta, 0, kMaxWholeSeconds);
    UpdateStartDelayContext();
    UpdateEndDelayContext();
}

void TowerDetailWnd::OnStartDelaySub(engine::Ref*) {
    StepWholeSeconds(m_nStartSeconds, -1);
}
void TowerDetailWnd::OnStartDelayAdd(engine::Ref*) {
    StepWholeSeconds(m_nStartSeconds, 1);
}
void TowerDetailWnd::OnEndDelaySub(engine::Ref*) {
    StepWholeSeconds(m_nEndSeconds, -1);
}
void TowerDetailWnd::OnEndDelayAdd(engine::Ref*) {
    StepWholeSeconds(m_nEndSeconds, 1);
}

// All word slots share this handler, and the sender pointer tells which one was clicked. The null
// test keeps an empty slot from matching a null sender.
void TowerDetailWnd::OnWordSelClick(engine::Ref* sender) {
    SoundManager::GetInstance()->PlayEffect("click");
    for (int u = 0; u < kWordSlots; ++u)
        if (m_pSlotChoices[u] && m_pSlotChoices[u] == sender) ChooseWord(u);
}

// Restores the old slot before marking the new one, so choosing the current slot again still ends
// with it selected. Both indexes go into the arrays unchecked and must lie in 0..31.
void TowerDetailWnd::ChooseWord(int slot) {
    engine::Node* oldLock = m_pSlotLocks[m_nChosenWord];
    if (!oldLock || !oldLock->isVisible()) {  // a locked slot (a stored word the tower lost) stays locked
        SetVisible(m_pSlotChoices[m_nChosenWord], true);
        SetVisible(m_pSlotSelections[m_nChosenWord], false);
    }
    m_nChosenWord = slot;
    SetVisible(m_pSlotChoices[slot], false);
    SetVisible(m_pSlotSelections[slot], true);
}

void TowerDetailWnd::OnConfirmClick(engine::Ref*) {
    SoundManager::GetInstance()->PlayEffect("click");
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    // The record is looked up again at this point, and if the base no longer has one the window
    // closes without saving.
    if (sTowerSaveInfo* placed = saves->GetTowerInfoByBaseID(m_nBaseID)) {
        // Editing a copy keeps the record's other fields as they were, and the change reaches the
        // save data through the setter.
        sTowerSaveInfo record = *placed;
        record.m_fStartDelay = m_fStartDelay;
        record.m_fEndDelay = m_fEndDelay;
        if (record.m_nSaveType == kSaveTypeWord) record.m_sWordParam.m_nWordIndex = m_nChosenWord;
        saves->SetTowerInfoByBaseID(m_nBaseID, &record);
    }
    OnHide();
}

void TowerDetailWnd::OnCancelClick(engine::Ref*) {
    SoundManager::GetInstance()->PlayEffect("click");
    OnHide();
}

bool TowerDetailWnd::OnReturnKey() {
    // A null sender will do, because OnCancelClick ignores it.
    OnCancelClick(nullptr);
    return true;
}

// The shown panel pops out first; the window hides when it has.
void TowerDetailWnd::OnHide() {
    engine::Node* panel = m_pCurPanel;
    // Cleared before the animation starts, so a second hide during the pop-out takes the direct
    // branch instead of starting another one.
    m_pCurPanel = nullptr;
    auto* popOut = panel ? dynamic_cast<engine::FiniteTimeAction*>(
                               ParticleManager::GetInstance()->GeneralAction("ui_PopHide", nullptr))
                         : nullptr;
    // No panel, no such action, or one that is not a finite-time action, which a sequence needs:
    // the window hides at once.
    if (!popOut) {
        WndBase::OnHide();
        return;
    }
    // Ends a pop-in that is still running, so the two animations do not work on the panel
    // together.
    panel->stopAllActions();
    panel->runAction(
        engine::Sequence::create(popOut, engine::CallFunc::create([this] { WndBase::OnHide(); })));
}
