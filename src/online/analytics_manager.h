#pragma once

#include <map>
#include <string>
#include <vector>

// The analytics bridge to the Java side: an event is a name with string pairs. For now the events are
// recorded and not yet handed to the Java side.
class AnalyticsManager {
public:
    struct sRecordedEvent {
        std::string m_strName;
        std::map<std::string, std::string> m_mapParams;
    };

    static AnalyticsManager* GetInstance();

    // Start-up step; always true.
    bool Create() { return true; }
    // The app's version text from the Java side; empty while the bridge is not there.
    std::string GetVersion() const { return std::string(); }
    // The app's channel text from the Java side; empty while the bridge is not there.
    std::string GetChannel() const { return std::string(); }

    void putEvent(const std::string& name);
    void putEvent(const std::string& name, const std::string& key, const std::string& value);
    void putEvent(const std::string& name, const std::map<std::string, std::string>& params);

    const std::vector<sRecordedEvent>& GetEventsForTest() const { return m_vecEvents; }
    void ClearForTest() { m_vecEvents.clear(); }

private:
    AnalyticsManager() = default;

    friend class GameServices;  // deletes the instance between tests
    static AnalyticsManager* s_Instance;
    std::vector<sRecordedEvent> m_vecEvents;
};
