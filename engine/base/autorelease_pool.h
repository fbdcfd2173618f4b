#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// The single pool of deferred releases; the director drains it at the end of every frame.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void addObject(Ref* object);
    // Releases every object added so far; objects autoreleased while draining wait for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    size_t getObjectCount() const { return _objects.size(); }

private:
    AutoreleasePool() = default;

    std::vector<Ref*> _objects;
};

}  // namespace engine
