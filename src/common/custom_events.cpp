/*
 * Passes the event name and data pointer on unchanged to the engine's dispatcher.
 */
#include "common/custom_events.h"

#include "engine/app/director.h"
#include "engine/events/event_dispatcher.h"

void DispatchCustomEvent(const char* name, void* data) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, data);
}
