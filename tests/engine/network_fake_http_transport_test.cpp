#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/network/fake_http_transport.h"
#include "engine/network/http_client.h"
#include "network_test_support.h"

using engine::network::FakeHttpTransport;
using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;

namespace {

class HttpClientWithFakeTransport : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<FakeHttpTransport>();
        fake = owned.get();
        client()->setTransportForTest(std::move(owned));
    }
    void TearDown() override { client()->setTransportForTest(nullptr); }
    static HttpClient* client() { return HttpClient::getInstance(); }

    // A request the test keeps one reference to; its callback notes the tags of what arrives.
    HttpRequest* makeRequest(const std::string& tag) {
        auto* request = new HttpRequest();
        request->setRequestType(HttpRequest::Type::POST);
        request->setUrl("http://game.test/" + tag);
        request->setTag(tag);
        request->setResponseCallback([this](HttpClient* from, HttpResponse* response) {
            EXPECT_EQ(from, client());
            arrived.push_back(response->getHttpRequest()->getTag());
            last = {response->isSucceed(), response->getResponseCode(), response->getErrorBuffer()};
        });
        return request;
    }

    struct Last {
        bool succeed = false;
        long code = -1;
        std::string error;
    };

    FakeHttpTransport* fake = nullptr;
    HandOverQueue queue;
    std::vector<std::string> arrived;
    Last last;
};

}  // namespace

TEST_F(HttpClientWithFakeTransport, RecordsEachRequestAsSent) {
    HttpRequest* queued = makeRequest("a");
    queued->setRequestData("x\0y", 3);
    queued->setHeaders({"X-One: 1"});
    HttpRequest* immediate = makeRequest("b");
    immediate->setRequestType(HttpRequest::Type::GET);
    client()->send(queued);
    client()->sendImmediate(immediate);

    std::vector<FakeHttpTransport::Recorded> requests = fake->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].type, HttpRequest::Type::POST);
    EXPECT_EQ(requests[0].url, "http://game.test/a");
    EXPECT_EQ(requests[0].body, std::string("x\0y", 3));
    EXPECT_EQ(requests[0].headers, std::vector<std::string>{"X-One: 1"});
    EXPECT_FALSE(requests[0].immediate);
    EXPECT_EQ(requests[1].type, HttpRequest::Type::GET);
    EXPECT_TRUE(requests[1].immediate);
    queued->release();
    immediate->release();
}

TEST_F(HttpClientWithFakeTransport, AnswersArriveOnlyThroughTheHandOverInAnswerOrder) {
    HttpRequest* first = makeRequest("first");
    HttpRequest* second = makeRequest("second");
    client()->send(first);
    client()->send(second);
    EXPECT_EQ(first->getReferenceCount(), 2u);  // the client keeps it until delivery

    EXPECT_TRUE(fake->respond(1, 500, "oops"));
    EXPECT_TRUE(fake->fail(0, "connection reset"));
    EXPECT_FALSE(fake->respond(0, 200));  // answered already
    EXPECT_FALSE(fake->respond(7, 200));  // never sent
    EXPECT_TRUE(arrived.empty());
    EXPECT_EQ(queue.queued(), 2u);

    queue.run();
    EXPECT_EQ(arrived, (std::vector<std::string>{"second", "first"}));
    EXPECT_FALSE(last.succeed);
    EXPECT_EQ(last.code, 0);
    EXPECT_EQ(last.error, "connection reset");
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(client()->getInFlightCount(), 0u);
    first->release();
    second->release();
}

TEST_F(HttpClientWithFakeTransport, AnAnswerFromAnotherThreadWaitsForTheHandOver) {
    HttpRequest* request = makeRequest("late");
    client()->send(request);
    std::thread([this] { fake->respond(0, 200, "ok"); }).join();
    EXPECT_TRUE(arrived.empty());
    queue.run();
    EXPECT_EQ(arrived, std::vector<std::string>{"late"});
    EXPECT_TRUE(last.succeed);
    EXPECT_EQ(last.code, 200);
    EXPECT_EQ(last.error, "");
    request->release();
}

TEST_F(HttpClientWithFakeTransport, AClearedCallbackDropsTheResponse) {
    HttpRequest* request = makeRequest("head");
    client()->sendImmediate(request);
    request->setResponseCallback(nullptr);
    fake->respond(0, 200, "picture");
    queue.run();
    EXPECT_TRUE(arrived.empty());
    EXPECT_EQ(request->getReferenceCount(), 1u);
    request->release();
}

TEST_F(HttpClientWithFakeTransport, ARequestLeftByTheCallerLivesUntilItsResponseIsDelivered) {
    HttpRequest* request = makeRequest("orphan");
    client()->send(request);
    request->release();  // the caller's reference is gone; the client's keeps it alive
    fake->respond(0, 404);
    queue.run();
    EXPECT_EQ(arrived, std::vector<std::string>{"orphan"});
    EXPECT_EQ(last.error, "HTTP status 404");
}

TEST_F(HttpClientWithFakeTransport, ReplacingTheTransportAbandonsRequestsInFlight) {
    HttpRequest* request = makeRequest("abandoned");
    client()->send(request);
    client()->setTransportForTest(std::make_unique<FakeHttpTransport>());
    EXPECT_EQ(request->getReferenceCount(), 1u);
    EXPECT_EQ(client()->getInFlightCount(), 0u);
    request->release();
}
