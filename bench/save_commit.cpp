// The cost of committing the player record with storing: the 474-byte image, its digest and scrambling,
// and the stored settings' write, in memory and through to a settings file as on a device.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "data/save_data_center.h"
#include "engine/storage/user_default.h"

namespace {

// A record as a player mid-game holds it.
void FillRecord(sGlobalData* record) {
    record->m_llMoney = 123456789012LL;
    record->m_nSceneLevel = 2;
    for (int i = 0; i < 18; ++i) record->m_arrUnlockedBaseID[i] = i + 1;
    for (int i = 0; i < 12; ++i) record->m_arrUnlockedTowerID[i] = 101 + 100 * i;
}

void CommitRecord(benchmark::State& state) {
    SaveDataCenter* save = SaveDataCenter::GetInstance();
    sGlobalData* record = save->GetGlobalData(false);
    FillRecord(record);
    for (auto _ : state) {
        record->m_llMoney += 1;
        save->SaveGlobalData(record, true);
    }
}

void BM_SaveCommitInMemory(benchmark::State& state) {
    engine::UserDefault::getInstance()->resetForTest();
    CommitRecord(state);
}
BENCHMARK(BM_SaveCommitInMemory);

// Every set writes settings.xml through (temporary file, fsync, rename), here with the record alone in it.
void BM_SaveCommitToFile(benchmark::State& state) {
    char folder[] = "/tmp/save_commit_XXXXXX";
    if (!mkdtemp(folder) || !engine::UserDefault::getInstance()->setStoragePath(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    CommitRecord(state);
    engine::UserDefault::getInstance()->resetForTest();
    std::system((std::string("rm -rf ") + folder).c_str());
}
BENCHMARK(BM_SaveCommitToFile)->Unit(benchmark::kMicrosecond);

// Money caught between two stores: the record is committed without storing.
void BM_AddMoneyHeldBack(benchmark::State& state) {
    engine::UserDefault::getInstance()->resetForTest();
    SaveDataCenter* save = SaveDataCenter::GetInstance();
    save->AddMoney(1, true);  // stores now; the next five seconds only add
    for (auto _ : state) save->AddMoney(1, true);
}
BENCHMARK(BM_AddMoneyHeldBack);

}  // namespace
