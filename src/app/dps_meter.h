#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

// Money per second over the last few seconds: money caught is added to the newest one-second bucket, and each
// whole second of play opens a new bucket and drops the oldest of five.
class DpsMeter {
public:
    static constexpr size_t kMaxBuckets = 5;

    void Add(int64_t money);
    void Update(float dt);
    // The mean of the buckets; 0 with none.
    int64_t GetCurDPS() const;

private:
    std::deque<int64_t> m_queueBuckets;
    float m_fElapsed = 0;
};
