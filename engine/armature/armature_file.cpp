/*
 * Parses the JSON text of an armature file into armature and animation data, checking names, types
 * and references on the way. The small readers at the top fetch one member each and throw BadFile
 * on a wrong type; the larger ones build displays, bones, tracks, movements and armatures from
 * them. parseArmatureFile catches the exception and turns it into an error text. Order matters:
 * bones are read before the movements whose tracks refer to them, and an armature and its
 * animation are added as a pair.
 */
#include "engine/armature/armature_file.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace engine {

namespace {

using Json = rapidjson::Value;

// A reason the file is refused; caught at the top and turned into the error text.
struct BadFile : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The value must be an object, as FindMember requires; callers make sure of it with requireObject.
const Json* member(const Json& object, const char* key) {
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// The member under key, or null; a required one that is missing makes the file bad.
const Json* lookup(const Json& object, const char* key, bool required) {
    const Json* value = member(object, key);
    if (!value && required) throw BadFile(std::string("missing \"") + key + "\"");
    return value;
}

std::string readString(const Json& object, const char* key, const std::string& fallback,
                       bool required = false) {
    const Json* value = lookup(object, key, required);
    // Only a missing member gives the fallback; one that is present with the wrong type, null
    // included, makes the file bad.
    if (!value) return fallback;
    if (!value->IsString()) throw BadFile(std::string("\"") + key + "\" is not a string");
    return value->GetString();
}

double readNumber(const Json& object, const char* key, double fallback, bool required = false) {
    const Json* value = lookup(object, key, required);
    if (!value) return fallback;
    if (!value->IsNumber()) throw BadFile(std::string("\"") + key + "\" is not a number");
    // Integers and fractions are both accepted. Callers that need an int cast the result, which
    // cuts off the fraction: 2.7 becomes 2.
    return value->GetDouble();
}

bool readBool(const Json& object, const char* key, bool fallback) {
    const Json* value = member(object, key);
    if (!value) return fallback;
    if (!value->IsBool()) throw BadFile(std::string("\"") + key + "\" is not a boolean");
    return value->GetBool();
}

// Null means the list is absent, which callers treat as empty; with required set, the result is
// never null.
const Json* readArray(const Json& object, const char* key, bool required = false) {
    const Json* value = lookup(object, key, required);
    if (!value) return nullptr;
    if (!value->IsArray()) throw BadFile(std::string("\"") + key + "\" is not a list");
    return value;
}

const Json& requireObject(const Json& value, const char* what) {
    if (!value.IsObject()) throw BadFile(std::string(what) + " is not an object");
    return value;
}

std::vector<std::string> readStrings(const Json& object, const char* key) {
    std::vector<std::string> result;
    if (const Json* list = readArray(object, key)) {
        for (const Json& item : list->GetArray()) {
            if (!item.IsString()) throw BadFile(std::string("\"") + key + "\" holds a non-string");
            result.push_back(item.GetString());
        }
    }
    return result;
}

// The transform fields shared by bones (set-up values) and keyframes (offsets and factors).
template <class T>
void readTransform(const Json& object, T* out) {
    // Member pointers let one table serve both BoneData and FrameData, which have the same field
    // names.
    static const struct {
        const char* key;
        float T::*field;
    } fields[] = {{"x", &T::x},         {"y", &T::y},           {"skewX", &T::skewX},
                  {"skewY", &T::skewY}, {"scaleX", &T::scaleX}, {"scaleY", &T::scaleY}};
    if (const Json* rotation = member(object, "rotation")) {
        if (!rotation->IsNumber()) throw BadFile("\"rotation\" is not a number");
        // Rotation sets both skews and is read first, so an explicit skew wins: rotation 3 with
        // skewY 1 gives skewX 3 and skewY 1.
        out->skewX = out->skewY = rotation->GetFloat();
    }
    for (const auto& field : fields)
        out->*field.field = static_cast<float>(readNumber(object, field.key, out->*field.field));
}

DisplayData readDisplay(const Json& value) {
    const Json& object = requireObject(value, "a display");
    std::string type = readString(object, "type", "", true);
    DisplayData display;
    if (type == "image") {
        display.type = DisplayData::Type::IMAGE;
        display.name = readString(object, "path", "", true);
    } else if (type == "frame") {
        display.type = DisplayData::Type::FRAME;
        display.name = readString(object, "name", "", true);
    } else {
        // An unknown type refuses the whole file rather than leaving a gap, which would shift the
        // display indexes after it.
        throw BadFile("unknown display type \"" + type + "\"");
    }
    return display;
}

BoneData* readBone(const Json& value, int fileOrder, const ArmatureData& armature) {
    const Json& object = requireObject(value, "a bone");
    BoneData* bone = BoneData::create();
    bone->name = readString(object, "name", "", true);
    bone->parentName = readString(object, "parent", "");
    if (armature.getBoneData(bone->name)) throw BadFile("bone \"" + bone->name + "\" appears twice");
    // The armature holds only the bones read so far, so this enforces parents before children. It
    // also refuses a bone that names itself as parent, since it is not in the list yet.
    if (!bone->parentName.empty() && !armature.getBoneData(bone->parentName))
        throw BadFile("bone \"" + bone->name + "\" comes before its parent \"" + bone->parentName + "\"");
    readTransform(object, bone);
    // Without a z the position in the file is used, so the third bone gets 2 and later bones lie
    // above earlier ones.
    bone->zOrder = static_cast<int>(readNumber(object, "z", fileOrder));
    if (const Json* displays = readArray(object, "displays"))
        for (const Json& display : displays->GetArray()) bone->displays.push_back(readDisplay(display));
    // A bone with displays shows its first one by default; one without gets -1, no display.
    int defaultDisplay = bone->displays.empty() ? -1 : 0;
    bone->displayIndex = static_cast<int>(readNumber(object, "display", defaultDisplay));
    // Needs the displays to be read already. With two of them, -1, 0 and 1 pass and 2 is refused.
    if (bone->displayIndex < -1 || bone->displayIndex >= static_cast<int>(bone->displays.size()))
        throw BadFile("bone \"" + bone->name + "\" shows a display it does not have");
    return bone;
}

FrameData readKeyframe(const Json& value) {
    const Json& object = requireObject(value, "a keyframe");
    FrameData frame;
    frame.frame = static_cast<int>(readNumber(object, "frame", 0, true));
    readTransform(object, &frame);
    // Presence is what counts: a keyframe with display -1 is a switch, while one without the key
    // leaves the display alone.
    if (member(object, "display")) {
        frame.switchesDisplay = true;
        frame.display = static_cast<int>(readNumber(object, "display", -1));
    }
    return frame;
}

void readTracks(const Json& value, const ArmatureData& armature, MovementData* movement) {
    const Json& object = requireObject(value, "\"tracks\"");
    for (const auto& track : object.GetObject()) {
        std::string boneName = track.name.GetString();
        if (!armature.getBoneData(boneName))
            throw BadFile("a track names the unknown bone \"" + boneName + "\"");
        if (!track.value.IsArray()) throw BadFile("the track of \"" + boneName + "\" is not a list");
        // A bone name that occurs twice adds to the same track, which is then sorted again as a
        // whole.
        std::vector<FrameData>& frames = movement->tracks[boneName];
        for (const Json& keyframe : track.value.GetArray()) frames.push_back(readKeyframe(keyframe));
        // Sampling needs frame order. The stable sort keeps keyframes on the same frame in file
        // order, which allows a jump: the pose runs up to the first and goes on from the last.
        std::stable_sort(frames.begin(), frames.end(),
                         [](const FrameData& a, const FrameData& b) { return a.frame < b.frame; });
    }
}

MovementData* readMovement(const Json& value, const ArmatureData& armature) {
    const Json& object = requireObject(value, "a movement");
    MovementData* movement = MovementData::create();
    movement->name = readString(object, "name", "", true);
    // At least 1, because the loop in ArmatureAnimation::update subtracts the duration until the
    // rest is smaller and would never end with 0. It is read before the events, whose frames are
    // checked against it.
    movement->duration = std::max(1, static_cast<int>(readNumber(object, "duration", 1, true)));
    movement->scale = static_cast<float>(readNumber(object, "scale", 1));
    movement->loop = readBool(object, "loop", false);
    movement->durationTo = static_cast<int>(readNumber(object, "durationTo", 0));
    if (const Json* events = readArray(object, "events")) {
        for (const Json& item : events->GetArray()) {
            const Json& event = requireObject(item, "an event");
            FrameEventData data;
            data.frame = static_cast<int>(readNumber(event, "frame", 0, true));
            data.name = readString(event, "name", "", true);
            data.bone = readString(event, "bone", "");
            // Playback sends events up to but not including the duration, so in a movement of 30
            // frames 29 is the last valid frame.
            if (data.frame < 0 || data.frame >= movement->duration)
                throw BadFile("event \"" + data.name + "\" of \"" + movement->name +
                              "\" lies outside the movement");
            movement->events.push_back(data);
        }
        // Sending stops at the first event past its range, so the list has to be sorted; events on
        // the same frame keep their file order.
        std::stable_sort(movement->events.begin(), movement->events.end(),
                         [](const FrameEventData& a, const FrameEventData& b) { return a.frame < b.frame; });
    }
    // Tracks are an object keyed by bone name, not a list, so readTracks checks the type itself.
    if (const Json* tracks = member(object, "tracks")) readTracks(*tracks, armature, movement);
    return movement;
}

void readArmature(const Json& value, ArmatureFile* out) {
    const Json& object = requireObject(value, "an armature");
    ArmatureData* armature = ArmatureData::create();
    AnimationData* animation = AnimationData::create();
    // Both are added before anything below can throw, which keeps the two lists the same length
    // with matching indexes.
    out->armatures.pushBack(armature);
    out->animations.pushBack(animation);
    armature->name = animation->name = readString(object, "name", "", true);
    if (const Json* size = readArray(object, "size")) {
        // The count is tested first, so the two index accesses stay within the list.
        if (size->Size() != 2 || !(*size)[0].IsNumber() || !(*size)[1].IsNumber())
            throw BadFile("\"size\" is not [width, height]");
        armature->size = Size((*size)[0].GetFloat(), (*size)[1].GetFloat());
    }
    if (const Json* bones = readArray(object, "bones")) {
        int order = 0;
        for (const Json& bone : bones->GetArray())
            armature->bones.pushBack(readBone(bone, order++, *armature));
    }
    if (const Json* movements = readArray(object, "movements")) {
        for (const Json& item : movements->GetArray()) {
            MovementData* movement = readMovement(item, *armature);
            // Has to come before addMovement, after which the name would always be found.
            if (animation->getMovement(movement->name))
                throw BadFile("movement \"" + movement->name + "\" appears twice");
            animation->addMovement(movement);
        }
    }
}

}  // namespace

// Expects an empty out, since armatures are appended to it. The error text is written only on
// failure.
bool parseArmatureFile(const std::string& json, ArmatureFile* out, std::string* error) {
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    if (document.HasParseError()) {
        *error = std::string("not JSON: ") + rapidjson::GetParseError_En(document.GetParseError());
        return false;
    }
    try {
        const Json& root = requireObject(document, "the file");
        // A missing version is refused as well, because the member is required.
        if (readNumber(root, "version", 0, true) != 1) throw BadFile("unsupported version");
        out->spriteFrames = readStrings(root, "spriteFrames");
        out->images = readStrings(root, "images");
        // The list is required, so readArray throws instead of returning null and the dereference
        // is valid; an empty list is accepted.
        for (const Json& armature : readArray(root, "armatures", true)->GetArray())
            readArmature(armature, out);
    } catch (const BadFile& bad) {
        *error = bad.what();
        // A later armature may fail after earlier ones were added, so both lists are emptied and
        // the caller gets no half-read file.
        out->armatures.clear();
        out->animations.clear();
        return false;
    }
    return true;
}

}  // namespace engine
