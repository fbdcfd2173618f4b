/*
 * Unpacks data files, cuts their text into pieces and numbers, and turns amounts and times into
 * display text, next to small geometry, bit, string and JNI helpers. File data flows from
 * GetEncFileData through DecodeEncFileData to XorCrypt. The splitters share one cutting loop, and
 * the number readers share ReadLeading, which tries std::from_chars and falls back to the C
 * functions. The two functions that return time text by reference reuse a static string, so their
 * callers copy what they want to keep.
 */
#include "common/tools.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/resource_key.h"
#include "engine/jni/java_bridge.h"
#include "engine/platform/clock.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/random_helper.h"

using engine::Vec2;

namespace {

const float kDegreesPerRadian = 57.29578f;

std::string Format(const char* format, double value) {
    char text[64];
    snprintf(text, sizeof(text), format, value);
    return text;
}

std::string FormatWhole(int64_t value, char unit) {
    char text[32];
    snprintf(text, sizeof(text), "%lld%c", static_cast<long long>(value), unit);
    return text;
}

// The money text of one unit: v / scale with two decimals, one decimal or none, by v's digit count
// within the unit. The whole form divides in 64-bit integers (K, M, B) or in float (T, P).
std::string FormatMoneyInUnit(int64_t v, int64_t scale, char unit, bool wholeInFloat) {
    // With scale 1000, 1234 gives 1.23K, 12500 gives 12.5K and 123456 gives 123K. The two whole
    // forms differ near the top of a unit: integer division keeps 999999999999 at 999B, while the
    // float quotient of 999999999999999 has already rounded up and reads 1000T.
    const float shown = static_cast<float>(v) / static_cast<float>(scale);
    if (v < scale * 10) return Format(std::string("%.2f").append(1, unit).c_str(), shown);
    if (v < scale * 100) return Format(std::string("%.1f").append(1, unit).c_str(), shown);
    if (wholeInFloat) return FormatWhole(static_cast<int>(shown), unit);
    return FormatWhole(v / scale, unit);
}

}  // namespace

// Resource and crypto ----------------------------------------------------------------------------------

std::string DecodeEncFileData(const std::string& raw) {
    std::string content = raw;
    // Content shorter than the ten-byte tag counts as plain. The tag is erased before the XOR
    // because the key starts over at the first content byte, as in EncodeEncFileData; with the tag
    // in place that byte would meet key index 10 % 4 = 2 instead of 0.
    if (content.size() > 9 && content.compare(0, kEncFileTagLength, kEncFileTag) == 0) {
        content.erase(0, kEncFileTagLength);
        XorCrypt(kResourceKey, kResourceKeyLength, reinterpret_cast<unsigned char*>(&content[0]),
                 static_cast<int>(content.size()));
    }
    // The readers take the content as zero-terminated text.
    return std::string(content.c_str());
}

std::string EncodeEncFileData(const std::string& plain) {
    std::string packed = plain;
    XorCrypt(kResourceKey, kResourceKeyLength, reinterpret_cast<unsigned char*>(&packed[0]),
             static_cast<int>(packed.size()));
    return kEncFileTag + packed;
}

std::string GetEncFileData(const std::string& path) {
    const engine::Data data = engine::FileUtils::getInstance()->getDataFromFile(path);
    if (data.isNull()) return "";
    // The size is passed along because scrambled data may hold zero bytes: a content byte equal to
    // its key byte becomes 0.
    return DecodeEncFileData(std::string(reinterpret_cast<const char*>(data.getBytes()), data.getSize()));
}

void XorCrypt(const char* key, int keyLen, unsigned char* buf, int len) {
    if (!key || keyLen <= 0 || !buf) return;
    for (int i = 0; i < len; ++i) buf[i] ^= static_cast<unsigned char>(key[i % keyLen]);
}

// Splitting and parsing --------------------------------------------------------------------------------

namespace {

// Calls `piece(text)` for each piece of s up to each sep, cut as std::getline cuts them: empty pieces inside
// stay, a trailing sep adds none.
template <class Piece>
void ForEachPiece(std::string_view s, char sep, Piece piece) {
    size_t start = 0;
    while (start < s.size()) {
        // For "a,,b," the pieces are "a", an empty one and "b"; start then equals the size and the
        // loop ends. They are views into s, so they last no longer than its text.
        size_t end = s.find(sep, start);
        if (end == std::string_view::npos) end = s.size();
        piece(s.substr(start, end - start));
        start = end + 1;
    }
}

// The pieces of a list; none when s is empty or starts with a line break.
template <class Piece>
void ForEachListPiece(std::string_view s, char sep, Piece piece) {
    if (s.empty() || s[0] == '\r' || s[0] == '\n') return;
    ForEachPiece(s, sep, piece);
}

// The pieces of s converted one by one.
template <class T, class Convert>
std::vector<T> SplitConverted(std::string_view s, char sep, Convert convert) {
    std::vector<T> values;
    values.reserve(std::count(s.begin(), s.end(), sep) + 1);
    ForEachListPiece(s, sep, [&](std::string_view piece) { values.push_back(convert(piece)); });
    return values;
}

// Whether std::from_chars reads the start of text as the C functions do: they also take blanks, a '+' and the
// "0x" forms, and from_chars takes none of them.
bool FromCharsReadsAlike(std::string_view text) {
    const size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
    // A lone "-" goes to the C function, which finds no number in it.
    if (sign >= text.size()) return false;
    const char first = text[sign];
    if (first == '0' && sign + 1 < text.size() && (text[sign + 1] == 'x' || text[sign + 1] == 'X'))
        return false;
    return (first >= '0' && first <= '9') || first == '.';
}

// The number at the start of text: std::from_chars where it reads alike and the number is in range, else
// `convert` (a C function) on a zero-terminated copy.
template <class T, class Convert>
bool ReadLeading(std::string_view text, T& value, Convert convert) {
    if (FromCharsReadsAlike(text)) {
        if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc()) return true;
    }
    // Out-of-range numbers land here too, since from_chars leaves value unchanged for them, and
    // take the C function's limit value. The copy supplies the closing zero that a view may lack.
    // errno is cleared so that a caller can tell ERANGE from an older error; text after the number
    // is ignored.
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const T number = convert(copy.c_str(), &end);
    if (end == copy.c_str()) return false;
    value = number;
    return true;
}

}  // namespace

bool ReadLeadingLong(std::string_view text, long& value) {
    return ReadLeading(text, value, [](const char* s, char** end) { return strtol(s, end, 10); });
}

bool ReadLeadingDouble(std::string_view text, double& value) {
    return ReadLeading(text, value, [](const char* s, char** end) { return strtod(s, end); });
}

bool ReadLeadingFloat(std::string_view text, float& value) {
    return ReadLeading(text, value, [](const char* s, char** end) { return strtof(s, end); });
}

int IntOfText(std::string_view text) {
    long value = 0;
    return ReadLeadingLong(text, value) ? static_cast<int>(value) : 0;
}

// Reads a double and then narrows it, which can differ in the last bit from the direct reading of
// ReadLeadingFloat.
float FloatOfText(std::string_view text) {
    double value = 0;
    return ReadLeadingDouble(text, value) ? static_cast<float>(value) : 0.0f;
}

void Func_Split(std::string_view s, char sep, std::vector<std::string>& out) {
    ForEachPiece(s, sep, [&](std::string_view piece) { out.emplace_back(piece); });
}

std::vector<std::string> Func_Split(std::string_view s, char sep) {
    std::vector<std::string> pieces;
    if (s.empty() || s[0] == '\r' || s[0] == '\n') return pieces;
    pieces.reserve(std::count(s.begin(), s.end(), sep) + 1);
    Func_Split(s, sep, pieces);
    return pieces;
}

std::vector<int> Func_Split_Int(std::string_view s, char sep) {
    return SplitConverted<int>(s, sep, IntOfText);
}

std::vector<int64_t> Func_Split_Int64(std::string_view s, char sep) {
    return SplitConverted<int64_t>(s, sep, GetNumberFromString);
}

std::vector<float> Func_Split_Float(std::string_view s, char sep) {
    return SplitConverted<float>(s, sep, FloatOfText);
}

size_t Func_Split(std::string_view s, char sep, std::string_view* out, size_t capacity) {
    size_t count = 0;
    ForEachListPiece(s, sep, [&](std::string_view piece) {
        // Counting goes on past the capacity, so "a,b,c" with room for 2 fills two entries and
        // returns 3. A caller must limit its reads to the smaller of the two numbers.
        if (count < capacity) out[count] = piece;
        ++count;
    });
    return count;
}

size_t Func_Split_Float(std::string_view s, char sep, float* out, size_t capacity) {
    size_t count = 0;
    ForEachListPiece(s, sep, [&](std::string_view piece) {
        if (count < capacity) out[count] = FloatOfText(piece);
        ++count;
    });
    return count;
}

// As a stream's number extraction: blanks skipped, an optional sign, digits; no digits or a value out of
// range gives 0.
int64_t GetNumberFromString(std::string_view s) {
    long long value = 0;
    // The fast path of ReadLeading does not touch errno, so an ERANGE left by earlier code would
    // turn a good number into 0 without this line.
    errno = 0;
    if (!ReadLeading(s, value, [](const char* text, char** end) { return strtoll(text, end, 10); })) return 0;
    return errno == ERANGE ? 0 : value;
}

// Money and number text --------------------------------------------------------------------------------

std::string GetMoneyString(int64_t v) {
    struct Unit {
        int64_t scale;
        char letter;
        bool wholeInFloat;
    };
    static const Unit kUnits[] = {
        {1000000000000000LL, 'P', true}, {1000000000000LL, 'T', true}, {1000000000LL, 'B', false},
        {1000000LL, 'M', false},         {1000LL, 'K', false},
    };
    // This bound keeps the P form below 1000. Units are tried from the largest down, so the first
    // match is the right one; amounts below 1000, negative ones included, come out as plain
    // digits.
    if (v >= 1000000000000000000LL) return "000";
    for (const Unit& unit : kUnits) {
        if (v >= unit.scale) return FormatMoneyInUnit(v, unit.scale, unit.letter, unit.wholeInFloat);
    }
    return std::to_string(v);
}

// The limits leave up to four digits to show: 9999 stays whole, 9999999 is 9999 with K and
// 10000000 is 10 with M. Get4NumMoney repeats the same limits for its division, so both must
// change together.
char GetMoneyUnit(int64_t v) {
    if (v >= 1000000000LL) return 'B';
    if (v >= 10000000LL) return 'M';
    if (v >= 10000LL) return 'K';
    return ' ';
}

int64_t Get4NumMoney(int64_t v, char* unit) {
    int64_t shown = v;
    if (v >= 1000000000LL) {
        shown = v / 1000000000LL;
    } else if (v >= 10000000LL) {
        shown = v / 1000000LL;
    } else if (v >= 10000LL) {
        shown = v / 1000LL;
    }
    if (unit) *unit = GetMoneyUnit(v);
    return shown;
}

std::string GetNumberString(int64_t v, char sep) {
    const std::string digits = std::to_string(v);
    const size_t first = (v < 0) ? 1 : 0;
    std::string text = digits.substr(0, first);
    for (size_t i = first; i < digits.size(); ++i) {
        // The test on i keeps a separator from leading the digits: 123456 has six digits left at
        // its first one, yet must start with 1. -1234567 becomes -1,234,567.
        if (i > first && (digits.size() - i) % 3 == 0) text += sep;
        text += digits[i];
    }
    return text;
}

int64_t GetMoneyFromOfflineAndStealNum(int n, int64_t perSecond) {
    // Widening n first keeps the product out of int. With n = 3 and perSecond = 5 it is 900, and
    // the result 450.
    const int64_t minutes = static_cast<int64_t>(n) * perSecond * 60;
    return static_cast<int64_t>(static_cast<double>(minutes) * 0.5);
}

// Time -------------------------------------------------------------------------------------------------

int64_t GetCurrentTimeS() {
    return static_cast<int64_t>(engine::Clock::wallNowSeconds());
}

double GetCurrentTimeMS() {
    return engine::Clock::wallNowSeconds();
}

const std::string& ConvertSecToString(int64_t s) {
    static std::string text;
    char buffer[48];
    // 3725 seconds give 62:05. Two results used in one expression would both show the later text.
    snprintf(buffer, sizeof(buffer), "%02lld:%02lld", static_cast<long long>(s / 60),
             static_cast<long long>(s % 60));
    text = buffer;
    return text;
}

const std::string& ConvertSecToStringHour(int64_t s) {
    static std::string text;
    char buffer[64];
    snprintf(buffer, sizeof(buffer), "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
             static_cast<long long>(s % 3600 / 60), static_cast<long long>(s % 60));
    text = buffer;
    return text;
}

void ConvertSec(int64_t s, int& h, int& m, int& sec) {
    h = static_cast<int>(s / 3600);
    m = static_cast<int>(s % 3600 / 60);
    sec = static_cast<int>(s % 60);
}

void ConvertMSToMinSec(long ms, int& m, int& s) {
    m = static_cast<int>(ms / 60000);
    s = static_cast<int>(ms / 1000 % 60);
}

void ConvertMSToHourMinSec(long ms, int& h, int& m, int& s) {
    // Up to 60 whole seconds nothing is written, so callers set all three values beforehand.
    // 3600000 ms gives m = 60 and leaves h alone, as the hour split needs more than 60 minutes;
    // 3660000 ms gives h = 1 and m = 1.
    if (ms / 1000 <= 60) return;
    m = static_cast<int>(ms / 60000);
    s = static_cast<int>(ms / 1000 % 60);
    if (m > 60) {
        h = m / 60;
        m = m % 60;
    }
}

void ConvertDateToSec(std::string, long&) {}

// Geometry and interpolation ---------------------------------------------------------------------------

float GetAngleBetweenVec2(Vec2 a, Vec2 b) {
    // Rounding can push the dot product of two unit vectors just past 1, where acos has no value.
    const float dot = std::clamp(a.getNormalized().dot(b.getNormalized()), -1.0f, 1.0f);
    return std::acos(dot) * kDegreesPerRadian;
}

float GetAngleFromVecTo(Vec2 a, Vec2 b) {
    // atan2 counts counter-clockwise as positive, hence the minus. The tiny addend gives a zero
    // cross product a fixed sign, so opposite vectors yield about -180 and do not flip between the
    // two ends.
    return -(std::atan2(a.cross(b) + 1e-37f, a.dot(b)) * kDegreesPerRadian);
}

bool IsReachOrPass(Vec2 pos, Vec2 target, Vec2 dir) {
    // A zero component of dir is treated as moving up the axis: with dir (1, 0), pos.y must still
    // be at least target.y.
    const bool reachedX = (dir.x >= 0) ? pos.x >= target.x : pos.x <= target.x;
    const bool reachedY = (dir.y >= 0) ? pos.y >= target.y : pos.y <= target.y;
    return reachedX && reachedY;
}

int GradReachTargetValue(int target, int cur, float rate, float dt) {
    // The cap works upwards only. The fraction is dropped, so from a positive cur a step of rate *
    // dt below 1 changes nothing: 10 + 0.5 stays 10.
    return std::min(target, static_cast<int>(static_cast<float>(cur) + rate * dt));
}

int ReachTargetValueInTime(int target, int cur, float time) {
    // Adds one part in time of the remaining distance: from 40 to 100 with time 4 gives 55. time
    // must be above zero.
    return std::min(target,
                    static_cast<int>(static_cast<float>(target - cur) / time + static_cast<float>(cur)));
}

std::vector<int> RandInVector(std::vector<int> values, int n) {
    std::vector<int> drawn;
    while (static_cast<int>(drawn.size()) < n && !values.empty()) {
        // Both ends of the range can be drawn, hence the -1. values is the function's own copy, so
        // erasing from it leaves the caller's list whole.
        const int index = engine::random_int<int>(0, static_cast<int>(values.size()) - 1);
        drawn.push_back(values[index]);
        values.erase(values.begin() + index);
    }
    return drawn;
}

int GetIntBit(int v, int bit) {
    if (bit < 0 || bit > 31) return 0;
    // The unsigned shift makes bit 31 of a negative v read as 1; shifting by 32 or more is
    // undefined, hence the range test.
    return static_cast<int>((static_cast<uint32_t>(v) >> bit) & 1u);
}

int SetIntBit(int v, int bit, bool on) {
    if (bit < 0 || bit > 31) return v;
    const uint32_t mask = 1u << bit;
    const uint32_t bits = static_cast<uint32_t>(v);
    return static_cast<int>(on ? (bits | mask) : (bits & ~mask));
}

// Strings ----------------------------------------------------------------------------------------------

void ReplaceString(std::string& s, std::string from, std::string to) {
    // An empty from would be found at position 0 and insert to there.
    if (from.empty()) return;
    const size_t at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
}

void ForwardSlashToBackwardSlash(std::string& s) {
    std::replace(s.begin(), s.end(), '\\', '/');
}

// Tools ------------------------------------------------------------------------------------------------

jobject Tools::createJavaMapObject(JNIEnv* env, const std::map<std::string, std::string>& m) {
    if (!env) return nullptr;
    // A step that raised a Java exception (no class, out of memory) clears it and gives no map.
    auto raised = [env] {
        if (!env->ExceptionCheck()) return false;
        env->ExceptionClear();
        return true;
    };
    jclass mapClass = env->FindClass("java/util/HashMap");
    if (raised() || !mapClass) return nullptr;
    jmethodID init = env->GetMethodID(mapClass, "<init>", "()V");
    // JNI allows few calls while an exception is pending, so raised() is asked before the next
    // lookup or construction.
    jmethodID put =
        raised() || !init
            ? nullptr
            : env->GetMethodID(mapClass, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
    jobject map = raised() || !put ? nullptr : env->NewObject(mapClass, init);
    if (raised()) map = nullptr;
    for (auto entry = m.begin(); map && entry != m.end(); ++entry) {
        jstring javaKey = engine::JavaBridge::newString(env, entry->first);
        jstring javaValue = engine::JavaBridge::newString(env, entry->second);
        jobject previous = raised() ? nullptr : env->CallObjectMethod(map, put, javaKey, javaValue);
        const bool failed = raised();
        // Local references are few; a long map must not run out of them.
        if (previous) env->DeleteLocalRef(previous);
        if (javaKey) env->DeleteLocalRef(javaKey);
        if (javaValue) env->DeleteLocalRef(javaValue);
        // A put that raised drops the partly filled map, and the null also ends the loop.
        if (failed) {
            env->DeleteLocalRef(map);
            map = nullptr;
        }
    }
    env->DeleteLocalRef(mapClass);
    return map;
}

int Tools::GetDPSLevel(int64_t dps) {
    // The bound belongs to the lower level: 100 gives 1, 101 gives 2.
    return dps > 100 ? 2 : 1;
}
