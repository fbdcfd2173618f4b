#include "engine/app/application.h"

// Stands in for the game's entry until the game library defines it; the game's definition wins at link time.
__attribute__((weak)) void engine_android_app_init() {}
