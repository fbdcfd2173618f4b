#pragma once

// The bridge to the store on the Java side. For now it only takes its place in the start-up chain; purchases
// join later.
class IAPManager {
public:
    static IAPManager* GetInstance();

    bool Create();

private:
    IAPManager() = default;

    friend class GameServices;  // deletes the instance between tests
    static IAPManager* s_Instance;
};
