#pragma once

#include <cstdint>

#include "engine/base/geometry.h"
#include "world/thing.h"

namespace engine {
class Armature;
}
struct sCollectorInfo;

// An animated walker on the ground that paces across the whole world, pulls low coins toward itself and
// catches every coin it touches. The collector level picks its look, speed, pull zone and pull strength.
class Collector : public Thing {
public:
    static Collector* CreateCollector(int level);
    int GetType() override { return THING_COLLECTOR; }

    virtual bool init(int level);
    // 0 walks with the sign of the configured speed, 1 against it; a change mirrors the walker.
    void SetDirection(int direction);
    int GetDirection() const { return m_nDirection; }
    float GetSpeed() const { return m_fSpeed; }
    engine::Armature* GetArmature() const { return m_pArmature; }

    void onEnter() override;
    void update(float dt) override;

protected:
    // Record, shape and armature of the level; false without a record or armature name.
    bool SetUpWalker(int level);
    // Walks and turns at the world's edges.
    void Walk(float dt);
    // Pulls the coin toward the walker when it is below the given height, and catches it on contact.
    void PullAndCatch(class Coin* coin, float pullBelowY);

    engine::Armature* m_pArmature = nullptr;
    const sCollectorInfo* m_pInfo = nullptr;
    float m_fSpeed = 0;
    engine::Rect m_rectCollider;
    int32_t m_nDirection = 0;
};

// A temporary collector that pulls coins from the whole world until its time runs out.
class FastCollector : public Collector {
public:
    static FastCollector* create(int level);
    int GetType() override { return THING_FAST_COLLECTOR; }

    bool init(int level) override;
    virtual void SetDuration(float seconds) { m_fDuration = seconds; }

    void update(float dt) override;

private:
    float m_fDuration = 0;
};
