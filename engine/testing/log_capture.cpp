/*
 * Redirects engine log lines into a list and searches it by plain, case-sensitive substring.
 */
#include "engine/testing/log_capture.h"

#include <algorithm>

#include "engine/base/log.h"

namespace engine {
namespace testing {

LogCapture::LogCapture() {
    // The sink captures this, so the destructor must remove it before _lines is gone.
    setLogSink([this](const std::string& line) { _lines.push_back(line); });
}

LogCapture::~LogCapture() {
    setLogSink(nullptr);
}

bool LogCapture::contains(const std::string& text) const {
    return count(text) > 0;
}

size_t LogCapture::count(const std::string& text) const {
    return std::count_if(_lines.begin(), _lines.end(),
                         [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

}  // namespace testing
}  // namespace engine
