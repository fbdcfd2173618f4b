// Start-up configuration loading: the whole set through DataCenter::Create, against tinyxml2 parsing the same
// files alone (the floor: reading and parsing without building any record).

#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include "common/tools.h"
#include "data/data_center.h"
#include "engine/platform/file_utils.h"

namespace {

const char* const kTableFiles[] = {
    "Config/StringResConfig-Eng.xml", "Config/StringResConfig-Sim.xml", "Config/StringResConfig-Tra.xml",
    "Config/StringResConfig-Spa.xml", "Config/StringResConfig-Jap.xml", "Config/StringResConfig-Kor.xml",
    "Config/SceneConfig.xml",         "Config/BoxConfig.xml",           "Config/ClickPowerConfig.xml",
    "Config/AutoClickConfig.xml",     "Config/CoinConfig.xml",          "Config/CollectorConfig.xml",
    "Config/BaseConfig.xml",          "Config/TowerViewConfig.xml",     "Config/TowerConfig.xml",
    "Config/BulletConfig.xml",        "Config/PositionConfig.xml",      "Config/TechConfig.xml",
    "Config/MaxSceneCoinConfig.xml",  "Config/LikePrizeConfig.xml",     "Config/ShopConfig.xml",
    "Config/MiscConfig.xml",          "Config/ResetConfig.xml",         "Config/BossPrizeConfig.xml",
    "Config/WordConfig.xml",
};

void UseShippedContent() {
    engine::FileUtils::getInstance()->setSearchRoots({IDLE_RESOURCES_DIR});
}

void BM_DataCenterCreate(benchmark::State& state) {
    UseShippedContent();
    for (auto _ : state) {
        DataCenter store;
        bool loaded = store.Create();
        benchmark::DoNotOptimize(loaded);
        if (!loaded) state.SkipWithError("the configuration set did not load");
    }
}
BENCHMARK(BM_DataCenterCreate)->Unit(benchmark::kMicrosecond);

// The same files read and parsed, nothing built.
void BM_ParseTablesOnly(benchmark::State& state) {
    UseShippedContent();
    for (auto _ : state) {
        for (const char* path : kTableFiles) {
            std::string text = GetEncFileData(path);
            tinyxml2::XMLDocument document;
            benchmark::DoNotOptimize(document.Parse(text.c_str()));
        }
    }
}
BENCHMARK(BM_ParseTablesOnly)->Unit(benchmark::kMicrosecond);

// Every attribute text of every element taken once (tinyxml2 unescapes a value on its first read): what any
// reader of these files pays at least.
size_t TouchAttributes(const tinyxml2::XMLElement* element) {
    size_t length = 0;
    for (; element; element = element->NextSiblingElement()) {
        for (auto* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next())
            length += std::char_traits<char>::length(attribute->Value());
        length += TouchAttributes(element->FirstChildElement());
    }
    return length;
}

void BM_ParseAndTouchAttributes(benchmark::State& state) {
    UseShippedContent();
    for (auto _ : state) {
        for (const char* path : kTableFiles) {
            std::string text = GetEncFileData(path);
            tinyxml2::XMLDocument document;
            document.Parse(text.c_str());
            benchmark::DoNotOptimize(TouchAttributes(document.RootElement()));
        }
    }
}
BENCHMARK(BM_ParseAndTouchAttributes)->Unit(benchmark::kMicrosecond);

}  // namespace
