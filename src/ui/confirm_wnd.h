#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/popup_wnd.h"

namespace engine::ui {
class Text;
}

// Confirm-box kinds: the panel shown and how the box closes.
enum eTipsType {
    TIPS_YES_NO = 0,  // confirm and cancel
    TIPS_YES = 1,     // confirm only
    TIPS_EMPTY = 2,   // a tap anywhere confirms
    TIPS_PAGES = 3,   // texts separated by '|', one page per tap
};

// The message and question box of every module (UIManager::PopTipsWnd).
class ConfirmWnd : public PopupWnd {
public:
    bool init(const WndSpec& row) override;

    // Shows the kind's panel with the text (a string key, or a raw text when the key has none); the
    // callback gets true for confirm, false for cancel or the back key.
    void Popup(int kind, const std::string& text, std::function<void(bool)> callback);
    bool IsAnswerPending() const override { return static_cast<bool>(m_tipsCallback); }

protected:
    void Answer() override;

private:
    struct Panel {
        engine::Node* root = nullptr;
        engine::ui::Text* desc = nullptr;
    };

    void OnConfirm();
    void OnCancel();
    void OnBackground();
    void ShowText(const std::string& text);

    int m_nKind = 4;
    Panel m_panels[3];  // by panel: yes-no, yes, empty
    engine::ui::Text* m_pCurText = nullptr;
    std::vector<std::string> m_vecPages;
    std::function<void(bool)> m_tipsCallback;
};
