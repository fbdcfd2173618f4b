/*
 * Builds the table on the first call and hands out that same table afterwards, so references to it
 * stay valid.
 */
#include "app/app_windows.h"

#include "app/logo_wnd.h"
#include "app/story_wnd.h"

const std::vector<WndSpec>& AppWindows() {
    static const std::vector<WndSpec> kWindows = {
        {WND_LOGO, "UI/LogoWnd.csb", kWndGreyAlpha, true, &MakeWnd<LogoWnd>},
        {WND_STORY, "UI/StoryWnd.csb", kWndGreyAlpha, true, &MakeWnd<StoryWnd>},
    };
    return kWindows;
}
