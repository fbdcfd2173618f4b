/*
 * Drives the HTTP client over real loopback sockets against an httplib server living in the same
 * process. A test sends requests, steps engine frames until the response callbacks have filled
 * `replies`, then compares those with the requests the server recorded. Server handlers run on the
 * server's own threads, so what they share with the test sits behind a mutex. `replies` has no
 * lock and relies on callbacks running on the thread that steps the frames. Tests that compare by
 * index also rely on queued requests going out one after another.
 */
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/director.h"
#include "engine/network/http_client.h"
#include "engine/testing/engine_fixture.h"

using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;

namespace {

// Steps frames until `done` holds or `seconds` of real time pass, giving the workers time between frames.
bool stepFramesUntil(const std::function<bool()>& done, double seconds = 5.0) {
    // Real time from the steady clock, so neither engine time nor a change of the system clock
    // moves the deadline.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        // Every pass counts as 1/60 s of engine time however little real time it took: five real
        // seconds allow up to 2500 passes, about 41 s on the engine's side.
        engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Asked once more, so a condition met by the last frame counts even if the deadline has
    // passed.
    return done();
}

// One request as the server got it, copied so that tests can read it after the handler has
// returned.
struct Seen {
    std::string method;
    std::string path;
    std::string body;
    std::map<std::string, std::string> headers;  // names in lower case
};

// One response copied by value inside the callback, so tests do not depend on how long the
// response object lives.
struct Reply {
    std::string tag;
    bool succeed = false;
    long code = -1;
    std::string error;
    std::string body;
};

// A loopback server started by the test: it echoes POST bodies, answers any status, stalls on request and
// refuses to serve more than a handful of requests.
class LoopbackServer {
public:
    // A ceiling that turns endless resending into a test failure.
    static constexpr int kMaxRequests = 40;

    // Handlers are registered and the port is bound before the thread starts, so `port()` and
    // `url()` are usable as soon as the constructor returns.
    explicit LoopbackServer(const std::string& host = "127.0.0.1") : _host(host) {
        _server.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content(req.body, "application/octet-stream");
        });
        _server.Get(R"(/status/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.status = std::stoi(req.matches[1]);
            res.set_content("body of " + std::string(req.matches[1]), "text/plain");
        });
        _server.Get("/stall", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            // Taken only after `record()` has returned, because that locks the same non-recursive
            // mutex.
            std::unique_lock<std::mutex> lock(_mutex);
            // Waiting gives the mutex up, so other requests can still be recorded. The flag also
            // covers a release that came before the wait, and since it stays set, later stall
            // requests answer at once.
            _release.wait_for(lock, std::chrono::seconds(5), [this] { return _released; });
            res.set_content("late", "text/plain");
        });
        _port = _server.bind_to_any_port(host);
        // Started in the constructor body, when the mutex and the other members the handlers use
        // already exist.
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // Waits until the server accepts connections, but gives up after about one second (500 x 2
        // ms).
        for (int i = 0; i < 500 && !_server.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Stalled handlers are let go first, otherwise the join could wait for them up to their five
    // seconds.
    ~LoopbackServer() {
        releaseStalled();
        _server.stop();
        _thread.join();
    }

    int port() const { return _port; }
    // The Host header a client names this server with.
    std::string hostHeader() const {
        return (_host.find(':') == std::string::npos ? _host : "[" + _host + "]") + ":" +
               std::to_string(_port);
    }
    std::string url(const std::string& path) const { return "http://" + hostHeader() + path; }
    void releaseStalled() {
        {
            // Set under the lock so that a handler between checking the flag and falling asleep
            // cannot miss the notification.
            std::lock_guard<std::mutex> lock(_mutex);
            _released = true;
        }
        _release.notify_all();
    }
    // Returns a copy made under the lock, since handlers may still be adding entries.
    std::vector<Seen> seen() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _seen;
    }

private:
    void record(const httplib::Request& req) {
        Seen seen{req.method, req.path, req.body, {}};
        for (const auto& header : req.headers) {
            std::string name = header.first;
            // Header names ignore case, so they are folded before comparing. The cast to unsigned
            // char matters because tolower is undefined for negative values.
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // The server library adds the peer's addresses as pseudo headers.
            if (name.rfind("remote_", 0) == 0 || name.rfind("local_", 0) == 0) continue;
            // A name sent twice keeps the last value seen.
            seen.headers[name] = header.second;
        }
        std::lock_guard<std::mutex> lock(_mutex);
        // A failed assertion leaves only this method: request 41 fails the test and is not stored,
        // but its handler still answers.
        ASSERT_LT(_seen.size(), static_cast<size_t>(kMaxRequests)) << "more requests than the test can send";
        _seen.push_back(std::move(seen));
    }

    std::string _host;
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _release;
    bool _released = false;
    std::vector<Seen> _seen;
};

// Pairs the engine fixture with a loopback server and collects each response as a Reply, in order
// of arrival.
class HttpClientLoopback : public engine::testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        client()->setTransportForTest(nullptr);  // the real one
    }
    // The client is a singleton, so the timeouts a test changed are put back here. Frames then run
    // until nothing is in flight, because pending callbacks hold `this` and would write into a
    // destroyed fixture. Stalled requests are released first so that this wait is short.
    void TearDown() override {
        client()->setTimeoutForConnect(30);
        client()->setTimeoutForRead(60);
        server.releaseStalled();
        stepFramesUntil([] { return client()->getInFlightCount() == 0; });
        EngineFixture::TearDown();
    }
    static HttpClient* client() { return HttpClient::getInstance(); }

    void send(HttpRequest::Type type, const std::string& path, const std::string& body = std::string(),
              bool immediate = false, const std::vector<std::string>& headers = {}) {
        auto* request = new HttpRequest();
        request->setRequestType(type);
        request->setUrl(path.rfind("http", 0) == 0 ? path : server.url(path));
        request->setRequestData(body.data(), body.size());
        request->setHeaders(headers);
        // The argument doubles as the tag, which lets a test tell replies apart when their order
        // is the thing in question.
        request->setTag(path);
        request->setResponseCallback([this](HttpClient*, HttpResponse* response) {
            const std::vector<char>& data = *response->getResponseData();
            replies.push_back({response->getHttpRequest()->getTag(), response->isSucceed(),
                               response->getResponseCode(), response->getErrorBuffer(),
                               std::string(data.begin(), data.end())});
        });
        immediate ? client()->sendImmediate(request) : client()->send(request);
        // Gives up the reference that came with `new`; from here the request lives on what the
        // client holds.
        request->release();
    }
    // Extra replies end the wait too, so a true result guarantees only that the first `count`
    // entries can be indexed.
    bool waitForReplies(size_t count, double seconds = 10.0) {
        return stepFramesUntil([&] { return replies.size() >= count; }, seconds);
    }

    LoopbackServer server;
    std::vector<Reply> replies;
};

// A loopback port that was free a moment ago: bound, read back and closed without listening.
int portNobodyListensOn() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port asks the system to pick a free one, which getsockname then reads back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Since 7 and 256 share no factor, the first 256 bytes take every value once before the pattern
// repeats; byte 37, for example, is 259 % 256 = 3. Shorter lengths hold only some of the values.
std::string everyByteValue(size_t length) {
    std::string bytes(length, '\0');
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i * 7 % 256);
    return bytes;
}

}  // namespace

TEST_F(HttpClientLoopback, PostBodiesArriveUnchangedWithOnlyTheNamedHeaders) {
    // An empty body, one with zero bytes inside and one of 100000 bytes. The explicit length 4 is
    // needed because a plain literal would end at its first zero.
    const std::vector<std::string> bodies = {std::string(), std::string("a\0b\0", 4), everyByteValue(100000)};
    for (const std::string& body : bodies) send(HttpRequest::Type::POST, "/echo", body);
    ASSERT_TRUE(waitForReplies(bodies.size()));

    std::vector<Seen> seen = server.seen();
    ASSERT_EQ(seen.size(), bodies.size());
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].method, "POST");
        EXPECT_EQ(seen[i].body, bodies[i]);
        EXPECT_EQ(replies[i].body, bodies[i]);
        // The whole map is compared, so one header too many fails as surely as a missing one. The
        // second body, for instance, must come with content-length "4".
        std::map<std::string, std::string> expected = {{"host", server.hostHeader()},
                                                       {"content-length", std::to_string(bodies[i].size())},
                                                       {"connection", "close"}};
        EXPECT_EQ(seen[i].headers, expected);
    }
}

TEST_F(HttpClientLoopback, IPv6LoopbackWorksAsWell) {
    LoopbackServer v6("::1");
    // A failed bind leaves the port at zero or below, which here means the machine has no IPv6
    // loopback.
    if (v6.port() <= 0) GTEST_SKIP() << "no IPv6 loopback here";
    send(HttpRequest::Type::POST, v6.url("/echo"), "six");
    ASSERT_TRUE(waitForReplies(1));
    EXPECT_TRUE(replies[0].succeed);
    EXPECT_EQ(replies[0].body, "six");
    ASSERT_EQ(v6.seen().size(), 1u);
    EXPECT_EQ(v6.seen()[0].headers["host"], v6.hostHeader());
}

TEST_F(HttpClientLoopback, GetSendsTheRequestsOwnHeadersAfterTheClients) {
    send(HttpRequest::Type::GET, "/status/200?x=1", std::string(), false, {"X-Kind: head"});
    ASSERT_TRUE(waitForReplies(1));
    std::vector<Seen> seen = server.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].headers.count("accept"), 0u);
    EXPECT_EQ(seen[0].headers.count("content-type"), 0u);
    EXPECT_EQ(seen[0].headers["connection"], "close");
    EXPECT_EQ(seen[0].headers["x-kind"], "head");
    // The third is host, so the client added nothing beyond it and connection.
    EXPECT_EQ(seen[0].headers.size(), 3u);
}

// The server answers each path with the status named in it. The 302 carries no Location header and
// must come back as a 302.
TEST_F(HttpClientLoopback, StatusCodesAndErrorTexts) {
    struct Case {
        const char* path;
        long code;
        const char* error;
    };
    const Case cases[] = {{"/status/200", 200, ""},
                          {"/status/404", 404, "HTTP status 404"},
                          {"/status/500", 500, "HTTP status 500"},
                          {"/status/302", 302, "HTTP status 302"}};
    for (const Case& c : cases) send(HttpRequest::Type::GET, c.path);
    ASSERT_TRUE(waitForReplies(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].path);
        EXPECT_TRUE(replies[i].succeed);  // any status that arrived is a success
        EXPECT_EQ(replies[i].code, cases[i].code);
        EXPECT_EQ(replies[i].error, cases[i].error);
        EXPECT_EQ(replies[i].body, "body of " + std::to_string(cases[i].code));
    }
}

TEST_F(HttpClientLoopback, NoResponseIsAFailureWithADescription) {
    int closedPort = portNobodyListensOn();
    send(HttpRequest::Type::POST, "http://127.0.0.1:" + std::to_string(closedPort) + "/echo", "x");
    send(HttpRequest::Type::GET, "ftp://127.0.0.1:" + std::to_string(closedPort) + "/file");
    ASSERT_TRUE(waitForReplies(2));
    for (const Reply& reply : replies) {
        SCOPED_TRACE(reply.tag);
        EXPECT_FALSE(reply.succeed);
        // Zero tells that no status line arrived, and the error text must therefore describe the
        // connection problem, not a status.
        EXPECT_EQ(reply.code, 0);
        EXPECT_FALSE(reply.error.empty());
        EXPECT_EQ(reply.error.find("HTTP status"), std::string::npos);
    }
}

// The handler holds its answer for five seconds and the client may wait one. A reply in under four
// seconds can therefore only come from the timeout. The eight-second wait outlasts the handler, so
// a client that ignored its timeout fails on the elapsed time.
TEST_F(HttpClientLoopback, AStalledReplyTimesOut) {
    client()->setTimeoutForRead(1);
    auto started = std::chrono::steady_clock::now();
    send(HttpRequest::Type::GET, "/stall");
    ASSERT_TRUE(waitForReplies(1, 8.0));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
    EXPECT_FALSE(replies[0].succeed);
    EXPECT_FALSE(replies[0].error.empty());
}

TEST_F(HttpClientLoopback, QueuedRequestsGoAndComeBackInOrder) {
    for (int i = 0; i < 6; ++i) send(HttpRequest::Type::POST, "/echo", "n" + std::to_string(i));
    ASSERT_TRUE(waitForReplies(6));
    std::vector<Seen> seen = server.seen();
    ASSERT_EQ(seen.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(seen[i].body, "n" + std::to_string(i));
        EXPECT_EQ(replies[i].body, "n" + std::to_string(i));
    }
}

TEST_F(HttpClientLoopback, AnImmediateRequestDoesNotWaitBehindTheQueue) {
    send(HttpRequest::Type::GET, "/stall");
    send(HttpRequest::Type::POST, "/echo", "queued");
    // Waits until the stalled request has reached the server, so the queue is known to be blocked
    // before the immediate request is sent.
    ASSERT_TRUE(stepFramesUntil([&] { return server.seen().size() == 1; }));
    send(HttpRequest::Type::GET, "/status/200", std::string(), true);

    ASSERT_TRUE(waitForReplies(1));
    EXPECT_EQ(replies[0].tag, "/status/200");
    EXPECT_EQ(server.seen().size(), 2u);  // the queued echo still waits behind the stalled request

    // Once the stalled request is answered the queue moves on, so its reply comes before the
    // queued echo's.
    server.releaseStalled();
    ASSERT_TRUE(waitForReplies(3));
    EXPECT_EQ(replies[1].body, "late");
    EXPECT_EQ(replies[2].body, "queued");
}

TEST_F(HttpClientLoopback, AnHttpsServerWithAnUntrustedCertificateIsRefused) {
    // A self-signed certificate for the very address the client asks for: only verification can refuse it.
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer and subject are the same name, which makes the certificate self-signed.
    X509_set_issuer_name(certificate, name);
    // Signed last, because the signature covers the fields set above.
    X509_sign(certificate, key, EVP_sha256());

    // Atomic because the handler runs on a server thread; it must still be zero at the end,
    // showing that no request got past the handshake.
    std::atomic<int> served{0};
    {
        // The inner scope destroys the server before the certificate and key it was given are
        // freed.
        httplib::SSLServer tls(certificate, key);
        ASSERT_TRUE(tls.is_valid());
        tls.Get("/status/200", [&](const httplib::Request&, httplib::Response& res) {
            ++served;
            res.set_content("secret", "text/plain");
        });
        int port = tls.bind_to_any_port("127.0.0.1");
        std::thread thread([&] { tls.listen_after_bind(); });
        send(HttpRequest::Type::GET, "https://127.0.0.1:" + std::to_string(port) + "/status/200");
        // The result is kept and asserted after the join: a failed ASSERT returns at once, and
        // destroying a thread that is still joinable ends the program.
        bool replied = waitForReplies(1);
        tls.stop();
        thread.join();
        ASSERT_TRUE(replied);
    }
    X509_free(certificate);
    EVP_PKEY_free(key);

    EXPECT_FALSE(replies[0].succeed);
    EXPECT_FALSE(replies[0].error.empty());
    EXPECT_TRUE(replies[0].body.empty());
    EXPECT_EQ(served, 0);
}
