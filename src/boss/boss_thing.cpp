/*
 * The flag is set at once but removal waits for an action, so running callers can finish.
 */
#include "boss/boss_thing.h"

#include "engine/actions/action_composites.h"
#include "engine/actions/action_instant.h"
#include "engine/actions/action_interval.h"

void BossThing::OnDestroy() {
    m_bDestroyed = true;
    runAction(engine::Sequence::create(engine::DelayTime::create(0), engine::RemoveSelf::create(), nullptr));
}
