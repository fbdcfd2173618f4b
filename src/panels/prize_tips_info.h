#pragma once

#include <cstdint>
#include <string>

// What a prize card or a video-double window shows.
enum ePrizeType {
    PRIZE_MONEY = 0,
    PRIZE_POINT = 1,
    PRIZE_TOWER_NEW = 2,
    PRIZE_TOWER_FREE = 3,
    PRIZE_DPS = 4,
    PRIZE_TOWER_NUM = 5,
    PRIZE_NONE = 6,
};

// The record a prize card is filled from; the card reads it during the message only.
struct sPrizeTipsInfo {
    int32_t m_nPrizeType = PRIZE_NONE;
    std::string m_strIcon;
    int64_t m_llNum = 0;
    int32_t m_nTowerID = 0;
    std::string m_strText;
};

// The record of the video-double card: a prize of money or tickets, plain or doubled. The window keeps a
// copy.
struct sAdPrizeInfo {
    int32_t m_nPrizeType = PRIZE_NONE;  // PRIZE_MONEY or PRIZE_POINT; any other kind pays nothing
    std::string m_strLabel;             // analytics key of the prize, e.g. "like"
    std::string m_strAdBtnText;         // string key of the video button's text
    std::string m_strTitle;             // string key of the title
    std::string m_strIcon;              // effect id of the normal face's icon
    std::string m_strDoubleIcon;
    int64_t m_llNum = 0;
    int64_t m_llDoubleNum = 0;
};
