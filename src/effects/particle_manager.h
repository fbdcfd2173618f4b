#pragma once

#include <map>
#include <string>

#include "effects/particle_info.h"
#include "engine/base/map.h"

namespace engine {
class Action;
}
namespace tinyxml2 {
class XMLElement;
}

class ParticleBase;

// The effect library: every entry of the effect file by id, and the effect nodes and named actions made from
// them on request.
class ParticleManager {
public:
    using sActionInfo = sActionParticleInfo::sActionInfo;

    static ParticleManager* GetInstance();

    // Loads the file (the start-up chain passes "Config/ParticleConfig.xml"); false only when its text does
    // not parse, and then nothing of it is kept.
    bool Create(const std::string& path);
    // Loads the remembered file again; the entries change only when it parses. Effects already made keep
    // their own entries.
    bool Refresh();

    // A new, autoreleased effect of the entry's kind; null for an unknown id or when the effect cannot be set
    // up (a missing picture, armature or particle file).
    ParticleBase* CreateParticle(std::string id);
    // A fresh action tree of an "action" entry, for any node; its tagged steps go into tags when given. Null
    // for an unknown id or another kind.
    engine::Action* GeneralAction(std::string id, std::map<int, engine::Action*>* tags);

    // Parses one element of an action tree and, recursively, its children; appended to parent's children
    // when a parent is given (which then owns it). Null for a null element.
    static sActionInfo* ParseSingleAction(sActionInfo* parent, const tinyxml2::XMLElement* element);

    // The entry of an id, or null.
    const sParticleInfo* GetParticleInfo(const std::string& id) const { return m_mapParticle.at(id); }
    const engine::Map<std::string, sParticleInfo*>& GetAllParticleInfo() const { return m_mapParticle; }

private:
    bool Load(const std::string& path);

    friend class GameServices;  // deletes the instance between tests
    static ParticleManager* s_Instance;
    engine::Map<std::string, sParticleInfo*> m_mapParticle;
    std::string m_strPath;
};
