/*
 * Fills translated formats with typed values and reads such values back from their stored form.
 * FormatLocalizedText copies plain characters and, at each percent sign, has ReadConversion cut
 * out one conversion, Takes compare it with the next value and Fill print it. A single mismatch
 * gives up the whole result and returns the format itself. The checks must come before printing,
 * because snprintf cannot tell whether an argument has the type its pattern names.
 */
#include "ui/localized_format.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

LocalizedArg LocalizedArg::Int(int value) {
    LocalizedArg arg;
    arg.type = INT;
    arg.i = value;
    return arg;
}

LocalizedArg LocalizedArg::Float(double value) {
    LocalizedArg arg;
    arg.type = FLOAT;
    arg.f = value;
    return arg;
}

LocalizedArg LocalizedArg::String(const std::string& value) {
    LocalizedArg arg;
    arg.type = STRING;
    arg.s = value;
    return arg;
}

namespace {

// One conversion of a format: its whole text ("%-5.2f"), its length modifier and its conversion letter.
struct Conversion {
    std::string pattern;
    std::string length;
    char letter = 0;
};

// Reads the conversion starting at format[pos] (a '%'); false for one that is cut off or uses a form this
// formatter does not fill ('*' widths, "h", "j", "n", ...). pos ends after the conversion.
bool ReadConversion(const std::string& format, size_t& pos, Conversion& out) {
    // Steps past the percent sign, then over flags, width, precision and up to two "l". "%-5.2f"
    // ends with an empty length and the letter f; "%05ld" with length "l" and the letter d.
    size_t start = pos++;
    while (pos < format.size() && std::strchr("-+ #0", format[pos])) ++pos;
    while (pos < format.size() && format[pos] >= '0' && format[pos] <= '9') ++pos;
    if (pos < format.size() && format[pos] == '.') {
        ++pos;
        while (pos < format.size() && format[pos] >= '0' && format[pos] <= '9') ++pos;
    }
    size_t lengthStart = pos;
    while (pos < format.size() && format[pos] == 'l' && pos - lengthStart < 2) ++pos;
    if (pos >= format.size()) return false;
    out.length = format.substr(lengthStart, pos - lengthStart);
    // Whatever character comes next is taken as the letter; one that is not supported, such as the
    // "h" of "%hd" or a "*", is refused by Takes.
    out.letter = format[pos++];
    out.pattern = format.substr(start, pos - start);
    return true;
}

bool Takes(const Conversion& conversion, LocalizedArg::Type type) {
    switch (type) {
        case LocalizedArg::INT:
            return std::strchr("diuoxX", conversion.letter) != nullptr;
        case LocalizedArg::FLOAT:
            // A single "l" changes nothing for floating point, so "%lf" passes and "%llf" does
            // not.
            return std::strchr("fFeEgGaA", conversion.letter) != nullptr && conversion.length.size() < 2;
        case LocalizedArg::STRING:
            // "%ls" would make snprintf expect a wide string, so no length is accepted here.
            return conversion.letter == 's' && conversion.length.empty();
    }
    return false;
}

template <class T>
std::string Print(const std::string& pattern, T value) {
    // The first call only measures. "%03d" with 7 measures 3, so the buffer gets 4 characters for
    // the closing zero, and the resize cuts it back to "007". An empty or failed print gives an
    // empty text.
    int size = std::snprintf(nullptr, 0, pattern.c_str(), value);
    if (size <= 0) return std::string();
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(&text[0], text.size(), pattern.c_str(), value);
    text.resize(static_cast<size_t>(size));
    return text;
}

std::string Fill(const Conversion& conversion, const LocalizedArg& arg) {
    switch (arg.type) {
        case LocalizedArg::INT:
            // The value is widened to the size the length modifier announces; snprintf would
            // otherwise read an argument of the wrong width.
            if (conversion.length == "ll") return Print(conversion.pattern, static_cast<long long>(arg.i));
            if (conversion.length == "l") return Print(conversion.pattern, static_cast<long>(arg.i));
            return Print(conversion.pattern, arg.i);
        case LocalizedArg::FLOAT:
            return Print(conversion.pattern, arg.f);
        case LocalizedArg::STRING:
            return Print(conversion.pattern, arg.s.c_str());
    }
    return std::string();
}

}  // namespace

std::string FormatLocalizedText(const std::string& format, const std::vector<LocalizedArg>& args) {
    std::string text;
    size_t used = 0;
    size_t pos = 0;
    while (pos < format.size()) {
        if (format[pos] != '%') {
            text += format[pos++];
            continue;
        }
        // Handled before ReadConversion, which would take the second sign as a conversion letter
        // that Takes refuses.
        if (pos + 1 < format.size() && format[pos + 1] == '%') {
            text += '%';
            pos += 2;
            continue;
        }
        Conversion conversion;
        if (!ReadConversion(format, pos, conversion)) return format;
        // The count is checked first, so args is not indexed past its end.
        if (used >= args.size() || !Takes(conversion, args[used].type)) return format;
        text += Fill(conversion, args[used++]);
    }
    // Values left over are a mismatch too: "%d of %s" needs exactly two, and 3 and "x" give "3 of
    // x".
    return used == args.size() ? text : format;
}

bool ParseLocalizedFormatValue(const std::string& value, std::string& formatKey,
                               std::vector<LocalizedArg>& args) {
    // Split by hand: an empty text argument at the end ("Key|s|") is still a value.
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        size_t bar = value.find('|', start);
        parts.push_back(value.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    // There is at least one part, even for an empty value. "Gold|i|5|s|" splits into Gold, i, 5, s
    // and an empty text, which gives the key and two arguments.
    formatKey = parts[0];
    args.clear();
    for (size_t i = 1; i < parts.size(); i += 2) {
        // On false, formatKey and the arguments read so far stay filled in, so the outputs count
        // only when the result is true.
        if (i + 1 >= parts.size()) return false;
        const std::string& type = parts[i];
        const std::string& text = parts[i + 1];
        if (type == "i") {
            args.push_back(LocalizedArg::Int(std::atoi(text.c_str())));
        } else if (type == "f") {
            args.push_back(LocalizedArg::Float(std::strtod(text.c_str(), nullptr)));
        } else if (type == "s") {
            args.push_back(LocalizedArg::String(text));
        } else {
            return false;
        }
    }
    return true;
}
