#pragma once

#include <string>
#include <vector>

// The stand-in profile picture the loopback server gives a demo player's social id: a face on a background
// whose colours come from the id, so every id has its own picture and the same one every time.
class HeadPicture {
public:
    // Side of the square picture, in pixels (what the game asks for).
    static constexpr int kSize = 100;

    // The picture of an id as PNG bytes.
    static std::vector<unsigned char> Png(const std::string& socialId);
};
