/*
 * Keeps players and what passes between them in one SQLite connection: Open must succeed first,
 * and later calls run short fixed queries through Prepare. A statement is compiled once, cached by
 * its SQL text and lent to a SqlStatement that resets it at scope end, so two live uses of the
 * same text would share one cursor and must not overlap. Queries for single integers go through
 * Ids, player rows through ReadPlayer. Without Begin and Commit around them, writes commit one by
 * one.
 */
#include "server_store.h"

#include <sqlite3.h>

#include "sql_statement.h"

namespace {

// The pair tables have the pair as primary key, so a repeated pair must replace its row or be
// ignored. NULL fbids do not collide under UNIQUE, so many players can be unbound. steals keeps
// the last time of a pair, while thieves is a list that ClearThieves can empty without losing
// those times.
constexpr char kSchema[] = R"(
CREATE TABLE IF NOT EXISTS players (
  id INTEGER PRIMARY KEY AUTOINCREMENT, uid TEXT NOT NULL UNIQUE, key_hash TEXT NOT NULL,
  name TEXT NOT NULL DEFAULT '', fbid TEXT UNIQUE, likenum INTEGER NOT NULL DEFAULT 0,
  invitenum INTEGER NOT NULL DEFAULT 0, inviteid INTEGER NOT NULL DEFAULT 0, data TEXT NOT NULL DEFAULT '',
  dps INTEGER NOT NULL DEFAULT 0, updatetime INTEGER NOT NULL DEFAULT 0, storage INTEGER NOT NULL DEFAULT 0,
  seen INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS friends (a INTEGER NOT NULL, b INTEGER NOT NULL, PRIMARY KEY (a, b));
CREATE TABLE IF NOT EXISTS likes (liker INTEGER NOT NULL, liked INTEGER NOT NULL, time INTEGER NOT NULL,
  PRIMARY KEY (liker, liked));
CREATE TABLE IF NOT EXISTS steals (thief INTEGER NOT NULL, victim INTEGER NOT NULL, time INTEGER NOT NULL,
  PRIMARY KEY (thief, victim));
CREATE TABLE IF NOT EXISTS thieves (victim INTEGER NOT NULL, thief INTEGER NOT NULL, PRIMARY KEY (victim, thief));
CREATE TABLE IF NOT EXISTS queued (seq INTEGER PRIMARY KEY AUTOINCREMENT, player INTEGER NOT NULL,
  list INTEGER NOT NULL, type INTEGER NOT NULL, param TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS demos (player INTEGER PRIMARY KEY, befriends INTEGER NOT NULL,
  likes INTEGER NOT NULL, storage INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS players_dps ON players (dps DESC, id);
CREATE INDEX IF NOT EXISTS queued_player ON queued (player, seq);
)";

// The column order here is the index order in ReadPlayer; a column added or moved must change in
// both. The text stops at WHERE so that each finder can append its own condition.
constexpr char kPlayerColumns[] =
    "SELECT id, uid, key_hash, name, IFNULL(fbid, ''), likenum, invitenum, inviteid, data, dps, updatetime, "
    "storage, seen FROM players WHERE ";

// The writable columns, by eColumn; the statement texts are fixed, only the values are bound.
const char* const kSetStatements[] = {
    "UPDATE players SET key_hash = ? WHERE id = ?",         "UPDATE players SET name = ? WHERE id = ?",
    "UPDATE players SET fbid = NULLIF(?, '') WHERE id = ?", "UPDATE players SET likenum = ? WHERE id = ?",
    "UPDATE players SET invitenum = ? WHERE id = ?",        "UPDATE players SET inviteid = ? WHERE id = ?",
    "UPDATE players SET storage = ? WHERE id = ?",          "UPDATE players SET seen = ? WHERE id = ?",
};

// Reads one row, which is enough because id, uid and fbid are unique. Without a row, out keeps its
// earlier contents.
bool ReadPlayer(SqlStatement& statement, ServerStore::sPlayer& out) {
    if (!statement.Step()) return false;
    out.id = statement.Int(0);
    out.uid = statement.Text(1);
    out.keyHash = statement.Text(2);
    out.name = statement.Text(3);
    out.fbid = statement.Text(4);
    out.likenum = statement.Int(5);
    out.invitenum = statement.Int(6);
    out.inviteid = statement.Int(7);
    out.data = statement.Text(8);
    out.dps = statement.Int(9);
    out.updatetime = statement.Int(10);
    out.storage = statement.Int(11);
    out.seen = statement.Int(12);
    return true;
}

}  // namespace

ServerStore::~ServerStore() {
    // Statements are finalized before the connection closes, since sqlite3_close refuses with
    // SQLITE_BUSY while any remain.
    for (auto& entry : m_mapStatements) sqlite3_finalize(entry.second);
    sqlite3_close(m_pDb);
}

SqlStatement ServerStore::Prepare(const std::string& sql) {
    // The reference lets SQLite store the new statement straight into the cache. If compiling
    // fails the entry stays null, Step then returns false, and the next call tries again.
    sqlite3_stmt*& stmt = m_mapStatements[sql];
    if (!stmt) sqlite3_prepare_v2(m_pDb, sql.c_str(), -1, &stmt, nullptr);
    return SqlStatement(stmt);
}

bool ServerStore::Open(const std::string& path) {
    if (sqlite3_open(path.c_str(), &m_pDb) != SQLITE_OK) return false;
    // A lock held by another connection is waited for up to 5000 ms before a statement fails as
    // busy.
    sqlite3_busy_timeout(m_pDb, 5000);
    return Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=NORMAL") && Exec(kSchema);
}

bool ServerStore::Exec(const char* sql) {
    return sqlite3_exec(m_pDb, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::vector<int64_t> ServerStore::Ids(const char* sql, int64_t a, int64_t b, int64_t c) {
    SqlStatement statement = Prepare(sql);
    // All three values are bound whatever the query needs; SQLite rejects an index past the last
    // placeholder with an error that Bind ignores, so Friends can pass just one.
    statement.Bind(1, a).Bind(2, b).Bind(3, c);
    std::vector<int64_t> ids;
    while (statement.Step()) ids.push_back(statement.Int(0));
    return ids;
}

int64_t ServerStore::AddPlayer(const std::string& uid, const std::string& keyHash, int64_t now) {
    SqlStatement insert = Prepare("INSERT INTO players (uid, key_hash, seen) VALUES (?, ?, ?)");
    // A uid already taken breaks the UNIQUE rule, so Run fails and the caller gets 0, which is no
    // player's id because AUTOINCREMENT starts at 1.
    if (!insert.Bind(1, uid).Bind(2, keyHash).Bind(3, now).Run()) return 0;
    const int64_t id = sqlite3_last_insert_rowid(m_pDb);
    // The default name needs the id, so it takes a second write: row 7 becomes "Player7".
    SetText(id, COL_NAME, "Player" + std::to_string(id));
    return id;
}

bool ServerStore::FindByUid(const std::string& uid, sPlayer& out) {
    SqlStatement statement = Prepare(std::string(kPlayerColumns) + "uid = ?");
    return ReadPlayer(statement.Bind(1, uid), out);
}

bool ServerStore::FindById(int64_t id, sPlayer& out) {
    SqlStatement statement = Prepare(std::string(kPlayerColumns) + "id = ?");
    return ReadPlayer(statement.Bind(1, id), out);
}

bool ServerStore::FindByFbid(const std::string& fbid, sPlayer& out) {
    SqlStatement statement = Prepare(std::string(kPlayerColumns) + "fbid = ?");
    return ReadPlayer(statement.Bind(1, fbid), out);
}

// fbid is unique, so when one moves to another player UnbindFbid has to run first; otherwise the
// update fails and the row stays as it was.
void ServerStore::SetText(int64_t id, eColumn column, const std::string& value) {
    Prepare(kSetStatements[column]).Bind(1, value).Bind(2, id).Run();
}

void ServerStore::SetInt(int64_t id, eColumn column, int64_t value) {
    Prepare(kSetStatements[column]).Bind(1, value).Bind(2, id).Run();
}

void ServerStore::SetData(int64_t id, const std::string& data, int64_t dps, int64_t updatetime) {
    Prepare("UPDATE players SET data = ?, dps = ?, updatetime = ? WHERE id = ?")
        .Bind(1, data)
        .Bind(2, dps)
        .Bind(3, updatetime)
        .Bind(4, id)
        .Run();
}

void ServerStore::UnbindFbid(const std::string& fbid) {
    Prepare("UPDATE players SET fbid = NULL WHERE fbid = ?").Bind(1, fbid).Run();
}

bool ServerStore::AddFriend(int64_t a, int64_t b) {
    // A friendship is two mirrored rows, so Friends searches column a alone and DeleteFriend
    // removes both. For a new pair sqlite3_changes gives 2 and the result is true; for a repeat
    // both rows are ignored and it gives 0.
    SqlStatement insert = Prepare("INSERT OR IGNORE INTO friends (a, b) VALUES (?, ?), (?, ?)");
    insert.Bind(1, a).Bind(2, b).Bind(3, b).Bind(4, a).Run();
    return sqlite3_changes(m_pDb) > 0;
}

void ServerStore::DeleteFriend(int64_t a, int64_t b) {
    Prepare("DELETE FROM friends WHERE (a = ? AND b = ?) OR (a = ? AND b = ?)")
        .Bind(1, a)
        .Bind(2, b)
        .Bind(3, b)
        .Bind(4, a)
        .Run();
}

int64_t ServerStore::FirstOrNone(const char* sql, int64_t a, int64_t b) {
    std::vector<int64_t> values = Ids(sql, a, b);
    return values.empty() ? -1 : values[0];
}

std::vector<int64_t> ServerStore::Friends(int64_t id) {
    return Ids("SELECT b FROM friends WHERE a = ? ORDER BY b", id);
}

int64_t ServerStore::LastLike(int64_t liker, int64_t liked) {
    return FirstOrNone("SELECT time FROM likes WHERE liker = ? AND liked = ?", liker, liked);
}

void ServerStore::SetLike(int64_t liker, int64_t liked, int64_t time) {
    Prepare("INSERT OR REPLACE INTO likes (liker, liked, time) VALUES (?, ?, ?)")
        .Bind(1, liker)
        .Bind(2, liked)
        .Bind(3, time)
        .Run();
}

std::vector<int64_t> ServerStore::Likers(int64_t id, int64_t offset, int64_t count) {
    // LIMIT precedes OFFSET in the SQL, so count is bound ahead of offset, the reverse of the
    // parameter order. The liker id settles equal times, which keeps pages from overlapping.
    return Ids("SELECT liker FROM likes WHERE liked = ? ORDER BY time DESC, liker LIMIT ? OFFSET ?", id,
               count, offset);
}

int64_t ServerStore::LastSteal(int64_t thief, int64_t victim) {
    return FirstOrNone("SELECT time FROM steals WHERE thief = ? AND victim = ?", thief, victim);
}

void ServerStore::SetSteal(int64_t thief, int64_t victim, int64_t time) {
    Prepare("INSERT OR REPLACE INTO steals (thief, victim, time) VALUES (?, ?, ?)")
        .Bind(1, thief)
        .Bind(2, victim)
        .Bind(3, time)
        .Run();
    // The thief also joins the victim's list, once however often it steals, and stays there until
    // ClearThieves.
    Prepare("INSERT OR IGNORE INTO thieves (victim, thief) VALUES (?, ?)")
        .Bind(1, victim)
        .Bind(2, thief)
        .Run();
}

std::vector<int64_t> ServerStore::Thieves(int64_t victim) {
    return Ids("SELECT thief FROM thieves WHERE victim = ? ORDER BY thief", victim);
}

void ServerStore::ClearThieves(int64_t victim) {
    Prepare("DELETE FROM thieves WHERE victim = ?").Bind(1, victim).Run();
}

void ServerStore::Queue(int64_t id, int64_t list, int64_t type, const std::string& param) {
    Prepare("INSERT INTO queued (player, list, type, param) VALUES (?, ?, ?, ?)")
        .Bind(1, id)
        .Bind(2, list)
        .Bind(3, type)
        .Bind(4, param)
        .Run();
}

std::vector<ServerStore::sQueued> ServerStore::TakeQueued(int64_t id) {
    std::vector<sQueued> items;
    SqlStatement select = Prepare("SELECT list, type, param FROM queued WHERE player = ? ORDER BY seq");
    select.Bind(1, id);
    while (select.Step()) items.push_back({select.Int(0), select.Int(1), select.Text(2)});
    // The delete goes by player, not by the rows read, so nothing may be queued for the player
    // between the two statements.
    if (!items.empty()) Prepare("DELETE FROM queued WHERE player = ?").Bind(1, id).Run();
    return items;
}

std::vector<int64_t> ServerStore::Ranks(int64_t offset, int64_t count) {
    return Ids("SELECT id FROM players ORDER BY dps DESC, id LIMIT ? OFFSET ?", count, offset);
}

int64_t ServerStore::RankOf(int64_t id) {
    // Counts the players ahead in the order Ranks uses, then adds one. With dps 50, 30, 30 for ids
    // 4, 2, 7, player 7 has two ahead and ranks third. COUNT(*) gives a row even for zero, so 0 is
    // returned only when the query fails.
    std::vector<int64_t> ahead =
        Ids("SELECT COUNT(*) FROM players p, players me WHERE me.id = ? AND (p.dps > me.dps OR (p.dps = "
            "me.dps AND "
            "p.id < me.id))",
            id);
    return ahead.empty() ? 0 : ahead[0] + 1;
}

int64_t ServerStore::RandomOther(int64_t id) {
    // RANDOM() orders all the other rows before one is kept, so the cost grows with the number of
    // players.
    std::vector<int64_t> ids = Ids("SELECT id FROM players WHERE id != ? ORDER BY RANDOM() LIMIT 1", id);
    return ids.empty() ? 0 : ids[0];
}

void ServerStore::AddDemoMark(const sDemoMark& mark) {
    Prepare("INSERT OR REPLACE INTO demos (player, befriends, likes, storage) VALUES (?, ?, ?, ?)")
        .Bind(1, mark.id)
        .Bind(2, mark.befriends ? 1 : 0)
        .Bind(3, mark.likes ? 1 : 0)
        .Bind(4, mark.storage)
        .Run();
}

std::vector<ServerStore::sDemoMark> ServerStore::DemoMarks() {
    std::vector<sDemoMark> marks;
    SqlStatement select = Prepare("SELECT player, befriends, likes, storage FROM demos ORDER BY player");
    while (select.Step())
        marks.push_back({select.Int(0), select.Int(1) != 0, select.Int(2) != 0, select.Int(3)});
    return marks;
}

bool ServerStore::IsDemo(int64_t id) {
    return !Ids("SELECT player FROM demos WHERE player = ?", id).empty();
}

void ServerStore::ShiftTimes(int64_t seconds) {
    // Subtracting makes these moments look longer ago: a like at 1000 shifted by 300 reads as 700.
    const char* const statements[] = {
        "UPDATE players SET seen = seen - ?",
        "UPDATE likes SET time = time - ?",
        "UPDATE steals SET time = time - ?",
    };
    for (const char* sql : statements) Prepare(sql).Bind(1, seconds).Run();
}
