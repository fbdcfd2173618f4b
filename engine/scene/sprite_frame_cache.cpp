/*
 * Loads sprite-frame lists into one table of frames shared by the whole program.
 * addSpriteFramesWithFile reads the list, works out the atlas path, gets that texture from the
 * texture cache and turns each entry into a frame with readFrame. The list's path is remembered so
 * that a second request does no work, and removeSpriteFrames forgets frames and paths together.
 */
#include "engine/scene/sprite_frame_cache.h"

#include <cstdlib>
#include <vector>

#include "engine/base/engine_services.h"
#include "engine/base/log.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/texture_2d.h"
#include "engine/scene/texture_cache.h"

namespace engine {

namespace {

// The numbers of a text such as "{{0,0},{64,64}}" or "{3,-2}", in order.
std::vector<float> numbersIn(const std::string& text) {
    std::vector<float> numbers;
    const char* cursor = text.c_str();
    while (*cursor) {
        char* end = nullptr;
        float value = std::strtof(cursor, &end);
        // When strtof reads nothing, end equals cursor; stepping over that one character keeps the
        // loop moving. For "{3,-2}" the brace and comma are skipped this way and the result is 3
        // and -2.
        if (end == cursor) {
            ++cursor;
            continue;
        }
        numbers.push_back(value);
        cursor = end;
    }
    return numbers;
}

std::string stringOf(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    // A missing key reads as an empty text, which numbersIn turns into an empty list, so callers
    // detect absence by the count of numbers.
    return it == map.end() ? std::string() : it->second.asString();
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    // Keeps the slash so that a name can be appended directly: "ui/icons.plist" gives "ui/", and a
    // path without a folder gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The atlas picture: the metadata's name beside the list, else the list's own name with ".png".
std::string atlasPathOf(const std::string& plist, const ValueMap& root) {
    auto metadata = root.find("metadata");
    if (metadata != root.end() && metadata->second.getType() == Value::Type::MAP) {
        std::string name = stringOf(metadata->second.asValueMap(), "textureFileName");
        if (!name.empty()) return folderOf(plist) + name;
    }
    const std::string extension = ".plist";
    // The size test comes first because the subtraction is unsigned and would wrap around for a
    // path shorter than the extension.
    bool hasExtension = plist.size() > extension.size() &&
                        plist.compare(plist.size() - extension.size(), extension.size(), extension) == 0;
    // "ui/icons.plist" becomes "ui/icons.png", while a path without the extension, such as
    // "ui/icons", just gets ".png" added.
    return (hasExtension ? plist.substr(0, plist.size() - extension.size()) : plist) + ".png";
}

SpriteFrame* readFrame(Texture2D* texture, const ValueMap& entry) {
    std::vector<float> rect = numbersIn(stringOf(entry, "frame"));
    // The rectangle is the one required field and needs exactly four numbers. A missing or
    // malformed offset falls back to zero and a source size to the rectangle's own, so
    // "{{2,4},{40,50}}" alone makes an untrimmed 40 by 50 frame.
    if (rect.size() != 4) return nullptr;
    Rect frameRect(rect[0], rect[1], rect[2], rect[3]);
    std::vector<float> offset = numbersIn(stringOf(entry, "offset"));
    std::vector<float> source = numbersIn(stringOf(entry, "sourceSize"));
    auto rotated = entry.find("rotated");
    return SpriteFrame::createWithTexture(texture, frameRect,
                                          rotated != entry.end() && rotated->second.asBool(),
                                          offset.size() == 2 ? Vec2(offset[0], offset[1]) : Vec2::ZERO,
                                          source.size() == 2 ? Size(source[0], source[1]) : frameRect.size);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // Built on the first call and kept until the program ends.
    static SpriteFrameCache instance;
    return &instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    ValueMap root = FileUtils::getInstance()->getValueMapFromFile(plist);
    auto frames = root.find("frames");
    if (frames == root.end() || frames->second.getType() != Value::Type::MAP) {
        log("sprite frames %s: missing or without frames", plist.c_str());
        return false;
    }
    std::string atlas = atlasPathOf(plist, root);
    Texture2D* texture = EngineServices::getInstance()->textureCache->addImage(atlas);
    if (!texture) {
        log("sprite frames %s: atlas %s cannot be loaded", plist.c_str(), atlas.c_str());
        return false;
    }
    // Marked as loaded only once the list and its atlas are both there, so a failed call can be
    // repeated later. Entries that cannot be read are logged and skipped below without making the
    // call fail.
    _loadedFiles.insert(plist);
    for (const auto& entry : frames->second.asValueMap()) {
        SpriteFrame* frame = entry.second.getType() == Value::Type::MAP
                                 ? readFrame(texture, entry.second.asValueMap())
                                 : nullptr;
        if (frame)
            _frames.insert(entry.first, frame);
        else
            log("sprite frames %s: frame %s has no rectangle", plist.c_str(), entry.first.c_str());
    }
    return true;
}

void SpriteFrameCache::removeSpriteFrames() {
    _frames.clear();
    // Both must be cleared together: a path left here would make the next load of that list return
    // true without adding its frames.
    _loadedFiles.clear();
}

}  // namespace engine
