/*
 * Queues money by second, newest at the back, and averages it; Update must be fed the frame time
 * for old money to drop out.
 */
#include "app/dps_meter.h"

#include <algorithm>
#include <numeric>

#include "engine/base/saturating.h"

void DpsMeter::Add(int64_t money) {
    if (m_queueBuckets.empty()) {
        m_queueBuckets.push_back(money);
    } else {
        m_queueBuckets.back() = engine::SaturatingAdd(m_queueBuckets.back(), money);
    }
}

void DpsMeter::Update(float dt) {
    m_fElapsed += dt;
    int seconds = static_cast<int>(m_fElapsed);
    if (seconds <= 0) return;
    // The fraction is carried over: 2.5 seconds open two buckets and leave 0.5 for the next call.
    m_fElapsed -= seconds;
    for (int i = 0; i < seconds; ++i) {
        if (m_queueBuckets.size() >= kMaxBuckets) m_queueBuckets.pop_front();
        m_queueBuckets.push_back(0);
    }
}

int64_t DpsMeter::GetCurDPS() const {
    const int64_t sum =
        std::accumulate(m_queueBuckets.begin(), m_queueBuckets.end(), int64_t(0), engine::SaturatingAdd);
    // Divides by the buckets present, so early on 100 and 50 average 75.
    return sum / std::max<int64_t>(static_cast<int64_t>(m_queueBuckets.size()), 1);
}
