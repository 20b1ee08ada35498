/*
 * Follows touches frame by frame: their phases, per-frame movement, the primary touch, and the
 * touches made from the mouse, a locked pointer or the right stick. Scripts supply the input,
 * world.Frames advances it, and the list in input.GetTouches() is read after each step, often as
 * text made by Describe. A touch that ends or is cancelled is listed for that one frame and is
 * gone in the next. Frame n reaches n/60 s, which ties the script times to the frame numbers.
 */
#include <gmock/gmock.h>

#include "InputFixture.h"

namespace ovelka::input::test {
namespace {

// Writes each touch as "id phase (x,y) d(dx,dy)", joined by "; " in the order of the list, so a
// comparison checks the order as well. An empty list gives an empty string, and %g prints 100.0 as
// 100.
std::string Describe(const Touches& touches) {
    std::string s;
    for (const Touch& t : touches.All()) {
        // snprintf cuts an entry that is longer than 95 characters; the entries in these tests
        // stay well below that.
        char buf[96];
        std::snprintf(buf, sizeof buf, "%s%d %s (%g,%g) d(%g,%g)", s.empty() ? "" : "; ", t.fingerId,
                      TouchPhaseName(t.phase), t.position.x, t.position.y, t.delta.x, t.delta.y);
        s += buf;
    }
    return s;
}

class TouchTracking : public InputFixture {};

TEST_F(TouchTracking, PhasesAndMovementFrameByFrame) {
    // 0.016 s is just before the end of frame 1 (0.0167 s), 0.05 s is frame 3 and 0.1 s is frame
    // 6.
    Script("0.016 touch 0 began 100 100\n"
           "0.05 touch 0 moved 110 95\n"
           "0.05 touch 3 began 900 500\n"
           "0.1 touch 0 ended 112 95\n"
           "0.1 touch 3 canceled\n");
    // Movement is counted per frame, so the step from 110 to 112 shows up as d(2,0) in the frame
    // that ends the touch. The canceled line gives no position, and the touch keeps its last one.
    const std::vector<std::string> frames = {
        "0 Began (100,100) d(0,0)",
        "0 Stationary (100,100) d(0,0)",
        "0 Moved (110,95) d(10,-5); 3 Began (900,500) d(0,0)",
        "0 Stationary (110,95) d(0,0); 3 Stationary (900,500) d(0,0)",
        "0 Stationary (110,95) d(0,0); 3 Stationary (900,500) d(0,0)",
        "0 Ended (112,95) d(2,0); 3 Canceled (900,500) d(0,0)",
        "",
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        world.Frames();
        EXPECT_EQ(Describe(input.GetTouches()), frames[i]) << "frame " << i + 1;
    }
}

TEST_F(TouchTracking, AFingerLiftedInTheFrameItWentDownEndsInTheNextFrame) {
    // Both lines fall due in frame 1. The position already moves to 6, but the lift waits a frame,
    // so that code looking at touches once a frame still sees Began.
    Script("0 touch 1 began 5 5\n0 touch 1 ended 6 5\n");
    world.Frames();
    EXPECT_EQ(Describe(input.GetTouches()), "1 Began (6,5) d(1,0)");
    EXPECT_EQ(input.GetTouches().ActiveCount(), 1);
    world.Frames();
    EXPECT_EQ(Describe(input.GetTouches()), "1 Ended (6,5) d(0,0)");
    // The ended touch is still listed in this frame but no longer counts as active.
    EXPECT_EQ(input.GetTouches().ActiveCount(), 0);
    world.Frames();
    EXPECT_TRUE(input.GetTouches().All().empty());
}

TEST_F(TouchTracking, ThePrimaryTouchIsTheFirstFingerDownUntilItIsLifted) {
    // Finger 4 goes down in frame 1, finger 2 in frame 3, finger 4 lifts in frame 6 and finger 5
    // goes down in frame 12.
    Script("0 touch 4 began 10 10\n0.05 touch 2 began 20 20\n0.1 touch 4 ended 10 10\n0.2 touch 5 began 30 30\n");
    world.Frames(3);
    EXPECT_EQ(input.GetTouches().Primary()->fingerId, 4);
    // The lowest identifier not in use, with 2 and 4 taken.
    EXPECT_EQ(input.GetTouches().FreeFingerId(), 0);
    world.Frames(4);
    EXPECT_FALSE(input.GetTouches().Primary()) << "finger 2 went down while 4 was down";
    // Frame 13: finger 5 went down while there was no primary touch and became it, although finger
    // 2 has been held for longer.
    world.Frames(6);
    EXPECT_EQ(input.GetTouches().Primary()->fingerId, 5);
    EXPECT_EQ(input.GetTouches().ActiveCount(), 2);
}

TEST_F(TouchTracking, TheMouseMakesATouchOnlyWithTouchSimulation) {
    const char* script = "0 mouse to 50 60\n0 mouse down left\n0.05 mouse move 5 0\n0.1 mouse up left\n";
    Script(script);
    world.Frames(10);
    EXPECT_TRUE(input.GetTouches().All().empty());

    input.SetTouchSimulation(true);
    // Loading a script does not restart its clock. The ten frames above brought it to 0.167 s, so
    // 0.2 s comes in the second frame of the loop and 0.3 s in the eighth; times from 0 would all
    // be overdue at once.
    Script(std::string("0.2 mouse to 50 60\n0.2 mouse down left\n0.25 mouse move 5 0\n0.3 mouse up left\n"));
    std::vector<std::string> seen;
    for (int i = 0; i < 10; ++i) {
        world.Frames();
        // This identifier is 100, the first of those a script's touch lines may not use, so a
        // simulated finger cannot clash with a scripted one.
        if (const Touch* t = input.GetTouches().Find(Touches::MouseFingerId)) {
            EXPECT_EQ(t->source, TouchSource::Mouse);
            seen.push_back(Describe(input.GetTouches()));
        }
    }
    EXPECT_EQ(seen.front(), "100 Began (50,60) d(0,0)");
    EXPECT_THAT(seen, testing::Contains("100 Moved (55,60) d(5,0)"));
    EXPECT_EQ(seen.back(), "100 Ended (55,60) d(0,0)");
}

TEST_F(TouchTracking, ALockedPointerMovesTheLookTouchAndUnlockingLiftsIt) {
    input.SetPointerLock(PointerLock::Locked);
    // Both moves fall in one frame and add up to (8, 4); the look touch gets that with y turned
    // over.
    Script("0 mouse move 7 3\n0 mouse move 1 1\n");
    world.Frames();
    const Touch* look = input.GetTouches().Find(Touches::LookFingerId);
    ASSERT_TRUE(look);
    EXPECT_EQ(look->source, TouchSource::Look);
    EXPECT_EQ(look->phase, TouchPhase::Began);
    EXPECT_EQ(look->delta, vec2(8, -4)) << "a mouse moved up looks up: the look touch moves down";
    EXPECT_EQ(input.GetDevices().mouse.position, vec2(0)) << "a locked pointer stays where it is";
    // Without movement the touch is held, not lifted: it lasts as long as the lock does.
    world.Frames();
    EXPECT_EQ(input.GetTouches().Find(Touches::LookFingerId)->phase, TouchPhase::Stationary);
    input.SetPointerLock(PointerLock::None);
    world.Frames();
    EXPECT_EQ(input.GetTouches().Find(Touches::LookFingerId)->phase, TouchPhase::Ended);
    world.Frames();
    EXPECT_FALSE(input.GetTouches().Find(Touches::LookFingerId));
}

TEST_F(TouchTracking, TheRightStickMovesTheLookTouchAtTheStickLookSpeed) {
    input.SetStickLookSpeed(600);
    // At 0.1 s the stick goes to 0.05, which is inside the dead zone and so counts as let go.
    Script("0 pad 0 added\n0 pad 0 axis rightX 1\n0.1 pad 0 axis rightX 0.05\n");
    world.Frames();
    const Touch* look = input.GetTouches().Find(Touches::LookFingerId);
    ASSERT_TRUE(look);
    // Past the dead zone's upper bound: full speed, 600 px/s for 1/60 s.
    EXPECT_NEAR(look->delta.x, 10, 1e-3);
    world.Frames();
    EXPECT_EQ(input.GetTouches().Find(Touches::LookFingerId)->phase, TouchPhase::Moved);
    // Frame 6, the one that reaches 0.1 s and lifts the touch.
    world.Frames(4);
    look = input.GetTouches().Find(Touches::LookFingerId);
    ASSERT_TRUE(look);
    EXPECT_EQ(look->phase, TouchPhase::Ended) << "back in the dead zone";
}

}  // namespace
}  // namespace ovelka::input::test
