#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Funnel event kinds of sendEvent.
enum eNetEventType {
    NET_EVENT_STEP = 0,   // one-off funnel steps ("StartClick", "StoryClick", ...)
    NET_EVENT_COUNT = 1,  // counted actions ("ClickNum", "CollectNum", ...)
};

// The game-server client. For now only the remote log line and the funnel events, which are recorded and
// not yet sent; the server exchange joins later.
class NetManager {
public:
    struct sRecordedEvent {
        int m_nType;
        std::string m_strKey;
        std::string m_strValue;
    };

    static NetManager* GetInstance();

    // Start-up step; always true while no server is reached.
    bool Create() { return true; }
    void OnEnterBackground() {}
    // Back from the background: the server time is refreshed once it is old enough.
    void OnEnterForeground() {}

    // Server seconds; without a server reply yet, the server time saved in the player record (0 without one).
    int64_t GetTime();

    // A remote diagnostics line ("common/logInfo"); cb runs once it has been handled.
    void Log(const std::string& text, std::function<void()> cb = nullptr);
    // A funnel event ("common/event"); the reply is not looked at.
    void sendEvent(int type, const std::string& key, const std::string& value);

    const std::vector<std::string>& GetLoggedForTest() const { return m_vecLogged; }
    const std::vector<sRecordedEvent>& GetEventsForTest() const { return m_vecEvents; }
    void ClearForTest();

private:
    NetManager() = default;

    friend class GameServices;  // deletes the instance between tests
    static NetManager* s_Instance;
    std::vector<std::string> m_vecLogged;
    std::vector<sRecordedEvent> m_vecEvents;
};
