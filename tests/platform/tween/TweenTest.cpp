/*
 * Drives tweens frame by frame in a test world and compares where their targets stand, what their
 * handles report and what was logged with values worked out by hand. A typical test makes an
 * object, starts a tween on it, lets the world run for some seconds, then reads the transform and
 * the handle. Time passes through those runs in frames of 1/8 s, so the waits are multiples of
 * 0.125 and end states can be compared exactly. Completion callbacks capture locals by reference,
 * so those locals must outlive the tweens that call them.
 */
#include <functional>
#include <vector>

#include "TweenWorld.h"

namespace ovelka::tween {
namespace {

TEST_F(TweenWorld, RunsForItsDurationWithTheDefaultCurveAndCompletesOnce) {
    auto& box = Make("Box");
    int completed = 0;
    Tween t = Move(box.transform(), {4, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(t.Duration(), 1.0f);
    world.Seconds(0.5);
    EXPECT_TRUE(Near(box.transform().Position(), {3, 0, 0}));  // OutQuad halfway: three quarters of the way
    world.Seconds(0.375);
    // At 0.875 s an eighth of the time is left, so OutQuad gives 1 - 0.125 * 0.125 = 0.984375 and
    // x is 3.9375: almost there, yet still active and not completed.
    EXPECT_TRUE(Near(box.transform().Position(), {4 * (1 - 0.125f * 0.125f), 0, 0}));
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completed, 0);
    world.Seconds(0.125);
    // Compared exactly, not with a tolerance: the last step has to land on the target itself,
    // whatever rounding the curve brings.
    EXPECT_EQ(box.transform().Position(), vec3(4, 0, 0));
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completed, 1);
    // A further second shows that the callback does not fire again and that the ended tween no
    // longer counts as active.
    world.Seconds(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenWorld, FollowsTheCurveItNames) {
    for (Ease ease : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InBounce, Ease::InOutCubic}) {
        SCOPED_TRACE(std::string(EnumName(ease)));
        auto& box = Make("Box");
        Move(box.transform(), {8, 0, 0}, 2.0f).SetEase(ease);
        world.Seconds(0.5);
        // 0.5 s of a 2 s tween is a quarter of the way in time, so the curve is read at 0.25;
        // Linear, for one, gives x = 2.
        EXPECT_NEAR(box.transform().Position().x, 8 * Evaluate(ease, 0.25f), 1e-4f);
        world.Seconds(1.5);
        // Whatever its shape in between, a curve has to finish at exactly the target.
        EXPECT_EQ(box.transform().Position().x, 8.0f);
    }
}

TEST_F(TweenWorld, StartedInAFrameItStandsStillUntilTheNext) {
    struct Starter : Behaviour {
        Tween tween;
        void Update() override {
            // The guard keeps one tween going at a time; without it each frame would start another
            // from wherever the box stands.
            if (!tween.IsActive()) tween = MoveX(transform(), 4, 1.0f).SetEase(Ease::Linear);
        }
    };
    auto& box = Make("Box");
    Starter* starter = box.AddComponent<Starter>();
    world.Seconds(0.125);  // Update starts the tween at t = 0.125
    EXPECT_TRUE(starter->tween.IsActive());
    EXPECT_EQ(box.transform().Position().x, 0.0f);
    // 0.5 s after the start, at t = 0.625, the linear tween is halfway to 4. The frame in which it
    // was started did not count towards its time.
    world.Seconds(0.5);
    EXPECT_FLOAT_EQ(box.transform().Position().x, 2.0f);
    world.Seconds(0.375);
    EXPECT_TRUE(starter->tween.IsActive());
    world.Seconds(0.125);
    EXPECT_EQ(box.transform().Position().x, 4.0f);  // at t = 1.125, one second after it started
    // Still inactive after this frame, so Update ran before the tweens advanced: had it run after
    // them, Starter would have seen the ended tween and started a new one.
    EXPECT_FALSE(starter->tween.IsActive());
}

// Each starter, on a child of a moved, turned and stretched parent, so that world and local differ.
struct KindCase {
    // Shown by SCOPED_TRACE when a check fails, to tell which case it was.
    const char* name;
    // Starts a tween of one second on the child and returns its handle, so that the loop can watch
    // it end.
    std::function<Tween(Transform&)> start;
    // Runs once the tween has ended and looks at the property it drove, in world or local terms.
    std::function<void(Transform&)> check;
};

TEST_F(TweenWorld, EachKindOfTweenReachesItsTarget) {
    // Two of the lambdas below hold this by reference, so it has to live as long as the table.
    const quat yaw45 = FromEuler({0, 45, 0});
    const KindCase cases[] = {
        {"Move", [](Transform& t) { return Move(t, {1, 2, 3}, 1); },
         [](Transform& t) { EXPECT_TRUE(Near(t.Position(), {1, 2, 3})); }},
        {"LocalMove", [](Transform& t) { return LocalMove(t, {1, 2, 3}, 1); },
         [](Transform& t) { EXPECT_TRUE(Near(t.LocalPosition(), {1, 2, 3})); }},
        {"MoveY keeps the world x and z", [](Transform& t) { return MoveY(t, 5, 1); },
         [](Transform& t) { EXPECT_TRUE(Near(t.Position(), {12, 5, 0})); }},
        {"LocalMoveX keeps the local y and z", [](Transform& t) { return LocalMoveX(t, -2, 1); },
         [](Transform& t) { EXPECT_TRUE(Near(t.LocalPosition(), {-2, 0, 1})); }},
        {"LocalMoveY", [](Transform& t) { return LocalMoveY(t, 3, 1); },
         [](Transform& t) { EXPECT_TRUE(Near(t.LocalPosition(), {0, 3, 1})); }},
        {"Rotate to a quaternion", [&](Transform& t) { return Rotate(t, yaw45, 1); },
         [&](Transform& t) { EXPECT_TRUE(SameRotation(t.Rotation(), yaw45)); }},
        {"LocalRotate to Euler angles", [](Transform& t) { return LocalRotate(t, vec3(30, 0, 0), 1); },
         [](Transform& t) { EXPECT_TRUE(SameRotation(t.LocalRotation(), FromEuler({30, 0, 0}))); }},
        {"Rotate to Euler angles", [](Transform& t) { return Rotate(t, vec3(0, 0, 10), 1); },
         [](Transform& t) { EXPECT_TRUE(SameRotation(t.Rotation(), FromEuler({0, 0, 10}))); }},
        {"Scale uniformly from (1, 2, 1)", [](Transform& t) { return Scale(t, 1.5f, 1); },
         [](Transform& t) { EXPECT_TRUE(Near(t.LocalScale(), {1.5f, 1.5f, 1.5f})); }},
        {"Scale per axis", [](Transform& t) { return Scale(t, vec3(1, 2, 3), 1); },
         [](Transform& t) { EXPECT_TRUE(Near(t.LocalScale(), {1, 2, 3})); }},
        {"ScaleY alone", [](Transform& t) { return ScaleY(t, 0.5f, 1); },
         [](Transform& t) { EXPECT_TRUE(Near(t.LocalScale(), {1, 0.5f, 1})); }},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto& parent = Make("Parent", {10, 0, 0});
        parent.transform().SetLocalEulerAngles({0, 90, 0});
        parent.transform().SetLocalScale(vec3(2));
        // The parent's scale makes the offset (0, 0, 1) into (0, 0, 2), its yaw of 90 degrees
        // turns that to (2, 0, 0), and its position adds 10: the child stands at world (12, 0, 0).
        // The MoveY case expects this x and z to survive, while LocalMoveX expects the local z of
        // 1 to.
        auto& child = Make("Child", {0, 0, 1}, &parent.transform());
        // The uneven scale tells the scale tweens apart: the uniform one must bring three
        // different starts to 1.5, and ScaleY must change the 2 and leave x and z at 1.
        child.transform().SetLocalScale({1, 2, 1});
        Tween t = c.start(child.transform());
        world.Seconds(0.5);
        EXPECT_TRUE(t.IsActive());
        world.Seconds(0.5);
        EXPECT_FALSE(t.IsActive());
        c.check(child.transform());
        world.scene().Destroy(&parent);
    }
}

TEST_F(TweenWorld, EulerRotationsTurnTheShortWayOrBeyond360) {
    auto& shortWay = Make("Short");
    auto& longWay = Make("Long");
    auto& fullTurn = Make("Full turn, shortest");
    // From 0, the nearer way to 270 is 90 degrees backwards, so half the time leads to -45, which
    // reads as 315. FastBeyond360 takes the 270 as given and is at 135 by then.
    Rotate(shortWay.transform(), vec3(0, 270, 0), 1).SetEase(Ease::Linear);
    Rotate(longWay.transform(), vec3(0, 270, 0), 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Rotate(fullTurn.transform(), vec3(0, 360, 0), 1).SetEase(Ease::Linear);
    // The ways can only be told apart midway, since they end in the same orientation.
    world.Seconds(0.5);
    EXPECT_NEAR(shortWay.transform().EulerAngles().y, 315, 1e-3f);  // through -45
    EXPECT_NEAR(longWay.transform().EulerAngles().y, 135, 1e-3f);
    EXPECT_TRUE(SameRotation(fullTurn.transform().Rotation(), Identity()));  // 360 is where it stands
    world.Seconds(0.5);
    EXPECT_TRUE(SameRotation(shortWay.transform().Rotation(), longWay.transform().Rotation()));
}

TEST_F(TweenWorld, ACeilingFanSpinsForEverOnRestartLoops) {
    auto& fan = Make("Fan");
    Tween spin = Rotate(fan.transform(), vec3(0, 360, 0), 0.5f, RotateMode::FastBeyond360)
                     .SetEase(Ease::Linear)
                     .SetLoops(-1, LoopType::Restart);
    // At half a second a turn the fan makes 720 degrees a second: 90, 180 and 270 at these times.
    // The next frame would close the turn, where the angle may read as 0 or 360.
    for (double at : {0.125, 0.25, 0.375}) {
        world.Seconds(0.125);
        EXPECT_NEAR(fan.transform().EulerAngles().y, 720 * at, 1e-3f);
    }
    // 60 s are 120 whole turns, so the fan is back at 270 degrees. The quarter second after that
    // adds half a turn: 270 + 180 = 450, which reads as 90.
    world.Seconds(60);
    EXPECT_TRUE(spin.IsActive());
    world.Seconds(0.25);  // 121 turns and a quarter
    EXPECT_NEAR(fan.transform().EulerAngles().y, 90, 1e-3f);

    // At a speed of 0 a turn lasts for ever: the fan stands still.
    auto& still = Make("Still fan");
    still.transform().SetEulerAngles({0, 30, 0});
    const float speed = 0;
    // Dividing by a zero float gives infinity, so any time that has passed is a fraction 0 of the
    // duration. An infinite duration is accepted without a warning, unlike a negative one.
    Rotate(still.transform(), vec3(0, 360, 0), 1 / speed, RotateMode::FastBeyond360).SetLoops(-1);
    world.Seconds(5);
    EXPECT_NEAR(still.transform().EulerAngles().y, 30, 1e-3f);
    EXPECT_EQ(world.WarningsAndErrors(), 0u);
}

struct LoopCase {
    // How many runs to play; -1 goes on for ever.
    int loops;
    LoopType type;
    double at;        // seconds into a linear tween of x from 0 to 4 over 1 s
    float x;          // where it is then
    bool activeAfter;  // still running then
};

TEST_F(TweenWorld, LoopsRestartOrYoyoAndCountTheirRuns) {
    // Yoyo plays every second run backwards. With two runs, 1.25 s is a quarter into the way back,
    // 4 - 1 = 3, and the end is at 0; with three, the last run goes forwards again and ends at 4.
    // At 20.5 s twenty runs are over, an even number, so the endless one is moving forwards and is
    // at 2.
    const LoopCase cases[] = {
        {3, LoopType::Restart, 1.5, 2, true}, {3, LoopType::Restart, 2.75, 3, true},
        {3, LoopType::Restart, 3, 4, false},  {2, LoopType::Yoyo, 0.75, 3, true},
        {2, LoopType::Yoyo, 1.25, 3, true},   {2, LoopType::Yoyo, 2, 0, false},
        {3, LoopType::Yoyo, 3, 4, false},     {-1, LoopType::Yoyo, 20.5, 2, true},
        {-1, LoopType::Restart, 20.25, 1, true},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.loops) + " " + std::string(EnumName(c.type)) + " at " + std::to_string(c.at));
        auto& box = Make("Box");
        int completed = 0;
        Tween t = MoveX(box.transform(), 4, 1)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { ++completed; });
        world.Seconds(c.at);
        EXPECT_NEAR(box.transform().Position().x, c.x, 1e-4f);
        EXPECT_EQ(t.IsActive(), c.activeAfter);
        // Completion is reported once, after the last run, and not at the end of each run.
        EXPECT_EQ(completed, c.activeAfter ? 0 : 1);
        world.scene().Destroy(&box);
        // The callback refers to this round's own counter, and the endless or unfinished cases are
        // still active here, so the tween is ended before the counter goes out of scope. On a
        // tween that has already ended this does nothing.
        t.Kill();
    }
}

TEST_F(TweenWorld, ABadLoopCountOrDurationIsReportedAndPlaysSafely) {
    auto& box = Make("Box");
    // A count of 0 is reported within the call and the tween then plays a single run, as the
    // checks at the end show.
    Tween once = MoveX(box.transform(), 4, 1).SetLoops(0);
    EXPECT_EQ(world.log().Lines().back().level, LogLevel::Warning);
    EXPECT_NE(world.log().Lines().back().text.find("loop count 0"), std::string::npos) << world.log().Lines().back().text;
    auto& crate = Make("Crate");
    // The negative duration is treated like no time at all: the crate is put at its target in the
    // next frame.
    Tween instant = MoveX(crate.transform(), 2, -1);
    EXPECT_NE(world.log().Lines().back().text.find("'Crate'"), std::string::npos) << world.log().Lines().back().text;
    EXPECT_NE(world.log().Lines().back().text.find("duration"), std::string::npos) << world.log().Lines().back().text;
    world.ExpectLog(LogLevel::Warning, "tween: loop count 0 for the tween of 'Box' must be -1 (for ever) or at least 1");
    world.ExpectLog(LogLevel::Warning, "tween of 'Crate': duration -1.000000 is not a number of seconds >= 0");
    world.Seconds(0.125);
    EXPECT_EQ(crate.transform().Position().x, 2.0f);  // it ended at once, at its end
    EXPECT_FALSE(instant.IsActive());
    world.Seconds(1);
    EXPECT_FALSE(once.IsActive());
    EXPECT_EQ(box.transform().Position().x, 4.0f);
}

TEST_F(TweenWorld, KillStopsWhereItStandsAndHandlesStayWeak) {
    auto& box = Make("Box");
    int completed = 0;
    Tween t = MoveX(box.transform(), 4, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    world.Seconds(0.5);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    // A handle that names nothing reports a duration of 0 instead of the one its tween had.
    EXPECT_EQ(t.Duration(), 0.0f);
    world.Seconds(1);
    // A kill leaves the target where the last step put it, at 0.5 * 4 = 2, and does not count as
    // completion.
    EXPECT_FLOAT_EQ(box.transform().Position().x, 2.0f);
    EXPECT_EQ(completed, 0);

    // The next tween may take the killed one's place; the old handle still names nothing.
    Tween next = MoveY(box.transform(), 1, 1).SetEase(Ease::Linear);
    t.Kill();
    // Calls on a dead handle may still be chained and change nothing. Had they reached the new
    // tween, it would be paused and looping, and y would not be at 1 a second later.
    t.SetLoops(-1).SetEase(Ease::InBounce).Pause();
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(next.IsPlaying());
    world.Seconds(1);
    EXPECT_FLOAT_EQ(box.transform().Position().y, 1.0f);
    // A handle made without a tween behaves like one whose tween is gone.
    EXPECT_EQ(Tween().IsActive(), false);
}

TEST_F(TweenWorld, KillAllStopsEveryTweenAndSequence) {
    auto& a = Make("A");
    auto& b = Make("B");
    Tween ta = MoveX(a.transform(), 4, 1).SetEase(Ease::Linear);
    Tween tb = MoveX(b.transform(), 4, 1).SetEase(Ease::Linear).SetLoops(-1);
    Tween inner = MoveY(b.transform(), 4, 1);
    // The sequence takes the tween in as its child, so KillAll has to end both the sequence and
    // what is nested in it.
    Sequence seq = NewSequence(world.engine()).Append(inner);
    world.Seconds(0.25);
    KillAll(world.engine());
    // The sequence is turned into a plain handle so that it can be asked in the same loop as the
    // others.
    for (const Tween& t : {ta, tb, inner, Tween(seq)}) EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    world.Seconds(1);
    EXPECT_FLOAT_EQ(a.transform().Position().x, 1.0f);
    EXPECT_FLOAT_EQ(b.transform().Position().x, 1.0f);
    // The system goes on working after KillAll: a new tween runs its full course from x = 1 back
    // to 0.
    Tween after = MoveX(a.transform(), 0, 0.5f);
    world.Seconds(0.5);
    EXPECT_FALSE(after.IsActive());
    EXPECT_EQ(a.transform().Position().x, 0.0f);
}

TEST_F(TweenWorld, StandsStillWhileTheTimeScaleIsZeroOrItIsPaused) {
    auto& box = Make("Box");
    Tween t = MoveX(box.transform(), 4, 1).SetEase(Ease::Linear);
    world.Seconds(0.25);
    // A time scale of 0 stops the clock that tweens go by, but not the frames. The tween still
    // counts as playing, whereas a paused one is active but not playing.
    world.engine().time().SetTimeScale(0);
    world.Seconds(5);
    EXPECT_FLOAT_EQ(box.transform().Position().x, 1.0f);
    EXPECT_TRUE(t.IsPlaying());
    world.engine().time().SetTimeScale(1);
    world.Seconds(0.25);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    world.Seconds(5);
    EXPECT_FLOAT_EQ(box.transform().Position().x, 2.0f);
    t.Play();
    // 0.25 + 0.25 + 0.5 s of running make up the one second; the two waits of 5 s added nothing.
    world.Seconds(0.5);
    EXPECT_EQ(box.transform().Position().x, 4.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenWorld, ATweenWhoseTargetIsDestroyedEndsQuietly) {
    struct Text : Component {
        float alpha = 1;
    };
    auto& box = Make("Box");
    auto& label = Make("Label");
    Text* text = label.AddComponent<Text>();
    int completed = 0;
    Tween move = MoveX(box.transform(), 4, 1).OnComplete([&] { ++completed; });
    // The lambdas hold a bare pointer to the component, so they must not be called once it is
    // destroyed. Passing the component as the target as well is what lets the tween end with it.
    Tween fade = To(text, [text] { return text->alpha; }, [text](float a) { text->alpha = a; }, 0, 1)
                     .OnComplete([&] { ++completed; });
    world.Seconds(0.25);
    world.scene().Destroy(&box);
    world.scene().Destroy(&label);
    world.Seconds(0.125);  // destroyed at the end of this frame
    world.Seconds(1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    // Losing the target ends a tween without calling its completion callback and without a line in
    // the log.
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(world.log().Lines().empty());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenWorld, AFloatTweenFadesThroughItsGetterAndSetter) {
    struct Text : Component {
        float alpha = 0;
    };
    auto& label = Make("Label");
    Text* text = label.AddComponent<Text>();
    // Set before the tween starts, because the fade begins at the value the getter returns.
    text->alpha = 1;
    const auto get = [text] { return text->alpha; };
    const auto set = [text](float a) { text->alpha = a; };
    bool hidden = false;
    To(text, get, set, 0.3f, 1).OnComplete([&] { hidden = true; });
    world.Seconds(0.5);
    // OutQuad has covered three quarters of the way from 1 to 0.3 by half time: 1 - 0.7 * 0.75 =
    // 0.475.
    EXPECT_NEAR(text->alpha, 1 - 0.7f * 0.75f, 1e-5f);  // the default curve
    world.Seconds(0.5);
    EXPECT_FLOAT_EQ(text->alpha, 0.3f);
    EXPECT_TRUE(hidden);
    // A target that is gone, or no setter, starts nothing.
    EXPECT_FALSE(To(nullptr, get, set, 0, 1).IsActive());
    EXPECT_FALSE(To(text, get, nullptr, 0, 1).IsActive());
}

TEST_F(TweenWorld, SnappingWritesWholeNumbers) {
    auto& box = Make("Box");
    auto& body = Make("Body", {0.5f, 3, 0});
    MoveX(box.transform(), 10, 1).SetEase(Ease::Linear).SetSnapping();
    // Passing false leaves snapping off, so the body may end at 0.25, and its x of 0.5 shows that
    // the other axes are not rounded.
    MoveY(body.transform(), 0.25f, 1).SetEase(Ease::InBounce).SetSnapping(false);
    for (int i = 0; i < 8; ++i) {
        world.Seconds(0.125);
        const float x = box.transform().Position().x;
        // std::round takes halves away from zero: the second frame's 2.5 becomes 3 and the sixth
        // frame's 7.5 becomes 8.
        EXPECT_EQ(x, std::round(10 * (i + 1) / 8.0f)) << i;
    }
    EXPECT_EQ(body.transform().Position(), vec3(0.5f, 0.25f, 0));  // not snapped; x and z kept
}

TEST_F(TweenWorld, ADoorTurnedBackMidwayTakesTheFullDurationFromWhereItIs) {
    auto& door = Make("Door");
    const quat open = FromEuler({0, 90, 0});
    Tween t = LocalRotate(door.transform(), open, 1).SetEase(Ease::OutSine);
    world.Seconds(0.5);
    const float halfOpen = 90 * Evaluate(Ease::OutSine, 0.5f);
    EXPECT_NEAR(door.transform().LocalEulerAngles().y, halfOpen, 1e-3f);
    // Killed before the second tween starts, so that only one of them writes the door's rotation.
    if (t.IsActive()) t.Kill();
    t = LocalRotate(door.transform(), Identity(), 1).SetEase(Ease::InSine);
    world.Seconds(0.5);
    // OutSine at half time is about 0.707, so the door stood at about 63.6 degrees. InSine has
    // then covered about 0.293 of the way back, which leaves 63.6 * 0.707, about 45.
    EXPECT_NEAR(door.transform().LocalEulerAngles().y, halfOpen * (1 - Evaluate(Ease::InSine, 0.5f)), 1e-3f);
    world.Seconds(0.375);
    // Still active after 0.875 s: the way back is shorter than 90 degrees but takes the whole
    // second.
    EXPECT_TRUE(t.IsActive());
    world.Seconds(0.125);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(SameRotation(door.transform().LocalRotation(), Identity()));
}

TEST_F(TweenWorld, CompletionCallbacksMayStartAndKillTweens) {
    auto& box = Make("Box");
    // Declared outside the callback, which fills it in, so that the handle is there to check after
    // the first tween has ended.
    Tween second;
    MoveX(box.transform(), 1, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        second = MoveX(box.transform(), 3, 0.5f).SetEase(Ease::Linear);
    });
    world.Seconds(0.5);
    EXPECT_TRUE(second.IsActive());
    // The tween started in the callback takes no step in that same frame; it starts from the 1
    // that the first one ended at.
    EXPECT_FLOAT_EQ(box.transform().Position().x, 1.0f);
    world.Seconds(0.25);
    EXPECT_FLOAT_EQ(box.transform().Position().x, 2.0f);
    Tween slow = MoveY(box.transform(), 8, 8).SetEase(Ease::Linear);
    // Ends after two frames, in the same frame as the second x tween, and its callback kills what
    // is still active while that frame's tweens are being handled.
    MoveZ(box.transform(), 1, 0.25f).OnComplete([&] { KillAll(world.engine()); });
    world.Seconds(0.25);
    EXPECT_FALSE(slow.IsActive());
    EXPECT_FLOAT_EQ(box.transform().Position().x, 3.0f);  // it reached its end in the frame of the kill
    world.Seconds(1);
    // y rises by 1 a second and had 0.25 s before the kill; the second after it adds nothing.
    EXPECT_FLOAT_EQ(box.transform().Position().y, 0.25f);
}

TEST_F(TweenWorld, TweensStartedBySettersMidPassBeginInTheNextFrame) {
    struct Text : Component {
        float alpha = 0;
    };
    Text* text = Make("Label").AddComponent<Text>();
    // Made before the fade starts, so that its setter only has to start tweens and creates no
    // objects.
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 40; ++i) boxes.push_back(&Make("Box"));
    bool started = false;
    To(text, [text] { return text->alpha; },
       [&, text](float a) {
           text->alpha = a;
           // The setter runs in each frame of the fade, so the flag makes sure that the boxes are
           // started once only.
           if (a < 0.5f || started) return;
           started = true;  // many tweens at once, so that the world.engine()'s lists grow in the middle of its pass
           for (GameObject* b : boxes) MoveX(b->transform(), 1, 1).SetEase(Ease::Linear);
       },
       1, 1)
        .SetEase(Ease::Linear);
    world.Seconds(0.5);  // the setter starts them at t = 0.5
    // 40 boxes and the fade itself, which is only halfway through its second.
    EXPECT_EQ(tweens.ActiveCount(), 41u);
    EXPECT_EQ(boxes[0]->transform().Position().x, 0.0f);
    world.Seconds(0.25);
    EXPECT_FLOAT_EQ(boxes[0]->transform().Position().x, 0.25f);
    // t = 1.5 is one second after the boxes were started, and the fade ended at t = 1, so nothing
    // is left active.
    world.Seconds(0.75);
    EXPECT_EQ(boxes[39]->transform().Position().x, 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(TweenWithoutSystem, ReportsThatNoneIsInstalled) {
    // Built by hand instead of with the TweenWorld fixture, which asks its world for the tween
    // service as it is constructed.
    test::World world({.services = app::service::None});
    auto& box = world.scene().CreateObject("Box");
    EXPECT_FALSE(Move(box.transform(), vec3(1), 1).IsActive());
    // Appending an empty handle to a sequence that could not be made is allowed too, and the
    // result is again inactive.
    EXPECT_FALSE(NewSequence(world.engine()).Append(Tween()).IsActive());
    ASSERT_FALSE(world.LogLines().empty());
    EXPECT_EQ(world.LogLines().front().level, LogLevel::Error);
    EXPECT_NE(world.LogLines().front().text.find("no TweenSystem"), std::string::npos);
    world.ExpectLog(LogLevel::Error, "no TweenSystem", 2);
}

}  // namespace
}  // namespace ovelka::tween
