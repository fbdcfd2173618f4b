#pragma once

#include <map>
#include <string>
#include <vector>

// The analytics bridge to the Java side: an event is a name with string pairs, sent as a java.util.Map; also
// the app's channel, version and manifest values. Each event sent is also kept for the tests to read.
class AnalyticsManager {
public:
    struct sRecordedEvent {
        std::string m_strName;
        std::map<std::string, std::string> m_mapParams;
    };

    static AnalyticsManager* GetInstance();

    virtual ~AnalyticsManager() = default;

    // Start-up step; always true.
    bool Create() { return true; }
    // The Java side's texts; empty when the method is missing or gives null.
    std::string GetMetaData(const std::string& name) const;
    std::string GetChannel() const;
    std::string GetVersion() const;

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
