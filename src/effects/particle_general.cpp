/*
 * Spawns child effects at each entry's interval and, on every update, moves the living ones back
 * to the world point where they were emitted.
 */
#include "effects/particle_general.h"

#include "effects/particle_manager.h"

using namespace engine;

ParticleGeneral* ParticleGeneral::Create(sGeneralParticleInfo* info) {
    return engine::create<ParticleGeneral>(info);
}

ParticleGeneral::~ParticleGeneral() {
    for (sSpawned& spawned : m_vecSpawned) spawned.m_pEffect->release();
}

bool ParticleGeneral::init(sGeneralParticleInfo* info) {
    if (!info || !Node::init()) return false;
    m_pInfo = info;
    HoldInfo(info);
    m_vecTimers.assign(info->m_vecInfo.size(), 0.0f);
    scheduleUpdate();
    return true;
}

void ParticleGeneral::update(float dt) {
    for (size_t i = 0; i < m_vecTimers.size(); ++i) {
        m_vecTimers[i] += dt;
        if (m_vecTimers[i] < m_pInfo->m_vecInfo[i].m_fRate) continue;
        // Time past the interval is dropped, so an entry spawns at most once per update: a rate of
        // 0.1 with frames of 0.25 gives one effect a frame, not two.
        m_vecTimers[i] = 0.0f;
        Spawn(m_pInfo->m_vecInfo[i]);
    }
    std::vector<sSpawned> kept;
    for (sSpawned& spawned : m_vecSpawned) {
        // The retained reference makes this check possible after the effect has left the tree; it
        // is given up here.
        if (spawned.m_pEffect->getParent() != this) {
            spawned.m_pEffect->release();
            continue;
        }
        // Redone each update because the emitter may move. If an unscaled, unrotated emitter of
        // zero size goes from x 100 to 130, an effect emitted at 100 gets x -30.
        spawned.m_pEffect->setPosition(convertToNodeSpace(spawned.m_vWorld));
        kept.push_back(spawned);
    }
    m_vecSpawned.swap(kept);
}

void ParticleGeneral::Spawn(const sGeneralParticleInfo::sInfo& info) {
    ParticleBase* effect = ParticleManager::GetInstance()->CreateParticle(info.m_strName);
    if (!effect) return;
    addChild(effect);
    effect->retain();
    m_vecSpawned.push_back({effect, convertToWorldSpaceAR(Vec2::ZERO)});
}
