#pragma once

namespace engine {

enum class LanguageType {
    ENGLISH,
    CHINESE,
    FRENCH,
    ITALIAN,
    GERMAN,
    SPANISH,
    RUSSIAN,
    KOREAN,
    JAPANESE,
    OTHER
};

// The one application: the game's delegate overrides the callbacks. Headless, run() asks for the GL
// attributes and finishes launching; the frame loop is then driven by a runner or by tests.
class Application {
public:
    static Application* getInstance();

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() { return true; }
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    // initGLContextAttrs, then applicationDidFinishLaunching; its result.
    bool run();

    LanguageType getCurrentLanguage() const;
    static void setCurrentLanguageForTest(LanguageType language);
};

}  // namespace engine

// The native entry: the game defines it (it creates the application delegate); the platform glue calls it
// when the library is loaded. A weak empty definition stands in while the game defines none.
void engine_android_app_init();
