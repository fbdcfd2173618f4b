/*
 * Formats printf-style messages into one string and passes each to a single replaceable sink, or
 * to standard error when none is set.
 */
#include "engine/base/log.h"

#include <cstdarg>
#include <cstdio>

#include "engine/base/string_utils.h"

namespace engine {
namespace {

// A function-local static is built on first use, so logging also works from static initialisers.
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s_sink;
    return s_sink;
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
    std::string line = StringUtils::formatList(format, args);
    va_end(args);
    emit(line);
}

// The priority is ignored; the tag is put in front, as in "tag: text", and a null tag counts as
// empty.
void androidLog(int /*priority*/, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = StringUtils::formatList(format, args);
    va_end(args);
    emit(std::string(tag ? tag : "") + ": " + line);
}

void setLogSink(std::function<void(const std::string&)> sink_) {
    sink() = std::move(sink_);
}

}  // namespace engine
