#pragma once

#include <jni.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/geometry.h"

// Shared helper functions: the packed data-file reader, the XOR routine of the save and server envelopes,
// the list splitters of the configuration files, money and time texts, small geometry and bit helpers.
// None keeps state apart from the two time formatters, which return one static text each.

// Resource and crypto ----------------------------------------------------------------------------------

// The whole data file at path (through the engine's file access), unscrambled when it starts with the
// packed-file tag, and cut at its first zero byte. A missing or empty file gives "".
std::string GetEncFileData(const std::string& path);
// The content of a data file as GetEncFileData returns it, from the raw file bytes.
std::string DecodeEncFileData(const std::string& raw);
// The packed form of a data file: the tag, then the content scrambled with the resource key.
std::string EncodeEncFileData(const std::string& plain);

// XORs byte i of buf with key byte (i mod keyLen), in place; the same call undoes it.
void XorCrypt(const char* key, int keyLen, unsigned char* buf, int len);

// Splitting and parsing --------------------------------------------------------------------------------

// Appends the pieces of s up to each sep to out; empty pieces inside stay, a trailing sep adds none.
void Func_Split(std::string_view s, char sep, std::vector<std::string>& out);
// The pieces of s; empty when s is empty or starts with a line break.
std::vector<std::string> Func_Split(std::string_view s, char sep);
std::vector<int> Func_Split_Int(std::string_view s, char sep);
std::vector<int64_t> Func_Split_Int64(std::string_view s, char sep);
std::vector<float> Func_Split_Float(std::string_view s, char sep);
// The same lists into a fixed array: the first `capacity` pieces (views into s) or numbers go to out; gives
// how many pieces s has.
size_t Func_Split(std::string_view s, char sep, std::string_view* out, size_t capacity);
size_t Func_Split_Float(std::string_view s, char sep, float* out, size_t capacity);
// The signed decimal number at the start of s (blanks skipped); 0 when there is none or it is out of range.
int64_t GetNumberFromString(std::string_view s);
// The number at the start of text as strtol (base 10), strtod and strtof read it, blanks, signs and the "0x"
// forms included; false (and value as it was) when there is none. Plain decimal text takes a faster path.
bool ReadLeadingLong(std::string_view text, long& value);
bool ReadLeadingDouble(std::string_view text, double& value);
bool ReadLeadingFloat(std::string_view text, float& value);
// atoi and (float)strtod of a text that need not end with a zero.
int IntOfText(std::string_view text);
float FloatOfText(std::string_view text);

// Money and number text --------------------------------------------------------------------------------

// The short money text of every counter: 999, 1.00K, 12.5M, 100B, ... ("000" from 10^18 on).
std::string GetMoneyString(int64_t v);
// 'B', 'M', 'K' or ' ' for the four-digit money form.
char GetMoneyUnit(int64_t v);
// v in the unit of GetMoneyUnit (integer division); the unit letter goes to *unit when unit is set.
int64_t Get4NumMoney(int64_t v, char* unit);
// The decimal text of v with sep between groups of three digits: 1,234,567.
std::string GetNumberString(int64_t v, char sep);
// Half of n minutes of income at perSecond.
int64_t GetMoneyFromOfflineAndStealNum(int n, int64_t perSecond);

// Time -------------------------------------------------------------------------------------------------

// Wall-clock seconds since the epoch.
int64_t GetCurrentTimeS();
// Wall-clock time in seconds with its fraction (seconds, despite the name).
double GetCurrentTimeMS();
// "mm:ss" of s seconds (minutes not wrapped into hours); the next call overwrites the text.
const std::string& ConvertSecToString(int64_t s);
// "hh:mm:ss" of s seconds; the next call overwrites the text.
const std::string& ConvertSecToStringHour(int64_t s);
void ConvertSec(int64_t s, int& h, int& m, int& sec);
void ConvertMSToMinSec(long ms, int& m, int& s);
// Sets m and s only above one minute, and h (wrapping m) only above one hour; the rest keep their values.
void ConvertMSToHourMinSec(long ms, int& h, int& m, int& s);
// Does nothing: no caller needs a date read.
void ConvertDateToSec(std::string date, long& out);

// Geometry and interpolation (degrees) -----------------------------------------------------------------

// Unsigned angle between a and b, 0 to 180.
float GetAngleBetweenVec2(engine::Vec2 a, engine::Vec2 b);
// Signed angle from a to b, positive when b lies clockwise of a (the engine's sense of rotation).
float GetAngleFromVecTo(engine::Vec2 a, engine::Vec2 b);
// Whether pos has reached or passed target, moving along dir, on both axes.
bool IsReachOrPass(engine::Vec2 pos, engine::Vec2 target, engine::Vec2 dir);
int GradReachTargetValue(int target, int cur, float rate, float dt);
int ReachTargetValueInTime(int target, int cur, float time);
// Up to n elements of values drawn without repetition, in draw order (the engine's random helper).
std::vector<int> RandInVector(std::vector<int> values, int n);
int GetIntBit(int v, int bit);
int SetIntBit(int v, int bit, bool on);

// Strings ----------------------------------------------------------------------------------------------

// Replaces the first occurrence of from in s by to.
void ReplaceString(std::string& s, std::string from, std::string to);
// Turns every backslash of s into a forward slash.
void ForwardSlashToBackwardSlash(std::string& s);

// The Tools group: helpers that belong to no other file.
class Tools {
public:
    // A new java.util.HashMap holding the pairs as Java strings, put in key order (the analytics bridge).
    static jobject createJavaMapObject(JNIEnv* env, const std::map<std::string, std::string>& m);
    // 2 for a money-per-second above 100, else 1.
    static int GetDPSLevel(int64_t dps);
};
