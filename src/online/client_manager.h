#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/account_info.h"
#include "data/global_data.h"
#include "data/tower_save_info.h"
#include "online/net_manager.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
}  // namespace engine

// What the battle scene's UI layer opens when the own world is entered again.
enum eOpenUIType {
    OPEN_UI_FRIEND = 0,
    OPEN_UI_LIKE = 1,
    OPEN_UI_OFFLINE_PRIZE = 2,
    OPEN_UI_NONE = 3,
};

// Heartbeat event kinds ("eventlst").
enum eBeatHeartEventType {
    BEAT_HEART_NEW_FRIEND = 1,
    BEAT_HEART_INVITE = 2,
    BEAT_HEART_LIKE = 3,
};

// Heartbeat gift kinds ("staticeventlst").
enum eBeatHeartGiftType {
    BEAT_GIFT_MONEY = 1,
    BEAT_GIFT_TICKET = 2,
    BEAT_GIFT_TOWER = 3,
    BEAT_GIFT_TEXT = 4,
};

// One cached world of another player: record, placed towers and account, with when it was fetched.
struct sOthersData {
    sGlobalData m_sGlobalData;
    std::map<int, sTowerSaveInfo> m_mapTowerSaveInfo;
    sAccountInfo m_sAccountInfo;
    int64_t m_llFetchTime = 0;
    bool m_bStolen = false;  // a built-in friend was stolen from
    bool m_bLiked = false;   // a built-in friend was liked
};

// Keeps the account connected (register or log in, upload every 300 s, heartbeat every 30 s, the re-sync the
// server asks for) and decides whose world the battle scene shows: the own one or a visited player's cached
// copy. Every question the world asks about its owner goes through here.
class ClientManager {
public:
    // Longest save text that is uploaded (the staging buffer of the wrapped text).
    static constexpr size_t kMaxSaveTextLength = 4991;
    // Seconds a fetched world of a real player stays fresh.
    static constexpr int64_t kOthersDataFresh = 61;

    static ClientManager* GetInstance();

    // Start-up step: login, the upload and heartbeat timers, the listeners, the tutorial's friends.
    bool Create();
    void OnEnterBackground() {}
    void OnEnterForeground() {}

    // Session.
    void LoginTimer(float);
    void SaveDataTimer(float) { SaveData(); }
    // Uploads the own record and placed towers.
    void SaveData();
    void BeatHeartTimer(float);
    // The wrapped save text of the own record and towers (one static string, replaced by the next call).
    const std::string& GetFormattedSelfSavedData();
    // The wrapped save text of any record and towers, as an upload carries it; "" when it is too long.
    static std::string FormatSavedData(const sGlobalData& record,
                                       const std::map<int, sTowerSaveInfo>& towers);
    // Unwraps and parses a save text into record and towers; an empty text is true and changes nothing.
    bool ParseGlobalData(const std::string& text, sGlobalData& record, std::map<int, sTowerSaveInfo>& towers);
    // A save taken over from the server is outside input: every index and count is bounded by the
    // configuration, and towers on unknown bases or of unknown kinds are dropped.
    static void BoundServerSave(sGlobalData& record, std::map<int, sTowerSaveInfo>& towers);
    void OnNetErrorEvent(engine::EventCustom* event);
    void OnUserBindDataEvent(engine::EventCustom* event);
    void OnNetDataError();
    bool IsLogin() const { return m_bLogin; }

    // Routing: answers for the world on screen.
    bool IsSelfGameRunning() const;
    int GetCurGameUserID() const { return m_nCurGameUserID; }
    int GetCurUserID() const { return m_nCurGameUserID; }
    sGlobalData* GetCurSceneUserGlobalData();
    sAccountInfo* GetCurSceneUserAccountData();
    std::map<int, sTowerSaveInfo>* GetCurSceneUserTowerData();
    sTowerSaveInfo* GetCurSceneUserTowerByBaseID(int baseID);
    bool IsCurSceneUserBaseUnlock(int baseID);
    // Money caught in the world on screen; in a visited world only the copy changes.
    void AddMoneyToCurSceneUser(int64_t money);
    int64_t GetCurSceneUserMoney();

    // Visits.
    // The tutorial's two built-in friends, visited, liked and stolen from without a server.
    static bool IsBuiltInFriend(int id) { return id == -1 || id == -2; }
    sOthersData* GetOthersData(int id);
    // The cached world, or fetched when missing or 61 s old; cb gets null when it cannot be had.
    bool GetOthersData(int id, std::function<void(sOthersData*)> cb);
    bool GotoOthersGame(int id, int openUI, std::function<void(bool)> cb = nullptr);
    // Starts the change to the own world through the cloud transition (nothing until the app has set it).
    void GoToMyGame();
    // The scenes belong to the app, above this folder: it sets how a change of world starts.
    void SetGoToMyGameScene(std::function<void()> change) { m_goToMyGameScene = std::move(change); }
    // The transition reached its middle: the pending world becomes the shown one.
    void OnGotoComplete() { m_nCurGameUserID = m_nGotoUserID; }
    // What to open on entering the own world; reading it resets it to OPEN_UI_NONE.
    int GetOpenUIType();

    // Friends and likes.
    bool GetFriendList(std::function<void(bool, int, std::vector<int>*)> cb);
    bool IsSelfFriend(int id, std::function<void(bool)> cb);
    bool AddFriend(int id, std::function<void(bool)> cb);
    bool DeleteFriend(int id, std::function<void(bool)> cb);
    void AddFriendCache(int id);
    bool Like(int id, std::function<void(bool, int, int)> cb);

private:
    ClientManager() = default;

    int OwnUserID() const;
    void ScheduleLoginRetry();
    void OnRegistered(bool ok, NetManager::sSelfUserInfo* info);
    void OnLoginReply(bool ok, NetManager::sSelfUserInfo* info);
    // The pending and shown worlds follow a new own id where they were the old one.
    void FollowOwnID(int oldOwnID);
    // Opens the re-sync question now, or once a canvas can show it.
    void AskToSync();
    void OnSyncAnswer(bool yes);
    // The "user/getData" reply of a re-sync: a newer, non-empty copy replaces the own state.
    void OnServerCopy(NetManager::sSelfUserInfo* info);
    void AddBuiltInFriends();
    void ApplyEvents(const std::vector<NetManager::sBeatHeartEvent>& events);
    void ApplyGifts(const std::vector<NetManager::sBeatHeartStaticEvent>& gifts);
    // Parses a fetched world into its entry and passes it through the configuration's bounds.
    bool TakeOthersData(int id, const NetManager::sOtherUserInfo& info);

    friend class GameServices;  // deletes the instance between tests
    static ClientManager* s_Instance;

    std::vector<engine::EventListenerCustom*> m_vecListener;
    std::map<int, sOthersData> m_mapOthersData;
    int m_nGotoUserID = 0;
    int m_nCurGameUserID = 0;
    bool m_bLogin = false;
    bool m_bSyncing = false;
    bool m_bFriendListReady = false;
    std::vector<int> m_vecFriendID;
    int m_nOpenUIType = OPEN_UI_NONE;
    bool m_bAsking = false;  // the re-sync dialog is up or waiting for a canvas
    std::function<void()> m_goToMyGameScene;
};
