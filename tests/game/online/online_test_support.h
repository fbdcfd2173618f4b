#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../game_fixture.h"
#include "../net_test_support.h"
#include "data/save_data_center.h"
#include "engine/app/director.h"
#include "engine/events/event_custom.h"
#include "engine/events/event_dispatcher.h"
#include "engine/platform/clock.h"
#include "engine/testing/test_support.h"
#include "online/net_manager.h"

// A game-server client on the fake transport, with the stored settings empty and the clock a test clock
// that moves only when told to.
class NetFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Clock::setAdvanceWithFramesForTest(false);
        SaveDataCenter::GetInstance()->Create();
    }

    static NetManager* Net() { return NetManager::GetInstance(); }
    // Delivers answered requests on the game thread.
    static void Deliver() { engine::testing::step(); }
    // Answers the last request to path with a reply text and delivers it.
    static void ReplyLast(const std::string& path, const std::string& json) {
        auto sent = net_test::SentRequests(path);
        ASSERT_FALSE(sent.empty()) << path;
        ASSERT_TRUE(net_test::Reply(sent.back().index, json));
        Deliver();
    }
    static void Login(const std::string& uid = "u-1", const std::string& key = "k-1") {
        Net()->SetConnectInfo(uid, key);
    }
};
