#pragma once

#include <gtest/gtest.h>

#include <string>

#include <rapidjson/document.h>

#include "../game/net_test_support.h"
#include "game_server.h"
#include "server_envelope.h"

// A server on a private in-memory database whose clock stands still until moved; requests go through
// Handle, opened and checked the way the game opens them.
class ServerTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Open(":memory:"));
        server.SetClock([] { return int64_t(1700000000); });
    }

    // Sends a request text; the reply document, with m_status the HTTP status.
    rapidjson::Document Call(const std::string& path, const std::string& json) {
        std::string body;
        m_status = server.Handle(path, json.empty() ? "" : ServerEnvelope::SealRequest(json), body);
        rapidjson::Document doc;
        if (m_status != 200) return doc;
        const std::string text = net_test::Xor(net_test::Unbase64(body.substr(32)), kNetResponseKey);
        EXPECT_EQ(net_test::Md5Hex(text), body.substr(0, 32));
        doc.Parse(text.c_str());
        return doc;
    }
    // An authenticated request for a login, with the endpoint's own members after it.
    rapidjson::Document As(const GameServer::sLogin& who, const std::string& path,
                           const std::string& members = "") {
        return Call(path, R"({"uid":")" + who.uid + R"(","key":")" + who.key + "\"" +
                              (members.empty() ? "" : "," + members) + "}");
    }
    GameServer::sLogin Register() {
        rapidjson::Document doc =
            Call("user/register", R"({"platform":"android","version":"","channel":""})");
        return {doc["id"].GetInt64(), doc["uid"].GetString(), doc["key"].GetString()};
    }
    static int Code(const rapidjson::Document& doc) { return doc["retCode"].GetInt(); }

    GameServer server;
    int m_status = 0;
};
