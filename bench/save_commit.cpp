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

// One frame of the game loop through to a settings file: `sets` stored values changed (the record among
// them), then the frame's end, which writes the file once for all of them. With the second argument 0 the
// sets are made outside a frame, each writing the file, as every set did before writes were coalesced.
void BM_SaveFrame(benchmark::State& state) {
    char folder[] = "/tmp/save_frame_XXXXXX";
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (!mkdtemp(folder) || !store->setStoragePath(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    SaveDataCenter* save = SaveDataCenter::GetInstance();
    sGlobalData* record = save->GetGlobalData(false);
    FillRecord(record);
    const int sets = static_cast<int>(state.range(0));
    const bool framed = state.range(1) != 0;
    for (auto _ : state) {
        if (framed) store->beginFrame();
        record->m_llMoney += 1;
        save->SaveGlobalData(record, true);
        for (int i = 1; i < sets; ++i) store->setIntegerForKey("option" + std::to_string(i), i);
        if (framed) store->endFrame();
    }
    store->resetForTest();
    std::system((std::string("rm -rf ") + folder).c_str());
}
BENCHMARK(BM_SaveFrame)->Args({1, 1})->Args({10, 1})->Args({10, 0})->Unit(benchmark::kMicrosecond);

// Money caught between two stores: the record is committed without storing.
void BM_AddMoneyHeldBack(benchmark::State& state) {
    engine::UserDefault::getInstance()->resetForTest();
    SaveDataCenter* save = SaveDataCenter::GetInstance();
    save->AddMoney(1, true);  // stores now; the next five seconds only add
    for (auto _ : state) save->AddMoney(1, true);
}
BENCHMARK(BM_AddMoneyHeldBack);

}  // namespace
