#pragma once

#include <string>

// The client of the maker's channel-flag service: one login that returns a comma-separated list of flags,
// kept as the string settings "httpFlag%d" for the game to read.
class HttpManager {
public:
    // Flags kept from one reply at the most.
    static constexpr int kMaxFlags = 64;

    static HttpManager* GetInstance();

    // Sends the login (app key and channel from the shared settings) to the game server's host; true when
    // it went out.
    bool Create();
    void OnEnterBackground() {}
    void OnEnterForeground() {}

    // Flag i as stored ("0" when never received), as int, float and bool ("1").
    std::string GetStringFlag(int i) const;
    int GetIntFlag(int i) const;
    float GetFloatFlag(int i) const;
    bool GetBoolFlag(int i) const;

    // The login address: the game server's scheme, host and port with the service's path and query.
    static std::string GetLoginUrl();

private:
    HttpManager() = default;

    friend class GameServices;  // deletes the instance between tests
    static HttpManager* s_Instance;
};
