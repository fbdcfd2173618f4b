#pragma once

// The XOR keys of the stored binary values: three characters and the terminating zero, applied cyclically
// over four bytes (every fourth byte stays as it is). The save key scrambles "GlobalData", "TowerData",
// "AccountData" and the uploaded save text; the formation key every "formation%d" slot. A build may choose
// its own with -DIDLE_SAVE_KEY=... and -DIDLE_FORMATION_KEY=... (CMake cache variables of the same names);
// values stored under other keys fail their digest and give defaults.
#ifndef IDLE_SAVE_KEY
#define IDLE_SAVE_KEY "Gd7"
#endif
#ifndef IDLE_FORMATION_KEY
#define IDLE_FORMATION_KEY "fM2"
#endif

inline constexpr char kSaveKey[] = IDLE_SAVE_KEY;
inline constexpr char kFormationKey[] = IDLE_FORMATION_KEY;
// Bytes of one key cycle: the characters and their terminating zero.
inline constexpr int kSaveKeyCycle = 4;
static_assert(sizeof(kSaveKey) == kSaveKeyCycle, "the save key has three characters");
static_assert(sizeof(kFormationKey) == kSaveKeyCycle, "the formation key has three characters");
