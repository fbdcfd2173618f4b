/*
 * Checks how HttpClient queues, delivers and drops requests when a fake transport takes the
 * network's place. A test sends requests, answers them by index on the fake, and then steps a
 * frame, because callbacks run during a frame and not when the answer is given. Reference counts
 * are checked along the way: the client holds a request while it is in flight, and the test must
 * release its own reference.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/app/director.h"
#include "engine/network/fake_http_transport.h"
#include "engine/network/http_client.h"
#include "engine/scheduler/scheduler.h"
#include "engine/testing/engine_fixture.h"

using engine::Director;
using engine::network::FakeHttpTransport;
using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;
using engine::testing::step;

namespace {

class HttpClientWithFakeTransport : public engine::testing::EngineFixture {
protected:
    static HttpClient* client() { return HttpClient::getInstance(); }
    static FakeHttpTransport* fake() { return engine::testing::fakeHttp(); }

    // A request the test keeps one reference to; its callback notes the tags of what arrives.
    HttpRequest* makeRequest(const std::string& tag) {
        auto* request = new HttpRequest();
        request->setRequestType(HttpRequest::Type::POST);
        request->setUrl("http://game.test/" + tag);
        request->setTag(tag);
        // Notes arrivals in order but keeps the outcome of the latest response only, so with
        // several requests the last member describes the one delivered last.
        request->setResponseCallback([this](HttpClient* from, HttpResponse* response) {
            EXPECT_EQ(from, client());
            arrived.push_back(response->getHttpRequest()->getTag());
            last = {response->isSucceed(), response->getResponseCode(), response->getErrorBuffer()};
        });
        return request;
    }

    // The code starts at -1 so that an untouched record differs from a failed transfer, which
    // reports 0.
    struct Last {
        bool succeed = false;
        long code = -1;
        std::string error;
    };

    std::vector<std::string> arrived;
    Last last;
};

}  // namespace

TEST_F(HttpClientWithFakeTransport, RecordsEachRequestAsSent) {
    HttpRequest* queued = makeRequest("a");
    // The length is passed because the body holds a zero byte; text measured up to its terminator
    // would lose the "y".
    queued->setRequestData("x\0y", 3);
    queued->setHeaders({"X-One: 1"});
    HttpRequest* immediate = makeRequest("b");
    immediate->setRequestType(HttpRequest::Type::GET);
    client()->send(queued);
    // Both ways of sending reach the same recorder, which tells them apart by the immediate flag.
    client()->sendImmediate(immediate);

    std::vector<FakeHttpTransport::Recorded> requests = fake()->requests();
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

TEST_F(HttpClientWithFakeTransport, AnswersArriveInTheNextFrameInAnswerOrder) {
    HttpRequest* first = makeRequest("first");
    HttpRequest* second = makeRequest("second");
    client()->send(first);
    client()->send(second);
    EXPECT_EQ(first->getReferenceCount(), 2u);  // the client keeps it until delivery

    // The index is the request's place in sending order, so 1 answers "second" and 0 then fails
    // "first". An index that was answered already or was never sent returns false.
    EXPECT_TRUE(fake()->respond(1, 500, "oops"));
    EXPECT_TRUE(fake()->fail(0, "connection reset"));
    EXPECT_FALSE(fake()->respond(0, 200));  // answered already
    EXPECT_FALSE(fake()->respond(7, 200));  // never sent
    EXPECT_TRUE(arrived.empty());

    step();
    // Delivery follows the order of the answers, not of sending. "first" arrives last, so the
    // outcome kept is its failure: code 0 and the transport's own message.
    EXPECT_EQ(arrived, (std::vector<std::string>{"second", "first"}));
    EXPECT_FALSE(last.succeed);
    EXPECT_EQ(last.code, 0);
    EXPECT_EQ(last.error, "connection reset");
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(client()->getInFlightCount(), 0u);
    first->release();
    second->release();
}

TEST_F(HttpClientWithFakeTransport, DeliveryRunsInTheHandOverPhaseAfterTheTimers) {
    HttpRequest* request = makeRequest("late");
    client()->send(request);
    int target = 0;
    // The address of target serves as the timer's key. An interval of 0 makes the timer fire in
    // each frame, so it marks the point at which timers run.
    Director::getInstance()->getScheduler()->schedule([&](float) { arrived.push_back("timer"); }, &target,
                                                      0.0f, false, "probe");
    // Answered from a worker thread between frames.
    std::thread([] { fake()->respond(0, 200, "ok"); }).join();
    EXPECT_TRUE(arrived.empty());

    step();
    EXPECT_EQ(arrived, (std::vector<std::string>{"timer", "late"}));
    EXPECT_TRUE(last.succeed);
    EXPECT_EQ(last.code, 200);
    EXPECT_EQ(last.error, "");
    // The timer is still scheduled under the address of a local variable and captures this
    // fixture, so it has to go before the test returns.
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(&target);
    request->release();
}

TEST_F(HttpClientWithFakeTransport, AnswersWaitWhileTheLoopIsStopped) {
    HttpRequest* request = makeRequest("background");
    client()->send(request);
    fake()->respond(0, 200);
    Director::getInstance()->stopAnimation();
    // Three steps with the loop stopped deliver nothing, yet the answer is kept and arrives with
    // the first step after the restart.
    step(3);
    EXPECT_TRUE(arrived.empty());
    Director::getInstance()->startAnimation();
    step();
    EXPECT_EQ(arrived, std::vector<std::string>{"background"});
    request->release();
}

TEST_F(HttpClientWithFakeTransport, AClearedCallbackDropsTheResponse) {
    HttpRequest* request = makeRequest("head");
    client()->sendImmediate(request);
    // Cleared after sending but before the answer. The client still completes the request and
    // gives up its reference, as the count of 1 shows; only the callback is left out.
    request->setResponseCallback(nullptr);
    fake()->respond(0, 200, "picture");
    step();
    EXPECT_TRUE(arrived.empty());
    EXPECT_EQ(request->getReferenceCount(), 1u);
    request->release();
}

TEST_F(HttpClientWithFakeTransport, ARequestLeftByTheCallerLivesUntilItsResponseIsDelivered) {
    HttpRequest* request = makeRequest("orphan");
    client()->send(request);
    request->release();  // the caller's reference is gone; the client's keeps it alive
    fake()->respond(0, 404);
    step();
    // The pointer must not be used after the step, since delivery gives up the last reference.
    EXPECT_EQ(arrived, std::vector<std::string>{"orphan"});
    // A 404 given without an error text of its own gets one made from the status code.
    EXPECT_EQ(last.error, "HTTP status 404");
}

TEST_F(HttpClientWithFakeTransport, ReplacingTheTransportAbandonsRequestsInFlight) {
    HttpRequest* request = makeRequest("abandoned");
    client()->send(request);
    // The client drops its references at once, with no frame in between, which is why the counts
    // below can be checked without a step.
    client()->setTransportForTest(std::make_unique<FakeHttpTransport>());
    EXPECT_EQ(request->getReferenceCount(), 1u);
    EXPECT_EQ(client()->getInFlightCount(), 0u);
    request->release();
}
