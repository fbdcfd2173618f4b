#pragma once

#include <functional>
#include <string>

// The bridge to the social network on the Java side (login, sharing, invitations). For now it only takes its
// place in the start-up chain; the bridge joins later.
class SocialManager {
public:
    static SocialManager* GetInstance();

    bool Create();
    // Opens the platform's share sheet with the two texts; the result reaches the callback. Nothing yet.
    void NativeShare(const std::string&, const std::string&, std::function<void(int)>) {}

private:
    SocialManager() = default;

    friend class GameServices;  // deletes the instance between tests
    static SocialManager* s_Instance;
};
