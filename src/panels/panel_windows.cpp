#include "panels/panel_windows.h"

#include "panels/battle_wnd.h"

const std::vector<WndSpec>& PanelWindows() {
    static const std::vector<WndSpec> kWindows = {
        {WND_BATTLE, "UI/BattleWnd.csb", kWndGreyAlpha, true, &MakeWnd<BattleWnd>},
    };
    return kWindows;
}
