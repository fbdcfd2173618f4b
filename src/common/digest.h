#pragma once

#include <cstddef>
#include <string>

// Digest and transport encoding shared by the save envelope and the server messages.

// MD5 of the bytes as 32 lowercase hexadecimal characters.
std::string GetMD5Hex(const void* data, size_t len);
std::string GetMD5Hex(const std::string& data);

// Standard Base64 with padding.
std::string EncodeBase64(const void* data, size_t len);
std::string EncodeBase64(const std::string& data);
// The bytes of a standard padded Base64 text; false (out emptied) when the text is not valid Base64.
bool DecodeBase64(const std::string& text, std::string& out);
