// The mouse and a touch screen as the phone's fingers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pointer_touches.h"

namespace {

using Button = PointerTouches::Button;
using Kind = InputScript::Kind;

// "down 1 10 20" for each event, to compare whole sequences at once.
std::vector<std::string> Said(const std::vector<InputScript::Event>& events) {
    // The names are looked up by the number of the kind, so their order must be the enum's own; a
    // kind numbered past the seventh name would read beyond the array.
    static const char* const kNames[] = {"down", "move", "up", "cancel", "back", "background", "foreground"};
    std::vector<std::string> lines;
    for (const InputScript::Event& e : events) {
        // The casts cut the coordinates to whole numbers: 15.9 would print as 15, so these
        // comparisons do not see fractions.
        lines.push_back(std::string(kNames[static_cast<int>(e.kind)]) + " " + std::to_string(e.id) + " " +
                        std::to_string(static_cast<int>(e.x)) + " " + std::to_string(static_cast<int>(e.y)));
    }
    return lines;
}

TEST(PointerTouches, TheLeftButtonIsOneFingerDownDragUp) {
    PointerTouches pointers;
    std::vector<InputScript::Event> out;
    pointers.motion(5, 5, out);  // hovering touches nothing
    pointers.press(Button::LEFT, 10, 20, out);
    pointers.motion(15, 25, out);
    pointers.release(Button::LEFT, 15, 25, true, out);
    // The button is up again, so this motion hovers and the expected list ends with the lift.
    pointers.motion(30, 30, out);
    EXPECT_EQ(Said(out), (std::vector<std::string>{"down 1 10 20", "move 1 15 25", "up 1 15 25"}));
}

TEST(PointerTouches, AReleaseOutsideTheWindowCancels) {
    PointerTouches pointers;
    std::vector<InputScript::Event> out;
    pointers.press(Button::LEFT, 10, 20, out);
    // The false flag marks the release as outside the window. The event still carries the position
    // as given, hence the -40 in the cancel.
    pointers.release(Button::LEFT, -40, 20, false, out);
    EXPECT_EQ(Said(out), (std::vector<std::string>{"down 1 10 20", "cancel 1 -40 20"}));
}

TEST(PointerTouches, TheRightButtonWithTheLeftIsASecondFingerThatMovesAlone) {
    PointerTouches pointers;
    std::vector<InputScript::Event> out;
    pointers.press(Button::RIGHT, 1, 1, out);  // alone it is no finger
    pointers.release(Button::RIGHT, 1, 1, true, out);
    pointers.press(Button::LEFT, 100, 100, out);
    pointers.press(Button::RIGHT, 100, 100, out);
    // With both buttons held the motion goes to finger 2 alone. Finger 1 stays at 100,100, which
    // is why its lift below is reported there and not at 150,120.
    pointers.motion(150, 120, out);
    pointers.release(Button::LEFT, 150, 120, true, out);  // the first finger lifts where it stayed
    pointers.motion(160, 130, out);
    pointers.release(Button::RIGHT, 160, 130, true, out);
    EXPECT_EQ(Said(out), (std::vector<std::string>{"down 1 100 100", "down 2 100 100", "move 2 150 120",
                                                   "up 1 100 100", "move 2 160 130", "up 2 160 130"}));
}

TEST(PointerTouches, TouchScreenFingersHaveTheirOwnIdsAndAllAreCancelledAtOnce) {
    PointerTouches pointers;
    std::vector<InputScript::Event> out;
    pointers.finger(Kind::DOWN, 7001, 10, 10, out);
    pointers.finger(Kind::DOWN, 7002, 50, 50, out);
    pointers.finger(Kind::MOVE, 7001, 12, 14, out);
    pointers.finger(Kind::UP, 7001, 12, 14, out);
    pointers.finger(Kind::MOVE, 7001, 99, 99, out);  // lifted: nothing
    pointers.press(Button::LEFT, 5, 5, out);
    // Drops the events gathered so far, so that the count below covers the cancels alone.
    out.clear();
    pointers.cancelAll(out);
    ASSERT_EQ(out.size(), 2u);
    // The mouse's finger comes first although it went down last. Finger 7001 took kFirstFinger and
    // has lifted; 7002 took the next id and is still down.
    EXPECT_EQ(out[0].id, PointerTouches::kLeftId);
    EXPECT_EQ(out[1].id, PointerTouches::kFirstFinger + 1);
    for (const InputScript::Event& e : out) EXPECT_EQ(e.kind, Kind::CANCEL);
    out.clear();
    pointers.release(Button::LEFT, 5, 5, true, out);
    EXPECT_TRUE(out.empty()) << "a cancelled finger does not lift again";
}

TEST(PointerTouches, FingerIdsDoNotMeetTheMouse) {
    PointerTouches pointers;
    std::vector<InputScript::Event> out;
    // The screen's own number 1 is also the id the left button's finger reports, so passing it
    // through unchanged would merge the two.
    pointers.finger(Kind::DOWN, 1, 10, 10, out);
    pointers.press(Button::LEFT, 20, 20, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NE(out[0].id, out[1].id);
}

}  // namespace
