// The stored settings file: whatever reads as a settings document writes back to one that reads the same.

#include "engine/storage/settings_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::SettingsFile::Entries entries;
    if (!engine::SettingsFile::fromXml(fuzz::Text(data, size), entries)) return 0;
    engine::SettingsFile::Entries again;
    if (!engine::SettingsFile::fromXml(engine::SettingsFile::toXml(entries), again) || again != entries)
        __builtin_trap();
    return 0;
}
