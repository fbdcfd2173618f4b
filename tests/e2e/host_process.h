#pragma once

// Small helpers of the end-to-end tests, which run game-host and the tools as separate processes.

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

// Runs a shell command; its exit status, or -1 when it did not exit normally.
inline int RunCommand(const std::string& command) {
    int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// A whole file as text; "" when it is missing.
inline std::string ReadFile(const std::string& path) {
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}
