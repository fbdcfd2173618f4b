/*
 * Lists the gameplay windows as data: each row ties a window type to its layout file and to the
 * function that creates it. The window headers are needed because MakeWnd is instantiated for each
 * class.
 */
#include "panels/panel_windows.h"

#include "panels/ad_prize_wnd.h"
#include "panels/angel_prize_wnd.h"
#include "panels/battle_wnd.h"
#include "panels/formation_wnd.h"
#include "panels/func_wnd.h"
#include "panels/offline_prize_wnd.h"
#include "panels/prize_tips_wnd.h"
#include "panels/tower_detail_wnd.h"

const std::vector<WndSpec>& PanelWindows() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const std::vector<WndSpec> kWindows = {
        {WND_BATTLE, "UI/BattleWnd.csb", kWndGreyAlpha, true, &MakeWnd<BattleWnd>},
        {WND_FUNC, "UI/FuncWnd.csb", kWndGreyAlpha, true, &MakeWnd<FuncWnd>},
        {WND_PRIZE_TIPS, "UI/PrizeTipsWnd.csb", kWndGreyAlpha, true, &MakeWnd<PrizeTipsWnd>},
        {WND_FORMATION, "UI/FormationWnd.csb", kWndGreyAlpha, true, &MakeWnd<FormationWnd>},
        {WND_TOWER_DETAIL, "UI/TowerDetailWnd.csb", kWndGreyAlpha, true, &MakeWnd<TowerDetailWnd>},
        {WND_AD_PRIZE, "UI/AdPrizeWnd.csb", kWndGreyAlpha, true, &MakeWnd<AdPrizeWnd>},
        {WND_ANGEL_PRIZE, "UI/AngelPrizeWnd.csb", kWndGreyAlpha, true, &MakeWnd<AngelPrizeWnd>},
        {WND_OFFLINE_PRIZE, "UI/OfflinePrizeWnd.csb", kWndGreyAlpha, true, &MakeWnd<OfflinePrizeWnd>},
    };
    return kWindows;
}
