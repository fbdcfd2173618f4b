#pragma once

// The three battle items. For now it only takes its place in the start-up chain; the items join later.
class ItemManager {
public:
    static ItemManager* GetInstance();

    bool Create();

private:
    ItemManager() = default;

    friend class GameServices;  // deletes the instance between tests
    static ItemManager* s_Instance;
};
