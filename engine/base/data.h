/*
 * A byte buffer over a vector, so copying a Data copies its bytes. Empty and null are one state,
 * reported by isNull().
 */
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// An owned run of bytes, kept exactly (zero bytes included).
class Data {
public:
    Data() = default;
    Data(const unsigned char* bytes, size_t size) { copy(bytes, size); }

    // Null when empty, since vector::data() may return a non-null pointer even then.
    unsigned char* getBytes() { return _bytes.empty() ? nullptr : _bytes.data(); }
    const unsigned char* getBytes() const { return _bytes.empty() ? nullptr : _bytes.data(); }
    size_t getSize() const { return _bytes.size(); }
    bool isNull() const { return _bytes.empty(); }

    // Replaces the contents; a null pointer or a zero size empties the buffer. The source must not
    // lie inside this buffer, which vector::assign forbids.
    void copy(const unsigned char* bytes, size_t size) {
        if (bytes && size) {
            _bytes.assign(bytes, bytes + size);
        } else {
            _bytes.clear();
        }
    }
    void clear() { _bytes.clear(); }

    bool operator==(const Data& other) const { return _bytes == other._bytes; }
    bool operator!=(const Data& other) const { return _bytes != other._bytes; }

private:
    std::vector<unsigned char> _bytes;
};

}  // namespace engine
