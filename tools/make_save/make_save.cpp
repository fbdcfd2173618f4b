// make_save: writes a stored-settings file whose player record has bought bases, hired collectors and placed
// towers, so a run or a screenshot can start from a built-up world instead of a new player's empty field.
//
//   make_save [--reset-ready] [--boss-run] [--angel LEVEL] [--best-income N] [--tutorial-over] [--tickets N]
//             [--money N] [--bare] [--guide-step STEP] DATA_DIR
//
// With --reset-ready the player already stored in DATA_DIR is lifted to where a run can be reset: scene 2
// with its scene line open (box, click power and coin cap at 1; auto-click, collector and angel at 0),
// 2,000,000 money and 150,000,000,000 earned in the run, which no script earns by tapping.
// --boss-run also unlocks the boss challenge (no stage cleared) and ends the tutorial, so a run can go
// straight to a boss stage. --best-income sets the best money per second so far, from which the offline prize
// is counted. --tutorial-over ends the tutorial only; --tickets N gives the player N tickets (the shop's roll
// takes 100). --money N sets the money held to N; --bare builds no world: a new player's record with only
// what the other options change. --guide-step STEP stores a new player standing at that tutorial
// step. Options may also follow DATA_DIR.
//
// The file is written through the game's own saved-state manager, in its envelopes, exactly as the game would
// have stored it; game-host --data DATA_DIR then plays that world.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/data_center.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "engine/platform/file_utils.h"
#include "engine/storage/user_default.h"

namespace {

// A tower of a different kind on each bought base: general, stalk, lightning, cannon, general.
constexpr struct {
    int baseID;
    int towerID;
} kPlacedTowers[] = {{1, 101}, {2, 201}, {3, 401}, {4, 501}, {5, 104}};
constexpr int kCollectorLevel = 1;
constexpr long long kMoney = 5000;
constexpr int kTutorialOver = 2200;
constexpr float kAngelWait = 3.0f;

constexpr long long kResetReadyMoney = 2000000;
constexpr long long kResetReadyRunMoney = 150000000000LL;

// The levels of a player ready for the reset run, applied in place.
void LiftForReset(sGlobalData& record) {
    record.m_nSceneLevel = 2;
    record.m_nBoxLevel = 1;
    record.m_nClickPowerLevel = 1;
    record.m_nMaxSceneCoinLevel = 1;
    record.m_nAutoClickLevel = 0;
    record.m_nCollectorLevel = 0;
    record.m_nAngleLevel = 0;
    record.m_llMoney = kResetReadyMoney;
    record.m_llRunMoneyEarned = kResetReadyRunMoney;
}

// Writes the built-up world of a new folder.
void BuildWorld(SaveDataCenter* save) {
    for (const auto& placed : kPlacedTowers) {
        save->UnlockBase(placed.baseID);
        save->UnlockTower(placed.towerID);
        save->SetTowerInfo(placed.baseID, placed.towerID, engine::Vec2(0, 1), 0, 0, nullptr);
    }
    while (save->GetGlobalData()->m_nCollectorLevel < kCollectorLevel) save->AddCollectorLevel();
    save->AddMoney(kMoney, false);
}

struct sOptions {
    bool resetReady = false;
    bool bossRun = false;
    int angelLevel = -1;  // -1: the angel is not bought
    int bestIncome = -1;  // -1: as measured
    bool tutorialOver = false;
    int tickets = -1;      // -1: the record's own
    long long money = -1;  // -1: the world's own
    bool bare = false;
    int guideStep = -1;  // -1: the built world; else a new player standing at that tutorial step
    const char* folder = nullptr;
};

// A level: a whole number from 0 up.
bool ReadLevel(const char* text, int& level) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > INT_MAX) return false;
    level = static_cast<int>(value);
    return true;
}

// An amount of money: a whole number from 0 up.
bool ReadMoney(const char* text, long long& money) {
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || value < 0) return false;
    money = value;
    return true;
}

template <bool sOptions::*flag>
bool SetFlag(const char*, sOptions& options) {
    options.*flag = true;
    return true;
}

template <int sOptions::*field>
bool SetLevel(const char* text, sOptions& options) {
    return ReadLevel(text, options.*field);
}

bool SetMoney(const char* text, sOptions& options) {
    return ReadMoney(text, options.money);
}

// The options: the name, the value it takes (null: none) and how it is taken.
const struct {
    const char* name;
    const char* value;
    bool (*apply)(const char* text, sOptions& options);
} kOptions[] = {
    {"--reset-ready", nullptr, SetFlag<&sOptions::resetReady>},
    {"--boss-run", nullptr, SetFlag<&sOptions::bossRun>},
    {"--angel", "LEVEL", SetLevel<&sOptions::angelLevel>},
    {"--best-income", "N", SetLevel<&sOptions::bestIncome>},
    {"--tutorial-over", nullptr, SetFlag<&sOptions::tutorialOver>},
    {"--tickets", "N", SetLevel<&sOptions::tickets>},
    {"--money", "N", SetMoney},
    {"--bare", nullptr, SetFlag<&sOptions::bare>},
    {"--guide-step", "STEP", SetLevel<&sOptions::guideStep>},
};

// The options in any order around the one folder; false on anything else.
bool ReadOptions(int argc, char** argv, sOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const auto* row = std::find_if(std::begin(kOptions), std::end(kOptions), [&](const auto& option) {
            return std::strcmp(argv[i], option.name) == 0;
        });
        if (row != std::end(kOptions)) {
            const char* text = row->value ? (++i < argc ? argv[i] : nullptr) : "";
            if (!text || !row->apply(text, options)) return false;
        } else if (argv[i][0] == '-' || options.folder) {
            return false;
        } else {
            options.folder = argv[i];
        }
    }
    return options.folder != nullptr;
}

void PrintUsage() {
    std::fprintf(stderr, "usage: make_save");
    for (const auto& option : kOptions) {
        std::fprintf(stderr, option.value ? " [%s %s]" : " [%s]", option.name, option.value);
    }
    std::fprintf(stderr, " DATA_DIR\n");
}

}  // namespace

int main(int argc, char** argv) {
    sOptions options;
    if (!ReadOptions(argc, argv, options)) {
        PrintUsage();
        return 2;
    }
    const bool resetReady = options.resetReady;
    const char* folder = options.folder;
    engine::FileUtils::getInstance()->setSearchRoots({IDLE_GENERATED_DIR, IDLE_RESOURCES_DIR});
    if (!engine::UserDefault::getInstance()->setStoragePath(folder)) {
        std::fprintf(stderr, "make_save: cannot use %s for the stored settings\n", folder);
        return 1;
    }
    if (!DataCenter::GetInstance()->Create() || !SaveDataCenter::GetInstance()->Create()) {
        std::fprintf(stderr, "make_save: the configuration or the stored settings do not load\n");
        return 1;
    }
    SaveDataCenter* save = SaveDataCenter::GetInstance();
    if (resetReady) {
        LiftForReset(*save->GetGlobalData(false));
    } else if (options.guideStep >= 0) {
        save->GetGlobalData(false)->m_nGuidStep = static_cast<int16_t>(options.guideStep);
    } else if (!options.bare) {
        BuildWorld(save);
    }
    if (options.bossRun) {
        save->GetGlobalData(false)->m_nBossStage = 0;
        save->GetGlobalData(false)->m_nGuidStep = kTutorialOver;
    }
    if (options.angelLevel >= 0) {
        // Bought at that level, the first visit due a few seconds into the run.
        save->GetGlobalData(false)->m_nAngleLevel = options.angelLevel;
        save->GetGlobalData(false)->m_fAngleWaitTime = kAngelWait;
    }
    if (options.bestIncome >= 0) save->GetGlobalData(false)->m_llMaxDps = options.bestIncome;
    if (options.tutorialOver) save->GetGlobalData(false)->m_nGuidStep = kTutorialOver;
    if (options.tickets >= 0) save->GetGlobalData(false)->m_nTicket = options.tickets;
    if (options.money >= 0) save->GetGlobalData(false)->m_llMoney = options.money;
    save->SaveGlobalData(save->GetGlobalData(), true);
    engine::UserDefault::getInstance()->flush();
    if (resetReady || options.bare) {
        std::printf("make_save: %s/settings.xml holds %s\n", folder,
                    resetReady ? "a player ready to reset the run" : "a player with no world built");
        return 0;
    }
    if (options.guideStep >= 0) {
        std::printf("make_save: %s/settings.xml holds a new player at tutorial step %d\n", folder,
                    options.guideStep);
        return 0;
    }
    std::printf("make_save: %s/settings.xml holds a world with %zu towers and collectors of level %d\n",
                folder, sizeof(kPlacedTowers) / sizeof(kPlacedTowers[0]), kCollectorLevel);
    return 0;
}
