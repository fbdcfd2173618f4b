#pragma once

#include "panels/panel_slide.h"
#include "ui/wnd_base.h"

namespace engine {
class Ref;
}
class BasePart;
class TopPart;

// The social tabs, also the numbers of "changeTag" and of the tutorial's questions.
enum eSocialPart {
    SOCIAL_PART_FRIEND = 0,
    SOCIAL_PART_LIKE = 1,
    SOCIAL_PART_RANK = 2,
    SOCIAL_PART_SETTING = 3,
    SOCIAL_PART_COUNT = 4,
};

// The social screen opened from the HUD: the top bar and a bottom panel that slides in with four tabs
// (friends, likes, ranks, settings). While it is shown the towers of the world stop firing; the red dots of
// the friends and likes tabs follow the reminder engine.
class SocialWnd : public WndBase {
public:
    ~SocialWnd() override;
    bool init(const WndSpec& row) override;
    void OnShow() override;
    void OnHide() override;
    void update(float dt) override;
    // "changeTag" with 0..3 selects that tab; every other message goes to the four parts.
    void OnMsg(const std::string& name, int a, int b) override;
    void OnMsg(const std::string& name, void* data) override;
    bool OnReturnKey() override;
    void OnHandleLocalizeEvent(engine::EventCustom* event) override;

    // Shows tab index and hides the current one; the same tab again only refreshes the buttons.
    void ChangePart(int index);
    bool IsPartVisible(int index);
    // Null outside 0..3 (and for a tab whose part could not be made).
    BasePart* GetPart(int index) const;
    // 1: the friends tab button; 2: the friends tab's guide node; other: the window.
    engine::Node* GetGuidNode(int index);
    int GetCurPart() const { return m_nCurPart; }
    bool IsSliding() const { return m_slide.IsSliding(); }

    void OnReturnBtnClick(engine::Ref* sender);
    void OnRemind(int type, int subType, bool on);

private:
    TopPart* m_pTopPart = nullptr;  // retained
    engine::Node* m_pTopNode = nullptr;
    engine::Node* m_pTabBtns[SOCIAL_PART_COUNT] = {};
    engine::Node* m_pSelects[SOCIAL_PART_COUNT] = {};
    BasePart* m_pParts[SOCIAL_PART_COUNT] = {};  // retained
    engine::Node* m_pBtnMarks[SOCIAL_PART_COUNT] = {};
    engine::Node* m_pSelectMarks[SOCIAL_PART_COUNT] = {};
    engine::Node* m_pBottomPart = nullptr;
    int m_nCurPart = SOCIAL_PART_COUNT;
    PanelSlide m_slide;
};
