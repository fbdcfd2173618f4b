#pragma once

#include "ui/wnd_base.h"

namespace engine {
class Ref;
namespace ui {
class Slider;
}
}  // namespace engine
struct sTowerSaveInfo;

// The settings of the tower on one base: a start and an end delay (0 to 60 s, whole seconds on the buttons,
// hundredths on the sliders) and, for a word tower, the word it fires. The upgrade panel shows the window
// and sends it the base id; confirm stores the values in the base's record, everything else closes unchanged.
class TowerDetailWnd : public WndBase {
public:
    static constexpr int kWordSlots = 32;
    static constexpr int kMaxWholeSeconds = 59;
    static constexpr float kMaxDelay = 60.0f;

    bool init(const WndSpec& row) override;
    int GetWndType() const override { return WND_TOWER_DETAIL; }
    void OnShow() override;
    void OnHide() override;
    // Any name: a is the base id to edit.
    void OnMsg(const std::string& name, int a, int b) override;
    using WndBase::OnMsg;
    bool OnReturnKey() override;
    void update(float) override {}

    void OnConfirmClick(engine::Ref* sender);
    void OnCancelClick(engine::Ref* sender);
    void OnStartDelaySub(engine::Ref* sender);
    void OnStartDelayAdd(engine::Ref* sender);
    void OnEndDelaySub(engine::Ref* sender);
    void OnEndDelayAdd(engine::Ref* sender);
    void OnWordSelClick(engine::Ref* sender);
    // Delay = whole seconds + slider percent / 100, kept within 0..60, and its text.
    void UpdateStartDelayContext();
    void UpdateEndDelayContext();

    int GetBaseID() const { return m_nBaseID; }
    float GetStartDelay() const { return m_fStartDelay; }
    float GetEndDelay() const { return m_fEndDelay; }
    int GetStartWholeSeconds() const { return m_nStartSeconds; }
    int GetEndWholeSeconds() const { return m_nEndSeconds; }
    int GetChosenWord() const { return m_nChosenWord; }
    engine::Node* GetCurPanel() const { return m_pCurPanel; }
    engine::Node* GetSlotChoice(int slot) const { return InSlots(slot) ? m_pSlotChoices[slot] : nullptr; }
    engine::Node* GetSlotSelection(int slot) const {
        return InSlots(slot) ? m_pSlotSelections[slot] : nullptr;
    }
    engine::Node* GetSlotLock(int slot) const { return InSlots(slot) ? m_pSlotLocks[slot] : nullptr; }

    // A stored delay as whole seconds (at most the delay less a hair, at least 0) and slider percent.
    static void SplitDelay(float delay, int& whole, int& percent);

private:
    static bool InSlots(int slot) { return slot >= 0 && slot < kWordSlots; }
    void InitWordSlots();
    // Shows the panel of the base's tower; false when the window cannot edit it.
    bool Prepare();
    void PrepareWords(const sTowerSaveInfo& record, int wordID);
    static void MoveInto(engine::Node* node, engine::Node* holder);
    float UpdateDelay(int whole, engine::ui::Slider* slider, engine::Node* text);
    void ChooseWord(int slot);
    // A delay button: the whole seconds one step within 0..59, both delays recomputed.
    void StepWholeSeconds(int& seconds, int delta);

    engine::Node* m_pStartText = nullptr;
    engine::Node* m_pEndText = nullptr;
    engine::Node* m_pStartSub = nullptr;
    engine::Node* m_pStartAdd = nullptr;
    engine::Node* m_pEndSub = nullptr;
    engine::Node* m_pEndAdd = nullptr;
    engine::ui::Slider* m_pStartSlider = nullptr;
    engine::ui::Slider* m_pEndSlider = nullptr;
    engine::Node* m_pCancel = nullptr;
    engine::Node* m_pConfirm = nullptr;
    engine::Node* m_pSlotAnchors[kWordSlots] = {};
    engine::Node* m_pSlotLocks[kWordSlots] = {};
    engine::Node* m_pSlotSelections[kWordSlots] = {};
    engine::Node* m_pSlotChoices[kWordSlots] = {};
    engine::Node* m_pDelayPart = nullptr;
    engine::Node* m_pGeneralPanel = nullptr;
    engine::Node* m_pGeneralHolders[3] = {};
    engine::Node* m_pWordPanel = nullptr;
    engine::Node* m_pWordHolders[3] = {};
    engine::Node* m_pCurPanel = nullptr;
    int m_nBaseID = 0;
    int m_nStartSeconds = 0;
    float m_fStartDelay = 0;
    int m_nEndSeconds = 0;
    float m_fEndDelay = 0;
    int m_nChosenWord = 0;
};
