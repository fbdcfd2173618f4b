#pragma once

#include "engine/scene/node.h"

namespace engine {

// The scene's view: an orthographic identity projection; hit tests accept it and ignore it.
class Camera : public Node {
public:
    static Camera* create();
    std::string getDescription() const override { return "Camera"; }
};

}  // namespace engine
