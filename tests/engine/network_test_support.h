#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/network/http_client.h"

// Stands in for the game thread's hand-over phase: workers queue, the test thread runs what is queued.
class HandOverQueue {
public:
    HandOverQueue() {
        engine::network::HttpClient::getInstance()->setHandOverForTest([this](std::function<void()> fn) {
            std::lock_guard<std::mutex> lock(_mutex);
            _queued.push_back(std::move(fn));
        });
    }
    ~HandOverQueue() { engine::network::HttpClient::getInstance()->setHandOverForTest(nullptr); }

    // Runs what was queued before the call, in order.
    void run() {
        std::deque<std::function<void()>> batch;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            batch.swap(_queued);
        }
        for (auto& fn : batch) fn();
    }
    size_t queued() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _queued.size();
    }
    // Runs queued work until `done` holds or `seconds` pass; returns `done()`.
    bool runUntil(const std::function<bool()>& done, double seconds = 5.0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            run();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

private:
    std::mutex _mutex;
    std::deque<std::function<void()>> _queued;
};
