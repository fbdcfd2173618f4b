#pragma once

// The bridge to the rewarded video ads on the Java side. For now it only takes its place in the start-up
// chain; the bridge joins later.
class ADManager {
public:
    static ADManager* GetInstance();

    bool Create();

private:
    ADManager() = default;

    friend class GameServices;  // deletes the instance between tests
    static ADManager* s_Instance;
};
