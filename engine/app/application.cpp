/*
 * Keeps the process-wide application pointer, set to the instance constructed last, and a language
 * that starts as English and changes only through the setter.
 */
#include "engine/app/application.h"

namespace engine {
namespace {

Application* s_application = nullptr;
LanguageType s_language = LanguageType::ENGLISH;

}  // namespace

Application* Application::getInstance() {
    return s_application;
}

Application::Application() {
    s_application = this;
}

Application::~Application() {
    // An older instance that dies must not unregister a newer one.
    if (s_application == this) s_application = nullptr;
}

bool Application::run() {
    initGLContextAttrs();
    return applicationDidFinishLaunching();
}

LanguageType Application::getCurrentLanguage() const {
    return s_language;
}

void Application::setCurrentLanguageForTest(LanguageType language) {
    s_language = language;
}

}  // namespace engine
