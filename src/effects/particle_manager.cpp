/*
 * Loads the effect file into records by id and makes effects and actions from them. The kKinds
 * table joins each type text to a record maker and an effect maker; Load uses the first and
 * CreateParticle the second, both finding the row by type. Create must come before Refresh, since
 * it stores the path. Action entries are parsed into node trees by ParseSingleAction, and
 * GeneralAction hands such a tree to ParticleAction to be built.
 */
#include "effects/particle_manager.h"

#include <tinyxml2.h>

#include <cstdio>

#include "common/tools.h"
#include "effects/named_action_vocabulary.h"
#include "effects/particle_action.h"
#include "effects/particle_animate.h"
#include "effects/particle_complex.h"
#include "effects/particle_fram.h"
#include "effects/particle_general.h"
#include "effects/particle_real.h"
#include "effects/particle_streak.h"
#include "engine/actions/action.h"

ParticleManager* ParticleManager::s_Instance = nullptr;

namespace {

// One effect kind: how its record is made and how an effect is made from the record.
struct sParticleKind {
    const char* m_szType;
    // The new record comes with one reference, which the caller has to release.
    sParticleInfo* (*m_pfnNewRecord)();
    // Takes only a record made by the same row, because CreateEffect casts it unchecked.
    ParticleBase* (*m_pfnCreate)(sParticleInfo* info);
};

template <class Record>
sParticleInfo* NewRecord() {
    return new Record();
}

template <class Effect, class Record>
ParticleBase* CreateEffect(sParticleInfo* info) {
    return Effect::Create(static_cast<Record*>(info));
}

// Naming the effect and record classes together in one row is what keeps that cast valid.
#define KIND(type, Effect, Record) \
    { type, NewRecord<Record>, CreateEffect<Effect, Record> }

const sParticleKind kKinds[] = {
    KIND(ParticleType::kFram, ParticleFram, sFramParticleInfo),
    KIND(ParticleType::kReal, ParticleReal, sRealParticleInfo),
    KIND(ParticleType::kComplex, ParticleComplex, sComplexParticleInfo),
    KIND(ParticleType::kAction, ParticleAction, sActionParticleInfo),
    KIND(ParticleType::kGeneral, ParticleGeneral, sGeneralParticleInfo),
    KIND(ParticleType::kAnimate, ParticleAnimate, sAnimateParticleInfo),
    KIND(ParticleType::kStreak, ParticleStreak, sStreakParticleInfo),
};

#undef KIND

const sParticleKind* FindKind(const std::string& type) {
    for (const sParticleKind& kind : kKinds) {
        // Compares the text exactly, so "Fram" does not match "fram".
        if (type == kind.m_szType) return &kind;
    }
    return nullptr;
}

}  // namespace

ParticleManager* ParticleManager::GetInstance() {
    if (!s_Instance) s_Instance = new ParticleManager();
    return s_Instance;
}

bool ParticleManager::Create(const std::string& path) {
    // Stored before loading, so Refresh can try the same file again even after a failed load.
    m_strPath = path;
    return Load(path);
}

bool ParticleManager::Refresh() {
    return Load(m_strPath);
}

bool ParticleManager::Load(const std::string& path) {
    tinyxml2::XMLDocument document;
    std::string text = GetEncFileData(path);
    // Returning here leaves m_mapParticle untouched, so a failed reload keeps the earlier entries
    // usable.
    if (document.Parse(text.c_str()) != tinyxml2::XML_SUCCESS || !document.RootElement()) return false;
    engine::Map<std::string, sParticleInfo*> entries;
    for (const tinyxml2::XMLElement* element = document.RootElement()->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        const char* id = element->Attribute("id");
        const char* type = element->Attribute("type");
        // An element with another name, or without an id or type, is skipped and the rest still
        // load.
        if (std::string(element->Name()) != "Particle" || !id || !type) continue;
        const sParticleKind* kind = FindKind(type);
        // The first entry of an id wins; later ones with the same id are dropped.
        if (!kind || entries.contains(id)) continue;
        sParticleInfo* record = kind->m_pfnNewRecord();
        record->m_strID = id;
        record->m_strType = type;
        record->Read(element);
        entries.insert(id, record);
        // The map holds its own reference, so giving up the one from creation leaves the map as
        // the record's owner.
        record->release();
    }
    // The old entries go only now; effects made from them hold their own references.
    m_mapParticle = std::move(entries);
    return true;
}

ParticleBase* ParticleManager::CreateParticle(std::string id) {
    sParticleInfo* info = m_mapParticle.at(id);
    if (!info) return nullptr;
    const sParticleKind* kind = FindKind(info->m_strType);
    return kind ? kind->m_pfnCreate(info) : nullptr;
}

engine::Action* ParticleManager::GeneralAction(std::string id, std::map<int, engine::Action*>* tags) {
    sParticleInfo* info = m_mapParticle.at(id);
    // The type check is what allows the cast to the action record below.
    if (!info || info->m_strType != ParticleType::kAction) return nullptr;
    return ParticleAction::GeneralAction(static_cast<sActionParticleInfo*>(info)->m_pRoot.get(), tags);
}

ParticleManager::sActionInfo* ParticleManager::ParseSingleAction(sActionInfo* parent,
                                                                 const tinyxml2::XMLElement* element) {
    if (!element) return nullptr;
    auto* node = new sActionInfo();
    node->m_strName = element->Name();
    node->m_pParent = parent;
    // From here the parent owns the node, and siblings keep their document order.
    if (parent) parent->m_vecChildren.push_back(node);

    const char* tag = element->Attribute("tag");
    // A missing tag still takes its place, so the other parameters always start at index 1.
    node->m_vecParams.push_back(tag ? tag : "");
    const sActionWord* word = FindActionWord(node->m_strName);
    if (word && word->m_eForm != sActionWord::LIST) {
        for (const char* name : word->m_vecParams) {
            const char* value = element->Attribute(name);
            // Missing attributes are stored as empty texts to keep positions fixed: for a word
            // with two parameters of which only the second is given, the list is tag, empty text,
            // value.
            node->m_vecParams.push_back(value ? value : "");
        }
    } else {
        // Lists and names outside the vocabulary keep their numbered parameters, though nothing reads them.
        for (int i = 2; i <= 100; ++i) {
            // The longest name, "param100", needs nine characters with its terminator.
            char name[16];
            std::snprintf(name, sizeof name, "param%d", i);
            const char* value = element->Attribute(name);
            // Reading stops at the first gap: with param2 and param4 given, only param2 is kept.
            if (!value) break;
            node->m_vecParams.push_back(value);
        }
    }
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        // The result can be ignored because the call has already appended the child to this node.
        ParseSingleAction(node, child);
    }
    return node;
}
