/*
 * Draws one delay per target bullet in init, then counts them all down side by side in update and
 * calls Fire for each that runs out. m_vecDelay, m_vecFired and the targetBulletID list share one
 * index. Several bullets may leave in the same frame, in list order.
 */
#include "world/bullets/bullet_delay.h"

#include <algorithm>

#include "app/game_scene.h"
#include "engine/platform/random_helper.h"
#include "world/tower_general.h"

namespace {
constexpr int kDelayRange = 1;  // "range": each delay drawn on its own; otherwise they follow each other
}

bool BulletDelay::init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) {
    if (!BulletBase::init(info, direction, target)) return false;
    const auto& param = Param<sBulletInfo::sDelayParamInfo>();
    // A missing low bound counts as 0, and a missing high bound makes every draw equal to the low
    // one.
    const float low = param.param.size() > 0 ? param.param[0] : 0;
    const float high = param.param.size() > 1 ? param.param[1] : low;
    float last = 0;
    for (size_t i = 0; i < param.targetBulletID.size(); ++i) {
        const float r = engine::random_real(low, high);
        // Draws of 0.5, 0.2 and 0.4 stay as they are in range mode; otherwise they add up to 0.5,
        // 0.7 and 1.1.
        last = param.delayType == kDelayRange ? r : last + r;
        m_vecDelay.push_back(last);
    }
    m_vecFired.assign(m_vecDelay.size(), false);
    scheduleUpdate();
    return true;
}

void BulletDelay::SetSource(Thing* source) {
    // Keeping the id, not the pointer, lets Fire notice that the tower is gone.
    m_nSourceID = source ? source->GetID() : 0;
}

void BulletDelay::update(float dt) {
    for (size_t i = 0; i < m_vecDelay.size(); ++i) {
        if (m_vecFired[i]) continue;
        m_vecDelay[i] -= dt;
        if (m_vecDelay[i] > 0) continue;
        m_vecFired[i] = true;
        Fire(static_cast<int>(i));
        if (m_bDestroyed) return;
    }
    // With no target entries this holds at once, so the timer ends in its first update.
    if (std::all_of(m_vecFired.begin(), m_vecFired.end(), [](bool fired) { return fired; })) OnDestroy();
}

void BulletDelay::Fire(int index) {
    // From the firing tower's fire point as it aims now, while it stands; else from here in the own aim.
    engine::Vec2 position = getPosition(), direction = m_vec2Direction, target = m_vec2Target;
    GameScene* scene = GameScene::GetInstance();
    if (auto* tower = dynamic_cast<TowerGeneral*>(scene ? scene->GetThing(m_nSourceID) : nullptr))
        tower->GetCurFireBulletLocInfo(&position, &direction, &target, 0);
    BulletBase* bullet =
        CreateBullet(Param<sBulletInfo::sDelayParamInfo>().targetBulletID[index], direction, target);
    if (bullet) bullet->setPosition(position);
}
