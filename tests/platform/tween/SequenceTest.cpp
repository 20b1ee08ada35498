/*
 * Plays tween sequences over simulated time and compares where they leave their objects with
 * values worked out by hand. A test makes an object, builds tweens on it, adds them to a sequence
 * before its first frame and then moves the world on by seconds or by single frames. Handles to
 * the parts stay usable after they are added, so the tests also follow how ending or killing a
 * sequence reaches its parts. Most tweens are linear, which lets positions be read straight off
 * the elapsed time.
 */
#include <functional>
#include <tuple>
#include <vector>

#include "TweenWorld.h"

namespace ovelka::tween {
namespace {

// A is x from 0 to 4 over 1 s, B is y from 0 to 2 over 1 s, both linear, on one box.
struct PlacementCase {
    const char* name;
    std::function<void(Sequence&, const Tween& a, const Tween& b)> build;
    float duration;
    // The times must rise, since the loop advances by the difference to the previous sample, and
    // the last must equal the duration, since the checks after the loop expect a finished
    // sequence.
    std::vector<std::tuple<double, float, float>> samples;  // seconds from the start, x, y
};

TEST_F(TweenWorld, AppendJoinAndInsertPlaceTweensOnTheTimeline) {
    const PlacementCase cases[] = {
        {"append, append", [](Sequence& s, const Tween& a, const Tween& b) { s.Append(a).Append(b); }, 2,
         {{0.5, 2, 0}, {1.5, 4, 1}, {2, 4, 2}}},
        {"append, join", [](Sequence& s, const Tween& a, const Tween& b) { s.Append(a).Join(b); }, 1,
         {{0.5, 2, 1}, {1, 4, 2}}},
        {"append, insert at 0.5", [](Sequence& s, const Tween& a, const Tween& b) { s.Append(a).Insert(0.5f, b); },
         1.5f, {{0.25, 1, 0}, {0.75, 3, 0.5f}, {1.5, 4, 2}}},
        {"insert at 1, append", [](Sequence& s, const Tween& a, const Tween& b) { s.Insert(1, a).Append(b); }, 3,
         {{0.5, 0, 0}, {1.5, 2, 0}, {2.5, 4, 1}, {3, 4, 2}}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto& box = Make("Box");
        Tween a = MoveX(box.transform(), 4, 1).SetEase(Ease::Linear);
        Tween b = MoveY(box.transform(), 2, 1).SetEase(Ease::Linear);
        int completed = 0;
        Sequence seq = NewSequence(world.engine()).OnComplete([&] { ++completed; });
        // The callbacks only arrange the two tweens; nothing moves until the world advances.
        c.build(seq, a, b);
        // Append starts at the end of what is there, Join with the tween appended before, Insert
        // at a given time. With A appended and B inserted at 0.5, B ends at 1.5 and sets the
        // duration; with A inserted at 1, B starts at 2 and ends at 3.
        EXPECT_EQ(seq.Duration(), c.duration);
        EXPECT_EQ(tweens.ActiveCount(), 1u);  // the content runs inside the sequence only
        double now = 0;
        for (auto [at, x, y] : c.samples) {
            world.Seconds(at - now);
            now = at;
            EXPECT_TRUE(Near(box.transform().Position(), {x, y, 0})) << "at " << at;
        }
        EXPECT_FALSE(seq.IsActive());
        // The parts end together with their sequence, so their handles go inactive too.
        EXPECT_FALSE(a.IsActive());
        EXPECT_FALSE(b.IsActive());
        EXPECT_EQ(completed, 1);
        world.scene().Destroy(&box);
    }
    EXPECT_EQ(world.WarningsAndErrors(), 0u);
}

// Euler angles may come back as 340 where -20 is meant; wrapping makes them comparable with signed
// values.
float Pitch(const Transform& t) { return WrapAngle(t.LocalEulerAngles().x); }

TEST_F(TweenWorld, ARockingChairRocksBetweenItsExtremesOnAYoyoSequence) {
    auto& chair = Make("Chair");
    chair.transform().SetLocalEulerAngles({5, 30, 0});
    // The yaw and roll of both targets are taken from the chair's own angles, so that only the
    // pitch changes; the loop below checks that the yaw stays at 30.
    const vec3 start = chair.transform().LocalEulerAngles();
    Sequence rock = NewSequence(world.engine())
                        .Append(LocalRotate(chair.transform(), FromEuler({20, start.y, start.z}), 2)
                                    .SetEase(Ease::InOutSine))
                        .Append(LocalRotate(chair.transform(), FromEuler({-20, start.y, start.z}), 2)
                                    .SetEase(Ease::InOutSine))
                        .SetLoops(-1, LoopType::Yoyo);
    // Forwards 5 -> 20 -> -20, backwards -20 -> 20 -> 5, and forwards again.
    const std::pair<double, float> samples[] = {{1, 12.5f}, {2, 20},  {3, 0},   {4, -20}, {5, 0},
                                                {6, 20},    {7, 12.5f}, {8, 5}, {10, 20}, {12, -20}};
    double now = 0;
    for (auto [at, pitch] : samples) {
        world.Seconds(at - now);
        now = at;
        EXPECT_NEAR(Pitch(chair.transform()), pitch, 1e-2f) << "at " << at;
        EXPECT_NEAR(chair.transform().LocalEulerAngles().y, 30, 1e-2f) << "at " << at;
    }
    EXPECT_TRUE(rock.IsPlaying());
    world.Seconds(100);
    EXPECT_TRUE(rock.IsActive());
    // A chair that is destroyed takes its endless rocking with it.
    world.scene().Destroy(&chair);
    // The world runs on for a moment before the checks, so the tweens get frames in which to
    // notice that their target is gone.
    world.Seconds(0.25);
    EXPECT_FALSE(rock.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenWorld, RestartLoopsOfASequenceReplayFromTheFirstStartValues) {
    auto& box = Make("Box", {1, 0, 0});
    Sequence seq = NewSequence(world.engine())
                       .Append(MoveX(box.transform(), 3, 1).SetEase(Ease::Linear))
                       .Append(MoveX(box.transform(), 5, 1).SetEase(Ease::Linear))
                       .SetLoops(2);
    world.Seconds(1.5);
    // At 1.5 s the second tween is halfway from 3 to 5.
    EXPECT_FLOAT_EQ(box.transform().Position().x, 4);
    world.Seconds(1);
    // The second pass has to use the start value recorded in the first. Starting from where the
    // box stood at the end, x = 5, would give 4 here instead of 2.
    EXPECT_FLOAT_EQ(box.transform().Position().x, 2);  // half into the first tween again, from x = 1
    world.Seconds(1.5);
    EXPECT_FLOAT_EQ(box.transform().Position().x, 5);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenWorld, AYoyoSequencePlaysBackwardsAcrossItsParts) {
    auto& box = Make("Box");
    Sequence seq = NewSequence(world.engine())
                       .Append(MoveX(box.transform(), 4, 1).SetEase(Ease::Linear))
                       .Append(MoveX(box.transform(), 8, 1).SetEase(Ease::Linear))
                       .SetLoops(2, LoopType::Yoyo);
    // Each pass lasts 2 s, so 2.875 s is 0.875 s into the way back, at 1.125 s of the sequence: 4
    // + 4 * 0.125 = 4.5.
    world.Seconds(2.875);
    EXPECT_FLOAT_EQ(box.transform().Position().x, 4.5f);
    world.Step(0.25);  // one frame back across the seam, from 1.125 to 0.875 into the sequence
    // Within this one frame the second tween must return to its start and the first must take over
    // at 0.875 of its way, 4 * 0.875 = 3.5. If the second were applied last, the box would stand
    // at 4.
    EXPECT_FLOAT_EQ(box.transform().Position().x, 3.5f);
    world.Seconds(0.875);
    EXPECT_EQ(box.transform().Position().x, 0.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenWorld, KillingASequenceOrOnePartOfItStopsWhereItStands) {
    auto& left = Make("Left");
    auto& right = Make("Right");
    Tween l = LocalRotate(left.transform(), vec3(0, -90, 0), 1).SetEase(Ease::Linear);
    Tween r = LocalRotate(right.transform(), vec3(0, 90, 0), 1).SetEase(Ease::Linear);
    // Join on an empty sequence places the tween at time 0, so both doors turn together.
    Sequence doors = NewSequence(world.engine()).Join(l).Join(r);
    world.Seconds(0.5);
    EXPECT_TRUE(doors.IsActive());
    EXPECT_TRUE(l.IsActive());
    l.Kill();
    EXPECT_FALSE(l.IsActive());
    world.Seconds(0.25);
    EXPECT_NEAR(WrapAngle(left.transform().LocalEulerAngles().y), -45, 1e-3f);
    // The other door keeps turning after its partner is killed: 0.75 s at 90 degrees a second
    // gives 67.5, while the left one stays at the -45 it had reached.
    EXPECT_NEAR(right.transform().LocalEulerAngles().y, 67.5f, 1e-3f);
    doors.Kill();
    // Killing the sequence ends the parts still in it, and the angle stays as it is, with no jump
    // to the target.
    EXPECT_FALSE(r.IsActive());
    world.Seconds(1);
    EXPECT_NEAR(right.transform().LocalEulerAngles().y, 67.5f, 1e-3f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenWorld, ContentThatCannotGoIntoASequenceIsRefusedWithAWarning) {
    auto& box = Make("Box");
    Tween running = MoveX(box.transform(), 1, 1);
    // One stretch of time makes this tween start on its own, after which a sequence may no longer
    // take it.
    world.Seconds(0.125);
    Sequence seq = NewSequence(world.engine());
    seq.Append(running);  // already playing on its own
    seq.Append(seq);      // itself
    seq.Append(Tween());  // nothing
    // A refused tween adds no time, and the one already running carries on by itself.
    EXPECT_EQ(seq.Duration(), 0.0f);
    EXPECT_EQ(world.WarningsAndErrors(), 3u);
    EXPECT_TRUE(running.IsActive());

    Tween forever = MoveY(box.transform(), 1, 1).SetLoops(-1);
    seq.Append(forever);  // taken, but plays once
    // The endless tween counts as a single pass of 1 s, since an infinite part would leave no end
    // to append after.
    EXPECT_EQ(seq.Duration(), 1.0f);
    EXPECT_EQ(world.WarningsAndErrors(), 4u);
    forever.SetLoops(3);  // loops are the sequence's business now
    forever.Pause();
    EXPECT_EQ(world.WarningsAndErrors(), 6u);
    // The refused pause has no effect: a part follows the sequence and cannot be held on its own.
    EXPECT_TRUE(forever.IsPlaying());

    world.Seconds(0.125);
    seq.Append(MoveZ(box.transform(), 1, 1));  // after the sequence's first frame
    // The late tween leaves the duration alone, because the timeline is fixed once the sequence
    // has played a frame.
    EXPECT_EQ(seq.Duration(), 1.0f);
    EXPECT_EQ(world.WarningsAndErrors(), 7u);
    EXPECT_NE(world.log().Lines().back().text.find("first frame"), std::string::npos) << world.log().Lines().back().text;
    // These are the seven warnings counted above, in the order in which they were raised.
    for (const char* refused : {"Sequence: the tween of 'Box' is already playing or inside a sequence; not added",
                                "Sequence: a sequence cannot contain itself; not added",
                                "Sequence: the tween to add is not active; not added",
                                "Sequence: the tween of 'Box' loops for ever; inside a sequence it plays once",
                                "tween: the tween of 'Box' is inside a sequence; set its loops before adding it",
                                "tween: the tween of 'Box' is inside a sequence; pause or play the sequence instead",
                                "Sequence: content goes into a sequence only before its first frame"})
        world.ExpectLog(LogLevel::Warning, refused);
    world.Seconds(1);
    // The sequence has now run for 1.125 s, past its duration of 1 s.
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenWorld, AnEmptySequenceEndsOnItsFirstFrame) {
    auto& wheel = Make("Wheel");
    Sequence turn = NewSequence(world.engine());
    EXPECT_TRUE(turn.IsPlaying());
    world.Seconds(0.125);
    EXPECT_FALSE(turn.IsPlaying());
    // Kill is called on a sequence that has already ended, and the same handle then takes a new
    // one.
    turn.Kill();
    turn = NewSequence(world.engine());
    turn.Append(Rotate(wheel.transform(), vec3(45, 0, 0), 1));
    world.Seconds(0.5);
    EXPECT_TRUE(turn.IsPlaying());
    world.Seconds(0.5);
    EXPECT_FALSE(turn.IsPlaying());
    // The comparison is by rotation and not by quaternion components, since a quaternion and its
    // negative turn an object the same way.
    EXPECT_TRUE(SameRotation(wheel.transform().Rotation(), FromEuler({45, 0, 0})));
}

TEST_F(TweenWorld, SequencesNestAndTheirPartsReportCompletion) {
    auto& box = Make("Box");
    std::vector<std::string> done;
    Sequence inner = NewSequence(world.engine())
                         .Append(MoveX(box.transform(), 2, 1).OnComplete([&] { done.push_back("x"); }))
                         .Append(MoveY(box.transform(), 2, 1).OnComplete([&] { done.push_back("y"); }));
    Sequence outer = NewSequence(world.engine())
                         .Append(inner)
                         .Append(MoveZ(box.transform(), 2, 1))
                         .OnComplete([&] { done.push_back("outer"); });
    // The inner sequence counts with its full length: 2 s for its two moves and 1 s for the move
    // in z.
    EXPECT_EQ(outer.Duration(), 3.0f);
    world.Seconds(1);
    EXPECT_EQ(done, std::vector<std::string>{"x"});
    world.Seconds(2);
    // Parts report before the sequence that holds them, so y comes before outer. The callbacks
    // write to a local vector, which has to outlive the playing.
    EXPECT_EQ(done, (std::vector<std::string>{"x", "y", "outer"}));
    EXPECT_EQ(box.transform().Position(), vec3(2, 2, 2));
    EXPECT_FALSE(inner.IsActive());
}

}  // namespace
}  // namespace ovelka::tween
