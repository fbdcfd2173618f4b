#include "demo_players.h"

#include <map>
#include <string>

#include "data/global_data.h"
#include "data/tower_save_info.h"
#include "online/client_manager.h"

namespace {

// One demo player: profile, income and what it does for newcomers; the bases it bought and the first
// tower of the rotation it builds on them.
struct sDemoRow {
    const char* name;
    int64_t dps;
    const char* fbid;
    bool befriends;
    bool likes;
    int64_t storage;
    int bases;
    int firstTower;  // index into kTowerRotation
    int boxLevel;
    int collectorLevel;
};

// Demo 1 is the richest of the five friends, so its door comes first; demos 1 and 2 keep storages of 90
// (a steal there is doubled by a video) and 70 (paid at once); demos 6-8 like every newcomer.
constexpr sDemoRow kDemoRows[] = {
    {"Aurora", 50000, "demo_aurora", true, false, 90, 10, 0, 3, 3},
    {"Basil", 30000, "", true, false, 70, 9, 3, 3, 2},
    {"Clementine", 20000, "demo-clementine", true, false, 40, 8, 6, 2, 2},
    {"Dorian", 12000, "", true, false, 30, 7, 9, 2, 1},
    {"Elsie", 8000, "", true, false, 20, 6, 12, 2, 1},
    {"Felix", 5000, "demoFelix7", false, true, 50, 5, 15, 1, 1},
    {"Greta", 3000, "", false, true, 35, 5, 18, 1, 0},
    {"Hugo", 2000, "", false, true, 25, 4, 21, 1, 0},
    {"Iris", 1200, "", false, false, 15, 4, 1, 1, 0},
    {"Jasper", 800, "", false, false, 10, 3, 4, 0, 0},
    {"Kira", 400, "", false, false, 5, 2, 7, 0, 0},
    {"Leo", 100, "", false, false, 0, 1, 10, 0, 0},
};
static_assert(sizeof(kDemoRows) / sizeof(kDemoRows[0]) == DemoPlayers::kCount, "twelve demo players");

// Towers of every firing kind (general, stalk, lightning, cannon), taken in turn from a row's first.
constexpr int kTowerRotation[] = {101, 201, 401, 501, 104, 206, 402, 502, 106, 210, 404, 503,
                                  108, 213, 406, 102, 111, 203, 403, 105, 208, 405, 110, 212};
constexpr int kRotationSize = sizeof(kTowerRotation) / sizeof(kTowerRotation[0]);
constexpr int kTutorialOver = 2200;

// The world of a row: bought bases 1.., a tower on each, the row's levels and best income.
std::string SaveOf(const sDemoRow& row) {
    sGlobalData record;
    std::map<int, sTowerSaveInfo> towers;
    record.m_llMoney = row.dps * 20;
    record.m_llRunMoneyEarned = row.dps * 200;
    record.m_llMaxDps = row.dps;
    record.m_nBoxLevel = row.boxLevel;
    record.m_nCollectorLevel = row.collectorLevel;
    record.m_nGuidStep = kTutorialOver;
    for (int i = 0; i < row.bases; ++i) {
        const int towerID = kTowerRotation[(row.firstTower + i) % kRotationSize];
        record.m_arrUnlockedBaseID[i] = i + 1;
        record.m_arrUnlockedTowerID[i] = towerID;
        towers[i + 1].m_nTowerID = towerID;
        // Aims fanned out to both sides, as players drag them.
        towers[i + 1].m_vec2AimDirection = engine::Vec2(i % 2 ? -0.5f : 0.5f, 1.0f);
    }
    return ClientManager::FormatSavedData(record, towers);
}

}  // namespace

std::vector<GameServer::sDemoPlayer> DemoPlayers::Make() {
    std::vector<GameServer::sDemoPlayer> demos;
    for (const sDemoRow& row : kDemoRows)
        demos.push_back({row.name, SaveOf(row), row.dps, row.fbid, row.befriends, row.likes, row.storage});
    return demos;
}

bool DemoPlayers::Seed(GameServer& server) {
    return server.AddDemoPlayers(Make());
}
