#pragma once

#include <string>
#include <vector>

// One typed value to fill into a string-table format: an integer, a floating-point number or a text.
struct LocalizedArg {
    enum Type { INT, FLOAT, STRING };

    static LocalizedArg Int(int value);
    static LocalizedArg Float(double value);
    static LocalizedArg String(const std::string& value);

    Type type = INT;
    int i = 0;
    double f = 0;
    std::string s;
};

// Fills a string-table format with typed values. The format is trusted only as far as it matches: each
// conversion must take the next value's type ("%d", "%i", "%u", "%x", "%o", optionally with "l" or "ll", for
// integers; "%f", "%e", "%g", "%a" for floating point; "%s" for texts) and there must be exactly as many
// conversions as values; "%%" stays a literal percent sign. A format that does not match comes back unfilled,
// so a wrong translation shows its raw text instead of reading a value of the wrong type.
std::string FormatLocalizedText(const std::string& format, const std::vector<LocalizedArg>& args);

// Reads the value of a formatted-text localise pair, "FormatKey|type|value[|type|value]" with the types "i"
// (atoi), "f" (strtod) and "s" (the text itself); false when a type is none of these or a type has no value.
bool ParseLocalizedFormatValue(const std::string& value, std::string& formatKey,
                               std::vector<LocalizedArg>& args);
