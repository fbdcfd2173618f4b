/*
 * Keeps the player's account and save in step with the server and serves the save of whichever
 * player's game is shown. Create starts the login and two repeating timers; a good login or
 * registration reply fills the account and uploads the save. A sync error leads through a question
 * to a new key and the server's copy. Visits fetch, bound and cache other players' saves, and the
 * scene getters choose between cache and own save by m_nCurGameUserID. Callbacks that capture this
 * need the manager to outlive its requests.
 */
#include "online/client_manager.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "common/custom_events.h"
#include "common/digest.h"
#include "common/tools.h"
#include "data/config_record_rules.h"
#include "data/data_center.h"
#include "data/save_data_center.h"
#include "data/save_envelope.h"
#include "data/save_keys.h"
#include "engine/app/director.h"
#include "engine/events/event_custom.h"
#include "engine/events/event_dispatcher.h"
#include "engine/scheduler/scheduler.h"
#include "online/energy_manager.h"
#include "ui/confirm_wnd.h"
#include "ui/ui_manager.h"
#include "ui/wnd_base.h"

ClientManager* ClientManager::s_Instance = nullptr;

namespace {

// Timers are addressed by key and target; these two keys are used again to stop or test a timer.
constexpr char kLoginTimerKey[] = "loginTime";
constexpr char kSyncDialogKey[] = "syncDialog";
constexpr float kLoginRetry = 60.0f;
constexpr float kSaveInterval = 300.0f;
constexpr float kBeatHeartInterval = 30.0f;
// Up to and including this step Create adds the built-in friends; from 2200 on it leaves them out.
constexpr int kLastGuidStepWithFriends = 2199;
// Written as the first item of the tower list; ParseGlobalData refuses a save that carries another
// number.
constexpr int kTowerListVersion = 1;

engine::Scheduler* Timers() {
    return engine::Director::getInstance()->getScheduler();
}

void Dispatch(const char* name, void* payload = nullptr) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, payload);
}

SaveDataCenter* Save() {
    return SaveDataCenter::GetInstance();
}

// One built-in tutorial friend: the record's levels, bases and towers.
struct sBuiltInTower {
    int baseID;
    int towerID;
    float x, y;
    float startDelay;
};
// The table below fills this struct by position, so reordering the five integers would silently
// swap levels between fields.
struct sBuiltInFriend {
    int id;
    const char* nameKey;
    std::vector<int> bases;
    int box, click, maxCoin, autoClick, collector;
    std::vector<sBuiltInTower> towers;
};

const std::vector<sBuiltInFriend>& BuiltInFriends() {
    // In both rows each tower stands on a base from the unlocked list: bases 3 to 8 in the first,
    // 1 to 10 without 5 in the second.
    static const std::vector<sBuiltInFriend> friends = {
        {-1,
         "VisiteFriendName1",
         {5, 7, 8, 4, 6, 3},
         2,
         3,
         4,
         2,
         1,
         {{3, 101, 45.65f, 79.07f, 0},
          {4, 106, -79.28f, 137.32f, 0},
          {5, 111, 0, 0, 0},
          {6, 213, 0, 0, 0},
          {7, 206, -15.81f, 74.29f, 0},
          {8, 201, 18.81f, 68.3f, 0}}},
        {-2,
         "VisiteFriendName2",
         {6, 8, 7, 9, 10, 1, 2, 3, 4},
         4,
         9,
         6,
         7,
         3,
         {{1, 1606, 37.38f, 64.74f, 0},
          {2, 1606, -80.15f, 138.83f, 0},
          {3, 1606, 40.63f, 70.37f, 0},
          {4, 1606, -66.67f, 115.48f, 0},
          {6, 104, 0, 0, 0},
          {7, 101, 34.03f, 58.95f, 0},
          {8, 101, -50.85f, 88.08f, 0},
          {9, 406, 190.75f, 465.07f, 2.5f},
          {10, 406, -190.25f, 467.07f, 0}}},
    };
    return friends;
}

// The save text of a record and its placed towers, in ascending base id.
std::string SaveText(const sGlobalData& record, const std::map<int, sTowerSaveInfo>& towers) {
    // Towers on bases 3 and 5 give record&1,3#tower,5#tower. ParseGlobalData cuts at the first
    // '&', then at commas, then at the first '#', so writer and reader have to change together.
    std::string text = record.GetSaveString() + "&" + std::to_string(kTowerListVersion);
    for (const auto& entry : towers)
        text += "," + std::to_string(entry.first) + "#" + entry.second.GetSaveString();
    return text;
}

// The name and counters every account reply carries.
void TakeProfile(sAccountInfo& account, const NetManager::sSelfUserInfo& info) {
    // The user id, the connect pair and the update time are left alone here; callers that accept
    // them set them themselves.
    account.m_strName = info.m_strName;
    account.m_strFbid = info.m_strFbid;
    account.m_nLikeNum = info.m_nLikeNum;
    account.m_nInviteNum = info.m_nInviteNum;
    account.m_nInviteID = info.m_nInviteID;
}

}  // namespace

ClientManager* ClientManager::GetInstance() {
    if (!s_Instance) s_Instance = new ClientManager();
    return s_Instance;
}

int ClientManager::OwnUserID() const {
    return Save()->GetAccountInfo()->m_nUserID;
}

bool ClientManager::Create() {
    // The first attempt is a direct call; later ones come from the retry timer.
    LoginTimer(0);
    Timers()->schedule([this](float dt) { SaveDataTimer(dt); }, this, kSaveInterval, false, "saveDataTime");
    Timers()->schedule([this](float dt) { BeatHeartTimer(dt); }, this, kBeatHeartInterval, false,
                       "beatHeartTimer");
    // Both ids start as the own id, so the scene getters begin with the player's own save.
    // FollowOwnID moves them along if registration brings another id.
    m_nCurGameUserID = OwnUserID();
    m_nGotoUserID = m_nCurGameUserID;
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    m_vecListener.push_back(events->addCustomEventListener(
        EVENT_NET_ERROR, [this](engine::EventCustom* event) { OnNetErrorEvent(event); }));
    m_vecListener.push_back(events->addCustomEventListener(
        EVENT_USE_BIND_DATA_SUCCESS, [this](engine::EventCustom* event) { OnUserBindDataEvent(event); }));
    if (Save()->GetGlobalData(true)->m_nGuidStep <= kLastGuidStepWithFriends) AddBuiltInFriends();
    return true;
}

// Puts ready-made saves straight into the visit cache, so that a visit to one of these ids is
// answered without a request.
void ClientManager::AddBuiltInFriends() {
    for (const sBuiltInFriend& row : BuiltInFriends()) {
        sOthersData data;
        sGlobalData& record = data.m_sGlobalData;
        record.m_nSceneLevel = 0;
        // The rows hold six and nine ids; a longer one has to stay within the 18 slots that
        // IsCurSceneUserBaseUnlock searches.
        for (size_t i = 0; i < row.bases.size(); ++i) record.m_arrUnlockedBaseID[i] = row.bases[i];
        record.m_nBoxLevel = row.box;
        record.m_nClickPowerLevel = row.click;
        record.m_nMaxSceneCoinLevel = row.maxCoin;
        record.m_nAutoClickLevel = row.autoClick;
        record.m_nCollectorLevel = row.collector;
        for (const sBuiltInTower& tower : row.towers) {
            sTowerSaveInfo& info = data.m_mapTowerSaveInfo[tower.baseID];
            info.m_nSaveType = 0;
            info.m_nTowerID = tower.towerID;
            info.m_vec2AimDirection = engine::Vec2(tower.x, tower.y);
            info.m_fStartDelay = tower.startDelay;
        }
        data.m_sAccountInfo.m_nUserID = row.id;
        data.m_sAccountInfo.m_strName = DataCenter::GetInstance()->GetStringResInfo(row.nameKey);
        // Subtracting this largest value from the current time gives a hugely negative age, so the
        // entry passes the freshness test and is not fetched from the server.
        data.m_llFetchTime = std::numeric_limits<int64_t>::max();
        m_mapOthersData[row.id] = data;
    }
}

// Session ------------------------------------------------------------------------------------------------

void ClientManager::ScheduleLoginRetry() {
    // Arms one further attempt. LoginTimer removes the timer when it runs, so each failure has to
    // arm the next attempt anew.
    Timers()->schedule([this](float dt) { LoginTimer(dt); }, this, kLoginRetry, 0, kLoginRetry, false,
                       kLoginTimerKey);
}

void ClientManager::LoginTimer(float) {
    Timers()->unschedule(kLoginTimerKey, this);
    NetManager* net = NetManager::GetInstance();
    const sAccountInfo* account = Save()->GetAccountInfo();
    // Covers only a request that was not sent. A failed reply arms the retry in its own handler,
    // so both kinds of failure lead back here.
    bool sent = false;
    // Without a uid the account has to register first; OnRegistered stores the uid and key that
    // later logins use.
    if (!account->m_strUid.empty()) {
        net->SetConnectInfo(account->m_strUid, account->m_strKey);
        sent = net->Login([this](bool ok, NetManager::sSelfUserInfo* info) { OnLoginReply(ok, info); });
    } else {
        sent = net->Register([this](bool ok, NetManager::sSelfUserInfo* info) { OnRegistered(ok, info); });
    }
    if (!sent) ScheduleLoginRetry();
}

void ClientManager::FollowOwnID(int oldOwnID) {
    // The two ids are checked separately. If the own id goes from 0 to 57, a current id of 0
    // becomes 57, while a visit to player 12 stays at 12. Without this step IsSelfGameRunning
    // would turn false in the player's own game.
    const int own = OwnUserID();
    if (m_nCurGameUserID == oldOwnID) m_nCurGameUserID = own;
    if (m_nGotoUserID == oldOwnID) m_nGotoUserID = own;
}

void ClientManager::OnRegistered(bool ok, NetManager::sSelfUserInfo* info) {
    if (!ok || !info) return ScheduleLoginRetry();
    sAccountInfo* account = Save()->GetAccountInfo();
    // Read before the record is overwritten, because FollowOwnID has to find the ids that still
    // hold the old value.
    const int oldOwnID = account->m_nUserID;
    account->m_nUserID = info->m_nID;
    account->m_strUid = info->m_strUid;
    account->m_strKey = info->m_strKey;
    TakeProfile(*account, *info);
    account->m_llUpdateTime = info->m_llUpdateTime;
    Save()->SaveAccountData();
    FollowOwnID(oldOwnID);
    // The new pair has to be in place before SaveData sends its upload.
    NetManager::GetInstance()->SetConnectInfo(account->m_strUid, account->m_strKey);
    m_bLogin = true;
    // A new account holds no save on the server yet.
    SaveData();
}

void ClientManager::OnLoginReply(bool ok, NetManager::sSelfUserInfo* info) {
    if (!ok || !info) return ScheduleLoginRetry();
    sAccountInfo* account = Save()->GetAccountInfo();
    TakeProfile(*account, *info);
    Save()->SaveAccountData();
    FollowOwnID(account->m_nUserID);
    // These two go out with a null payload, while ApplyEvents sends the same events with a list of
    // ids, so listeners have to cope with both.
    Dispatch(EVENT_CLIENT_INVITE_CHANGE);
    Dispatch(EVENT_CLIENT_LIKE_CHANGE);
    m_bLogin = true;
    SaveData();
}

void ClientManager::SaveData() {
    const std::string& wrapped = GetFormattedSelfSavedData();
    // Empty means the save text was too long; nothing is sent and the stored update time stays as
    // it was.
    if (wrapped.empty()) return;
    NetManager::GetInstance()->SetData(wrapped, Save()->GetGlobalData(true)->m_llMaxDps,
                                       [](bool ok, int64_t updateTime) {
                                           if (!ok) return;
                                           // The time comes from the reply, not from the local
                                           // clock. OnServerCopy compares it with the time of the
                                           // server's copy to see which is newer.
                                           Save()->GetAccountInfo()->m_llUpdateTime = updateTime;
                                           Save()->SaveAccountData();
                                       });
}

const std::string& ClientManager::GetFormattedSelfSavedData() {
    // One static string backs every returned reference, so the next call overwrites the text an
    // earlier caller still refers to.
    static std::string s_text;
    s_text = FormatSavedData(*Save()->GetGlobalData(true), Save()->GetAllTowerInfo());
    return s_text;
}

std::string ClientManager::FormatSavedData(const sGlobalData& record,
                                           const std::map<int, sTowerSaveInfo>& towers) {
    const std::string text = SaveText(record, towers);
    // A text the upload's buffer cannot hold is not sent.
    if (text.size() > kMaxSaveTextLength) return std::string();
    // The envelope goes on first and base64 last; ParseGlobalData takes them off in the opposite
    // order.
    return EncodeBase64(SaveEnvelope::Wrap(text.data(), static_cast<int>(text.size()), kSaveKey));
}

// Limits a parsed server copy before it replaces the own save. Towers on an id that is no base, or
// refused by their own ApplyRules, are dropped; the loop goes on from erase's return value because
// the erased iterator is no longer valid.
void ClientManager::BoundServerSave(sGlobalData& record, std::map<int, sTowerSaveInfo>& towers) {
    const ConfigRecordRules rules;
    record.ApplyStoredRules(&rules);
    for (auto it = towers.begin(); it != towers.end();) {
        it->second.BoundNumbers();
        const bool keep = rules.IsBaseID(it->first) && it->second.ApplyRules(rules);
        it = keep ? std::next(it) : towers.erase(it);
    }
}

// Undoes FormatSavedData. An empty text counts as success and leaves both outputs as they came in.
// A text that fails at base64 or the envelope is refused silently, while a bad record or tower
// list also shows a message. After false the outputs may be partly filled, so callers use them
// only after true.
bool ClientManager::ParseGlobalData(const std::string& text, sGlobalData& record,
                                    std::map<int, sTowerSaveInfo>& towers) {
    if (text.empty()) return true;
    std::string wrapped;
    std::string plain;
    if (!DecodeBase64(text, wrapped) || wrapped.empty()) return false;
    if (!SaveEnvelope::Unwrap(wrapped.data(), static_cast<int>(wrapped.size()), kSaveKey, plain))
        return false;
    const size_t amp = plain.find('&');
    // Without an '&' the position is npos and substr passes the whole text to the record; the save
    // is then refused for its missing tower list.
    if (!record.ParseString(plain.substr(0, amp)) || amp == std::string::npos) {
        OnNetDataError();
        return false;
    }
    std::vector<std::string> items = Func_Split(plain.substr(amp + 1), ',');
    // atoi gives 0 for text that is no number, so a damaged version fails this test too.
    if (items.empty() || std::atoi(items[0].c_str()) != kTowerListVersion) {
        OnNetDataError();
        return false;
    }
    // Starts behind the version. An item 5#abc hands abc to the tower on base 5; an item without
    // '#' is skipped, and a base listed twice is parsed into the same entry again.
    for (size_t i = 1; i < items.size(); ++i) {
        const size_t hash = items[i].find('#');
        if (hash == std::string::npos) continue;
        const int baseID = std::atoi(items[i].substr(0, hash).c_str());
        towers[baseID].ParseString(kTowerListVersion, items[i].substr(hash + 1));
    }
    return true;
}

void ClientManager::OnNetDataError() {
    UIManager::GetInstance()->PopTipsWnd(TIPS_YES, "Tips_NetDataError", nullptr);
}

void ClientManager::OnUserBindDataEvent(engine::EventCustom*) {
    // OnServerCopy dispatches this event as well. With the flag cleared, the next GetFriendList
    // asks the server instead of answering from the old list.
    m_bFriendListReady = false;
    m_vecFriendID.clear();
}

// Heartbeat ----------------------------------------------------------------------------------------------

void ClientManager::BeatHeartTimer(float) {
    NetManager::GetInstance()->BeatHeart([this](bool ok, std::vector<NetManager::sBeatHeartEvent>* events,
                                                std::vector<NetManager::sBeatHeartStaticEvent>* gifts) {
        // A failed beat is dropped without a retry of its own; the repeating timer sends the next
        // one.
        if (!ok || !events || !gifts) return;
        ApplyEvents(*events);
        ApplyGifts(*gifts);
    });
}

// One beat can carry several events of a kind. They are gathered first, so the account is saved at
// most once and invites and likes are announced with one event each, however many came in.
void ClientManager::ApplyEvents(const std::vector<NetManager::sBeatHeartEvent>& events) {
    // Invites and likes: the ids in list order and the largest count of each kind.
    std::vector<int> ids[2];
    int counts[2] = {0, 0};
    for (const NetManager::sBeatHeartEvent& event : events) {
        if (event.m_nType == BEAT_HEART_NEW_FRIEND) {
            AddFriendCache(std::atoi(event.m_strParam.c_str()));
            continue;
        }
        if (event.m_nType != BEAT_HEART_INVITE && event.m_nType != BEAT_HEART_LIKE) continue;
        const int kind = event.m_nType == BEAT_HEART_INVITE ? 0 : 1;
        // The parameter holds an id and a count: likes of 12,40 and 15,41 give the ids 12 and 15
        // and the count 41. With fewer than two values the event is skipped.
        std::vector<int> values = Func_Split_Int(event.m_strParam, ',');
        if (values.size() < 2) continue;
        ids[kind].push_back(values[0]);
        counts[kind] = std::max(counts[kind], values[1]);
    }
    sAccountInfo* account = Save()->GetAccountInfo();
    int32_t* fields[2] = {&account->m_nInviteNum, &account->m_nLikeNum};
    bool changed = false;
    for (int kind = 0; kind < 2; ++kind) {
        // Counts only rise here. An equal or lower one leaves the account alone, but the ids are
        // still announced below.
        if (counts[kind] <= *fields[kind]) continue;
        *fields[kind] = counts[kind];
        changed = true;
    }
    if (changed) Save()->SaveAccountData();
    // The payload points to a local vector, so listeners have to read or copy it during the
    // dispatch.
    if (!ids[0].empty()) Dispatch(EVENT_CLIENT_INVITE_CHANGE, &ids[0]);
    if (!ids[1].empty()) Dispatch(EVENT_CLIENT_LIKE_CHANGE, &ids[1]);
}

void ClientManager::ApplyGifts(const std::vector<NetManager::sBeatHeartStaticEvent>& gifts) {
    std::string texts;
    for (const NetManager::sBeatHeartStaticEvent& gift : gifts) {
        const std::string& param = gift.m_strParam;
        switch (gift.m_nType) {
            case BEAT_GIFT_MONEY:
                // Only a positive amount is booked, so a gift cannot take money away; tickets
                // follow the same rule.
                if (GetNumberFromString(param) > 0) Save()->AddMoney(GetNumberFromString(param), true);
                break;
            case BEAT_GIFT_TICKET:
                if (std::atoi(param.c_str()) > 0) Save()->AddTicket(std::atoi(param.c_str()));
                break;
            case BEAT_GIFT_TOWER: {
                const int id = std::atoi(param.c_str());
                // This break leaves the switch and not the loop: an unknown tower id skips one
                // gift and the rest are still applied.
                if (!DataCenter::GetInstance()->GetTowerInfo(id)) break;
                Save()->UnlockTower(id);
                Save()->AddNumTowerNum(id, 1);
                UIManager::GetInstance()->OnMsgByType(WND_FUNC, "NewTower", 0, 0);
                break;
            }
            case BEAT_GIFT_TEXT:
                // The texts of one beat are joined, A and B becoming A|B, so that they open one
                // window instead of one each.
                texts += (texts.empty() ? "" : "|") + param;
                break;
            default:
                break;
        }
    }
    if (!texts.empty()) UIManager::GetInstance()->PopTipsWnd(TIPS_PAGES, texts, nullptr);
}

// Re-sync ------------------------------------------------------------------------------------------------

void ClientManager::OnNetErrorEvent(engine::EventCustom* event) {
    const int* code = event ? static_cast<const int*>(event->getUserData()) : nullptr;
    // m_bAsking is set from the error until the answer, m_bSyncing while the new key is awaited.
    // During both, further sync errors open no second question.
    if (!code || *code != NET_RET_SYNC_DATA || m_bSyncing || m_bAsking) return;
    m_bAsking = true;
    AskToSync();
}

void ClientManager::AskToSync() {
    // Without a canvas the question could not be shown and would count as "no": wait for one.
    if (!UIManager::GetInstance()->GetCanvas()) {
        // The timer calls this function again at each tick, so the test keeps it from being
        // scheduled twice. It is removed below as soon as a canvas exists.
        if (!Timers()->isScheduled(kSyncDialogKey, this))
            Timers()->schedule([this](float) { AskToSync(); }, this, 0.2f, false, kSyncDialogKey);
        return;
    }
    Timers()->unschedule(kSyncDialogKey, this);
    UIManager::GetInstance()->PopTipsWnd(TIPS_YES_NO, "Tips_ConfirmToSyncData",
                                         [this](bool yes) { OnSyncAnswer(yes); });
}

void ClientManager::OnSyncAnswer(bool yes) {
    m_bAsking = false;
    if (!yes) {
        // A no closes the game; only a yes goes on to ask for the key.
        engine::Director::getInstance()->end();
        return;
    }
    m_bSyncing = true;
    const bool sent = NetManager::GetInstance()->GetKey([this](bool ok, std::string key) {
        // Cleared before the result is looked at, so that after a failed reply the next sync error
        // can ask again.
        m_bSyncing = false;
        if (!ok) return;
        // The key has to be set before GetData is sent, which is why that request is nested in
        // this reply.
        NetManager::GetInstance()->SetConnectKey(key);
        NetManager::GetInstance()->GetData([this](bool dataOk, NetManager::sSelfUserInfo* info) {
            if (dataOk && info) OnServerCopy(info);
        });
    });
    // No reply will clear the flag for a request that was not sent; left set, it would block every
    // later sync question.
    if (!sent) m_bSyncing = false;
}

void ClientManager::OnServerCopy(NetManager::sSelfUserInfo* info) {
    sAccountInfo* account = Save()->GetAccountInfo();
    // Only a newer copy that holds a save replaces ours.
    if (info->m_llUpdateTime <= account->m_llUpdateTime || info->m_strData.empty()) return;
    TakeProfile(*account, *info);
    account->m_llUpdateTime = info->m_llUpdateTime;
    Save()->SaveAccountData();
    // Parsed into locals, so the own save is touched only after the whole text has been accepted.
    sGlobalData record;
    std::map<int, sTowerSaveInfo> towers;
    if (ParseGlobalData(info->m_strData, record, towers)) {
        BoundServerSave(record, towers);
        // Replaces the whole map through the returned reference: towers that the server's copy
        // lacks disappear from the own save.
        Save()->GetAllTowerInfo() = towers;
        Save()->SaveTowerData();
        Save()->SaveGlobalData(&record, true);
        EnergyManager::GetInstance()->LoadSavedData();
    }
    Dispatch(EVENT_CLIENT_UPDATE_DATA);
    Dispatch(EVENT_USE_BIND_DATA_SUCCESS);
    GoToMyGame();
}

// Routing ------------------------------------------------------------------------------------------------

bool ClientManager::IsSelfGameRunning() const {
    // The scene getters below branch on this: equal ids lead to the own save, different ones to
    // the visit cache.
    return OwnUserID() == m_nCurGameUserID;
}

// The pointer leads into the own save or into a cache entry, and is null if the visited player is
// not cached. Fetching a stale entry again erases it, so the pointer must not be kept across such
// a fetch.
sGlobalData* ClientManager::GetCurSceneUserGlobalData() {
    if (IsSelfGameRunning()) return Save()->GetGlobalData(true);
    sOthersData* data = GetOthersData(m_nCurGameUserID);
    return data ? &data->m_sGlobalData : nullptr;
}

sAccountInfo* ClientManager::GetCurSceneUserAccountData() {
    if (IsSelfGameRunning()) return Save()->GetAccountInfo();
    sOthersData* data = GetOthersData(m_nCurGameUserID);
    return data ? &data->m_sAccountInfo : nullptr;
}

std::map<int, sTowerSaveInfo>* ClientManager::GetCurSceneUserTowerData() {
    if (IsSelfGameRunning()) return &Save()->GetAllTowerInfo();
    sOthersData* data = GetOthersData(m_nCurGameUserID);
    return data ? &data->m_mapTowerSaveInfo : nullptr;
}

sTowerSaveInfo* ClientManager::GetCurSceneUserTowerByBaseID(int baseID) {
    std::map<int, sTowerSaveInfo>* towers = GetCurSceneUserTowerData();
    if (!towers) return nullptr;
    auto found = towers->find(baseID);
    return found == towers->end() ? nullptr : &found->second;
}

bool ClientManager::IsCurSceneUserBaseUnlock(int baseID) {
    if (IsSelfGameRunning()) return Save()->IsBaseUnlock(baseID);
    const sGlobalData* record = GetCurSceneUserGlobalData();
    if (!record) return false;
    const int32_t* bases = record->m_arrUnlockedBaseID;
    // The 18 is the number of slots searched and has to match the array in sGlobalData.
    return std::find(bases, bases + 18, baseID) != bases + 18;
}

void ClientManager::AddMoneyToCurSceneUser(int64_t money) {
    if (IsSelfGameRunning()) return Save()->AddMoney(money, true);
    sGlobalData* record = GetCurSceneUserGlobalData();
    if (!record) return;
    // On a visit the money goes only into the cached copy. It is neither saved nor sent, and is
    // gone once the entry is replaced.
    record->m_llMoney += money;
    Dispatch(EVENT_MONEY_CHANGE);
}

int64_t ClientManager::GetCurSceneUserMoney() {
    const sGlobalData* record = GetCurSceneUserGlobalData();
    // Zero can also mean that the visited player is not cached.
    return record ? record->m_llMoney : 0;
}

// Visits -------------------------------------------------------------------------------------------------

sOthersData* ClientManager::GetOthersData(int id) {
    // This overload looks only in the cache and ignores the entry's age; the one with a callback
    // checks the age and fetches.
    auto found = m_mapOthersData.find(id);
    return found == m_mapOthersData.end() ? nullptr : &found->second;
}

bool ClientManager::TakeOthersData(int id, const NetManager::sOtherUserInfo& info) {
    // Built aside and stored at the end, so a text that cannot be parsed leaves no half-filled
    // entry in the cache.
    sOthersData data;
    if (!ParseGlobalData(info.m_strData, data.m_sGlobalData, data.m_mapTowerSaveInfo)) return false;
    // Another player's save is outside input: indexes beyond the tables count as none.
    const ConfigRecordRules rules;
    data.m_sGlobalData.ApplyRules(rules);
    for (auto it = data.m_mapTowerSaveInfo.begin(); it != data.m_mapTowerSaveInfo.end();) {
        const bool keep = rules.IsBaseID(it->first) && it->second.ApplyRules(rules);
        it = keep ? std::next(it) : data.m_mapTowerSaveInfo.erase(it);
    }
    data.m_sAccountInfo.m_nUserID = info.m_nID;
    data.m_sAccountInfo.m_strName = info.m_strName;
    data.m_sAccountInfo.m_strFbid = info.m_strFbid;
    data.m_sAccountInfo.m_nLikeNum = info.m_nLikeNum;
    data.m_llFetchTime = GetCurrentTimeS();
    // Filed under the id that was asked for, since the waiting callback looks the entry up by that
    // id.
    m_mapOthersData[id] = data;
    return true;
}

bool ClientManager::GetOthersData(int id, std::function<void(sOthersData*)> cb) {
    if (!cb) return false;
    sOthersData* cached = GetOthersData(id);
    // A fresh entry is answered within this call, so cb can run before the function returns. An
    // age equal to kOthersDataFresh already counts as stale.
    if (cached && GetCurrentTimeS() - cached->m_llFetchTime < kOthersDataFresh) {
        cb(cached);
        return true;
    }
    // The stale copy goes before the request is sent. Until a good reply arrives, lookups of this
    // id give null, and after a failed one they go on doing so.
    m_mapOthersData.erase(id);
    return NetManager::GetInstance()->GetOtherData(
        id, false, [this, id, cb](bool ok, NetManager::sOtherUserInfo* info) {
            // The order in the condition matters: TakeOthersData has to store the entry before
            // GetOthersData can find it. Any failure reaches cb as null.
            cb(ok && info && TakeOthersData(id, *info) ? GetOthersData(id) : nullptr);
        });
}

bool ClientManager::GotoOthersGame(int id, int openUI, std::function<void(bool)> cb) {
    // Set before the fetch, because a cached player starts the scene within this call. The failure
    // paths below put it back to OPEN_UI_NONE.
    m_nOpenUIType = openUI;
    // Captures id and cb by value, since the reply may come after this function has returned.
    auto done = [this, id, cb](sOthersData* data) {
        if (!data) {
            m_nOpenUIType = OPEN_UI_NONE;
            if (cb) cb(false);
            return;
        }
        // Only the target id changes here; the scene getters go on using m_nCurGameUserID.
        m_nGotoUserID = id;
        if (m_goToMyGameScene) m_goToMyGameScene();
        if (cb) cb(true);
    };
    // GetOthersData does not call done itself when it cannot send, so the reset and the answer to
    // cb follow here.
    if (GetOthersData(id, done)) return true;
    m_nOpenUIType = OPEN_UI_NONE;
    if (cb) cb(false);
    return false;
}

void ClientManager::GoToMyGame() {
    m_nGotoUserID = OwnUserID();
    if (m_goToMyGameScene) m_goToMyGameScene();
}

int ClientManager::GetOpenUIType() {
    int type = m_nOpenUIType;
    // Reading uses the value up: a second call gives OPEN_UI_NONE until another visit sets it.
    m_nOpenUIType = OPEN_UI_NONE;
    return type;
}

// Friends ------------------------------------------------------------------------------------------------

bool ClientManager::GetFriendList(std::function<void(bool, int, std::vector<int>*)> cb) {
    if (!cb) return false;
    if (m_bFriendListReady) {
        // From the cache the pointer leads to the member list itself, from a reply to the reply's
        // list. Callers should neither change it nor keep it.
        cb(true, Save()->GetAccountInfo()->m_nInviteNum, &m_vecFriendID);
        return true;
    }
    const bool sent =
        NetManager::GetInstance()->GetFriendList([this, cb](bool ok, int invites, std::vector<int>* ids) {
            if (!ok || !ids) return cb(false, 0, nullptr);
            // A flag and not the list's size marks the cache as filled, so a player without
            // friends does not cause a request each time.
            m_bFriendListReady = true;
            m_vecFriendID = *ids;
            Save()->GetAccountInfo()->m_nInviteNum = invites;
            Save()->SaveAccountData();
            cb(true, invites, ids);
        });
    // Unlike GetOthersData, this calls cb even if nothing was sent, on top of returning false, so
    // a caller should not report the failure twice.
    if (!sent) cb(false, 0, nullptr);
    return sent;
}

bool ClientManager::IsSelfFriend(int id, std::function<void(bool)> cb) {
    if (!cb) return false;
    return GetFriendList([id, cb](bool ok, int, std::vector<int>* ids) {
        // A failed list request also answers false, so false does not prove that the player is no
        // friend.
        cb(ok && ids && std::find(ids->begin(), ids->end(), id) != ids->end());
    });
}

bool ClientManager::AddFriend(int id, std::function<void(bool)> cb) {
    if (!cb) return false;
    const bool sent = NetManager::GetInstance()->AddFriend(id, [this, id, cb](bool ok) {
        // AddFriendCache sends a request of its own, so cb may run before the id is in
        // m_vecFriendID.
        if (ok) AddFriendCache(id);
        cb(ok);
    });
    if (!sent) cb(false);
    return sent;
}

void ClientManager::AddFriendCache(int id) {
    NetManager::GetInstance()->GetOtherData(id, true, [this, id](bool ok, NetManager::sOtherUserInfo* info) {
        if (!ok || !info) return;
        m_vecFriendID.push_back(id);
        // The event carries a pointer to this local, valid only during the dispatch.
        int payload = id;
        Dispatch(EVENT_CLIENT_NEW_FRIEND, &payload);
    });
}

bool ClientManager::DeleteFriend(int id, std::function<void(bool)> cb) {
    if (!cb) return false;
    const bool sent = NetManager::GetInstance()->DeleteFriend(id, [this, id, cb](bool ok) {
        if (ok) {
            auto found = std::find(m_vecFriendID.begin(), m_vecFriendID.end(), id);
            // An id missing from the cached list, for example because the list was never loaded,
            // is no error; the event still goes out.
            if (found != m_vecFriendID.end()) m_vecFriendID.erase(found);
            int payload = id;
            Dispatch(EVENT_CLIENT_DELETE_FRIEND, &payload);
        }
        cb(ok);
    });
    if (!sent) cb(false);
    return sent;
}

bool ClientManager::Like(int id, std::function<void(bool, int, int)> cb) {
    if (!cb) return false;
    const bool sent = NetManager::GetInstance()->Like(
        id, [this, id, cb](bool ok, int likeNum, int typeOrCooldown, int num) {
            // One reply value serves both outcomes, so cb has to check ok before reading the
            // middle number. A failed reply gives 0 as the last number, an unsent request 0 for
            // both.
            if (!ok) return cb(false, typeOrCooldown, 0);
            // Keeps a cached visit in step with the new count; a player who is not cached needs no
            // update.
            if (sOthersData* data = GetOthersData(id)) data->m_sAccountInfo.m_nLikeNum = likeNum;
            cb(true, typeOrCooldown, num);
        });
    if (!sent) cb(false, 0, 0);
    return sent;
}
