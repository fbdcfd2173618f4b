#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace engine::network {
class HttpResponse;
}

// Funnel event kinds of sendEvent.
enum eNetEventType {
    NET_EVENT_STEP = 0,   // one-off funnel steps ("StartClick", "StoryClick", ...)
    NET_EVENT_COUNT = 1,  // counted actions ("ClickNum", "CollectNum", ...)
};

// Result codes of an exchange besides the HTTP status codes, which are kept as they are.
enum eNetRetCode {
    NET_RET_OK = 0,
    NET_RET_DECRYPT_FAIL = -1,
    NET_RET_PARSE_JSON_FAIL = -2,
    NET_RET_NO_RETCODE = -3,
    NET_RET_LIKE_COOLDOWN = 2,
    NET_RET_SYNC_DATA = 10001,
};

// The game-server client: one operation per endpoint. Each builds a JSON object, wraps it in the envelope
// (digest, XOR, Base64), posts it to the base address plus the endpoint's path and turns the reply into typed
// values for its callback on the game thread. It also keeps the server clock and a cache of other players'
// records. Every operation returns whether a request was handed to the HTTP client.
class NetManager {
public:
    // The own account as the server returns it; absent members keep the cleared value.
    struct sSelfUserInfo {
        int32_t m_nID = 0;
        std::string m_strName;
        std::string m_strUid;
        std::string m_strFbid;
        std::string m_strKey;
        int32_t m_nLikeNum = 0;
        int32_t m_nInviteNum = 0;
        int32_t m_nInviteID = 0;
        std::string m_strData;
        int64_t m_llUpdateTime = 0;
        void Clear() { *this = sSelfUserInfo(); }
    };
    // Another player as list and record replies give it.
    struct sOtherUserInfo {
        int32_t m_nID = 0;
        std::string m_strName;
        std::string m_strFbid;
        int32_t m_nLikeNum = 0;
        int64_t m_llDps = 0;
        std::string m_strData;
    };
    // One element of a heartbeat's "eventlst" or "staticeventlst".
    struct sBeatHeartEvent {
        int32_t m_nType = 0;
        std::string m_strParam;
    };
    struct sBeatHeartStaticEvent {
        int32_t m_nType = 0;
        std::string m_strParam;
    };

    using SelfCallback = std::function<void(bool, sSelfUserInfo*)>;
    using OtherCallback = std::function<void(bool, sOtherUserInfo*)>;
    using BoolCallback = std::function<void(bool)>;
    using ListCallback = std::function<void(bool, int, std::vector<int>*)>;
    using BeatHeartCallback =
        std::function<void(bool, std::vector<sBeatHeartEvent>*, std::vector<sBeatHeartStaticEvent>*)>;

    // The base address used until "Config/ClientConfig.xml" names one: the development server.
    static const char kBuiltInAddress[];
    // Longest request text the staging buffer holds.
    static constexpr size_t kStagingSize = 65536;
    // Seconds the server clock runs on after its last reply.
    static constexpr int64_t kClockRunOn = 600;

    static NetManager* GetInstance();

    // Start-up step: the base address from "Config/ClientConfig.xml" (false when it does not parse), the
    // server-time timer and the saved server time.
    bool Create();
    void OnEnterBackground() {}
    // Back from the background: the server time is refreshed when the last refresh is 300 s old.
    void OnEnterForeground();

    // The envelope.
    // The request body of a JSON object; empty when its text does not fit the staging buffer.
    const std::string& GetEncryptParam(const rapidjson::Value& value);
    // Opens a reply into doc; true for a valid success. Sets the result code and error text.
    bool ParseResult(engine::network::HttpResponse* response, rapidjson::Document& doc);
    int GetRetCode() const { return m_nRetCode; }
    const std::string& GetErrorMsg() const { return m_strErrorMsg; }
    // Whether the last exchange got any HTTP response; a result code is meaningful only then.
    bool IsResponseReceived() const { return m_bResponseReceived; }
    static std::string GetBase64(const std::string& text);

    void SetConnectInfo(const std::string& uid, const std::string& key);
    void SetConnectKey(const std::string& key);
    // Whether requests can go out: the base address is https, or http to this machine.
    static bool IsAddressAllowed();
    // Whether an address may be used: https, or http to 127.0.0.0/8, ::1 or localhost.
    static bool IsAllowedAddress(const std::string& address);
    static const std::string& GetAddress() { return s_Address; }

    // The server clock: seconds, 0 while none is known.
    int64_t GetTime() const;
    // Asks "common/getTime" (the timer's callback).
    void UpdateTime(float);
    // "a-b-c-d-e" as a × 31536000 + b × 86400 + c × 3600 + d × 60 + e; fewer than five numbers give 0.
    static int64_t ParseDateTime(const std::string& text);

    // The cached record of another player, or null; sends nothing.
    sOtherUserInfo* GetOtherData(int id);
    void UpdateCacheInfo(const sOtherUserInfo& info);

    // Endpoints.
    bool GetServerTime(std::function<void(bool, int64_t)> cb);
    bool GetAdConfig(std::function<void(bool, std::string&)> cb);
    bool Log(const std::string& text, std::function<void()> cb = nullptr);
    bool sendEvent(int type, const std::string& key, const std::string& value);
    bool Register(SelfCallback cb);
    bool GetKey(std::function<void(bool, std::string)> cb);
    bool Login(SelfCallback cb);
    bool GetServerData(SelfCallback cb);
    bool GetData(SelfCallback cb);
    bool SetData(const std::string& data, int64_t dps, std::function<void(bool, int64_t)> cb);
    bool GetOtherData(int id, bool isBase, OtherCallback cb);
    bool ChangeName(const std::string& name, std::function<void(bool, std::string&)> cb);
    bool BindFB(const std::string& fbid, const std::string& token, BoolCallback cb);
    bool ReBindFB(const std::string& fbid, const std::string& token, BoolCallback cb);
    bool UseBindFB(const std::string& fbid, const std::string& token, SelfCallback cb);
    bool BeatHeart(BeatHeartCallback cb);
    bool AddFriend(int id, BoolCallback cb);
    bool DeleteFriend(int id, BoolCallback cb);
    bool FBInviteRet(const std::string& fbid, BoolCallback cb);
    bool GetFriendList(ListCallback cb);
    bool GetRandUserID(std::function<void(bool, int)> cb);
    bool Like(int id, std::function<void(bool, int, int, int)> cb);
    bool GetLike(int start, int end, ListCallback cb);
    bool GetRank(int start, int end, ListCallback cb);
    bool Steal(int id, std::function<void(bool, int, int)> cb);
    bool GetOfflinePrize(ListCallback cb);
    bool GetOtherOfflinePrize(int id, std::function<void(bool, int)> cb);

    // Back to the built-in address, for tests (the address outlives the instance).
    static void ResetAddressForTest();
    static void SetAddressForTest(const std::string& address);

private:
    using Reply = std::function<void(bool ok, rapidjson::Document& doc)>;

    NetManager() = default;

    // Takes the base address and tells once when it may not be used.
    void SetAddress(const std::string& address);
    // Starts "uid" and "key"; false when either is not known.
    bool PreAddParam(rapidjson::Document& doc);
    // Posts the enveloped object to the path; reply gets the opened document.
    bool Post(const char* path, const rapidjson::Document& request, Reply reply);
    bool PostBody(const char* path, const std::string& body, Reply reply);
    // An authenticated request with the endpoint's own members added by fill.
    bool PostAuth(const char* path, const std::function<void(rapidjson::Document&)>& fill, Reply reply);
    // The own-account endpoints: register, login, server data, data, use-bind.
    Reply SelfReply(SelfCallback cb);
    // The list endpoints: "count" member and list member into m_vecUserID.
    Reply ListReply(const char* countMember, const char* listMember, ListCallback cb);
    // The binding endpoints: the name and the social id into the account.
    Reply BindReply(const std::string& fbid, BoolCallback cb);
    bool PostBind(const char* path, const std::string& fbid, const std::string& token, Reply reply);
    // The reply handler found a needed member missing.
    void SetMissing(const char* message);
    void OnServerTime(int64_t date);

    friend class GameServices;  // deletes the instance between tests
    static NetManager* s_Instance;
    static std::string s_Address;

    bool m_bCreated = false;
    int32_t m_nRetCode = 0;
    std::string m_strErrorMsg;
    std::string m_strUid;
    std::string m_strKey;
    int64_t m_llServerTime = 0;
    int64_t m_llServerTimeLocal = 0;
    sSelfUserInfo m_sSelfUserInfo;
    sOtherUserInfo m_sOtherUserInfo;
    std::vector<sBeatHeartEvent> m_vecBeatHeartEvent;
    std::vector<sBeatHeartStaticEvent> m_vecBeatHeartStaticEvent;
    std::vector<int32_t> m_vecUserID;
    std::string m_strResult;
    int64_t m_llLastForegroundTime = 0;
    std::map<int32_t, sOtherUserInfo> m_mapUserCache;
    std::map<int32_t, int64_t> m_mapUserCacheTime;
    bool m_bResponseReceived = false;
    std::string m_strBody;  // the last request body (the static string callers hand over at once)
};

// The ad channel sent with "common/getAdConfig".
extern const char g_Channel[];
