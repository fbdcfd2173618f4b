/*
 * Prints a progress line when the caller's clock reaches the next deadline: tick decides whether
 * it is due, text formats it, and runningScene supplies the class name.
 */
#include "status_line.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/app/director.h"
#include "engine/scene/scene.h"

void StatusLine::tick(double now, long long frames) {
    // Missed periods are skipped, not caught up: with _next 10, _period 5 and now 23, one line is
    // printed and _next becomes 25.
    if (now < _next) return;
    while (_next <= now) _next += _period;
    std::fprintf(_out, "%s\n", text(frames, runningScene()).c_str());
    std::fflush(_out);
}

std::string StatusLine::text(long long frames, const std::string& scene) {
    char line[160];
    std::snprintf(line, sizeof line, "game-host: %.0f s of game time, %lld frames, scene %s",
                  static_cast<double>(frames) / 60.0, frames, scene.c_str());
    return line;
}

std::string StatusLine::runningScene() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return "none";
    const char* mangled = typeid(*scene).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : mangled;
}
