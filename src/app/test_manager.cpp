/*
 * Turns the children of the XML root into command records and runs a record through a map from
 * type to handler. Loading only fills the list; a command takes effect when Run is called with it.
 * The one lasting effect is the stored tower id, which GetToBuildTowerID reads back.
 */
#include "app/test_manager.h"

#include <cstring>

#include <tinyxml2.h>

#include "common/tools.h"

TestManager* TestManager::s_Instance = nullptr;

namespace {

struct TestType {
    const char* text;
    int type;
};

const TestType kTypes[] = {
    {"tower", TEST_TOWER},
    {"refresh", TEST_REFRESH},
    {"collect", TEST_COLLECT},
    {"refreshParticle", TEST_REFRESH_PARTICLE},
    {"addMoney", TEST_ADD_MONEY},
    {"unlockTower", TEST_UNLOCK_TOWER},
    {"upgradeTower", TEST_UPGRADE_TOWER},
};

}  // namespace

TestManager* TestManager::GetInstance() {
    if (!s_Instance) s_Instance = new TestManager();
    return s_Instance;
}

// Only "tower" does something; the other commands keep their handlers for the table's sake.
TestManager::TestManager() {
    auto nothing = [](const sTestInfo&) {};
    // TEST_NONE has no entry, so Run returns false for a command whose type text is unknown.
    m_mapHandlers = {
        {TEST_TOWER, [this](const sTestInfo& info) { SelectToBuildTower(info); }},
        {TEST_REFRESH, nothing},
        {TEST_COLLECT, nothing},
        {TEST_REFRESH_PARTICLE, nothing},
        {TEST_ADD_MONEY, nothing},
        {TEST_UNLOCK_TOWER, nothing},
        {TEST_UPGRADE_TOWER, nothing},
    };
}

int TestManager::TypeOf(const char* text) {
    // A null text comes from an element without a "type" attribute.
    if (!text) return TEST_NONE;
    for (const TestType& entry : kTypes) {
        if (std::strcmp(entry.text, text) == 0) return entry.type;
    }
    return TEST_NONE;
}

void TestManager::LoadCfgInfo() {
    std::string text = GetEncFileData("Config/TestConfig.xml");
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) return;
    // Cleared only after the parse has succeeded; a root without children therefore empties the
    // list.
    m_vecTestInfo.clear();
    for (auto* item = doc.RootElement()->FirstChildElement(); item; item = item->NextSiblingElement()) {
        sTestInfo info;
        // A missing or non-numeric key leaves the default of -1 in place.
        item->QueryIntAttribute("key", &info.m_nKey);
        info.m_nType = TypeOf(item->Attribute("type"));
        if (const char* params = item->Attribute("param")) {
            // A param of "3,5" gives the two parameters 3 and 5; without the attribute the list
            // stays empty.
            for (const std::string& piece : Func_Split(params, ',')) {
                info.m_vecParams.push_back(GetNumberFromString(piece));
            }
        }
        m_vecTestInfo.push_back(info);
    }
}

bool TestManager::Run(const sTestInfo& info) const {
    auto found = m_mapHandlers.find(info.m_nType);
    if (found == m_mapHandlers.end()) return false;
    found->second(info);
    return true;
}

// A "tower" command without a parameter leaves the tower to build as it was.
void TestManager::SelectToBuildTower(const sTestInfo& info) {
    // Only the first parameter counts, and it is narrowed from int64_t to int.
    if (!info.m_vecParams.empty()) m_nToBuildTowerID = static_cast<int>(info.m_vecParams.front());
}
