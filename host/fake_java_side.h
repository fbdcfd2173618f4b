#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/jni/fake_java.h"

// The app's Java side on the desktop: registers the store's, the analytics', the ads', the social network's
// and the app's methods with the fake Java VM and answers as Java would, through the game's exported natives
// from a thread of its own. Answers are due at game times; the host releases them before each frame, so a
// seeded run stays the same.
class FakeJavaSide {
public:
    enum class Store { ACCEPT, DECLINE };
    // Rewarded videos: watched to the reward, skipped, or none to play.
    enum class Ads { WATCH, SKIP, NONE };

    // javaLog: each Java call and each answer as a JSON line (empty: none).
    FakeJavaSide(Store store, Ads ads, const std::string& javaLog);
    ~FakeJavaSide();
    FakeJavaSide(const FakeJavaSide&) = delete;
    FakeJavaSide& operator=(const FakeJavaSide&) = delete;

    // False with a reason when the log cannot be written or the store's test key cannot be read.
    bool install(std::string& error);
    // Game time has reached `seconds`: every answer due by then is delivered before this returns.
    void advance(double seconds);

private:
    struct Answer {
        double due;
        std::function<void()> deliver;
    };
    using Handler = engine::FakeJava::Handler;

    void answerAfter(double seconds, std::function<void()> deliver);
    // Registers a method whose calls go to the Java log first.
    void expose(const char* classPath, const char* name, const char* signature, Handler handler);
    // One line of the Java log: a call into Java ("call") or an answer through a native ("answer").
    void log(const char* kind, const char* classPath, const char* name,
             const std::vector<engine::FakeJava::Value>& args);
    void registerStore();
    void registerApp();
    void registerAds();
    // A social network that logs in at once as a stand-in user, has no invitations and grants every action.
    void registerSocial();
    void run();

    Store _store;
    Ads _ads;
    std::mutex _logMutex;
    std::string _javaLogPath;
    std::FILE* _javaLog = nullptr;
    std::string _storeKeyPem;
    int _orders = 0;
    std::atomic<bool> _socialLoggedIn{false};

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::vector<Answer> _answers;  // guarded by _mutex
    double _now = 0;               // guarded by _mutex
    bool _busy = false;            // guarded by _mutex
    bool _stop = false;            // guarded by _mutex
    std::thread _thread;
};
