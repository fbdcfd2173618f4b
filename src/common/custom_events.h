#pragma once

#include <cstdint>

// The game's custom events: dispatched synchronously by name through the engine's event dispatcher, with
// an optional pointer to sender-owned data that is valid only during the dispatch (listeners copy what they
// need). Several have no listener; the screens showing those values read them every frame.
//
// event                                  sent by                                    payload
//   listened to by
// -------------------------------------  -----------------------------------------  ------------------------
// EVENT_ANGLE_APPEAR                     the angel, once it has flown in            int* angel level
//   nobody
// EVENT_ANGLE_DROP_PRESENT               the angel, when it drops its present       int* angel level
//   nobody
// EVENT_ANGLE_LEVEL_CHANGE               AngleManager::UpgradeAngle                 none
//   nobody
// EVENT_AUTO_CLICK_LEVEL_CHANGE          SaveDataCenter::AddAutoClickLevel          none
//   the coin box
// EVENT_BASE_CHANGE                      FormationWnd, a formation applied          none
//   the main battle layer: every base locks or unlocks
// EVENT_BASE_UNLOCK                      SaveDataCenter::UnlockBase                 int* base id
//   nobody
// EVENT_BOSS_DROP_PRESENT                a boss dying with rewards                  sBossDropPresentInfo*
//   nobody
// EVENT_BOSS_STATE_CHANGE                Boss::DispatchStateChangeEvent,            sBossStateChangeInfo*
//   BossManager                          BossA::SetState
// EVENT_BOX_LEVEL_CHANGE                 SaveDataCenter::AddBoxLevel                none
//   the coin box
// EVENT_CLICK_LEVEL_CHANGE               SaveDataCenter::AddClickLevel              none
//   the coin box
// EVENT_CLIENT_DELETE_FRIEND             ClientManager, a friend deleted            int* friend's user id
//   the friends tab
// EVENT_CLIENT_INVITE_CHANGE             ClientManager, login and heartbeat         none, or a vector<int>*
//   the friends tab                                                                 of inviter ids
// EVENT_CLIENT_LIKE_CHANGE               ClientManager, login and heartbeat         none, or a vector<int>*
//   the likes tab                                                                   of liker ids
// EVENT_CLIENT_NEW_FRIEND                ClientManager, friend-cache reply          int* friend's user id
//   the friends tab
// EVENT_CLIENT_UPDATE_DATA               ClientManager after the server's save      none
//   nobody                               replaced ours; the settings tab after a takeover
// EVENT_COLLECTOR_LEVEL_CHANGE           SaveDataCenter::AddCollectorLevel          none
//   the main battle layer: collectors rebuilt
// EVENT_LANGUAGE_CHANGE                  LocalizeManager::ChangeLanguageType        none
//   every window that registered for it; GuidManager
// EVENT_MAX_SCENE_COIN_NUM_LEVEL_CHANGE  SaveDataCenter::AddMaxSceneCoinNumLevel    none
//   GameScene: the coin cap recomputed
// EVENT_MONEY_CHANGE                     SaveDataCenter::AddMoney; ClientManager::  none
//   nobody                               AddMoneyToCurSceneUser in a visited world
// EVENT_NET_ERROR                        NetManager::ParseResult, result code != 0  int* result code
//   ClientManager
// EVENT_SCENE_LEVEL_CHANGE               SaveDataCenter::AddSceneLevel              none
//   GameScene; the main and background battle layers; collectors; BossManager
// EVENT_TICKET_CHANGE                    SaveDataCenter::AddTicket                  none
//   nobody
// EVENT_TOWER_CHANGE                     SaveDataCenter::SetTowerInfo; FormationWnd sTowerChangeInfo*
//   the main battle layer: the base's tower replaced
// EVENT_TOWER_CHANGE_CONTEXT             SaveDataCenter::SetTowerInfoByBaseID       sTowerChangeInfo*
//   the main battle layer: the base's tower takes its new record
// EVENT_TOWER_UNLOCK                     SaveDataCenter::UnlockTower                sTowerInfo* (id only)
//   nobody
// EVENT_USE_BIND_DATA_SUCCESS            ClientManager after EVENT_CLIENT_UPDATE_   none
//   ClientManager; the friends,          DATA; the settings tab after a takeover
//   likes and ranks tabs

inline constexpr char EVENT_ANGLE_APPEAR[] = "Custom_Angle_Appear";
inline constexpr char EVENT_ANGLE_DROP_PRESENT[] = "Custom_Angle_Drop_Present";
inline constexpr char EVENT_ANGLE_LEVEL_CHANGE[] = "Custom_Angle_Level_Change";
inline constexpr char EVENT_AUTO_CLICK_LEVEL_CHANGE[] = "Custom_AutoClickLevel_Change";
inline constexpr char EVENT_BASE_CHANGE[] = "Custom_Base_Change";
inline constexpr char EVENT_BASE_UNLOCK[] = "Custom_Base_Unlock";
inline constexpr char EVENT_BOSS_DROP_PRESENT[] = "Custom_Boss_Drop_Present";
inline constexpr char EVENT_BOSS_STATE_CHANGE[] = "Custom_Boss_State_Change";
inline constexpr char EVENT_BOX_LEVEL_CHANGE[] = "Custom_BoxLevel_Change";
inline constexpr char EVENT_CLICK_LEVEL_CHANGE[] = "Custom_ClickLevel_Change";
inline constexpr char EVENT_CLIENT_DELETE_FRIEND[] = "Custom_Client_Delete_Friend";
inline constexpr char EVENT_CLIENT_INVITE_CHANGE[] = "Custom_Client_Invite_Change";
inline constexpr char EVENT_CLIENT_LIKE_CHANGE[] = "Custom_Client_Like_Change";
inline constexpr char EVENT_CLIENT_NEW_FRIEND[] = "Custom_Client_New_Friend";
inline constexpr char EVENT_CLIENT_UPDATE_DATA[] = "Custom_Client_Update_Data";
inline constexpr char EVENT_COLLECTOR_LEVEL_CHANGE[] = "Custom_CollectorLevel_Change";
inline constexpr char EVENT_LANGUAGE_CHANGE[] = "Custom_Language_Change";
inline constexpr char EVENT_MAX_SCENE_COIN_NUM_LEVEL_CHANGE[] = "Custom_MaxSceneCoinNumLevel_Change";
inline constexpr char EVENT_MONEY_CHANGE[] = "Custom_Money_Change";
inline constexpr char EVENT_NET_ERROR[] = "Custom_Net_Error";
inline constexpr char EVENT_SCENE_LEVEL_CHANGE[] = "Custom_SceneLevel_Change";
inline constexpr char EVENT_TICKET_CHANGE[] = "Custom_Ticket_Change";
inline constexpr char EVENT_TOWER_CHANGE[] = "Custom_Tower_Change";
inline constexpr char EVENT_TOWER_CHANGE_CONTEXT[] = "Custom_Tower_Change_Context";
inline constexpr char EVENT_TOWER_UNLOCK[] = "Custom_Tower_Unlock";
inline constexpr char EVENT_USE_BIND_DATA_SUCCESS[] = "Custom_UseBindData_Success";

// Every event name, for walks over the whole set.
inline constexpr const char* ALL_CUSTOM_EVENTS[] = {
    EVENT_ANGLE_APPEAR,         EVENT_ANGLE_DROP_PRESENT,
    EVENT_ANGLE_LEVEL_CHANGE,   EVENT_AUTO_CLICK_LEVEL_CHANGE,
    EVENT_BASE_CHANGE,          EVENT_BASE_UNLOCK,
    EVENT_BOSS_DROP_PRESENT,    EVENT_BOSS_STATE_CHANGE,
    EVENT_BOX_LEVEL_CHANGE,     EVENT_CLICK_LEVEL_CHANGE,
    EVENT_CLIENT_DELETE_FRIEND, EVENT_CLIENT_INVITE_CHANGE,
    EVENT_CLIENT_LIKE_CHANGE,   EVENT_CLIENT_NEW_FRIEND,
    EVENT_CLIENT_UPDATE_DATA,   EVENT_COLLECTOR_LEVEL_CHANGE,
    EVENT_LANGUAGE_CHANGE,      EVENT_MAX_SCENE_COIN_NUM_LEVEL_CHANGE,
    EVENT_MONEY_CHANGE,         EVENT_NET_ERROR,
    EVENT_SCENE_LEVEL_CHANGE,   EVENT_TICKET_CHANGE,
    EVENT_TOWER_CHANGE,         EVENT_TOWER_CHANGE_CONTEXT,
    EVENT_TOWER_UNLOCK,         EVENT_USE_BIND_DATA_SUCCESS,
};

// Payload of EVENT_TOWER_CHANGE and EVENT_TOWER_CHANGE_CONTEXT: a new tower id below 1 leaves the base empty.
struct sTowerChangeInfo {
    int32_t m_nBaseID = 0;
    int32_t m_nOldTowerID = 0;
    int32_t m_nNewTowerID = 0;
};
static_assert(sizeof(sTowerChangeInfo) == 12, "the tower-change record is three int32 values");

// Sends a custom event to every listener of that name through the engine's dispatcher; returns once all ran.
void DispatchCustomEvent(const char* name, void* data = nullptr);
