/*
 * Tests the wrapping of requests and the unwrapping of replies in NetManager. A request is
 * compared byte for byte with one built by the test's own helpers; replies are handed to
 * ParseResult as finished HTTP responses, with no network involved. After each reply the tests
 * look at the return value, the stored code and text, and the error events that were raised.
 */
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "common/custom_events.h"
#include "engine/network/http_request.h"
#include "engine/network/http_response.h"
#include "online_test_support.h"

namespace {

using engine::network::HttpRequest;
using engine::network::HttpResponse;

class NetEnvelopeTest : public NetFixture {
protected:
    // Opens a response the way the client gets it; the last "Custom_Net_Error" payload lands in m_nEvent.
    bool Open(bool received, long status, const std::string& body, rapidjson::Document& doc) {
        auto* request = new HttpRequest();
        auto* response = new HttpResponse(request);
        // The response holds its own reference to the request, so this one is given up here; the
        // response is released after parsing.
        request->release();
        response->setSucceed(received);
        // A lost connection has no HTTP status, so the code is 0 whatever the caller passed.
        response->setResponseCode(received ? status : 0);
        response->setErrorBuffer(status == 200 ? "" : "HTTP status " + std::to_string(status));
        response->setResponseData(std::vector<char>(body.begin(), body.end()));
        const bool ok = Net()->ParseResult(response, doc);
        response->release();
        return ok;
    }

    void SetUp() override {
        NetFixture::SetUp();
        // Counts the events as well as keeping the last code, so a test can tell one event from
        // several.
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            EVENT_NET_ERROR, [this](engine::EventCustom* event) {
                m_nEvent = *static_cast<int*>(event->getUserData());
                ++m_nEvents;
            });
    }

    int m_nEvent = 0;
    int m_nEvents = 0;
};

TEST_F(NetEnvelopeTest, GoldenRequestAndReplyBytes) {
    rapidjson::Document request(rapidjson::kObjectType);
    auto& alloc = request.GetAllocator();
    // The order of these calls is the order in the JSON text, and the expected bytes depend on it.
    request.AddMember("uid", "abc", alloc);
    request.AddMember("otherID", 42, alloc);
    request.AddMember("isBase", true, alloc);
    request.AddMember("name", rapidjson::Value("Zoë", alloc), alloc);
    const std::string json = R"({"uid":"abc","otherID":42,"isBase":true,"name":"Zoë"})";
    // The layout is the MD5 of the plain JSON as hex digits, followed by the Base64 of the JSON
    // after the XOR with the request key.
    EXPECT_EQ(Net()->GetEncryptParam(request),
              net_test::Md5Hex(json) + net_test::Base64(net_test::Xor(json, kNetRequestKey)));

    rapidjson::Document reply;
    ASSERT_TRUE(Open(true, 200, net_test::SealReply(R"({"retCode":0,"date":1700000123})"), reply));
    EXPECT_EQ(reply["date"].GetInt64(), 1700000123);
    // After success the stored code is the HTTP status 200 and not the reply's own 0.
    EXPECT_EQ(Net()->GetRetCode(), 200);
    EXPECT_EQ(Net()->GetErrorMsg(), "no fail msg");
    EXPECT_TRUE(Net()->IsResponseReceived());
    EXPECT_EQ(m_nEvents, 0);
}

TEST_F(NetEnvelopeTest, FailedRepliesSetTheirCodeAndText) {
    const std::string ok = R"({"retCode":0})";
    std::string upper = net_test::SealReply(ok);
    // The digest takes up the first 32 characters; only its letters change here, so the comparison
    // is case-sensitive.
    for (size_t i = 0; i < 32; ++i) upper[i] = static_cast<char>(toupper(upper[i]));
    std::string otherDigest = net_test::SealReply(ok);
    // A well-formed digest, but of another text: the body is intact and only the match fails.
    otherDigest.replace(0, 32, net_test::Md5Hex(R"({"retCode":1})"));
    struct Case {
        const char* name;
        long status;
        std::string body;
        int code;
        const char* text;
    };
    const Case cases[] = {
        {"digest of another text", 200, otherDigest, NET_RET_DECRYPT_FAIL, "decrypt fail"},
        {"upper-case digest", 200, upper, NET_RET_DECRYPT_FAIL, "decrypt fail"},
        {"shorter than a digest", 200, "0123456789", NET_RET_DECRYPT_FAIL, "decrypt fail"},
        {"not JSON", 200, net_test::SealReply("{retCode:"), NET_RET_PARSE_JSON_FAIL, "parse json fail"},
        {"no retCode", 200, net_test::SealReply(R"({"msg":"x"})"), NET_RET_NO_RETCODE, "no retcode"},
        {"server code with text", 200, net_test::SealReply(R"({"retCode":7,"msg":"bad"})"), 7, "bad"},
        {"HTTP 500", 500, "oops", 500, "HTTP status 500"},
    };
    for (const Case& c : cases) {
        rapidjson::Document doc;
        EXPECT_FALSE(Open(true, c.status, c.body, doc)) << c.name;
        EXPECT_EQ(Net()->GetRetCode(), c.code) << c.name;
        EXPECT_EQ(Net()->GetErrorMsg(), c.text) << c.name;
    }
    // Seven replies fail, but only the one with retCode 7 carries a server code.
    EXPECT_EQ(m_nEvents, 1) << "only a non-zero retCode raises the event";
    EXPECT_EQ(m_nEvent, 7);
}

TEST_F(NetEnvelopeTest, SyncCodeRaisesTheEventAndALostConnectionKeepsTheLastCode) {
    rapidjson::Document doc;
    EXPECT_FALSE(Open(true, 200, net_test::SealReply(R"({"retCode":10001})"), doc));
    EXPECT_EQ(m_nEvent, NET_RET_SYNC_DATA);
    EXPECT_EQ(Net()->GetRetCode(), NET_RET_SYNC_DATA);
    // With nothing received, the code of the reply before it remains, so IsResponseReceived has to
    // be asked first.
    EXPECT_FALSE(Open(false, 0, "", doc));
    EXPECT_EQ(Net()->GetRetCode(), NET_RET_SYNC_DATA);
    EXPECT_FALSE(Net()->IsResponseReceived()) << "callers branch on the code only when a response came";
}

TEST_F(NetEnvelopeTest, StagingBufferHoldsExactly65536Bytes) {
    auto request = [](size_t textLength) {
        // {"log":"..."} is 10 characters around the text.
        rapidjson::Document doc(rapidjson::kObjectType);
        // Passing the allocator makes the document copy the text; the temporary string is gone
        // after this statement.
        doc.AddMember("log", rapidjson::Value(std::string(textLength - 10, 'a').c_str(), doc.GetAllocator()),
                      doc.GetAllocator());
        return doc;
    };
    // Exactly the buffer size still fits; one character more gives an empty result.
    EXPECT_FALSE(Net()->GetEncryptParam(request(NetManager::kStagingSize)).empty());
    EXPECT_TRUE(Net()->GetEncryptParam(request(NetManager::kStagingSize + 1)).empty());
    const size_t before = net_test::Mark();
    // The text alone fills the buffer, so the JSON around it makes the request too long. An
    // unchanged mark shows that nothing was sent.
    EXPECT_FALSE(Net()->Log(std::string(NetManager::kStagingSize, 'b'))) << "a request too long is not sent";
    EXPECT_EQ(net_test::Mark(), before);
    EXPECT_EQ(NetManager::GetBase64("hi"), "aGk=");
}

}  // namespace
