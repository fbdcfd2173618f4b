#include "ui/ui_windows.h"

#include "ui/confirm_wnd.h"
#include "ui/input_wnd.h"
#include "ui/wait_wnd.h"

const std::vector<WndSpec>& UiWindows() {
    // The wait box shows no localised text, so it does not follow language changes.
    static const std::vector<WndSpec> kWindows = {
        {WND_CONFIRM, "UI/ConfirmWnd.csb", kWndGreyAlpha, true, &MakeWnd<ConfirmWnd>},
        {WND_INPUT, "UI/InputWnd.csb", kWndGreyAlpha, true, &MakeWnd<InputWnd>},
        {WND_WAIT, "UI/WaitWnd.csb", kWndGreyAlpha, false, &MakeWnd<WaitWnd>},
    };
    return kWindows;
}
