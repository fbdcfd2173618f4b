// The loopback game server under the game's own traffic: 1, 4, 8 and 16 clients, each a bounded loop of
// enveloped POSTs over libcurl with a new connection per request as the game's client makes them (60 %
// heartbeat, 20 % a 2 KB save upload, 20 % another player's record), on a temporary database file.
// Counters: requests per second and the 50th and 99th percentile latency in milliseconds.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "game_server.h"
#include "server_envelope.h"

namespace {

constexpr int kRequestsPerClient = 300;

size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

// One POST on a connection of its own; its latency in milliseconds, negative when it failed.
double Post(const std::string& url, const std::string& body) {
    const auto start = std::chrono::steady_clock::now();
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return code == CURLE_OK && status == 200 ? ms : -1.0;
}

struct sMix {
    std::string path;
    std::string body;
};

// The ten requests one client cycles through: six heartbeats, two uploads, two record fetches.
std::vector<sMix> MixFor(const GameServer::sLogin& who, int64_t other) {
    const std::string auth = R"({"uid":")" + who.uid + R"(","key":")" + who.key + "\"";
    const std::string beat = ServerEnvelope::SealRequest(auth + "}");
    const std::string upload =
        ServerEnvelope::SealRequest(auth + R"(,"data":")" + std::string(2048, 'S') + R"(","dps":12345})");
    const std::string fetch =
        ServerEnvelope::SealRequest(auth + R"(,"otherID":)" + std::to_string(other) + R"(,"isBase":false})");
    std::vector<sMix> mix(6, {"user/beatheart", beat});
    mix.insert(mix.end(), 2, {"user/setData", upload});
    mix.insert(mix.end(), 2, {"user/getOtherData", fetch});
    return mix;
}

void BM_GameServer(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    char folder[] = "/tmp/bench_game_server_XXXXXX";
    if (!mkdtemp(folder)) return state.SkipWithError("no temporary folder");
    GameServer server;
    if (!server.Open(std::string(folder) + "/server.sqlite3") || server.Start(0) < 0)
        return state.SkipWithError("server did not start");
    const int64_t other = server.AddPlayer("Other", std::string(2048, 'O'), 99).id;
    std::vector<std::vector<sMix>> mixes;
    for (int i = 0; i < clients; ++i) mixes.push_back(MixFor(server.AddPlayer("", "", 0), other));
    const std::string base = server.GetAddress();

    std::vector<double> latencies;
    double seconds = 0;
    int64_t failed = 0;
    for (auto _ : state) {
        std::vector<std::vector<double>> perClient(clients);
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&, c] {
                for (int i = 0; i < kRequestsPerClient; ++i) {
                    const sMix& one = mixes[c][i % mixes[c].size()];
                    perClient[c].push_back(Post(base + one.path, one.body));
                }
            });
        }
        for (std::thread& thread : threads) thread.join();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (const auto& list : perClient)
            for (double ms : list) (ms < 0 ? ++failed : (latencies.push_back(ms), 0));
    }
    server.Stop();
    std::sort(latencies.begin(), latencies.end());
    auto percentile = [&](double p) {
        return latencies.empty() ? 0.0
                                 : latencies[std::min(latencies.size() - 1, size_t(p * latencies.size()))];
    };
    state.counters["req/s"] = (latencies.size() + failed) / seconds;
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters["failed"] = static_cast<double>(failed);
    std::system((std::string("rm -rf ") + folder).c_str());
}
BENCHMARK(BM_GameServer)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
