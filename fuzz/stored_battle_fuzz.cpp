// A forged stored world played: the bytes become the stored record (its first 474 bytes, padded) and the
// placed towers (the rest), in valid envelopes; the start-up chain loads them, and a battle runs on them
// for frames with taps.

#include <algorithm>

#include "app/game_scene.h"
#include "app/logo_scene.h"
#include "data/global_data.h"
#include "data/save_envelope.h"
#include "data/save_keys.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FreshGame();
    std::string record(sGlobalData::kImageSize, '\0');
    std::copy(data, data + std::min<size_t>(size, record.size()), record.begin());
    record[0] = 1;  // the version, so the record is read
    record[1] = record[2] = record[3] = 0;
    const std::string towers =
        size > record.size() ? fuzz::Text(data + record.size(), size - record.size()) : "";
    SaveEnvelope::Store("GlobalData", record.data(), static_cast<int>(record.size()), kSaveKey);
    SaveEnvelope::Store("TowerData", towers.data(), static_cast<int>(towers.size()), kSaveKey);
    if (!LogoScene::RunStartUpChain()) return 0;
    GameScene* scene = GameScene::create();
    if (!scene) return 0;
    engine::Director::getInstance()->runWithScene(scene);
    engine::testing::step(30);
    for (int i = 0; i < 6; ++i) {
        engine::testing::tap(100.0f + 90.0f * i, 500.0f);
        engine::testing::step(10);
    }
    engine::testing::touchBegin(7, 20, 150);
    for (int x = 20; x < 700; x += 40) engine::testing::touchMove(7, static_cast<float>(x), 150);
    engine::testing::touchEnd(7, 700, 150);
    fuzz::DrawFrames(30);
    return 0;
}
