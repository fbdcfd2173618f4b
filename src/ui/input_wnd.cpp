/*
 * Runs the text-input box: Popup clears the old text, shows the panel for kind 0 and keeps the
 * callback, and Close in the base class leads to Answer. The entered text is copied from the field
 * only in OnConfirm, so the other ways of closing hand over the text Popup cleared.
 */
#include "ui/input_wnd.h"

#include "data/data_center.h"
#include "engine/ui/text_field.h"

namespace {

const int kInputKind = 0;
// The kind whose background tap confirms.
const int kBackgroundConfirmsKind = 2;

}  // namespace

bool InputWnd::init(const WndSpec& row) {
    if (!PopupWnd::init(row)) return false;
    m_pPanel = FindWidget("YesNoPart");
    if (!m_pPanel) return false;
    m_pInput = FindWidget<engine::ui::TextField>(m_pPanel, "input");
    OnTap(FindWidget(m_pPanel, "ConfirmBtn"), [this] { OnConfirm(); });
    OnTap(FindWidget(m_pPanel, "CancelBtn"), [this] { OnCancel(); });
    OnTap(FindWidget("GreyBg"), [this] { OnBackground(); });
    return true;
}

void InputWnd::Popup(int kind, const std::string& placeholderKey,
                     std::function<void(bool, std::string&)> callback) {
    m_pPanel->setVisible(false);
    // With no current panel, closing skips the pop-out and answers at once; the kinds that show no
    // panel rely on this.
    m_pCurPanel = nullptr;
    m_nKind = kind;
    m_bResult = false;
    m_strText.clear();
    if (kind == kInputKind) {
        if (m_pInput) {
            m_pInput->setString("");
            const std::string& text = DataCenter::GetInstance()->GetStringResInfo(placeholderKey);
            m_pInput->setPlaceHolder(text.empty() ? placeholderKey : text);
        }
        PopIn(m_pPanel);
    }
    m_inputCallback = std::move(callback);
    StartPopup();
}

void InputWnd::OnConfirm() {
    if (!IsUnlocked()) return;
    if (m_pInput) m_strText = m_pInput->getString();
    Close(true);
}

void InputWnd::OnCancel() {
    if (IsUnlocked()) Close(false);
}

void InputWnd::OnBackground() {
    if (m_nKind == kBackgroundConfirmsKind && IsUnlocked()) Close(true);
}

// Emptying the member before the call lets the callback open the box again without losing the new
// callback.
void InputWnd::Answer() {
    std::function<void(bool, std::string&)> callback = std::move(m_inputCallback);
    m_inputCallback = nullptr;
    if (callback) callback(m_bResult, m_strText);
}
