#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>

// A fresh folder under /tmp for one test, removed with everything in it when the test ends.
class TempFolder {
public:
    explicit TempFolder(const std::string& name) {
        std::string pattern = "/tmp/" + name + "_XXXXXX";
        if (mkdtemp(pattern.data())) _path = pattern;
        EXPECT_FALSE(_path.empty()) << "cannot make " << pattern;
    }
    ~TempFolder() {
        if (_path.empty()) return;
        std::string command = "rm -rf '" + _path + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return _path; }

private:
    std::string _path;
};
