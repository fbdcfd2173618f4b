/*
 * Runs a window of tabs in which one part at a time is current. The table of tabs drives init,
 * which finds the widgets, makes the parts and leaves them hidden; ChangePart then hides the
 * current part, shows the chosen one and remembers its index. Showing and hiding the window goes
 * to the current part and the top part, while updates and messages reach every part that could be
 * made. Leaving goes through the slide, whose callback swaps this window for the battle window.
 */
#include "online/social_wnd.h"

#include "common/sound_manager.h"
#include "online/friend_part.h"
#include "online/like_part.h"
#include "online/rank_part.h"
#include "panels/panel_tools.h"
#include "panels/setting_part.h"
#include "panels/top_part.h"
#include "panels/ui_remind_manager.h"
#include "ui/ui_manager.h"

using namespace panel_tools;

namespace {

// A tab: its button, its selected face, the root of its part and the part made on that root.
struct sTab {
    const char* button;
    const char* select;
    const char* part;
    BasePart* (*make)(engine::Node* root);
};

// Each create returns its own part type. This wrapper gives them all one function type, so that
// the table can hold them.
template <class Part>
BasePart* MakeTabPart(engine::Node* root) {
    return Part::create(root);
}

// Indexed by the SOCIAL_PART_ values, so the rows have to keep that order: GetGuidNode, for one,
// expects the friend part at SOCIAL_PART_FRIEND.
const sTab kTabs[SOCIAL_PART_COUNT] = {
    {"btnFriend", "friendSelect", "friendPart", &MakeTabPart<FriendPart>},
    {"btnLike", "likeSelect", "likePart", &MakeTabPart<LikePart>},
    {"btnRank", "rankSelect", "rankPart", &MakeTabPart<RankPart>},
    {"btnSetting", "settingSelect", "settingPart", &MakeTabPart<SettingPart>},
};

}  // namespace

SocialWnd::~SocialWnd() {
    // Balances the retain calls of init; an entry is null where a part could not be made.
    for (BasePart*& part : m_pParts) {
        if (part) part->release();
        part = nullptr;
    }
    if (m_pTopPart) m_pTopPart->release();
}

bool SocialWnd::init(const WndSpec& row) {
    if (!WndBase::init(row)) return false;
    m_pTopNode = FindWidget("topPart");
    m_pTopPart = TopPart::create(m_pTopNode);
    if (m_pTopPart) {
        // The window holds its own reference, given back in the destructor, so the pointer stays
        // valid whatever happens to the node's parent.
        m_pTopPart->retain();
        m_pTopPart->SetReturnBtnClickCallback([this](engine::Ref* sender) { OnReturnBtnClick(sender); });
    }
    m_pBottomPart = FindWidget("bottomPart");
    m_slide.Bind(m_pBottomPart, m_pTopNode);
    for (int i = 0; i < SOCIAL_PART_COUNT; ++i) {
        m_pTabBtns[i] = FindWidget(kTabs[i].button);
        m_pSelects[i] = FindWidget(kTabs[i].select);
        m_pBtnMarks[i] = FindWidget(m_pTabBtns[i], "remindMark");
        m_pSelectMarks[i] = FindWidget(m_pSelects[i], "remindMark");
        SetVisible(m_pBtnMarks[i], false);
        SetVisible(m_pSelectMarks[i], false);
        OnClick(m_pTabBtns[i], [this, i](engine::Ref*) { ChangePart(i); });
        m_pParts[i] = kTabs[i].make(FindWidget(kTabs[i].part));
        if (m_pParts[i]) {
            m_pParts[i]->retain();
            m_pParts[i]->OnHide();
        } else {
            // No part is there to hide this root, so it is hidden directly and the tab shows
            // nothing.
            SetVisible(FindWidget(kTabs[i].part), false);
        }
    }
    return true;
}

BasePart* SocialWnd::GetPart(int index) const {
    return index >= 0 && index < SOCIAL_PART_COUNT ? m_pParts[index] : nullptr;
}

bool SocialWnd::IsPartVisible(int index) {
    BasePart* part = GetPart(index);
    return part && part->IsVisible();
}

// Where the wanted node does not apply or the friend part is missing, the window itself stands in.
engine::Node* SocialWnd::GetGuidNode(int index) {
    if (index == 1 && m_pTabBtns[SOCIAL_PART_FRIEND]) return m_pTabBtns[SOCIAL_PART_FRIEND];
    if (index == 2) {
        if (auto* friends = dynamic_cast<FriendPart*>(m_pParts[SOCIAL_PART_FRIEND]))
            return friends->GetGuidNode(2);
    }
    return this;
}

void SocialWnd::ChangePart(int index) {
    if (index < 0 || index >= SOCIAL_PART_COUNT) return;
    for (int i = 0; i < SOCIAL_PART_COUNT; ++i) {
        SetVisible(m_pTabBtns[i], i != index);
        SetVisible(m_pSelects[i], i == index);
    }
    // The buttons and faces are set before this test, so choosing the current tab again still puts
    // them right without hiding and showing its part a second time.
    if (index == m_nCurPart) return;
    // Before the first choice m_nCurPart equals SOCIAL_PART_COUNT, for which GetPart gives null,
    // so nothing is hidden.
    if (BasePart* current = GetPart(m_nCurPart)) current->OnHide();
    if (BasePart* chosen = m_pParts[index]) chosen->OnShow();
    m_nCurPart = index;
}

void SocialWnd::OnShow() {
    WndBase::OnShow();
    scheduleUpdate();
    // The first show opens the friend tab; a later one returns to the tab last used. That part is
    // shown directly, because ChangePart would return early for an unchanged index.
    if (m_nCurPart == SOCIAL_PART_COUNT) {
        ChangePart(SOCIAL_PART_FRIEND);
    } else if (BasePart* current = GetPart(m_nCurPart)) {
        current->OnShow();
    }
    if (m_pTopPart) m_pTopPart->OnShow();
    m_slide.Start();
    PauseFieldTowers(true);
    // Registered under this window's pointer, which the lambda also captures; OnHide removes it by
    // the same pointer.
    UIRemindManager::GetInstance()->AddCallBack(
        this, [this](int type, int subType, bool on) { OnRemind(type, subType, on); });
}

void SocialWnd::OnHide() {
    WndBase::OnHide();
    PauseFieldTowers(false);
    unscheduleUpdate();
    if (BasePart* current = GetPart(m_nCurPart)) current->OnHide();
    if (m_pTopPart) m_pTopPart->OnHide();
    UIRemindManager::GetInstance()->RemoveCallBack(this);
}

void SocialWnd::update(float dt) {
    // Hidden parts are updated too, so a part that should rest while hidden has to see to that
    // itself.
    for (BasePart* part : m_pParts)
        if (part) part->update(dt);
    m_slide.Step(dt);
    if (m_pTopPart) m_pTopPart->update(dt);
}

void SocialWnd::OnMsg(const std::string& name, int a, int b) {
    // Meant for the window itself, with the tab's index in a; the parts do not hear it.
    if (name == "changeTag") {
        ChangePart(a);
        return;
    }
    for (BasePart* part : m_pParts)
        if (part) part->OnMsg(name, a, b);
}

void SocialWnd::OnMsg(const std::string& name, void* data) {
    for (BasePart* part : m_pParts)
        if (part) part->OnMsg(name, data);
}

void SocialWnd::OnHandleLocalizeEvent(engine::EventCustom* event) {
    WndBase::OnHandleLocalizeEvent(event);
    for (BasePart* part : m_pParts)
        if (part) part->OnMsg("UpdateLocalizeWidget", 0, 0);
}

void SocialWnd::OnReturnBtnClick(engine::Ref*) {
    // The windows are swapped in the slide's callback, not here. The slide moves on in update, so
    // the window has to stay shown until then.
    m_slide.Away([] {
        UIManager::GetInstance()->HideWndByType(WND_SOCIAL);
        UIManager::GetInstance()->ShowWndByType(WND_BATTLE);
    });
}

bool SocialWnd::OnReturnKey() {
    OnReturnBtnClick(nullptr);
    return true;
}

void SocialWnd::OnRemind(int type, int, bool on) {
    // Types other than these two give -1 and are ignored.
    const int tab = type == REMIND_FRIEND ? SOCIAL_PART_FRIEND : type == REMIND_LIKE ? SOCIAL_PART_LIKE : -1;
    if (tab < 0) return;
    // Both marks are set because ChangePart shows either the button or the selected face, and the
    // mark has to be right after a change of tab.
    SetRemindMark(m_pBtnMarks[tab], on);
    SetRemindMark(m_pSelectMarks[tab], on);
}
