// game-host: plays the phone's part for the game library on a desktop.
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: game-host [--frames N] [--input FILE] [--data DIR] [--resources DIR]\n");
            return 0;
        }
    }
    return 0;
}
