/*
 * Pins the count and prefix of the names in ALL_CUSTOM_EVENTS; a name listed twice collapses in
 * the set and leaves fewer than 26.
 */
#include "common/custom_events.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(CustomEvents, TwentySixDistinctCustomNames) {
    std::set<std::string> names;
    for (const char* name : ALL_CUSTOM_EVENTS) {
        EXPECT_EQ(std::string(name).rfind("Custom_", 0), 0u) << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 26u);
    EXPECT_EQ(std::string(EVENT_USE_BIND_DATA_SUCCESS), "Custom_UseBindData_Success");
}

}  // namespace
