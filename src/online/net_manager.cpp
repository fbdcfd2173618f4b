/*
 * Talks to the game server over HTTP and keeps the server clock and a cache of other users'
 * records. An endpoint method fills a document, PostAuth adds the uid and key, Post seals it in an
 * envelope and PostBody checks the address and sends it. The reply comes back through ParseResult,
 * which opens and checks the envelope, and then through the endpoint's lambda to the caller's
 * callback. The last code and message, the result string and the lists handed to callbacks are
 * shared members that later replies overwrite, so a callback should copy what it wants to keep.
 */
#include "online/net_manager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <tinyxml2.h>

#include "common/custom_events.h"
#include "common/digest.h"
#include "common/tools.h"
#include "data/save_data_center.h"
#include "engine/app/director.h"
#include "engine/base/log.h"
#include "engine/events/event_dispatcher.h"
#include "engine/network/http_client.h"
#include "engine/network/http_request.h"
#include "engine/network/http_response.h"
#include "engine/scheduler/scheduler.h"
#include "online/analytics_manager.h"
#include "online/client_manager.h"
#include "online/fb_head_node.h"
#include "online/net_keys.h"

using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;

NetManager* NetManager::s_Instance = nullptr;
const char NetManager::kBuiltInAddress[] = "http://192.168.1.20:8080/gildmere/";
std::string NetManager::s_Address = NetManager::kBuiltInAddress;
const char g_Channel[] = "orgin";

namespace {

constexpr char kPlatform[] = "android";
// Seconds that must pass between two time requests caused by returning to the foreground.
constexpr int64_t kForegroundRefreshGap = 300;
// The server time is asked for again every ten minutes, when the clock stops running on.
constexpr float kUpdateTimeInterval = 600.0f;

// Whether the host part of an http address is this machine: 127.0.0.0/8, ::1 or localhost.
bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    unsigned a = 0, b = 0, c = 0, d = 0;
    char tail = 0;
    // A plain dotted quad converts exactly four items. One more character after it fills tail and
    // makes five, so a name that merely begins like a loopback address does not match.
    if (std::sscanf(host.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) != 4) return false;
    return a == 127 && b < 256 && c < 256 && d < 256;
}

}  // namespace

// https anywhere (certificates are checked), plain http only to this machine.
bool NetManager::IsAllowedAddress(const std::string& address) {
    if (address.rfind("https://", 0) == 0) return true;
    if (address.rfind("http://", 0) != 0) return false;
    std::string rest = address.substr(7);
    std::string host = rest.substr(0, rest.find('/'));
    // An IPv6 literal has colons of its own, so it is cut after its closing bracket, while other
    // hosts are cut at the first colon: "[::1]:8080" becomes "[::1]" and "localhost:8080" becomes
    // "localhost". Without a closing bracket npos + 1 wraps to 0, and the empty host is refused.
    if (!host.empty() && host[0] == '[') {
        host = host.substr(0, host.find(']') + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    return IsLoopbackHost(host);
}

namespace {

std::string Serialize(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer(nullptr, 256);
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// A missing member, another type or a number beyond 32 bits gives the fallback, so a caller cannot
// tell an absent value from a real 0. FindMember needs an object: the callers either test for one
// or run after ParseResult has succeeded.
int GetInt(const rapidjson::Value& doc, const char* name, int fallback = 0) {
    auto it = doc.FindMember(name);
    return it != doc.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : fallback;
}

int64_t GetInt64(const rapidjson::Value& doc, const char* name) {
    auto it = doc.FindMember(name);
    return it != doc.MemberEnd() && it->value.IsInt64() ? it->value.GetInt64() : 0;
}

// Leaves out untouched when the member is missing or no string. Callers that reuse a shared string
// therefore clear it first, or they would read the previous reply's text.
bool GetString(const rapidjson::Value& doc, const char* name, std::string& out) {
    auto it = doc.FindMember(name);
    if (it == doc.MemberEnd() || !it->value.IsString()) return false;
    out.assign(it->value.GetString(), it->value.GetStringLength());
    return true;
}

const rapidjson::Value* GetArray(const rapidjson::Value& doc, const char* name) {
    auto it = doc.FindMember(name);
    return it != doc.MemberEnd() && it->value.IsArray() ? &it->value : nullptr;
}

void ParseSelf(const rapidjson::Value& doc, NetManager::sSelfUserInfo& info) {
    info.Clear();
    info.m_nID = GetInt(doc, "id");
    GetString(doc, "name", info.m_strName);
    GetString(doc, "uid", info.m_strUid);
    GetString(doc, "fbid", info.m_strFbid);
    GetString(doc, "key", info.m_strKey);
    info.m_nLikeNum = GetInt(doc, "likenum");
    info.m_nInviteNum = GetInt(doc, "invitenum");
    info.m_nInviteID = GetInt(doc, "inviteid");
    GetString(doc, "data", info.m_strData);
    std::string time;
    if (GetString(doc, "updatetime", time)) info.m_llUpdateTime = NetManager::ParseDateTime(time);
}

// The record is reset before the object test, so a list entry that is no object yields a default
// record instead of the previous user's data.
void ParseOther(const rapidjson::Value& doc, NetManager::sOtherUserInfo& info) {
    info = NetManager::sOtherUserInfo();
    if (!doc.IsObject()) return;
    info.m_nID = GetInt(doc, "id");
    GetString(doc, "name", info.m_strName);
    GetString(doc, "fbid", info.m_strFbid);
    info.m_nLikeNum = GetInt(doc, "likenum");
    info.m_llDps = GetInt64(doc, "dps");
    GetString(doc, "data", info.m_strData);
}

// A missing list leaves out empty, and entries that are no objects are dropped, so out can be
// shorter than the array the server sent.
template <class Event>
void ParseEvents(const rapidjson::Value& doc, const char* name, std::vector<Event>& out) {
    out.clear();
    const rapidjson::Value* list = GetArray(doc, name);
    if (!list) return;
    for (const rapidjson::Value& item : list->GetArray()) {
        if (!item.IsObject()) continue;
        Event event;
        event.m_nType = GetInt(item, "type");
        GetString(item, "param", event.m_strParam);
        out.push_back(event);
    }
}

// The value is copied into the document, but the name is only referenced, so name must outlive the
// document. The callers pass string literals.
void AddString(rapidjson::Document& doc, const char* name, const std::string& value) {
    auto& alloc = doc.GetAllocator();
    doc.AddMember(rapidjson::StringRef(name), rapidjson::Value(value.c_str(), value.size(), alloc), alloc);
}

template <class T>
void AddNumber(rapidjson::Document& doc, const char* name, T value) {
    doc.AddMember(rapidjson::StringRef(name), rapidjson::Value(value), doc.GetAllocator());
}

int OwnUserID() {
    return SaveDataCenter::GetInstance()->GetAccountInfo()->m_nUserID;
}

}  // namespace

NetManager* NetManager::GetInstance() {
    if (!s_Instance) s_Instance = new NetManager();
    return s_Instance;
}

void NetManager::ResetAddressForTest() {
    s_Address = kBuiltInAddress;
}

// False means only that the configuration did not parse. A refused server address still gives
// true; PostBody then declines the requests one by one.
bool NetManager::Create() {
    tinyxml2::XMLDocument document;
    const std::string text = GetEncFileData("Config/ClientConfig.xml");
    if (document.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* root = document.RootElement();
    const tinyxml2::XMLElement* first = root ? root->FirstChildElement() : nullptr;
    // The server address counts only as the first child element. Anywhere else it is passed over
    // and s_Address keeps the value it had.
    if (first && std::strcmp(first->Name(), "ServerAddress") == 0 && first->Attribute("value"))
        s_Address = first->Attribute("value");
    SetAddress(s_Address);
    // The head pictures' service, when the file names one.
    const tinyxml2::XMLElement* pictures = root ? root->FirstChildElement("PictureAddress") : nullptr;
    if (pictures && pictures->Attribute("value") &&
        !FBHeadNode::SetPictureAddress(pictures->Attribute("value")))
        engine::log("NetManager: the picture address must end in \"/\" and be https or loopback http");
    engine::Director::getInstance()->getScheduler()->schedule([this](float dt) { UpdateTime(dt); }, this,
                                                              kUpdateTimeInterval, false, "updateTime");
    // Asks at once instead of waiting for the timer. The answer arrives later through
    // OnServerTime.
    UpdateTime(0);
    // This leaves m_llServerTimeLocal alone, so it does not start the clock: GetTime goes on
    // answering from the saved record until OnServerTime has run.
    m_llServerTime = SaveDataCenter::GetInstance()->GetGlobalData(true)->m_llServerTime;
    m_bCreated = true;
    return true;
}

bool NetManager::IsAddressAllowed() {
    return IsAllowedAddress(s_Address);
}

// Skips the log message of SetAddress, but PostBody applies the same address rule to what is set
// here.
void NetManager::SetAddressForTest(const std::string& address) {
    s_Address = address;
}

// A refused address is stored all the same. The refusal takes effect in PostBody, which tests the
// current address at each send.
void NetManager::SetAddress(const std::string& address) {
    s_Address = address;
    if (!IsAddressAllowed())
        engine::log("NetManager: the server address is neither https nor loopback http; staying offline");
}

void NetManager::OnEnterForeground() {
    if (!m_bCreated) return;
    const int64_t now = GetCurrentTimeS();
    // A return after 299 seconds is dropped, one after 300 goes through. The mark below moves only
    // when a request is attempted, so frequent switching cannot keep putting the next one off.
    if (now - m_llLastForegroundTime < kForegroundRefreshGap) return;
    m_llLastForegroundTime = now;
    UpdateTime(0);
}

// Envelope -----------------------------------------------------------------------------------------------

const std::string& NetManager::GetEncryptParam(const rapidjson::Value& value) {
    // One buffer serves all calls, as m_strBody does, so requests must not be built on two threads
    // at once.
    static unsigned char s_staging[kStagingSize];
    const std::string json = Serialize(value);
    m_strBody.clear();
    // Too large for the staging buffer: the empty body is the failure sign that Post looks for.
    if (json.size() > kStagingSize) return m_strBody;
    std::memcpy(s_staging, json.data(), json.size());
    XorCrypt(kNetRequestKey, kNetKeyCycle, s_staging, static_cast<int>(json.size()));
    // The digest is taken from the plain JSON, so the receiver can check it only after undoing
    // Base64 and XOR. With 30 bytes of JSON the body is 32 hex digits plus 40 Base64 characters,
    // 72 in all. The next call overwrites the returned string.
    m_strBody = GetMD5Hex(json) + EncodeBase64(s_staging, json.size());
    return m_strBody;
}

// Checks in a fixed order: transport, HTTP status, digest, JSON, retCode. The first failure ends
// it with false. When the server's own code is the reason, doc is already filled, and Like depends
// on that to read the cooldown.
bool NetManager::ParseResult(HttpResponse* response, rapidjson::Document& doc) {
    // A transport failure leaves m_nRetCode and m_strErrorMsg as the previous exchange set them,
    // so this flag has to be tested before the code is trusted.
    m_bResponseReceived = response && response->isSucceed();
    if (!m_bResponseReceived) return false;
    m_nRetCode = static_cast<int32_t>(response->getResponseCode());
    if (m_nRetCode != 200) {
        m_strErrorMsg = response->getErrorBuffer();
        return false;
    }
    const std::vector<char>& data = *response->getResponseData();
    std::string plain;
    // The first 32 bytes are the digest and the rest is Base64. Shorter data is not decoded.
    const bool opened = data.size() >= 32 && DecodeBase64(std::string(data.begin() + 32, data.end()), plain);
    if (opened)
        XorCrypt(kNetResponseKey, kNetKeyCycle, reinterpret_cast<unsigned char*>(&plain[0]),
                 static_cast<int>(plain.size()));
    // The order matters: !opened ends the test before 32 bytes are read from data that may be
    // shorter.
    if (!opened || GetMD5Hex(plain).compare(0, 32, data.data(), 32) != 0) {
        m_nRetCode = NET_RET_DECRYPT_FAIL;
        m_strErrorMsg = "decrypt fail";
        return false;
    }
    if (doc.Parse(plain.c_str(), plain.size()).HasParseError() || !doc.IsObject()) {
        m_nRetCode = NET_RET_PARSE_JSON_FAIL;
        m_strErrorMsg = "parse json fail";
        return false;
    }
    auto code = doc.FindMember("retCode");
    if (code == doc.MemberEnd()) {
        m_nRetCode = NET_RET_NO_RETCODE;
        m_strErrorMsg = "no retcode";
        return false;
    }
    // The message is taken over on success too, so a filled m_strErrorMsg is no sign of failure.
    if (!GetString(doc, "msg", m_strErrorMsg)) m_strErrorMsg = "no fail msg";
    const int ret = code->value.IsInt() ? code->value.GetInt() : 0;
    if (ret != NET_RET_OK) {
        m_nRetCode = ret;
        // Listeners get the address of a local copy, valid only while the event is dispatched.
        // They hear of the error before the endpoint's callback does. Transport, HTTP and envelope
        // failures send no such event.
        int payload = ret;
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EVENT_NET_ERROR, &payload);
        return false;
    }
    // On success m_nRetCode keeps the HTTP status, 200, rather than the server's retCode.
    return true;
}

std::string NetManager::GetBase64(const std::string& text) {
    return EncodeBase64(text);
}

// Used when a reply opened correctly but lacks a member the endpoint needs. It shares its code
// with a failed decryption, so only the message tells the two apart.
void NetManager::SetMissing(const char* message) {
    m_nRetCode = NET_RET_DECRYPT_FAIL;
    m_strErrorMsg = message;
}

// Sending ------------------------------------------------------------------------------------------------

void NetManager::SetConnectInfo(const std::string& uid, const std::string& key) {
    m_strUid = uid;
    m_strKey = key;
}

void NetManager::SetConnectKey(const std::string& key) {
    m_strKey = key;
}

// Adds nothing unless both uid and key are set. PostAuth then returns false without sending, and
// its reply is not called.
bool NetManager::PreAddParam(rapidjson::Document& doc) {
    if (m_strUid.empty() || m_strKey.empty()) return false;
    AddString(doc, "uid", m_strUid);
    AddString(doc, "key", m_strKey);
    return true;
}

bool NetManager::Post(const char* path, const rapidjson::Document& request, Reply reply) {
    const std::string& body = GetEncryptParam(request);
    if (body.empty()) return false;
    return PostBody(path, body, std::move(reply));
}

// False means nothing was sent and reply will not run, so the caller has to handle that case
// itself. True means only that the request was handed to the client; success or failure comes
// through reply.
bool NetManager::PostBody(const char* path, const std::string& body, Reply reply) {
    if (!IsAddressAllowed()) return false;
    HttpRequest* request = HttpRequest::create();
    request->setRequestType(HttpRequest::Type::POST);
    // Plain joining: the paths have no leading slash, so the address must end in one, as the
    // built-in address does.
    request->setUrl(s_Address + path);
    request->setRequestData(body.data(), body.size());
    // The callback outlives this call, so reply is captured by value. doc lives only as long as
    // the callback, so whatever is needed later has to be copied out of it.
    request->setResponseCallback([this, reply](HttpClient*, HttpResponse* response) {
        rapidjson::Document doc;
        const bool ok = ParseResult(response, doc);
        // sendEvent passes no reply. Its result is still parsed, so the error code and the error
        // event work there as well.
        if (reply) reply(ok, doc);
    });
    HttpClient::getInstance()->send(request);
    return true;
}

// fill runs before this returns, which is why the endpoints' fill lambdas may capture arguments by
// reference. Reply lambdas run later and must capture by value.
bool NetManager::PostAuth(const char* path, const std::function<void(rapidjson::Document&)>& fill,
                          Reply reply) {
    rapidjson::Document doc(rapidjson::kObjectType);
    if (!PreAddParam(doc)) return false;
    if (fill) fill(doc);
    return Post(path, doc, std::move(reply));
}

// Server clock -------------------------------------------------------------------------------------------

int64_t NetManager::GetTime() const {
    // Before the first reply of the run the time saved in the record counts (also before Create).
    if (m_llServerTimeLocal <= 0) {
        const int64_t saved = SaveDataCenter::GetInstance()->GetGlobalData(true)->m_llServerTime;
        // Zero stands for a time not yet known.
        return saved > 0 ? saved : 0;
    }
    if (m_llServerTime <= 0) return 0;
    // The clock runs on with the device's clock for at most kClockRunOn seconds after the last
    // reply. A server time of 1000 received 30 seconds ago gives 1030; past the limit the result
    // stands still at 1000 + kClockRunOn until the next reply.
    return m_llServerTime + std::min(GetCurrentTimeS() - m_llServerTimeLocal, kClockRunOn);
}

// A failed request changes nothing, so the clock runs on from the last good reply. The timer's
// elapsed time is not needed.
void NetManager::UpdateTime(float) {
    GetServerTime([this](bool ok, int64_t date) {
        if (ok) OnServerTime(date);
    });
}

// Pairs the server's time with the device's time of the same moment. GetTime adds only the
// difference since then, so a device clock that is wrong by a constant does no harm. The date is
// also saved, which gives the next run a value before its first reply.
void NetManager::OnServerTime(int64_t date) {
    m_llServerTime = date;
    m_llServerTimeLocal = GetCurrentTimeS();
    SaveDataCenter* save = SaveDataCenter::GetInstance();
    sGlobalData* record = save->GetGlobalData(false);
    record->m_llServerTime = date;
    save->SaveGlobalData(record, true);
}

// Weighs five dash-separated numbers as years of 365 days, days, hours, minutes and seconds:
// "2-3-4-5-6" gives 63072000 + 259200 + 14400 + 300 + 6 = 63345906. Leap days are not counted, so
// this is no Unix time and should be compared only with other results of this method. Fewer than
// five parts give 0; further parts are ignored.
int64_t NetManager::ParseDateTime(const std::string& text) {
    static const int64_t kUnits[5] = {31536000, 86400, 3600, 60, 1};
    std::vector<std::string> parts = Func_Split(text, '-');
    if (parts.size() < 5) return 0;
    int64_t total = 0;
    for (int i = 0; i < 5; ++i) total += static_cast<int64_t>(std::atoi(parts[i].c_str())) * kUnits[i];
    return total;
}

// User cache ---------------------------------------------------------------------------------------------

NetManager::sOtherUserInfo* NetManager::GetOtherData(int id) {
    if (id <= 0) return nullptr;
    auto found = m_mapUserCache.find(id);
    // The pointer leads into the cache itself, so a later UpdateCacheInfo for the same id changes
    // what it shows. No request is made for an unknown id.
    return found == m_mapUserCache.end() ? nullptr : &found->second;
}

// Replaces the whole record for the id and stamps it with the device's time, not the server's.
void NetManager::UpdateCacheInfo(const sOtherUserInfo& info) {
    m_mapUserCache[info.m_nID] = info;
    m_mapUserCacheTime[info.m_nID] = GetCurrentTimeS();
}

// Endpoints ----------------------------------------------------------------------------------------------

bool NetManager::GetServerTime(std::function<void(bool, int64_t)> cb) {
    if (!cb) return false;
    // Goes straight to PostBody because Post takes an empty body for a failed envelope. No uid or
    // key is involved, so the clock works before any login.
    return PostBody("common/getTime", std::string(), [this, cb](bool ok, rapidjson::Document& doc) {
        if (ok && !doc.HasMember("date")) {
            SetMissing("no date");
            ok = false;
        }
        cb(ok, ok ? GetInt64(doc, "date") : 0);
    });
}

bool NetManager::GetAdConfig(std::function<void(bool, std::string&)> cb) {
    if (!cb) return false;
    rapidjson::Document doc(rapidjson::kObjectType);
    AddString(doc, "platform", kPlatform);
    AddString(doc, "channel", g_Channel);
    return Post("common/getAdConfig", doc, [this, cb](bool ok, rapidjson::Document& reply) {
        // A failed exchange may hand over a reply that is no object: it has no members to look in.
        if (ok && !reply.IsObject()) ok = false;
        // The default iterator only fills the variable after a failure; it is neither compared nor
        // read unless ok is true.
        auto config = ok ? reply.FindMember("config") : rapidjson::Value::MemberIterator();
        if (ok && config == reply.MemberEnd()) {
            SetMissing("no config");
            ok = false;
        }
        // Turned back into text because the document ends with the callback. After a failure cb
        // gets whatever the shared string last held, so it must look at ok first.
        if (ok) m_strResult = Serialize(config->value);
        cb(ok, m_strResult);
    });
}

bool NetManager::Log(const std::string& text, std::function<void()> cb) {
    rapidjson::Document doc(rapidjson::kObjectType);
    AddNumber(doc, "userID", OwnUserID());
    AddString(doc, "platform", kPlatform);
    AddString(doc, "log", text);
    // cb means the exchange is over, not that it succeeded. It is not called when Post returns
    // false.
    return Post("common/logInfo", doc, [cb](bool, rapidjson::Document&) {
        if (cb) cb();
    });
}

bool NetManager::sendEvent(int type, const std::string& key, const std::string& value) {
    rapidjson::Document doc(rapidjson::kObjectType);
    AddNumber(doc, "userID", OwnUserID());
    AddNumber(doc, "type", type);
    AddString(doc, "key", key);
    AddString(doc, "value", value);
    return Post("common/event", doc, nullptr);
}

// The common ending of the endpoints that return the player's own record. The pointer given to cb
// is the shared m_sSelfUserInfo, which the next such reply rewrites.
NetManager::Reply NetManager::SelfReply(SelfCallback cb) {
    return [this, cb](bool ok, rapidjson::Document& doc) {
        if (!ok) return cb(false, nullptr);
        ParseSelf(doc, m_sSelfUserInfo);
        cb(true, &m_sSelfUserInfo);
    };
}

// Sent without uid and key, since there are none yet. Those in the reply reach cb but not the
// connection, so SetConnectInfo has to be called before PostAuth can use them.
bool NetManager::Register(SelfCallback cb) {
    if (!cb) return false;
    AnalyticsManager* analytics = AnalyticsManager::GetInstance();
    rapidjson::Document doc(rapidjson::kObjectType);
    AddString(doc, "platform", kPlatform);
    AddString(doc, "version", analytics->GetVersion());
    AddString(doc, "channel", analytics->GetChannel());
    return Post("user/register", doc, SelfReply(cb));
}

// Uses Post, not PostAuth, because PostAuth refuses to send without the very key this asks for.
// The uid alone is enough.
bool NetManager::GetKey(std::function<void(bool, std::string)> cb) {
    if (!cb || m_strUid.empty()) return false;
    rapidjson::Document doc(rapidjson::kObjectType);
    AddString(doc, "uid", m_strUid);
    return Post("user/getKey", doc, [this, cb](bool ok, rapidjson::Document& reply) {
        std::string key;
        // An empty key counts as missing, as PreAddParam would refuse it anyway.
        if (ok && (!GetString(reply, "key", key) || key.empty())) {
            SetMissing("no key");
            ok = false;
        }
        if (!ok) return cb(false, std::string());
        SaveDataCenter* save = SaveDataCenter::GetInstance();
        // Stored in the saved account only. Later requests go on using m_strKey until
        // SetConnectKey is called.
        save->GetAccountInfo()->m_strKey = key;
        save->SaveAccountData();
        cb(true, key);
    });
}

// An empty callback gives false before anything is sent, here and in the other endpoints written
// this way.
bool NetManager::Login(SelfCallback cb) {
    return cb && PostAuth("user/login", nullptr, SelfReply(cb));
}

bool NetManager::GetServerData(SelfCallback cb) {
    return cb && PostAuth("user/getServerData", nullptr, SelfReply(cb));
}

bool NetManager::GetData(SelfCallback cb) {
    return cb && PostAuth("user/getData", nullptr, SelfReply(cb));
}

bool NetManager::SetData(const std::string& data, int64_t dps, std::function<void(bool, int64_t)> cb) {
    if (!cb) return false;
    auto fill = [&](rapidjson::Document& doc) {
        AddString(doc, "data", data);
        AddNumber(doc, "dps", dps);
    };
    return PostAuth("user/setData", fill, [cb](bool ok, rapidjson::Document& doc) {
        std::string time;
        // The time is on the scale of ParseDateTime. It is 0 after a failure and also when the
        // reply carries no update time, so ok has to tell them apart.
        const int64_t updated = ok && GetString(doc, "updatetime", time) ? ParseDateTime(time) : 0;
        cb(ok, updated);
    });
}

// The reply is cached under the id it carries, not the one asked for, and replaces the whole entry
// whatever isBase was.
bool NetManager::GetOtherData(int id, bool isBase, OtherCallback cb) {
    if (!cb) return false;
    auto fill = [&](rapidjson::Document& doc) {
        AddNumber(doc, "otherID", id);
        doc.AddMember("isBase", rapidjson::Value(isBase), doc.GetAllocator());
    };
    return PostAuth("user/getOtherData", fill, [this, cb](bool ok, rapidjson::Document& doc) {
        if (!ok) return cb(false, nullptr);
        ParseOther(doc, m_sOtherUserInfo);
        UpdateCacheInfo(m_sOtherUserInfo);
        cb(true, &m_sOtherUserInfo);
    });
}

bool NetManager::ChangeName(const std::string& name, std::function<void(bool, std::string&)> cb) {
    if (!cb) return false;
    auto fill = [&](rapidjson::Document& doc) { AddString(doc, "name", name); };
    return PostAuth("user/changeName", fill, [this, cb](bool ok, rapidjson::Document& doc) {
        m_strResult.clear();
        if (ok) GetString(doc, "name", m_strResult);
        // The name the server sends back is what gets saved, not the one requested. A success
        // without a name leaves the account as it was and gives cb an empty string.
        if (ok && !m_strResult.empty()) {
            SaveDataCenter::GetInstance()->GetAccountInfo()->m_strName = m_strResult;
            SaveDataCenter::GetInstance()->SaveAccountData();
        }
        cb(ok, m_strResult);
    });
}

bool NetManager::PostBind(const char* path, const std::string& fbid, const std::string& token, Reply reply) {
    auto fill = [&](rapidjson::Document& doc) {
        AddString(doc, "fbid", fbid);
        AddString(doc, "fbtoken", token);
    };
    return PostAuth(path, fill, std::move(reply));
}

// Stores the fbid that was asked for, captured by value because the reply comes after the caller
// has returned. The name changes only when the reply brings a non-empty one, and both go into one
// save.
NetManager::Reply NetManager::BindReply(const std::string& fbid, BoolCallback cb) {
    return [this, cb, fbid](bool ok, rapidjson::Document& doc) {
        if (ok) {
            sAccountInfo* account = SaveDataCenter::GetInstance()->GetAccountInfo();
            m_strResult.clear();
            if (GetString(doc, "name", m_strResult) && !m_strResult.empty()) account->m_strName = m_strResult;
            account->m_strFbid = fbid;
            SaveDataCenter::GetInstance()->SaveAccountData();
        }
        cb(ok);
    };
}

bool NetManager::BindFB(const std::string& fbid, const std::string& token, BoolCallback cb) {
    return cb && PostBind("user/bindFb", fbid, token, BindReply(fbid, cb));
}

bool NetManager::ReBindFB(const std::string& fbid, const std::string& token, BoolCallback cb) {
    return cb && PostBind("user/reBindFb", fbid, token, BindReply(fbid, cb));
}

// Answers with the user record through SelfReply and, unlike the two binds above, leaves the saved
// account alone; adopting the record is up to cb.
bool NetManager::UseBindFB(const std::string& fbid, const std::string& token, SelfCallback cb) {
    return cb && PostBind("user/useBindFb", fbid, token, SelfReply(cb));
}

bool NetManager::BeatHeart(BeatHeartCallback cb) {
    if (!cb) return false;
    return PostAuth("user/beatheart", nullptr, [this, cb](bool ok, rapidjson::Document& doc) {
        if (!ok) return cb(false, nullptr, nullptr);
        // Both lists are members refilled at each successful heartbeat, so the pointers given to
        // cb show the new events after the next one.
        ParseEvents(doc, "eventlst", m_vecBeatHeartEvent);
        ParseEvents(doc, "staticeventlst", m_vecBeatHeartStaticEvent);
        cb(true, &m_vecBeatHeartEvent, &m_vecBeatHeartStaticEvent);
    });
}

// Only tells the server. Unlike FBInviteRet it leaves ClientManager's friend cache to the caller.
bool NetManager::AddFriend(int id, BoolCallback cb) {
    if (!cb) return false;
    auto fill = [id](rapidjson::Document& doc) { AddNumber(doc, "addid", id); };
    return PostAuth("friend/addFriend", fill, [cb](bool ok, rapidjson::Document&) { cb(ok); });
}

bool NetManager::DeleteFriend(int id, BoolCallback cb) {
    if (!cb) return false;
    auto fill = [id](rapidjson::Document& doc) { AddNumber(doc, "deleteid", id); };
    return PostAuth("friend/deleteFriend", fill, [cb](bool ok, rapidjson::Document&) { cb(ok); });
}

bool NetManager::FBInviteRet(const std::string& fbid, BoolCallback cb) {
    if (!cb) return false;
    auto fill = [&](rapidjson::Document& doc) { AddString(doc, "fbid", fbid); };
    return PostAuth("friend/fbInviteRet", fill, [cb](bool ok, rapidjson::Document& doc) {
        // friendID is optional: without it cb still gets success, and neither the friend cache nor
        // the saved inviter id changes.
        if (ok && doc.HasMember("friendID")) {
            const int friendID = GetInt(doc, "friendID");
            ClientManager::GetInstance()->AddFriendCache(friendID);
            SaveDataCenter::GetInstance()->GetAccountInfo()->m_nInviteID = friendID;
            SaveDataCenter::GetInstance()->SaveAccountData();
        }
        cb(ok);
    });
}

// Puts the listed users into the cache and gives cb only their ids, to be looked up with
// GetOtherData. The friend, like, rank and offline prize lists share m_vecUserID, so a reply to
// one replaces the ids of another. A missing list gives an empty vector with success. The member
// names are kept as bare pointers and must be literals.
NetManager::Reply NetManager::ListReply(const char* countMember, const char* listMember, ListCallback cb) {
    return [this, cb, countMember, listMember](bool ok, rapidjson::Document& doc) {
        if (!ok) return cb(false, 0, nullptr);
        m_vecUserID.clear();
        if (const rapidjson::Value* list = GetArray(doc, listMember)) {
            for (const rapidjson::Value& item : list->GetArray()) {
                sOtherUserInfo info;
                ParseOther(item, info);
                UpdateCacheInfo(info);
                m_vecUserID.push_back(info.m_nID);
            }
        }
        cb(true, GetInt(doc, countMember), &m_vecUserID);
    };
}

bool NetManager::GetFriendList(ListCallback cb) {
    return cb && PostAuth("friend/getFirendInfo", nullptr, ListReply("invitenum", "friendlist", cb));
}

bool NetManager::GetRandUserID(std::function<void(bool, int)> cb) {
    if (!cb) return false;
    return PostAuth("friend/getRandFriendID", nullptr,
                    [cb](bool ok, rapidjson::Document& doc) { cb(ok, ok ? GetInt(doc, "randid") : 0); });
}

bool NetManager::Like(int id, std::function<void(bool, int, int, int)> cb) {
    if (!cb) return false;
    auto fill = [id](rapidjson::Document& doc) { AddNumber(doc, "likeid", id); };
    return PostAuth("like/like", fill, [this, cb, id](bool ok, rapidjson::Document& doc) {
        if (!ok) {
            int cooldown = 0;
            // The received flag comes first because m_nRetCode may date from an earlier exchange.
            // doc can be read here although the request failed, since ParseResult parses it before
            // judging the code.
            if (m_bResponseReceived && m_nRetCode == NET_RET_LIKE_COOLDOWN && doc.IsObject() &&
                doc.HasMember("cooldown")) {
                cooldown = GetInt(doc, "cooldown");
                // A refusal without a positive cooldown counts as 86400 seconds, one day. For cb a
                // positive number thus marks the cooldown, while 0 goes with other failures.
                if (cooldown <= 0) cooldown = 86400;
            }
            return cb(false, 0, cooldown, 0);
        }
        const int likeNum = GetInt(doc, "likeNum");
        auto cached = m_mapUserCache.find(id);
        // Updates just the like count of a user already cached. An unknown user is not added, as
        // there is no name or data to store.
        if (cached != m_mapUserCache.end()) cached->second.m_nLikeNum = likeNum;
        cb(true, likeNum, GetInt(doc, "prizeType"), GetInt(doc, "prizeNum"));
    });
}

bool NetManager::GetLike(int start, int end, ListCallback cb) {
    if (!cb) return false;
    auto fill = [start, end](rapidjson::Document& doc) {
        AddNumber(doc, "start", start);
        AddNumber(doc, "end", end);
    };
    // The number given to cb is the reply's likeNum, not the length of the list.
    return PostAuth("like/getLike", fill, ListReply("likeNum", "likeList", cb));
}

bool NetManager::GetRank(int start, int end, ListCallback cb) {
    if (!cb) return false;
    auto fill = [start, end](rapidjson::Document& doc) {
        AddNumber(doc, "start", start);
        AddNumber(doc, "end", end);
    };
    // Here the number given to cb is the player's own rank, 0 when the reply has none.
    return PostAuth("rank/get", fill, ListReply("selfRank", "randList", cb));
}

bool NetManager::Steal(int id, std::function<void(bool, int, int)> cb) {
    if (!cb) return false;
    auto fill = [id](rapidjson::Document& doc) { AddNumber(doc, "stealid", id); };
    return PostAuth("steal/steal", fill, [cb](bool ok, rapidjson::Document& doc) {
        if (!ok) return cb(false, 0, 0);
        // Both numbers are plain ints, so their order matters: stealNum first, then getnum. A
        // missing one reads as 0.
        cb(true, GetInt(doc, "stealNum"), GetInt(doc, "getnum"));
    });
}

bool NetManager::GetOfflinePrize(ListCallback cb) {
    return cb && PostAuth("steal/get", nullptr, ListReply("getnum", "stealList", cb));
}

bool NetManager::GetOtherOfflinePrize(int id, std::function<void(bool, int)> cb) {
    if (!cb) return false;
    auto fill = [id](rapidjson::Document& doc) { AddNumber(doc, "otherID", id); };
    // A failure and a reply without getnum both give 0; only ok tells them apart.
    return PostAuth("steal/getOther", fill,
                    [cb](bool ok, rapidjson::Document& doc) { cb(ok, ok ? GetInt(doc, "getnum") : 0); });
}
