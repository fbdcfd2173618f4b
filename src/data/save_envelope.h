#pragma once

#include <string>

// The wrapping of every stored binary value and of the uploaded save text: the MD5 of the plain payload as
// 32 lowercase hex characters, a zero byte, then the payload XORed cyclically with a save key (its three
// characters and terminating zero). A damaged or edited value fails the digest on opening.
class SaveEnvelope {
public:
    // Length of the digest text with its terminating zero, in front of the payload.
    static constexpr int kHeaderLength = 33;
    // The version every stored payload starts with (an int32).
    static constexpr int kPayloadVersion = 1;

    // The wrapped bytes of a payload.
    static std::string Wrap(const void* payload, int len, const char* key);
    // The payload of wrapped bytes; false when they are shorter than the digest or fail it.
    static bool Unwrap(const void* wrapped, int len, const char* key, std::string& payload);

    // Wraps a payload and stores it in the stored settings under name.
    static void Store(const std::string& name, const void* payload, int len, const char* key);
    // The payload stored under name; false when absent, damaged, or not starting with version 1.
    static bool Load(const std::string& name, const char* key, std::string& payload);
};
