#include "engine/base/log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {
namespace {

std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s_sink;
    return s_sink;
}

std::string formatList(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) return std::string();
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

void emit(const std::string& line) {
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = formatList(format, args);
    va_end(args);
    emit(line);
}

void androidLog(int /*priority*/, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = formatList(format, args);
    va_end(args);
    emit(std::string(tag ? tag : "") + ": " + line);
}

void setLogSink(std::function<void(const std::string&)> sink_) { sink() = std::move(sink_); }

}  // namespace engine
