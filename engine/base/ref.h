#pragma once

#include <new>
#include <utility>

namespace engine {

// The reference-counted base of every engine object: one reference at birth, deleted when the last goes.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain();
    // Drops one reference; the object is deleted when none is left.
    void release();
    // Hands one reference to the autorelease pool, which drops it at the end of the frame.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    unsigned int _referenceCount = 1;
};

// Two-phase creation: construct, then init(args...); a failed init gives null, a good one an autoreleased
// object.
template <class T, class... A>
T* create(A&&... args) {
    T* object = new (std::nothrow) T();
    if (!object) return nullptr;
    if (!object->init(std::forward<A>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
