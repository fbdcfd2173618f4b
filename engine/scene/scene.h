#pragma once

#include "engine/scene/node.h"

namespace engine {

class Camera;

// The root of what the director shows; sized to the window.
class Scene : public Node {
public:
    static Scene* create();
    Scene();
    ~Scene() override;
    bool init() override;

    std::string getDescription() const override { return "Scene"; }
    Camera* getDefaultCamera() const { return _defaultCamera; }

private:
    Camera* _defaultCamera = nullptr;
};

}  // namespace engine
