#pragma once

#include <functional>

namespace engine {
class Armature;
class Node;
}  // namespace engine

// The cloud armature of every world change: it closes over the old scene ("chuchang"), holds while the next
// one is prepared ("guodu") and opens over the battle scene ("jinchang").
namespace SceneCloud {

// A new cloud added to parent at the centre of the visible area, playing the movement once; null when the
// armature cannot be made (then nothing is added).
engine::Armature* Add(engine::Node* parent, const char* movement);
// Calls fn on the first complete or loop-complete movement event of the cloud and clears the handler first.
void OnFinished(engine::Armature* cloud, std::function<void()> fn);

}  // namespace SceneCloud
