#include "engine/base/autorelease_pool.h"

#include <algorithm>

#include "engine/base/ref.h"

namespace engine {

// Never destroyed: releasing objects during exit could reach facilities that are already gone. What is
// still pending at exit stays reachable from here.
AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool* s_pool = new AutoreleasePool();
    return s_pool;
}

void AutoreleasePool::addObject(Ref* object) {
    _objects.push_back(object);
}

void AutoreleasePool::drain() {
    std::vector<Ref*> pending;
    pending.swap(_objects);
    for (Ref* object : pending) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace engine
