/*
 * Converts a map of typed settings to XML and back, and loads and saves that text as a file. toXml
 * and readEntry mirror each other: a key or value that XML would not carry unchanged is written as
 * Base64 and marked by an attribute. Reading is all or nothing, so one bad entry fails the whole
 * text and leaves the caller's map as it was. Saving fills a temporary file in the same folder and
 * renames it over the old one, so a failure up to then keeps the earlier settings.
 */
#include "engine/storage/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/storage/base64.h"
#include "engine/storage/storage_files.h"

namespace engine {

namespace {

using Type = UserDefault::Type;

// Writing and reading both search this table. Renaming an element here makes files that hold the
// old name load as DAMAGED.
const struct {
    Type type;
    const char* element;
} kElements[] = {
    {Type::BOOL, "bool"},     {Type::INT, "int"},       {Type::FLOAT, "float"},
    {Type::DOUBLE, "double"}, {Type::STRING, "string"}, {Type::DATA, "data"},
};

const char* elementName(Type type) {
    for (const auto& entry : kElements) {
        if (entry.type == type) return entry.element;
    }
    return "data";
}

bool typeOfElement(const char* name, Type& type) {
    for (const auto& entry : kElements) {
        if (std::strcmp(entry.element, name) == 0) {
            type = entry.type;
            return true;
        }
    }
    return false;
}

// Length of the UTF-8 sequence at text[i] when it encodes a character XML allows (no control characters,
// surrogates, U+FFFE or U+FFFF), else 0.
size_t xmlCharacterLength(const std::string& text, size_t i) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    // Tab and line breaks fall through to length 0 although XML allows them, so text that contains
    // them is stored as Base64.
    if (lead >= 0x20 && lead < 0x80) return 1;
    // Bytes 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only start overlong
    // forms, so none of them is accepted as a lead.
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || i + length > text.size()) return 0;
    // Keeps the lead byte's payload bits: for length 3 the mask is 0x0F. The euro sign, E2 82 AC,
    // gives 0x2, then 0x82, then 0x20AC.
    unsigned int code = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    static const unsigned int kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms: E0 80 80 decodes to 0, below the 0x800 a three-byte sequence must
    // reach.
    if (code < kSmallest[length] || code > 0x10FFFF) return 0;
    if ((code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF) return 0;
    return length;
}

// Text that survives an XML round trip unchanged: valid characters, not whitespace alone (which the parser
// drops).
bool isPlainText(const std::string& text) {
    bool onlySpaces = true;
    for (size_t i = 0; i < text.size();) {
        size_t length = xmlCharacterLength(text, i);
        if (length == 0) return false;
        // The space is the only whitespace to test for, as the others have already failed the
        // length check.
        if (text[i] != ' ') onlySpaces = false;
        i += length;
    }
    return text.empty() || !onlySpaces;
}

bool readEntry(const tinyxml2::XMLElement* element, std::string& key, UserDefault::Entry& entry) {
    if (!typeOfElement(element->Name(), entry.type)) return false;
    const char* plainKey = element->Attribute("key");
    const char* key64 = element->Attribute("key64");
    // A plain key wins when both attributes are present; with neither, the entry is refused.
    if (plainKey) {
        key = plainKey;
    } else if (!key64 || !Base64::decode(key64, key)) {
        return false;
    }
    const char* text = element->GetText();
    // An element without text gives null, which stands for an empty value.
    entry.bytes = text ? text : "";
    // toXml writes DATA as Base64 without the attribute, so the type alone decides here.
    bool encoded = entry.type == Type::DATA || element->Attribute("encoding", "base64");
    return !encoded || Base64::decode(entry.bytes, entry.bytes);
}

bool writeAll(int fd, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        // write may take fewer bytes than offered, so the loop goes on from where it stopped; a
        // call interrupted by a signal is repeated.
        ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        written += static_cast<size_t>(count);
    }
    return true;
}

}  // namespace

std::string SettingsFile::toXml(const Entries& entries) {
    tinyxml2::XMLDocument document;
    document.InsertEndChild(document.NewDeclaration());
    tinyxml2::XMLElement* root = document.NewElement("settings");
    root->SetAttribute("version", 1);
    document.InsertEndChild(root);
    for (const auto& [key, entry] : entries) {
        tinyxml2::XMLElement* element = document.NewElement(elementName(entry.type));
        if (isPlainText(key)) {
            element->SetAttribute("key", key.c_str());
        } else {
            element->SetAttribute("key64", Base64::encode(key).c_str());
        }
        if (entry.type == Type::DATA) {
            element->SetText(Base64::encode(entry.bytes).c_str());
        } else if (isPlainText(entry.bytes)) {
            element->SetText(entry.bytes.c_str());
        } else {
            element->SetAttribute("encoding", "base64");
            element->SetText(Base64::encode(entry.bytes).c_str());
        }
        root->InsertEndChild(element);
    }
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    // The printer owns this text; the returned string is copied from it before the printer is
    // destroyed.
    return printer.CStr();
}

bool SettingsFile::fromXml(const std::string& text, Entries& entries) {
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* root = document.RootElement();
    if (!root || std::strcmp(root->Name(), "settings") != 0) return false;
    Entries read;
    for (const tinyxml2::XMLElement* element = root->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        std::string key;
        UserDefault::Entry entry{Type::DATA, {}};
        if (!readEntry(element, key, entry)) return false;
        // When a key occurs twice, the later element wins.
        read[key] = entry;
    }
    entries.swap(read);
    return true;
}

SettingsFile::LoadResult SettingsFile::load(const std::string& path, Entries& entries) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return errno == ENOENT ? LoadResult::MISSING : LoadResult::UNREADABLE;
    std::string text;
    char buffer[65536];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0) text.append(buffer, count);
    // fread returns 0 both at the end and on an error; this tells them apart, so a partly read
    // file is not parsed.
    bool failed = std::ferror(file);
    std::fclose(file);
    if (failed) return LoadResult::UNREADABLE;
    return fromXml(text, entries) ? LoadResult::OK : LoadResult::DAMAGED;
}

bool SettingsFile::save(const std::string& path, const Entries& entries) {
    std::vector<char> temporary(path.begin(), path.end());
    const char suffix[] = ".XXXXXX";
    // sizeof counts the closing null, which mkstemp needs. It replaces the X characters in place,
    // so temporary then holds the real file name.
    temporary.insert(temporary.end(), suffix, suffix + sizeof(suffix));
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    // The order counts: the mode is set before content goes in, and the content is synced before
    // the rename below.
    bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, toXml(entries)) && ::fsync(fd) == 0;
    // close stands first so that it runs even after a failed write; its own error also prevents
    // the rename.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.data(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.data());
        return false;
    }
    // The rename itself is durable only once the folder is synced.
    StorageFiles::syncFolderOf(path);
    return true;
}

bool SettingsFile::makeFolder(const std::string& folder) {
    if (folder.empty()) return false;
    // Creates the folders from the top down: "a/b/c" tries "a", "a/b" and "a/b/c". The search
    // starts at index 1 to step over the leading slash of an absolute path.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string part = folder.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat info;
    // EEXIST above also lets a plain file of that name pass, so this check decides whether the
    // result is a folder.
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace engine
