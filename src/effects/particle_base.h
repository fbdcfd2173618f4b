#pragma once

#include <functional>
#include <string>

#include "engine/scene/node.h"

struct sParticleInfo;

// Base of every effect node made from "Config/ParticleConfig.xml": reports a finished effect or a finished
// pass of a looping one through its movement callback, passes marked moments on through its event callback,
// and can take itself out of the tree when it is done.
class ParticleBase : public engine::Node {
public:
    enum MovementEventType { MOVEMENT_COMPLETE = 0, MOVEMENT_LOOP_COMPLETE = 1 };
    using MovementEventCallback = std::function<void(ParticleBase*, MovementEventType)>;
    using EventCallback = std::function<void(ParticleBase*, std::string&)>;

    void setMovementEventCallFunc(MovementEventCallback fn) { m_fnMovement = std::move(fn); }
    void setEventCallFunc(EventCallback fn) { m_fnEvent = std::move(fn); }

    // Call the callbacks with this effect, when they are set.
    void OnMovementEvent(MovementEventType type);
    void OnEvent(std::string& text);
    void RemoveSelf();

    ~ParticleBase() override;

    // Starts the effect again from its beginning.
    virtual void Restart() {}

protected:
    // Holds a reference to the entry the effect is made from, for the effect's whole life.
    void HoldInfo(sParticleInfo* info);
    // Gives the inner node of a kind the entry's scale, rotation and offset (as its position).
    static void PlaceInner(engine::Node* inner, const sParticleInfo& info);

    // Reports the end of a pass and, when asked, leaves the tree; safe when the callback drops the effect.
    void ReportMovement(MovementEventType type, bool removeAfter);

private:
    MovementEventCallback m_fnMovement;
    EventCallback m_fnEvent;
    sParticleInfo* m_pHeldInfo = nullptr;
};
