#pragma once

// The bridge to the social network on the Java side (login, sharing, invitations). For now it only takes its
// place in the start-up chain; the bridge joins later.
class SocialManager {
public:
    static SocialManager* GetInstance();

    bool Create();

private:
    SocialManager() = default;

    friend class GameServices;  // deletes the instance between tests
    static SocialManager* s_Instance;
};
