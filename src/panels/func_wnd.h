#pragma once

#include "panels/panel_slide.h"
#include "ui/wnd_base.h"

namespace engine {
class Ref;
}
class BasePart;
class BuildPart;

// The function window's panels, also the numbers the tutorial asks about.
enum eFuncPart {
    FUNC_PART_BUILD = 0,
    FUNC_PART_TECH = 1,
    FUNC_PART_BOSS = 2,
    FUNC_PART_SHOP = 3,
    FUNC_PART_TOP = 4,
    FUNC_PART_COUNT = 5,
};

// The tabbed window in which the player spends money: the build, technology, boss and shop tabs under the
// top bar. While it is open every tower of the field is paused and hidden and every base hidden (the build
// tab's grid draws them). Messages sent to the window reach its panels.
class FuncWnd : public WndBase {
public:
    static constexpr int kTabCount = 4;

    ~FuncWnd() override;
    bool init(const WndSpec& row) override;
    void OnShow() override;
    void OnHide() override;
    void OnMsg(const std::string& name, int a, int b) override;
    void OnMsg(const std::string& name, void* data) override;
    bool OnReturnKey() override;
    void OnHandleLocalizeEvent(engine::EventCustom* event) override;
    void update(float dt) override;

    // Shows tab i (0-3) and hides the others.
    void SelectCentralPart(int i);
    bool IsPartVisible(int i);
    bool IsBuildPartSubPartVisible(int i);
    BasePart* GetPartSubPart(int part, int sub);
    BasePart* GetPart(int part) const;
    void OnReturnBtnClickCallback(engine::Ref* sender);
    void OnFormationBtnClick(engine::Ref* sender);
    // Red dots of the four tabs (REMIND_BUILD .. REMIND_SHOP).
    void OnRemind(int type, int subType, bool on);

private:
    // Pauses and hides the field's towers and hides its bases, or brings them back.
    static void HideField(bool hide);
    void ForEachPart(const std::function<void(BasePart*)>& call);

    engine::Node* m_pGreyBg = nullptr;
    engine::Node* m_pBottomPart = nullptr;
    engine::Node* m_pTopPartNode = nullptr;
    BasePart* m_pParts[FUNC_PART_COUNT] = {};  // retained
    BuildPart* m_pBuildPart = nullptr;
    engine::Node* m_pTabBtns[kTabCount] = {};
    engine::Node* m_pSelects[kTabCount] = {};
    engine::Node* m_pBtnMarks[kTabCount] = {};
    engine::Node* m_pSelectMarks[kTabCount] = {};
    PanelSlide m_slide;
    engine::Node* m_pFormationBtn = nullptr;
};
