#pragma once

#include <map>

#include "effects/particle_base.h"
#include "effects/particle_info.h"
#include "engine/base/map.h"

namespace engine {
class Action;
class FiniteTimeAction;
}  // namespace engine

// Effect kind "action": a visual effect (its only child) with the entry's action tree run on this node. The
// steps of the tree that carry a tag stay reachable by it.
class ParticleAction : public ParticleBase {
public:
    using sActionInfo = sActionParticleInfo::sActionInfo;

    static ParticleAction* Create(sActionParticleInfo* info);
    virtual bool init(sActionParticleInfo* info);

    void Restart() override;
    virtual ParticleBase* GetVisual() { return m_pVisual; }
    // The tagged step of the running tree; null when no step has the tag.
    engine::Action* GetActionByTag(int tag) const { return m_mapTags.at(tag); }
    // The anchor stays where it is.
    void setAnchorPoint(const engine::Vec2&) override {}

    // Builds the engine action of a tree node and everything below it; tagged steps go into tags when it is
    // given (a later step of the same tag replaces an earlier one). Null for a null node, a name outside the
    // vocabulary, or a wrapper or list left without an inner action.
    static engine::FiniteTimeAction* GeneralAction(const sActionInfo* node,
                                                   std::map<int, engine::Action*>* tags);

private:
    sActionParticleInfo* m_pInfo = nullptr;
    ParticleBase* m_pVisual = nullptr;
    engine::Map<int, engine::Action*> m_mapTags;
};
