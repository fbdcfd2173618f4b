#pragma once

#include <functional>
#include <string>

namespace engine {

// One line to the engine log (printf-style).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The platform log of the device; here it goes to the same sink as log().
void androidLog(int priority, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Where log lines go; an empty sink restores the default (standard error).
void setLogSink(std::function<void(const std::string&)> sink);

}  // namespace engine
