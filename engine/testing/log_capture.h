#pragma once

#include <string>
#include <vector>

namespace engine {
namespace testing {

// Collects engine log lines while it lives; the default sink (standard error) comes back afterwards.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return _lines; }
    // Whether some line contains the text.
    bool contains(const std::string& text) const;
    size_t count(const std::string& text) const;
    void clear() { _lines.clear(); }

private:
    std::vector<std::string> _lines;
};

}  // namespace testing
}  // namespace engine
