#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server_store.h"

namespace httplib {
class Server;
}

// The loopback game server: speaks the game's enveloped protocol on every endpoint path under "/gildmere/",
// keeps players, friends, likes, steals and heartbeat items in SQLite, and binds 127.0.0.1 only. Tests and
// tools drive it through the admin calls and a settable clock.
class GameServer {
public:
    // Largest request body taken (larger: 413).
    static constexpr size_t kMaxBody = 96 * 1024;
    // Longest string member, and longest "data" member (characters).
    static constexpr size_t kMaxString = 1023;
    static constexpr size_t kMaxData = 6700;
    // Storage grows one a minute of server time, up to this.
    static constexpr int64_t kMaxStorage = 100;

    // A player made by the admin calls: its id and the login it would use.
    struct sLogin {
        int64_t id = 0;
        std::string uid;
        std::string key;
    };

    // A demo player to add: its profile and save, and what it does for every player registering later.
    struct sDemoPlayer {
        std::string name;
        std::string data;  // the wrapped save text, as the game uploads it
        int64_t dps = 0;
        std::string fbid;  // "" = none; a social id gets a generated picture
        bool befriends = false;
        bool likes = false;
        int64_t storage = 0;
    };

    GameServer();
    ~GameServer();

    // Opens the database (":memory:" for a private one); false when it cannot be opened.
    bool Open(const std::string& dbPath);
    // Starts serving on 127.0.0.1:port (0: any free port); the bound port, or -1.
    int Start(int port);
    void Stop();
    int GetPort() const { return m_nPort; }
    // "http://127.0.0.1:PORT/gildmere/".
    std::string GetAddress() const;
    // The address of the social pictures, "http://127.0.0.1:PORT/social/": a GET of
    // "<id>/picture?type=large&width=100&height=100" answers a demo player's picture as a PNG.
    std::string GetPictureAddress() const;

    // The server clock (real time unless set).
    int64_t Now() const;
    void SetClock(std::function<int64_t()> clock);
    // Moves the clock by seconds from now on.
    void AdvanceClock(int64_t seconds);
    // Moves every stored time back, as if seconds had passed while the server was down.
    void AdvanceStoredTimes(int64_t seconds);

    // Admin calls for tests and tools.
    sLogin AddPlayer(const std::string& name, const std::string& data, int64_t dps);
    bool GetPlayer(int64_t id, ServerStore::sPlayer& out);
    bool MakeFriends(int64_t a, int64_t b);
    // A heartbeat gift ("staticeventlst") or event ("eventlst") for the player.
    void QueueGift(int64_t id, int type, const std::string& param);
    void QueueEvent(int64_t id, int type, const std::string& param);
    // A new key for the player; the old one then gets 10001.
    std::string RotateKey(int64_t id);
    void SetStorage(int64_t id, int64_t storage);
    // Binds the player to a social-network id, as a bind with a valid token would.
    void SetSocialID(int64_t id, const std::string& fbid);
    // Adds the demo players in order, once: false (nothing added) when the database already holds them.
    bool AddDemoPlayers(const std::vector<sDemoPlayer>& demos);
    bool HasDemoPlayers();
    // The picture of a demo player's social id: status 200 and PNG bytes, or 404 for any other id.
    int HandlePicture(const std::string& socialId, std::string& png);
    // Requests served so far.
    int64_t GetRequestCount() const { return m_nRequests; }
    // Requests served to one path.
    int64_t GetRequestCount(const std::string& path) const;

    // The stand-in social token the desktop host makes for a social id.
    static std::string MakeSocialToken(const std::string& fbid);
    // Handles one POST body for a path (the part after "/gildmere/"): the HTTP status and the reply body.
    int Handle(const std::string& path, const std::string& body, std::string& reply);

private:
    struct sContext;
    using Handler = void (GameServer::*)(sContext&);
    struct sRoute {
        const char* path;
        bool authenticated;
        Handler handler;
    };
    static const sRoute kRoutes[];

    // What the demo players do for a player who just registered.
    void ApplyDemoMarks(int64_t newcomer);
    // The storage counted up to now, stored.
    int64_t CountStorage(ServerStore::sPlayer& player);
    std::string NewKeyFor(int64_t id);

    void OnGetTime(sContext& c);
    void OnAdConfig(sContext& c);
    void OnIgnored(sContext& c);
    void OnRegister(sContext& c);
    void OnGetKey(sContext& c);
    void OnLogin(sContext& c);
    void OnGetData(sContext& c);
    void OnSetData(sContext& c);
    void OnGetOtherData(sContext& c);
    void OnChangeName(sContext& c);
    void OnBindFb(sContext& c);
    void OnReBindFb(sContext& c);
    void OnUseBindFb(sContext& c);
    void OnBeatHeart(sContext& c);
    void OnAddFriend(sContext& c);
    void OnDeleteFriend(sContext& c);
    void OnFbInviteRet(sContext& c);
    void OnFriendList(sContext& c);
    void OnRandFriend(sContext& c);
    void OnLike(sContext& c);
    void OnGetLike(sContext& c);
    void OnRank(sContext& c);
    void OnSteal(sContext& c);
    void OnStealGet(sContext& c);
    void OnStealGetOther(sContext& c);
    // The other player named by a request member (not the caller); retCode 1 when there is none.
    bool FindOther(sContext& c, const char* member, ServerStore::sPlayer& other);
    // Whether the request's social token is the stand-in for its social id.
    bool CheckSocialToken(sContext& c);

    std::unique_ptr<httplib::Server> m_pHttp;
    std::thread m_thread;
    ServerStore m_store;
    mutable std::mutex m_mutex;  // one request at a time touches the store and the clock
    std::function<int64_t()> m_clock;
    int64_t m_llClockOffset = 0;
    int64_t m_llNow = 0;  // the server time of the request being handled
    int m_nPort = -1;
    std::atomic<int64_t> m_nRequests{0};
    std::map<std::string, int64_t> m_mapPathRequests;  // guarded by m_mutex
};
