// A configuration table: the first byte picks the table, the rest is its text; the store is loaded with
// the shipped files for the others and every lookup is asked.

#include "data/data_center.h"
#include "fuzz_support.h"

namespace {

// The first input byte indexes this list, so inserting or reordering entries changes which table a
// saved input exercises.
const char* const kTables[] = {
    "Config/StringResConfig-Eng.xml", "Config/SceneConfig.xml",        "Config/BoxConfig.xml",
    "Config/ClickPowerConfig.xml",    "Config/AutoClickConfig.xml",    "Config/CoinConfig.xml",
    "Config/CollectorConfig.xml",     "Config/BaseConfig.xml",         "Config/TowerViewConfig.xml",
    "Config/TowerConfig.xml",         "Config/BulletConfig.xml",       "Config/PositionConfig.xml",
    "Config/TechConfig.xml",          "Config/MaxSceneCoinConfig.xml", "Config/LikePrizeConfig.xml",
    "Config/ShopConfig.xml",          "Config/MiscConfig.xml",         "Config/ResetConfig.xml",
    "Config/BossPrizeConfig.xml",     "Config/WordConfig.xml",
};

// Results are dropped, since the point is that each lookup returns for any key. Ranges start at -1
// and run past the expected end, so missing keys are asked for on both sides.
void AskEveryLookup(const DataCenter& tables) {
    // The upper bound comes from the loaded tables: with a maximum level of 5, scenes -1 to 6 are
    // asked for.
    for (int scene = -1; scene <= tables.GetSceneMaxLevel() + 1; ++scene) {
        tables.GetSceneInfo(scene);
        for (int level = -1; level <= 64; ++level) {
            tables.GetBoxInfo(level, scene);
            tables.GetClickPowerInfo(level, scene);
            tables.GetAutoClickInfo(level, scene);
            tables.GetMaxSceneCoinInfo(level, scene);
            tables.GetCollectorInfo(level, scene);
            tables.GetTechInfoByIndex(level, scene);
            tables.GetTechInfoByType(level, scene);
        }
        tables.GetAllTechInfo(scene);
    }
    for (int id = -1; id <= 1100; ++id) {
        tables.GetCoinInfo(id);
        tables.GetBulletInfo(id);
        tables.GetPositionInfo(id);
        tables.GetTowerWordInfo(id);
        tables.GetTowerViewInfo(id);
        tables.GetBasePrice(id);
        tables.GetShopItemInfo(id);
        tables.GetShopItemTowerRate(id);
        tables.GetLikePrizeInfo(id);
        tables.GetBossPrizeConfig(id);
        tables.GetTowerWordTable(id);
    }
    for (const auto& entry : tables.GetAllTowerInfo()) {
        tables.GetTowerNextLevelInfo(entry.first);
        // Every tower is paired with every base, so 30 towers and 4 bases make 120 calls.
        for (const auto& base : tables.GetAllBaseInfo()) tables.GetTowerSellAccMoney(entry.first, base.first);
    }
    for (int type : tables.GetAllTowerType()) {
        tables.GetTowerTypeFirstLevelTowerInfo(type);
        tables.GetTowerTypeMaxLevelTowerID(type);
    }
    // The two extremes, both signs and zero show how the lookup handles amounts outside any
    // configured range.
    for (int64_t money : {INT64_MIN, int64_t(-1), int64_t(0), int64_t(1000000), INT64_MAX})
        tables.GetResetConfig(money);
    for (const auto& item : tables.GetAllShopItemInfo()) tables.GetShopItemInfoByFeeID(item.feeId);
    tables.GetStringResInfo("Tips_NetDataError");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The table choice needs one byte; an input of exactly one byte gives the chosen table an
    // empty text.
    if (size == 0) return 0;
    fuzz::FreshGame();
    // The remainder keeps any byte inside the list of 20: byte 23 gives index 3, the click power
    // table.
    const char* table = kTables[data[0] % (sizeof(kTables) / sizeof(kTables[0]))];
    // The replacement has to be in place before Create loads the tables.
    engine::FileUtils::getInstance()->addMemoryFile(table, fuzz::Text(data + 1, size - 1));
    DataCenter tables;
    tables.Create();
    AskEveryLookup(tables);
    return 0;
}
