#pragma once

#include <cstdint>
#include <string>

// Payload of "Custom_Boss_State_Change": a boss entered a new state.
struct sBossStateChangeInfo {
    int32_t m_nBossID = 0;
    int32_t m_nThingID = 0;
    int32_t m_nOldState = 0;
    int32_t m_nNewState = 0;
};

// Payload of "Custom_Boss_Drop_Present": a dying boss paid its rewards.
struct sBossDropPresentInfo {
    int32_t m_nBossID = 0;
    int32_t m_nThingID = 0;
    int32_t m_nItemID = 0;
    int64_t m_llMoney = 0;
    int32_t m_nTicket = 0;
};

// What the result window shows: up to three prizes, each an effect id and a text shown as it is.
struct sBossResultInfo {
    bool m_bWin = false;
    std::string m_arrIcon[3];
    std::string m_arrText[3];
};
