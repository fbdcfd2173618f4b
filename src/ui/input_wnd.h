#pragma once

#include <functional>
#include <string>

#include "ui/popup_wnd.h"

namespace engine::ui {
class TextField;
}

// The text-input box (UIManager::PopInputWnd): the callback gets true and the entered text on confirm,
// false and an empty text on cancel or the back key.
class InputWnd : public PopupWnd {
public:
    bool init(const WndSpec& row) override;

    // Kind 0 shows the input panel with the key's text (or the key) as placeholder; other kinds show none.
    void Popup(int kind, const std::string& placeholderKey, std::function<void(bool, std::string&)> callback);
    bool IsAnswerPending() const override { return static_cast<bool>(m_inputCallback); }

protected:
    void Answer() override;

private:
    void OnConfirm();
    void OnCancel();
    void OnBackground();

    int m_nKind = 4;
    engine::Node* m_pPanel = nullptr;
    engine::ui::TextField* m_pInput = nullptr;
    std::string m_strText;
    std::function<void(bool, std::string&)> m_inputCallback;
};
