/*
 * Runs a local HTTP server that plays the game's online backend on top of a database store. A post
 * is matched to a row of the route table, opened from its envelope, parsed and, where the row asks
 * for it, authenticated; the handler fills a reply object that goes back sealed with a return
 * code. Requests arrive on server threads while the owner calls the admin methods, so m_mutex
 * guards the store and the clock. Handlers run with it held and share one time, m_llNow, so they
 * must not call methods that lock it again.
 */
#include "game_server.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include <httplib.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "head_picture.h"
#include "online/net_keys.h"
#include "server_envelope.h"

namespace {

constexpr char kBasePath[] = "/gildmere/";
constexpr char kPicturePath[] = "/social/";
// In seconds, like all times here; it is the wait before the same player can be liked or robbed
// again.
constexpr int64_t kDay = 86400;
constexpr int64_t kSeenStep = 30;
constexpr int kRetFail = 1;
// Codes above 1 have a meaning per route only: 2 is a cooldown for a like, an unknown inviter for
// an invitation and a foreign binding for a social id.
constexpr int kRetLikeCooldown = 2;
constexpr int kRetStealDone = 3;
constexpr int kRetInviterUnknown = 2;
// The social id is bound to another game account: the client offers to take that one over.
constexpr int kRetBoundElsewhere = 2;
// Sent when the uid is known but the key does not match the stored hash, as happens to a client
// after its key was replaced.
constexpr int kRetSyncData = 10001;
// Heartbeat event kinds the server raises.
constexpr int kEventNewFriend = 1;
constexpr int kEventInvite = 2;
constexpr int kEventLike = 3;
// The list a queued item belongs to; OnBeatHeart returns the first as "eventlst" and the second as
// "staticeventlst".
constexpr int64_t kListEvents = 0;
constexpr int64_t kListGifts = 1;

// Wall time rather than a steady clock, because the values are stored in the database and compared
// again after a restart.
int64_t RealNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Whether every string in the request fits: "data" up to kMaxData characters, the rest kMaxString bytes.
bool StringsFit(const rapidjson::Value& value, const char* name = "") {
    // The name is that of the member holding the string, so the larger limit holds for a "data"
    // member at any depth. Strings inside an array arrive with an empty name and get the smaller
    // one.
    if (value.IsString()) {
        const size_t limit = std::strcmp(name, "data") == 0 ? GameServer::kMaxData : GameServer::kMaxString;
        return value.GetStringLength() <= limit;
    }
    if (value.IsObject()) {
        for (const auto& member : value.GetObject())
            if (!StringsFit(member.value, member.name.GetString())) return false;
    }
    if (value.IsArray()) {
        for (const auto& item : value.GetArray())
            if (!StringsFit(item)) return false;
    }
    return true;
}

// Longest list a page request may ask for.
constexpr int64_t kMaxPage = 100;

}  // namespace

// One request in the making: its members, the player it authenticated as and the reply.
struct GameServer::sContext {
    rapidjson::Document request;
    // Filled by Handle on authenticated routes only. It is a copy of the row: what a handler
    // writes to the store does not show up here by itself.
    ServerStore::sPlayer player;
    rapidjson::Document reply{rapidjson::kObjectType};
    int retCode = 0;

    // A missing member or one of another type reads as 0, so handlers need no separate check for
    // malformed numbers.
    int64_t Int(const char* name) const {
        auto it = request.FindMember(name);
        return it != request.MemberEnd() && it->value.IsInt64() ? it->value.GetInt64() : 0;
    }
    std::string Text(const char* name) const {
        auto it = request.FindMember(name);
        return it != request.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
    }
    // The page "start" to "end" (inclusive) of a list request, counted from 1 as the game asks (1 to 20 is
    // the top 20); a start of 0 is taken as 1.
    int64_t PageStart() const { return std::max<int64_t>(0, Int("start") - 1); }
    // Entries 21 to 40 give an offset of 20 and a count of 20. An end before the start gives 0,
    // and a longer span is cut to kMaxPage.
    int64_t PageCount() const {
        return std::clamp<int64_t>(Int("end") - std::max<int64_t>(0, Int("start")) + 1, 0, kMaxPage);
    }
    bool Flag(const char* name) const {
        auto it = request.FindMember(name);
        return it != request.MemberEnd() && it->value.IsBool() && it->value.GetBool();
    }
    void Put(const char* name, int64_t value) {
        // StringRef keeps only the pointer to the name, so callers must pass literals or other
        // text that outlives the reply.
        reply.AddMember(rapidjson::StringRef(name), rapidjson::Value(value), reply.GetAllocator());
    }
    void Put(const char* name, const std::string& value) {
        reply.AddMember(rapidjson::StringRef(name),
                        rapidjson::Value(value.c_str(), value.size(), reply.GetAllocator()),
                        reply.GetAllocator());
    }
    void Put(const char* name, rapidjson::Value& value) {
        // The value is moved and left null. Its contents must come from this reply's allocator, or
        // they would be freed too early.
        reply.AddMember(rapidjson::StringRef(name), value, reply.GetAllocator());
    }
};

namespace {

// A player as list and record replies show it; "data" only when asked for.
rapidjson::Value OtherRecord(const ServerStore::sPlayer& p, bool withData,
                             rapidjson::Document::AllocatorType& a) {
    // Strings are copied into the allocator because p may be a local that the caller refills for
    // the next player. The uid and the key hash are left out, since these records go to other
    // players.
    rapidjson::Value v(rapidjson::kObjectType);
    v.AddMember("id", p.id, a);
    v.AddMember("name", rapidjson::Value(p.name.c_str(), a), a);
    v.AddMember("fbid", rapidjson::Value(p.fbid.c_str(), a), a);
    v.AddMember("likenum", p.likenum, a);
    v.AddMember("dps", p.dps, a);
    if (withData) v.AddMember("data", rapidjson::Value(p.data.c_str(), p.data.size(), a), a);
    return v;
}

// The players of ids that still exist, as list records.
rapidjson::Value Records(ServerStore& store, const std::vector<int64_t>& ids,
                         rapidjson::Document::AllocatorType& a) {
    // The order of ids is kept, which carries the ranking. An id without a player is skipped, so
    // the list can be shorter than ids.
    rapidjson::Value list(rapidjson::kArrayType);
    ServerStore::sPlayer other;
    for (int64_t id : ids)
        if (store.FindById(id, other)) list.PushBack(OtherRecord(other, false, a), a);
    return list;
}

// The seconds go into the last of five dash-separated fields: 1700 becomes "0-0-0-0-1700".
std::string UpdateTimeText(int64_t seconds) {
    return "0-0-0-0-" + std::to_string(seconds);
}

}  // namespace

// Each row gives the exact path, whether uid and key are checked, and the handler. The flag also
// decides whether an empty body is accepted and whether c.player is filled, so a handler on an
// open route must look up its player itself.
const GameServer::sRoute GameServer::kRoutes[] = {
    {"common/getTime", false, &GameServer::OnGetTime},
    {"common/getAdConfig", false, &GameServer::OnAdConfig},
    {"common/logInfo", false, &GameServer::OnIgnored},
    {"common/event", false, &GameServer::OnIgnored},
    {"user/register", false, &GameServer::OnRegister},
    {"user/getKey", false, &GameServer::OnGetKey},
    {"user/login", true, &GameServer::OnLogin},
    {"user/getServerData", true, &GameServer::OnGetData},
    {"user/getData", true, &GameServer::OnGetData},
    {"user/setData", true, &GameServer::OnSetData},
    {"user/getOtherData", true, &GameServer::OnGetOtherData},
    {"user/changeName", true, &GameServer::OnChangeName},
    {"user/bindFb", true, &GameServer::OnBindFb},
    {"user/reBindFb", true, &GameServer::OnReBindFb},
    {"user/useBindFb", true, &GameServer::OnUseBindFb},
    {"user/beatheart", true, &GameServer::OnBeatHeart},
    {"friend/addFriend", true, &GameServer::OnAddFriend},
    {"friend/deleteFriend", true, &GameServer::OnDeleteFriend},
    {"friend/fbInviteRet", true, &GameServer::OnFbInviteRet},
    {"friend/getFirendInfo", true, &GameServer::OnFriendList},
    {"friend/getRandFriendID", true, &GameServer::OnRandFriend},
    {"like/like", true, &GameServer::OnLike},
    {"like/getLike", true, &GameServer::OnGetLike},
    {"rank/get", true, &GameServer::OnRank},
    {"steal/steal", true, &GameServer::OnSteal},
    {"steal/get", true, &GameServer::OnStealGet},
    {"steal/getOther", true, &GameServer::OnStealGetOther},
};

GameServer::GameServer() : m_pHttp(std::make_unique<httplib::Server>()) {}

GameServer::~GameServer() {
    // Joins the listening thread, whose callbacks use this object; destroying a thread that is
    // still joinable would end the program.
    Stop();
}

bool GameServer::Open(const std::string& dbPath) {
    return m_store.Open(dbPath);
}

// Port 0 picks any free port. Returns the port in use, or -1 when it cannot be bound; a server
// that is already running is stopped first.
int GameServer::Start(int port) {
    Stop();
    // A new server object for each start, so that routes are not registered a second time on the
    // old one.
    m_pHttp = std::make_unique<httplib::Server>();
    m_pHttp->set_payload_max_length(kMaxBody);
    // The group captures what follows the prefix, such as "user/login", which is the form kRoutes
    // uses. The prefix is repeated from kBasePath and has to change together with it.
    m_pHttp->Post(R"(/gildmere/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        std::string body;
        res.status = Handle(req.matches[1], req.body, body);
        res.set_content(body, "text/plain");
    });
    m_pHttp->Get(R"(/social/([0-9A-Za-z_-]+)/picture)",
                 [this](const httplib::Request& req, httplib::Response& res) {
                     std::string png;
                     res.status = HandlePicture(req.matches[1], png);
                     if (res.status == 200) res.set_content(png, "image/png");
                 });
    m_pHttp->Post(R"(/(zelkova/login\.php))", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("0,1,0", "text/plain");
    });
    // Binding happens on the calling thread, before the listener starts, so the port is known and
    // a failure can be returned directly. The loopback address keeps the server reachable from
    // this machine only.
    if (port == 0) {
        port = m_pHttp->bind_to_any_port("127.0.0.1");
    } else if (!m_pHttp->bind_to_port("127.0.0.1", port)) {
        port = -1;
    }
    if (port <= 0) return m_nPort = -1;
    m_nPort = port;
    m_thread = std::thread([this] { m_pHttp->listen_after_bind(); });
    // A stop before the loop runs would be missed: wait until it does.
    for (int waited = 0; !m_pHttp->is_running() && waited < 2000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_nPort;
}

void GameServer::Stop() {
    // A thread exists only after a successful Start, so repeated calls do nothing more. Do not
    // call this with m_mutex held: the join waits for running requests, and those need the lock.
    if (m_thread.joinable()) {
        m_pHttp->stop();
        m_thread.join();
    }
    m_nPort = -1;
}

std::string GameServer::GetAddress() const {
    return "http://127.0.0.1:" + std::to_string(m_nPort) + kBasePath;
}

std::string GameServer::GetPictureAddress() const {
    return "http://127.0.0.1:" + std::to_string(m_nPort) + kPicturePath;
}

// Takes the lock, so code that already holds m_mutex must build the sum itself, as Handle does.
int64_t GameServer::Now() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return (m_clock ? m_clock() : RealNow()) + m_llClockOffset;
}

void GameServer::SetClock(std::function<int64_t()> clock) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The function is called with m_mutex held and must not call back into this server's locking
    // methods. An empty function restores the real clock.
    m_clock = std::move(clock);
}

void GameServer::AdvanceClock(int64_t seconds) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Offsets add up over calls and apply to an injected clock as well as to the real one.
    m_llClockOffset += seconds;
}

void GameServer::AdvanceStoredTimes(int64_t seconds) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Works on the saved times instead of m_llClockOffset, so Now keeps its value.
    m_store.ShiftTimes(seconds);
}

std::string GameServer::MakeSocialToken(const std::string& fbid) {
    // The same id gives the same token, which lets CheckSocialToken verify one by computing it
    // again instead of storing it.
    return ServerEnvelope::HmacHex(kSocialTokenKey, fbid);
}

// Admin -------------------------------------------------------------------------------------------------

GameServer::sLogin GameServer::AddPlayer(const std::string& name, const std::string& data, int64_t dps) {
    // Read before locking, because Now locks the same non-recursive mutex.
    const int64_t now = Now();
    std::lock_guard<std::mutex> lock(m_mutex);
    sLogin login;
    login.uid = ServerEnvelope::RandomHex128();
    login.key = ServerEnvelope::RandomHex128();
    // Only the key's hash is stored; the returned login is the one place where the plain key can
    // be had.
    login.id = m_store.AddPlayer(login.uid, ServerEnvelope::Sha256Hex(login.key), now);
    if (!name.empty()) m_store.SetText(login.id, ServerStore::COL_NAME, name);
    // Without data the update time stays 0, the value a newly registered player is told.
    m_store.SetData(login.id, data, dps, data.empty() ? 0 : now);
    return login;
}

bool GameServer::GetPlayer(int64_t id, ServerStore::sPlayer& out) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_store.FindById(id, out);
}

bool GameServer::MakeFriends(int64_t a, int64_t b) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_store.AddFriend(a, b);
}

void GameServer::QueueGift(int64_t id, int type, const std::string& param) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_store.Queue(id, kListGifts, type, param);
}

void GameServer::QueueEvent(int64_t id, int type, const std::string& param) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_store.Queue(id, kListEvents, type, param);
}

std::string GameServer::NewKeyFor(int64_t id) {
    // The caller must hold m_mutex: RotateKey locks it, and handlers run under Handle's lock. A
    // player has one stored hash, so the previous key stops working at once.
    const std::string key = ServerEnvelope::RandomHex128();
    m_store.SetText(id, ServerStore::COL_KEY_HASH, ServerEnvelope::Sha256Hex(key));
    return key;
}

std::string GameServer::RotateKey(int64_t id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return NewKeyFor(id);
}

void GameServer::SetStorage(int64_t id, int64_t storage) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_store.SetInt(id, ServerStore::COL_STORAGE, storage);
}

void GameServer::SetSocialID(int64_t id, const std::string& fbid) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_store.SetText(id, ServerStore::COL_FBID, fbid);
}

bool GameServer::HasDemoPlayers() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_store.DemoMarks().empty();
}

bool GameServer::AddDemoPlayers(const std::vector<sDemoPlayer>& demos) {
    // The marks live in the database, so a server reopened on the same file does not add the demo
    // players twice.
    if (HasDemoPlayers()) return false;
    for (const sDemoPlayer& demo : demos) {
        const sLogin login = AddPlayer(demo.name, demo.data, demo.dps);
        // Locked only now, since HasDemoPlayers and AddPlayer take the mutex themselves.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_store.SetText(login.id, ServerStore::COL_FBID, demo.fbid);
        m_store.SetInt(login.id, ServerStore::COL_STORAGE, demo.storage);
        // The mark remembers the initial storage, which ApplyDemoMarks puts back at each
        // registration.
        m_store.AddDemoMark({login.id, demo.befriends, demo.likes, demo.storage});
    }
    return true;
}

int GameServer::HandlePicture(const std::string& socialId, std::string& png) {
    ++m_nRequests;
    ServerStore::sPlayer owner;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_mapPathRequests["social/picture"];
        // Pictures exist only for demo players; a real player's social id gets 404 as well. The
        // request is counted either way.
        if (socialId.empty() || !m_store.FindByFbid(socialId, owner) || !m_store.IsDemo(owner.id)) return 404;
    }
    // Drawn outside the lock, as the picture depends on the social id alone and other requests
    // need not wait for it.
    const std::vector<unsigned char> bytes = HeadPicture::Png(socialId);
    png.assign(bytes.begin(), bytes.end());
    return 200;
}

// Expects m_mutex held, m_llNow set and a transaction open, as OnRegister arranges.
void GameServer::ApplyDemoMarks(int64_t newcomer) {
    for (const ServerStore::sDemoMark& mark : m_store.DemoMarks()) {
        if (mark.befriends && m_store.AddFriend(newcomer, mark.id))
            m_store.Queue(newcomer, kListEvents, kEventNewFriend, std::to_string(mark.id));
        // A negative time stands for no like so far, so a mark cannot like the same player twice.
        if (mark.likes && m_store.LastLike(mark.id, newcomer) < 0) {
            m_store.SetLike(mark.id, newcomer, m_llNow);
            ServerStore::sPlayer liked;
            // Read again for each mark, because the previous one may have raised the count. From
            // 0, three liking marks queue the totals 1, 2 and 3; a single read before the loop
            // would queue 1 three times.
            m_store.FindById(newcomer, liked);
            m_store.SetInt(newcomer, ServerStore::COL_LIKENUM, liked.likenum + 1);
            m_store.Queue(newcomer, kListEvents, kEventLike,
                          std::to_string(mark.id) + "," + std::to_string(liked.likenum + 1));
        }
        // Undoes what earlier players took: a storage of 90 that a steal brought down to 81 is 90
        // again for the newcomer.
        m_store.SetInt(mark.id, ServerStore::COL_STORAGE, mark.storage);
    }
}

// Requests ----------------------------------------------------------------------------------------------

int GameServer::Handle(const std::string& path, const std::string& body, std::string& reply) {
    ++m_nRequests;
    const sRoute* route = nullptr;
    for (const sRoute& row : kRoutes)
        if (path == row.path) route = &row;
    // Returned before the path is counted, so m_mapPathRequests holds known routes only.
    if (!route) return 404;
    sContext c;
    std::string json;
    // Open routes can be called without an envelope; an empty object makes every member read as
    // missing.
    if (body.empty() && !route->authenticated) {
        c.request.SetObject();
    } else {
        if (!ServerEnvelope::Open(body, json)) return 400;
        // The flag turns invalid text encoding into a parse error, so that it reaches neither the
        // store nor another player's reply.
        c.request.Parse<rapidjson::kParseValidateEncodingFlag>(json.c_str(), json.size());
        // Once the envelope has opened, failures are reported as a return code in a sealed reply
        // with status 200, not as an HTTP error.
        if (c.request.HasParseError() || !c.request.IsObject() || !StringsFit(c.request))
            c.retCode = kRetFail;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_mapPathRequests[path];
        const int64_t now = (m_clock ? m_clock() : RealNow()) + m_llClockOffset;
        // One time for the whole request, so that every stamp and cooldown in it agrees. It is
        // shared by all requests and valid only under the lock.
        m_llNow = now;
        if (c.retCode == 0 && route->authenticated) {
            if (!m_store.FindByUid(c.Text("uid"), c.player)) {
                c.retCode = kRetFail;
            } else if (ServerEnvelope::Sha256Hex(c.Text("key")) != c.player.keyHash) {
                c.retCode = kRetSyncData;
            } else {
                // Storage, last-seen time and the handler's changes are committed together. The
                // commit also follows a handler that failed, so minutes already counted are not
                // lost.
                m_store.Begin();
                // Must come before the last-seen time is moved to now, which would wipe out the
                // time away that earns storage.
                CountStorage(c.player);
                // Seen again: the time away restarts (every half minute is close enough for whole minutes).
                if (now - c.player.seen >= kSeenStep) m_store.SetInt(c.player.id, ServerStore::COL_SEEN, now);
                if (c.retCode == 0) (this->*route->handler)(c);
                m_store.Commit();
            }
        } else if (c.retCode == 0) {
            (this->*route->handler)(c);
        }
    }
    rapidjson::Document out(rapidjson::kObjectType);
    out.AddMember("retCode", c.retCode, out.GetAllocator());
    // Other failures carry the code alone. A like's cooldown is let through because its reply
    // holds the remaining seconds; the two other uses of code 2 put nothing in the reply.
    if (c.retCode == 0 || c.retCode == kRetLikeCooldown) {
        // Members are moved, and their text still belongs to c.reply's allocator, so c has to
        // outlive out.
        for (auto& member : c.reply.GetObject()) out.AddMember(member.name, member.value, out.GetAllocator());
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    out.Accept(writer);
    reply = ServerEnvelope::Seal(std::string(buffer.GetString(), buffer.GetSize()));
    return 200;
}

int64_t GameServer::GetRequestCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_mapPathRequests.find(path);
    return found == m_mapPathRequests.end() ? 0 : found->second;
}

// Adds one unit per whole minute since the player was last seen, up to kMaxStorage, and updates
// both the store and the passed copy. Needs m_llNow set and m_mutex held.
int64_t GameServer::CountStorage(ServerStore::sPlayer& player) {
    // A demo player is never away: its storage stays where registrations put it.
    if (m_store.IsDemo(player.id)) return player.storage;
    // A clock that went backwards counts as no time away instead of draining the storage.
    const int64_t minutes = std::max<int64_t>(0, (m_llNow - player.seen) / 60);
    if (minutes == 0) return player.storage;
    player.storage = std::min(kMaxStorage, player.storage + minutes);
    // Moves on by whole minutes only, keeping the rest for the next count: seen 1000 and now 1150
    // add 2 units and make seen 1120, not 1150.
    player.seen += minutes * 60;
    m_store.SetInt(player.id, ServerStore::COL_STORAGE, player.storage);
    m_store.SetInt(player.id, ServerStore::COL_SEEN, player.seen);
    return player.storage;
}

void GameServer::OnGetTime(sContext& c) {
    c.Put("date", m_llNow);
}

void GameServer::OnAdConfig(sContext& c) {
    // One configuration for every platform and channel: rewarded videos on, at most one every 30 s.
    rapidjson::Value config(rapidjson::kObjectType);
    config.AddMember("rewardedVideo", true, c.reply.GetAllocator());
    config.AddMember("minInterval", 30, c.reply.GetAllocator());
    c.Put("config", config);
}

// Accepts the client's log and event calls with a bare success code and keeps nothing of them.
void GameServer::OnIgnored(sContext&) {}

void GameServer::OnRegister(sContext& c) {
    const std::string uid = ServerEnvelope::RandomHex128();
    const std::string key = ServerEnvelope::RandomHex128();
    const int64_t id = m_store.AddPlayer(uid, ServerEnvelope::Sha256Hex(key), m_llNow);
    if (id != 0) {
        // Registration is an open route, for which Handle starts no transaction, so the demo
        // players' changes are grouped here.
        m_store.Begin();
        ApplyDemoMarks(id);
        m_store.Commit();
    }
    // Read after the marks were applied, so the like count in the reply includes the demo players'
    // likes. An id of 0 means the player could not be added.
    if (id == 0 || !m_store.FindById(id, c.player)) {
        c.retCode = kRetFail;
        return;
    }
    c.Put("id", id);
    c.Put("name", c.player.name);
    c.Put("uid", uid);
    c.Put("key", key);
    c.Put("fbid", std::string());
    c.Put("likenum", c.player.likenum);
    c.Put("invitenum", int64_t(0));
    c.Put("inviteid", int64_t(0));
    c.Put("updatetime", UpdateTimeText(0));
}

void GameServer::OnGetKey(sContext& c) {
    // The route is open, so c.player is still empty and is looked up here.
    if (!m_store.FindByUid(c.Text("uid"), c.player)) {
        c.retCode = kRetFail;
        return;
    }
    c.Put("key", NewKeyFor(c.player.id));
}

void GameServer::OnLogin(sContext& c) {
    // Answers from c.player, which lets OnUseBindFb swap in another account first and reuse this
    // reply.
    const ServerStore::sPlayer& p = c.player;
    c.Put("id", p.id);
    c.Put("name", p.name);
    c.Put("fbid", p.fbid);
    c.Put("likenum", p.likenum);
    c.Put("invitenum", p.invitenum);
    c.Put("inviteid", p.inviteid);
    c.Put("updatetime", UpdateTimeText(p.updatetime));
}

void GameServer::OnGetData(sContext& c) {
    OnLogin(c);
    c.Put("data", c.player.data);
}

void GameServer::OnSetData(sContext& c) {
    // Updates never compare as earlier than the one before.
    const int64_t updatetime = std::max(m_llNow, c.player.updatetime + 1);
    // If the stored time is already 1000 and the clock still says 1000, this save gets 1001. A
    // request without "dps" stores 0.
    m_store.SetData(c.player.id, c.Text("data"), c.Int("dps"), updatetime);
    c.Put("updatetime", UpdateTimeText(updatetime));
}

void GameServer::OnGetOtherData(sContext& c) {
    ServerStore::sPlayer other;
    if (!m_store.FindById(c.Int("otherID"), other)) {
        c.retCode = kRetFail;
        return;
    }
    // The save data is included unless "isBase" is true. The record uses the reply's own
    // allocator, so its members can be moved to the top level of the reply.
    rapidjson::Value record = OtherRecord(other, !c.Flag("isBase"), c.reply.GetAllocator());
    for (auto& member : record.GetObject())
        c.reply.AddMember(member.name, member.value, c.reply.GetAllocator());
}

void GameServer::OnChangeName(sContext& c) {
    const std::string name = c.Text("name");
    if (name.empty()) {
        c.retCode = kRetFail;
        return;
    }
    m_store.SetText(c.player.id, ServerStore::COL_NAME, name);
    c.Put("name", name);
}

// Finds the player named by a request member for actions that need someone else. The player's own
// id, a missing member and an unknown id all set kRetFail, so callers just return on false.
bool GameServer::FindOther(sContext& c, const char* member, ServerStore::sPlayer& other) {
    const int64_t id = c.Int(member);
    if (id != c.player.id && m_store.FindById(id, other)) return true;
    c.retCode = kRetFail;
    return false;
}

bool GameServer::CheckSocialToken(sContext& c) {
    const std::string fbid = c.Text("fbid");
    // An empty id is refused before the token is looked at, because accounts without a binding
    // carry an empty one.
    if (fbid.empty() || c.Text("fbtoken") != MakeSocialToken(fbid)) {
        c.retCode = kRetFail;
        return false;
    }
    return true;
}

void GameServer::OnBindFb(sContext& c) {
    if (!CheckSocialToken(c)) return;
    ServerStore::sPlayer bound;
    // Binding the same id to the same player again is allowed and succeeds.
    if (m_store.FindByFbid(c.Text("fbid"), bound) && bound.id != c.player.id) {
        c.retCode = kRetBoundElsewhere;
        return;
    }
    m_store.SetText(c.player.id, ServerStore::COL_FBID, c.Text("fbid"));
    c.Put("name", c.player.name);
}

void GameServer::OnReBindFb(sContext& c) {
    if (!CheckSocialToken(c)) return;
    // The id is first taken from whoever holds it, then given to the caller. In reverse order the
    // unbinding, which knows only the id, could hit the caller's new binding.
    m_store.UnbindFbid(c.Text("fbid"));
    m_store.SetText(c.player.id, ServerStore::COL_FBID, c.Text("fbid"));
    c.Put("name", c.player.name);
}

void GameServer::OnUseBindFb(sContext& c) {
    if (!CheckSocialToken(c)) return;
    // Replaces the authenticated player with the owner of the social id, so all that follows
    // describes that account; the calling account is not changed.
    if (!m_store.FindByFbid(c.Text("fbid"), c.player)) {
        c.retCode = kRetFail;
        return;
    }
    OnGetData(c);
    c.Put("uid", c.player.uid);
    // Only a hash of the old key exists, so a new one is issued. Another device still using that
    // account then gets kRetSyncData.
    c.Put("key", NewKeyFor(c.player.id));
}

void GameServer::OnBeatHeart(sContext& c) {
    auto& a = c.reply.GetAllocator();
    rapidjson::Value lists[2] = {rapidjson::Value(rapidjson::kArrayType),
                                 rapidjson::Value(rapidjson::kArrayType)};
    for (const ServerStore::sQueued& item : m_store.TakeQueued(c.player.id)) {
        rapidjson::Value v(rapidjson::kObjectType);
        v.AddMember("type", item.type, a);
        v.AddMember("param", rapidjson::Value(item.param.c_str(), a), a);
        // Any list value other than kListGifts lands among the events.
        lists[item.list == kListGifts ? 1 : 0].PushBack(v, a);
    }
    c.Put("eventlst", lists[0]);
    c.Put("staticeventlst", lists[1]);
}

void GameServer::OnAddFriend(sContext& c) {
    ServerStore::sPlayer other;
    if (!FindOther(c, "addid", other)) return;
    const int64_t id = other.id;
    // Adding an existing friend still succeeds but queues no second notice.
    if (m_store.AddFriend(c.player.id, id))
        m_store.Queue(id, kListEvents, kEventNewFriend, std::to_string(c.player.id));
}

void GameServer::OnDeleteFriend(sContext& c) {
    m_store.DeleteFriend(c.player.id, c.Int("deleteid"));
}

void GameServer::OnFbInviteRet(sContext& c) {
    ServerStore::sPlayer inviter;
    // A nonzero inviter id means an invitation was already credited; each player can count for one
    // inviter only.
    if (c.player.inviteid != 0) {
        c.retCode = kRetFail;
    } else if (!m_store.FindByFbid(c.Text("fbid"), inviter) || inviter.id == c.player.id) {
        c.retCode = kRetInviterUnknown;
    } else {
        m_store.SetInt(inviter.id, ServerStore::COL_INVITENUM, inviter.invitenum + 1);
        m_store.SetInt(c.player.id, ServerStore::COL_INVITEID, inviter.id);
        m_store.AddFriend(inviter.id, c.player.id);
        // The parameter holds the new player's id and the inviter's new total: player 15 as the
        // third invitation gives "15,3".
        m_store.Queue(inviter.id, kListEvents, kEventInvite,
                      std::to_string(c.player.id) + "," + std::to_string(inviter.invitenum + 1));
        c.Put("friendID", inviter.id);
    }
}

void GameServer::OnFriendList(sContext& c) {
    rapidjson::Value list = Records(m_store, m_store.Friends(c.player.id), c.reply.GetAllocator());
    c.Put("invitenum", c.player.invitenum);
    c.Put("friendlist", list);
}

void GameServer::OnRandFriend(sContext& c) {
    c.Put("randid", m_store.RandomOther(c.player.id));
}

void GameServer::OnLike(sContext& c) {
    ServerStore::sPlayer liked;
    if (!FindOther(c, "likeid", liked)) return;
    const int64_t id = liked.id;
    const int64_t last = m_store.LastLike(c.player.id, id);
    // A negative time means never liked. After a like 36000 seconds ago the request is refused
    // with a cooldown of 50400.
    if (last >= 0 && m_llNow - last < kDay) {
        c.retCode = kRetLikeCooldown;
        c.Put("cooldown", kDay - (m_llNow - last));
        return;
    }
    m_store.SetLike(c.player.id, id, m_llNow);
    m_store.SetInt(id, ServerStore::COL_LIKENUM, liked.likenum + 1);
    m_store.Queue(id, kListEvents, kEventLike,
                  std::to_string(c.player.id) + "," + std::to_string(liked.likenum + 1));
    c.Put("likeNum", liked.likenum + 1);
    c.Put("prizeType", int64_t(0));
    c.Put("prizeNum", int64_t(1));
}

void GameServer::OnGetLike(sContext& c) {
    rapidjson::Value list =
        Records(m_store, m_store.Likers(c.player.id, c.PageStart(), c.PageCount()), c.reply.GetAllocator());
    c.Put("likeNum", c.player.likenum);
    c.Put("likeList", list);
}

void GameServer::OnRank(sContext& c) {
    rapidjson::Value list =
        Records(m_store, m_store.Ranks(c.PageStart(), c.PageCount()), c.reply.GetAllocator());
    c.Put("selfRank", m_store.RankOf(c.player.id));
    c.Put("randList", list);
}

void GameServer::OnSteal(sContext& c) {
    ServerStore::sPlayer victim;
    if (!FindOther(c, "stealid", victim)) return;
    const int64_t id = victim.id;
    const int64_t last = m_store.LastSteal(c.player.id, id);
    if (last >= 0 && m_llNow - last < kDay) {
        c.retCode = kRetStealDone;
        return;
    }
    // The victim's time away is credited first, so the share is taken from the current amount, not
    // from the one last saved.
    const int64_t storage = CountStorage(victim);
    // A tenth rounded down, but at least 1 and never more than there is: 90 gives 9, 5 gives 1 and
    // 0 gives 0. An empty storage still starts the day's wait.
    const int64_t taken = std::min(storage, std::max<int64_t>(1, storage / 10));
    m_store.SetInt(id, ServerStore::COL_STORAGE, storage - taken);
    m_store.SetSteal(c.player.id, id, m_llNow);
    c.Put("stealNum", taken);
    c.Put("getnum", storage - taken);
}

void GameServer::OnStealGet(sContext& c) {
    rapidjson::Value list = Records(m_store, m_store.Thieves(c.player.id), c.reply.GetAllocator());
    // Handle has already credited the time away to c.player, so this is the full amount. The reply
    // is built before the storage and the list of thieves are cleared below.
    c.Put("getnum", c.player.storage);
    c.Put("stealList", list);
    m_store.SetInt(c.player.id, ServerStore::COL_STORAGE, 0);
    m_store.ClearThieves(c.player.id);
}

void GameServer::OnStealGetOther(sContext& c) {
    ServerStore::sPlayer other;
    if (!m_store.FindById(c.Int("otherID"), other)) {
        c.retCode = kRetFail;
        return;
    }
    // Looking also stores the minutes counted so far, so a steal right after starts from the
    // amount shown here.
    c.Put("getnum", CountStorage(other));
}
