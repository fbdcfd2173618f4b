#pragma once

// The key that scrambles packed data files. GetEncFileData and the packer (tools/pack_data) both read it
// from here; a build may choose its own four printable characters with -DIDLE_RESOURCE_KEY=... (CMake
// cache variable of the same name), and must then pack its data files with that build's packer.
#ifndef IDLE_RESOURCE_KEY
#define IDLE_RESOURCE_KEY "k3Vq"
#endif

inline constexpr char kResourceKey[] = IDLE_RESOURCE_KEY;
inline constexpr int kResourceKeyLength = 4;
static_assert(sizeof(kResourceKey) == kResourceKeyLength + 1, "the resource key has four characters");

// The first bytes of a packed data file; the scrambled content follows directly.
inline constexpr char kEncFileTag[] = "!T@H#E$n%c";
inline constexpr int kEncFileTagLength = 10;
static_assert(sizeof(kEncFileTag) == kEncFileTagLength + 1, "the packed-file tag has ten bytes");
