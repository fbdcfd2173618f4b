#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sql_statement.h"

struct sqlite3;
struct sqlite3_stmt;

// The game server's database: players, friendships, likes, steals and queued heartbeat items in SQLite.
// Every statement is prepared and every value bound. Not thread-safe: the server serialises its calls.
class ServerStore {
public:
    // One player row.
    struct sPlayer {
        int64_t id = 0;
        std::string uid;
        std::string keyHash;  // SHA-256 of the current key
        std::string name;
        std::string fbid;
        int64_t likenum = 0;
        int64_t invitenum = 0;
        int64_t inviteid = 0;
        std::string data;
        int64_t dps = 0;
        int64_t updatetime = 0;
        int64_t storage = 0;
        int64_t seen = 0;  // server time the storage was last counted up to
    };
    // What a demo player does for every player who registers after it was added.
    struct sDemoMark {
        int64_t id = 0;
        bool befriends = false;  // becomes the newcomer's friend
        bool likes = false;      // likes the newcomer
        int64_t storage = 0;     // its storage is put back to this (a demo's storage never grows on its own)
    };
    // One queued heartbeat item: list 0 "eventlst", 1 "staticeventlst".
    struct sQueued {
        int64_t list = 0;
        int64_t type = 0;
        std::string param;
    };
    // Player columns that can be written one at a time.
    enum eColumn {
        COL_KEY_HASH,
        COL_NAME,
        COL_FBID,
        COL_LIKENUM,
        COL_INVITENUM,
        COL_INVITEID,
        COL_STORAGE,
        COL_SEEN
    };

    ServerStore() = default;
    ~ServerStore();
    ServerStore(const ServerStore&) = delete;
    ServerStore& operator=(const ServerStore&) = delete;

    // Opens (":memory:" for a database of its own) and makes the schema; false when it cannot.
    bool Open(const std::string& path);

    int64_t AddPlayer(const std::string& uid, const std::string& keyHash, int64_t now);
    bool FindByUid(const std::string& uid, sPlayer& out);
    bool FindById(int64_t id, sPlayer& out);
    bool FindByFbid(const std::string& fbid, sPlayer& out);
    void SetText(int64_t id, eColumn column, const std::string& value);
    void SetInt(int64_t id, eColumn column, int64_t value);
    void SetData(int64_t id, const std::string& data, int64_t dps, int64_t updatetime);
    // Clears the social id wherever it is bound.
    void UnbindFbid(const std::string& fbid);

    bool AddFriend(int64_t a, int64_t b);
    void DeleteFriend(int64_t a, int64_t b);
    std::vector<int64_t> Friends(int64_t id);

    // Server time of the last like of the pair, -1 when none.
    int64_t LastLike(int64_t liker, int64_t liked);
    void SetLike(int64_t liker, int64_t liked, int64_t time);
    // Who liked the player, latest first.
    std::vector<int64_t> Likers(int64_t id, int64_t offset, int64_t count);

    int64_t LastSteal(int64_t thief, int64_t victim);
    void SetSteal(int64_t thief, int64_t victim, int64_t time);
    std::vector<int64_t> Thieves(int64_t victim);
    void ClearThieves(int64_t victim);

    void Queue(int64_t id, int64_t list, int64_t type, const std::string& param);
    // The player's queued items, in order; they are gone afterwards.
    std::vector<sQueued> TakeQueued(int64_t id);

    // Ids by dps, highest first, ties by id.
    std::vector<int64_t> Ranks(int64_t offset, int64_t count);
    int64_t RankOf(int64_t id);
    // Any other player's id, 0 when none.
    int64_t RandomOther(int64_t id);

    // One request's reads and writes as one transaction.
    void Begin() { Exec("BEGIN IMMEDIATE"); }
    void Commit() { Exec("COMMIT"); }

    void AddDemoMark(const sDemoMark& mark);
    // The demo players' marks in id order.
    std::vector<sDemoMark> DemoMarks();
    bool IsDemo(int64_t id);

    // Moves every stored time back by seconds, as if they had passed.
    void ShiftTimes(int64_t seconds);

private:
    bool Exec(const char* sql);
    // The cached prepared statement of a fixed SQL text.
    SqlStatement Prepare(const std::string& sql);
    std::vector<int64_t> Ids(const char* sql, int64_t a, int64_t b = 0, int64_t c = 0);
    // The first value the query gives, or -1 when it gives none (a pair's last like or steal time).
    int64_t FirstOrNone(const char* sql, int64_t a, int64_t b);

    sqlite3* m_pDb = nullptr;
    std::map<std::string, sqlite3_stmt*> m_mapStatements;
};
