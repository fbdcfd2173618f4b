/*
 * Hands out one fixed table of window entries, built on the first call, so the returned reference
 * stays valid between calls.
 */
#include "online/online_windows.h"

#include "online/friend_battle_wnd.h"
#include "online/social_wnd.h"

const std::vector<WndSpec>& OnlineWindows() {
    static const std::vector<WndSpec> kWindows = {
        {WND_SOCIAL, "UI/SocialWnd.csb", kWndGreyAlpha, true, &MakeWnd<SocialWnd>},
        {WND_FRIEND_BATTLE, "UI/FriendBattleWnd.csb", kWndGreyAlpha, true, &MakeWnd<FriendBattleWnd>},
    };
    return kWindows;
}
