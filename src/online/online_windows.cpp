#include "online/online_windows.h"

const std::vector<WndSpec>& OnlineWindows() {
    static const std::vector<WndSpec> kWindows = {};
    return kWindows;
}
