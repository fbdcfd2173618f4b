#pragma once

#include "effects/particle_base.h"
#include "effects/particle_info.h"

namespace engine {
class Animation;
class EventListenerCustom;
class Sprite;
}  // namespace engine

// Effect kind "fram": a sprite showing the entry's frames in turn (one frame: a still picture). Frames with
// an event text announce it through the event callback when they show.
class ParticleFram : public ParticleBase {
public:
    static ParticleFram* Create(sFramParticleInfo* info);
    ~ParticleFram() override;
    virtual bool init(sFramParticleInfo* info);

    void Restart() override;

    // Passed on to the sprite; opacity and colour are also kept here.
    void setAnchorPoint(const engine::Vec2& anchor) override;
    void setOpacity(uint8_t opacity) override;
    void setColor(const engine::Color3B& color) override;

    engine::Sprite* GetSprite() const { return m_pSprite; }

private:
    bool BuildAnimation();
    void OnFrameDisplayed(void* data);

    sFramParticleInfo* m_pInfo = nullptr;
    engine::Sprite* m_pSprite = nullptr;
    engine::Animation* m_pAnimation = nullptr;  // retained; null for a still picture
    engine::EventListenerCustom* m_pListener = nullptr;
};
