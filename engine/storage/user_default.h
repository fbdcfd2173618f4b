#pragma once

#include <map>
#include <string>

#include "engine/base/data.h"

namespace engine {

// The app's stored settings: typed values under arbitrary byte-string keys, kept in memory and, when a
// storage folder is set, written to its settings.xml: at once outside a frame, once at the end of a frame
// for every change made during it. A write that fails keeps the values in memory and is tried again at the
// next change and at the next flush.
class UserDefault {
public:
    enum class Type { BOOL, INT, FLOAT, DOUBLE, STRING, DATA };

    // One stored value: scalars and strings as canonical text, data as its bytes.
    struct Entry {
        Type type;
        std::string bytes;
        bool operator==(const Entry& other) const { return type == other.type && bytes == other.bytes; }
    };

    static UserDefault* getInstance();
    UserDefault() = default;

    // Text entries convert between the scalar getters; data entries give the default to all of them.
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;
    // The stored bytes of a data entry; the default for absent and text entries.
    Data getDataForKey(const std::string& key, const Data& defaultValue = Data()) const;

    // Setters are false when the value could not be written (outside a frame), or when the last write
    // failed (inside one, where the write waits for the frame's end).
    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    bool setFloatForKey(const std::string& key, float value);
    bool setDoubleForKey(const std::string& key, double value);
    bool setStringForKey(const std::string& key, const std::string& value);
    bool setDataForKey(const std::string& key, const Data& value);
    bool deleteValueForKey(const std::string& key);
    // Writes the file now when one is set (on going to the background, at exit); false when that failed.
    bool flush();

    // A frame of the game loop: changes made between the two are written once, by endFrame.
    void beginFrame() { _inFrame = true; }
    bool endFrame();
    // The last write of the file failed, and changes since the last good write are only in memory.
    bool lastWriteFailed() const { return _lastWriteFailed; }

    // Backs the store with <folder>/settings.xml: creates the folder (0700) if needed, removes temporary
    // files an interrupted write left, and loads the file; a file that does not parse is moved aside to
    // settings.xml.bad (.bad.1 and so on when earlier copies are kept) and the store starts empty. False
    // (and in memory only) when the folder or the file cannot be used.
    bool setStoragePath(const std::string& folder);
    // The backing file, or "" when in memory only.
    const std::string& getStorageFilePath() const { return _filePath; }

    // Empty and in memory only.
    void resetForTest();
    // A simulated restart: the entries are read again from the backing file (kept as they are without one).
    bool reloadFromStorageForTest();
    const std::map<std::string, Entry>& getRawEntries() const { return _entries; }
    // Replaces the bytes of an entry, keeping its type (a new entry is data).
    void setRawBytesForTest(const std::string& key, const Data& bytes);

    static constexpr const char* kFileName = "settings.xml";

private:
    const Entry* find(const std::string& key, bool wantText) const;
    bool store(const std::string& key, Type type, std::string bytes);
    // A change: written now outside a frame, marked for the frame's end inside one.
    bool changed();
    bool loadFile();
    bool writeFile();
    void removeOrphanedTemporaries(const std::string& folder) const;

    std::map<std::string, Entry> _entries;
    std::string _filePath;
    bool _inFrame = false;
    bool _changedInFrame = false;
    bool _lastWriteFailed = false;
};

}  // namespace engine
