/*
 * Runs the message and question box. Popup chooses a layout panel by kind, keeps the caller's
 * callback and starts the pop-in; a tap then turns a page or goes to the base class's Close, which
 * ends in Answer. Popup uses the panel roots unchecked, so init must have succeeded first.
 */
#include "ui/confirm_wnd.h"

#include "common/sound_manager.h"
#include "common/tools.h"
#include "data/data_center.h"
#include "engine/ui/text.h"
#include "ui/ui_manager.h"

namespace {

// The order must match the indexes PanelOfKind returns.
const char* const kPanelNames[] = {"YesNoPart", "YesPart", "EmptyPart"};

// The key's text, or the text itself when the key has none.
std::string TextOfKey(const std::string& key) {
    const std::string& text = DataCenter::GetInstance()->GetStringResInfo(key);
    return text.empty() ? key : text;
}

// The panel of each kind: pages share the empty panel.
int PanelOfKind(int kind) {
    switch (kind) {
        case TIPS_YES_NO:
            return 0;
        case TIPS_YES:
            return 1;
        case TIPS_EMPTY:
        case TIPS_PAGES:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

bool ConfirmWnd::init(const WndSpec& row) {
    if (!PopupWnd::init(row)) return false;
    for (int i = 0; i < 3; ++i) {
        Panel& panel = m_panels[i];
        panel.root = FindWidget(kPanelNames[i]);
        if (!panel.root) return false;
        panel.desc = FindWidget<engine::ui::Text>(panel.root, "Desc");
        // A panel may lack this button, since OnTap ignores a null widget.
        OnTap(FindWidget(panel.root, "ConfirmBtn"), [this] { OnConfirm(); });
    }
    OnTap(FindWidget(m_panels[0].root, "CancelBtn"), [this] { OnCancel(); });
    OnTap(FindWidget("GreyBg"), [this] { OnBackground(); });
    return true;
}

void ConfirmWnd::Popup(int kind, const std::string& text, std::function<void(bool)> callback) {
    for (Panel& panel : m_panels) panel.root->setVisible(false);
    m_pCurPanel = nullptr;
    m_pCurText = nullptr;
    m_nKind = kind;
    m_bResult = false;

    std::string shown = TextOfKey(text);
    if (kind == TIPS_PAGES) {
        // The first page is shown now and the rest wait: "a|b|c" shows a and keeps b and c, so two
        // background taps turn pages and the third confirms. Each page may itself be a string key.
        m_vecPages = Func_Split(shown, '|');
        if (!m_vecPages.empty()) {
            shown = TextOfKey(m_vecPages.front());
            m_vecPages.erase(m_vecPages.begin());
        }
    }
    int panel = PanelOfKind(kind);
    if (panel >= 0) {
        m_pCurText = m_panels[panel].desc;
        PopIn(m_panels[panel].root);
        ShowText(shown);
    }
    m_tipsCallback = std::move(callback);
    StartPopup();
}

void ConfirmWnd::ShowText(const std::string& text) {
    if (m_pCurText) m_pCurText->setString(text);
}

void ConfirmWnd::OnConfirm() {
    if (IsUnlocked()) Close(true);
}

void ConfirmWnd::OnCancel() {
    if (IsUnlocked()) Close(false);
}

void ConfirmWnd::OnBackground() {
    if (!IsUnlocked()) return;
    if (m_nKind == TIPS_EMPTY || (m_nKind == TIPS_PAGES && m_vecPages.empty())) {
        SoundManager::GetInstance()->PlayEffect("click");
        Close(true);
    } else if (m_nKind == TIPS_PAGES) {
        std::string page = TextOfKey(m_vecPages.front());
        m_vecPages.erase(m_vecPages.begin());
        // Replays the pop-in on the same panel; the tap lock is not started again.
        PopIn(m_pCurPanel);
        ShowText(page);
    }
}

void ConfirmWnd::Answer() {
    // Moved out before the call, so the answer no longer counts as pending and a Popup made inside
    // the callback keeps its own callback.
    std::function<void(bool)> callback = std::move(m_tipsCallback);
    m_tipsCallback = nullptr;
    if (callback) callback(m_bResult);
    UIManager::GetInstance()->OnTipsWndClosed();
}
