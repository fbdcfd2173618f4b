#pragma once

#include <string>
#include <vector>

// The check that the configuration tables name only attributes their readers take. A reader asks for the
// attributes it knows, so a misspelt or misplaced one reads as missing and its field keeps its default
// without a word; the content tests run this over every shipped table.

// The table files the check knows, by their path under the content root.
const std::vector<std::string>& CheckedConfigTables();

// "path:line element attribute" for every attribute of `text` (the content of table `path`) that the
// table's reader does not read, in file order. A table the check does not know, or text that does not parse,
// gives one line saying so.
std::vector<std::string> UnreadConfigAttributes(const std::string& path, const std::string& text);
