/*
 * Gives the saved-state tests a small fixed configuration and direct access to what is stored.
 * SetUp turns XML texts held in memory into DataCenter tables but does not create the saved state,
 * so a test can plant bytes with SetStored first and then call Save()->Create(). Results are read
 * back through Save and Record, from the raw store, or from the events that Listen collects in
 * m_events.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../game_fixture.h"
#include "data/data_center.h"
#include "data/save_data_center.h"
#include "engine/app/director.h"
#include "engine/events/event_custom.h"
#include "engine/events/event_dispatcher.h"
#include "engine/platform/clock.h"
#include "engine/platform/file_utils.h"
#include "engine/storage/device_key.h"
#include "engine/storage/user_default.h"
#include "online/analytics_manager.h"

// A saved-state manager over empty stored settings and a small configuration: towers 101-102 (type 1),
// a word tower 601 (type 6), num towers 1601-1602 (type 16); one scene whose technology list opens the box
// first and click power after one box upgrade; box levels costing 0, 250, 1000; reset prizes from 100 and
// 500.
class SaveDataTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        LoadTables();
    }

    // The ASSERT macros return from the current function on failure, so this must return void. A
    // failure during SetUp makes googletest skip the test body.
    static void LoadTables() {
        auto* files = engine::FileUtils::getInstance();
        // Pointing the search at a folder meant not to exist leaves only the memory files added
        // below to be found.
        files->setSearchRoots({std::string(IDLE_TEST_FIXTURES_DIR) + "/data/no-such-root"});
        // nextLevel links 101 to 102 and 1601 to 1602; the second tower of each pair ends its
        // chain.
        files->addMemoryFile("Config/TowerConfig.xml", R"(<root>
            <t id="101" type="1" first="true" nextLevel="102" cost="50"/>
            <t id="102" type="1" cost="80"/>
            <t id="601" type="6" first="true" saveType="1" wordID="1"/>
            <t id="1601" type="16" first="true" numType="true" nextLevel="1602"/>
            <t id="1602" type="16" numType="true"/></root>)");
        files->addMemoryFile("Config/SceneConfig.xml", R"(<root><s cost="0"/><s cost="5000"/></root>)");
        files->addMemoryFile("Config/TechConfig.xml",
                             R"(<root><scene><i type="2" preTechItemLevelUpNum="3"/>
                                <i type="3" preTechItemLevelUpNum="1"/></scene></root>)");
        files->addMemoryFile("Config/BoxConfig.xml",
                             R"(<root><scene><l cost="0"/><l cost="250"/><l cost="1000"/></scene></root>)");
        files->addMemoryFile("Config/ResetConfig.xml", R"(<root>
            <r moneyNum="100" addMoneyPer="0.1" addDamagePer="0.2" prizePoint="50"/>
            <r moneyNum="500" addMoneyPer="0.5" addDamagePer="0.5" prizePoint="150"/></root>)");
        DataCenter* tables = DataCenter::GetInstance();
        ASSERT_TRUE(tables->LoadTowerConfig(true));
        ASSERT_TRUE(tables->LoadSceneConfig(true));
        ASSERT_TRUE(tables->LoadTechConfig(true));
        ASSERT_TRUE(tables->LoadBoxConfig(true));
        ASSERT_TRUE(tables->LoadResetConfig(true));
    }

    // Records every dispatch of the named events, with the payload's first int when asked.
    struct EventLog {
        // The two lists run in parallel: names[i] and payloads[i] come from the same dispatch.
        std::vector<std::string> names;
        std::vector<std::vector<int>> payloads;
    };
    // Adds one listener per name. The callback holds a pointer to this fixture and writes into
    // m_events, so it must not fire once the fixture is gone.
    void Listen(const std::vector<std::string>& names, int payloadInts = 0) {
        for (const std::string& name : names) {
            engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
                name, [this, name, payloadInts](engine::EventCustom* event) {
                    m_events.names.push_back(name);
                    // The cast is unchecked: the sender's payload must hold at least payloadInts
                    // ints, or the loop below reads past its end.
                    const int* data = static_cast<const int*>(event->getUserData());
                    std::vector<int> ints;
                    // A null payload gives an empty list, which is still pushed so that both lists
                    // keep the same length.
                    for (int i = 0; data && i < payloadInts; ++i) ints.push_back(data[i]);
                    m_events.payloads.push_back(ints);
                });
        }
    }

    // The string is built with an explicit size because stored bytes may contain zeros, which
    // would otherwise end it early.
    static std::string Stored(const std::string& key) {
        const engine::Data data = engine::UserDefault::getInstance()->getDataForKey(key);
        return std::string(reinterpret_cast<const char*>(data.getBytes()), data.getSize());
    }
    // Puts the given bytes in the store as they are, so a test can plant a record that the manager
    // itself would not write.
    static void SetStored(const std::string& key, const std::string& bytes) {
        engine::UserDefault::getInstance()->setRawBytesForTest(
            key, engine::Data(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    }
    // Tells a missing key from one stored with an empty value, which Stored alone would not show.
    static bool IsStored(const std::string& key) {
        return engine::UserDefault::getInstance()->getRawEntries().count(key) > 0;
    }

    static std::vector<AnalyticsManager::sRecordedEvent> Analytics() {
        return AnalyticsManager::GetInstance()->GetEventsForTest();
    }

    static SaveDataCenter* Save() { return SaveDataCenter::GetInstance(); }
    // Points at the manager's live record, so a write through it is seen by the manager's next
    // call without a reload.
    static sGlobalData* Record() { return SaveDataCenter::GetInstance()->GetGlobalData(true); }

    EventLog m_events;
};
