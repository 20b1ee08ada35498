/*
 * Drives a first-person rig on a physics body through small JSON worlds and compares the outcome
 * with values worked out by hand. Most tests go the same way: set look, move or sprint on the
 * input manager, run frames or physics steps, then read the body's velocity, yaw and scale or the
 * camera target's pitch and height. Yaw belongs to the body and arrives in a physics step, while
 * pitch belongs to the target. The last test places an object from its configured start position
 * and needs no rig.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayerWorld.h"
#include "player/PhysicsFirstPersonController.h"
#include "player/PlayerSpawner.h"

namespace ovelka::test {
namespace {

using Rig = PhysicsFirstPersonController;

// The rig on a floating body (no gravity, rotations frozen), with its camera target as a child; the input manager
// on the same object.
std::string PlayerJson(const std::string& rigFields = "") {
    // rigFields is pasted straight behind the camera reference, so a non-empty value has to start
    // with a comma. The scale of 1.2 and the target height of 1.6 are the standing values that the
    // crouch and bob tests expect back.
    return std::string(R"({"name": "Player", "position": [0, 1, 0], "scale": [1, 1.2, 1], "components": [)") +
           kInputComponents + R"(, {"type": "Rigidbody", "useGravity": false, "constraints": 112},
           {"type": "CapsuleCollider"},
           {"type": "PhysicsFirstPersonController", "_tavimoCameraTarget": {"ref": "CameraRoot"})" +
           rigFields + R"(}], "children": [{"name": "CameraRoot", "position": [0.1, 1.6, 0.2]}]})";
}

// A world with the rig after its first frame. Unless still is cleared, the look is (0, 0) from the start instead of
// the input manager's initial (1, 1).
struct RigWorld : PlayerWorld {
    // The base constructor has loaded the scene by now, so the manager can be reached before the
    // first frame. Setting the look any later would let that frame turn the rig, and tests that
    // count from yaw and pitch 0 would be off.
    explicit RigWorld(const std::string& rigFields = "", bool still = true) : PlayerWorld(PlayerJson(rigFields)) {
        if (still) Manager().SetLookInputValue({0, 0});
        Frames();
    }
    Rig& rig() { return Get<Rig>("Player"); }
    Rigidbody& body() { return Get<Rigidbody>("Player"); }
    Transform& target() { return Object("Player/CameraRoot").transform(); }
};

// The tolerance holds for each axis by itself, not for the distance between the two vectors.
void ExpectVec(vec3 actual, vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST(PhysicsFirstPersonController, SpeedFollowsTheDirectionOfTheInputNotItsLength) {
    struct Case {
        const char* name;
        vec2 move;
        bool sprint, crouched;
        vec3 velocity;
    };
    // The speed of 4 split over two equal axes, about 2.83 each, so the diagonal is no faster than
    // a straight walk.
    const float d = 4 / std::sqrt(2.0f);
    const Case cases[] = {
        {"diagonal", {1, 1}, false, false, {d, 0, d}},
        {"a fifth of a tilt", {0.2f, 0}, false, false, {4, 0, 0}},
        {"sprint backwards", {0, -1}, true, false, {0, 0, -6}},
        {"sprint while crouched", {-1, 0}, true, true, {-3, 0, 0}},
        {"crouched", {0, 0.5f}, false, true, {0, 0, 3}},
        {"no input", {0, 0}, true, false, {0, 0, 0}},
    };
    // One world serves all cases, so velocity and crouch carry over from one row to the next.
    RigWorld w;
    bool crouched = false;
    for (const Case& c : cases) {
        // The key toggles, so it is tapped only where the wanted state differs from the current
        // one: down before "sprint while crouched", not at "crouched", and up again before "no
        // input".
        if (c.crouched != crouched) w.Tap(input::Key::LeftCtrl);
        crouched = c.crouched;
        w.Manager().SetMoveInputValue(c.move);
        w.Manager().SetSprintInputValue(c.sprint);
        // The largest jump between neighbouring rows is 6 on one axis, from rest at z to -6, which
        // is less than the 10 that a single step may change.
        w.Steps(3);  // from any earlier case's velocity, within the change limit
        ExpectVec(w.body().Velocity(), c.velocity, 1e-4f, c.name);
    }
}

TEST(PhysicsFirstPersonController, ForwardIsTheBodysForwardAfterItTurned) {
    RigWorld w;
    w.Manager().SetLookInputValue({90 * 60, 0});  // one frame of 1/60 s: 90 degrees of yaw
    w.Frames();
    w.Manager().SetLookInputValue({0, 0});
    w.Manager().SetMoveInputValue({0, 1});
    // The turn reaches the body in a physics step, and the velocity must then follow the turned
    // forward axis, hence more than one step.
    w.Steps(2);
    EXPECT_NEAR(YawOf(w.Object("Player").transform().Rotation()), 90, 0.01f);
    ExpectVec(w.body().Velocity(), {4, 0, 0}, 1e-3f, "forward after a quarter turn to the right is +X");

    // The debug ray: red, from the body, one unit along its forward axis.
    w.engine().debugDraw().SetEnabled(true);
    // Drawing was enabled just before, so this frame is the one whose lines are examined.
    w.Frames();
    const vec3 from = w.Object("Player").transform().Position();
    const auto& lines = w.engine().debugDraw().Lines();
    const auto ray = std::find_if(lines.begin(), lines.end(), [](auto& l) { return l.color == Color{1, 0, 0, 1}; });
    // An assertion that ends the test, because the iterator is dereferenced below.
    ASSERT_NE(ray, lines.end());
    ExpectVec(ray->a, from, 1e-4f, "the ray starts at the body");
    ExpectVec(ray->b - ray->a, {1, 0, 0}, 1e-3f, "the ray points along the body's forward");
}

// The limit is 10 per step when the scene does not set it, and it applies to x and z separately:
// from (25, -15) the first step takes 10 off both, giving (15, -5). In the next step z has only 5
// left and stops at 0 without overshooting. The vertical speed passes through unchanged.
TEST(PhysicsFirstPersonController, EachStepChangesEachHorizontalAxisByAtMostTheLimit) {
    struct Case {
        const char* name;
        vec3 start;
        vec2 move;
        vec3 afterSteps[3];
    };
    const Case cases[] = {
        {"no input brakes toward rest", {25, 3, -15}, {0, 0}, {{15, 3, -5}, {5, 3, 0}, {0, 3, 0}}},
        {"from rest to 25 to the right", {0, 0, 0}, {1, 0}, {{10, 0, 0}, {20, 0, 0}, {25, 0, 0}}},
        {"reverse from 12 forward", {0, -2, 12}, {0, -1}, {{0, -2, 2}, {0, -2, -8}, {0, -2, -18}}},
    };
    for (const Case& c : cases) {
        // A speed of 25 puts the target more than two steps away from rest, so the limit shows in
        // several steps: 10, 20, then the remaining 5.
        RigWorld w(R"(, "_moveSpeed": 25)");
        w.Manager().SetMoveInputValue(c.move);
        // Written straight to the body, so the start velocity does not have to be built up through
        // the limit itself.
        w.body().SetVelocity(c.start);
        for (int i = 0; i < 3; ++i) {
            // Single steps, because the values in between are what the limit determines. Reversing
            // from 12 gives 2, -8 and -18, still short of the final -25.
            w.Steps(1);
            ExpectVec(w.body().Velocity(), c.afterSteps[i], 1e-4f,
                      std::string(c.name) + ", step " + std::to_string(i + 1));
        }
    }
}

// The cap acts on upward speed only and counts as switched off at 0 or below.
TEST(PhysicsFirstPersonController, UpwardSpeedAboveTheCapIsCutInTheNextStep) {
    struct Case {
        const char* name;
        float cap, startY, afterY;
    };
    const Case cases[] = {
        {"15 is cut to 10", 10, 15, 10},
        {"8 is under the cap", 10, 8, 8},
        {"falling is never capped", 10, -20, -20},
        {"a cap of 0 is off", 0, 15, 15},
        {"a negative cap is off", -1, 15, 15},
    };
    for (const Case& c : cases) {
        RigWorld w(R"(, "_maxDashYSpeed": )" + std::to_string(c.cap));
        // Input to the right asks for exactly the x speed of 4 that the body gets next, so the
        // horizontal part stays constant and only y can change.
        w.Manager().SetMoveInputValue({1, 0});
        w.body().SetVelocity({4, c.startY, 0});
        w.Steps(1);
        ExpectVec(w.body().Velocity(), {4, c.afterY, 0}, 1e-4f, c.name);
    }
}

// At most one turn of 360 is added or taken away, and only beyond a full turn: 370 becomes 10,
// -800 becomes -440, and exactly 360 stays. The range of 1e4 keeps the clamp out of the way where
// the wrap alone is of interest; -100 is not wrapped and ends at the lower bound of -90.
TEST(PhysicsFirstPersonController, ClampAngleWrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    const Case cases[] = {
        {45, -90, 90, 45},     {100, -90, 90, 90},     {-100, -90, 90, -90},  {370, -90, 90, 10},
        {-370, -90, 90, -10},  {-800, -1e4f, 1e4f, -440}, {800, -1e4f, 1e4f, 440}, {360, -1e4f, 1e4f, 360},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Rig::ClampAngle(c.angle, c.min, c.max), c.expected)
            << c.angle << " in [" << c.min << ", " << c.max << "]";
}

// Positive look y pitches down toward TopClamp, and negative look y pitches up toward BottomClamp,
// which is a negative angle.
TEST(PhysicsFirstPersonController, PitchNeverLeavesTheClamps) {
    struct Case {
        const char* name;
        std::string fields;
        float lookY, limit;
    };
    const Case cases[] = {
        {"down to the default top clamp of 90", "", 6000, 90},
        {"up to the default -90", "", -6000, -90},
        {"a top clamp of 30", R"(, "TopClamp": 30, "BottomClamp": -45)", 6000, 30},
        {"a bottom clamp of -45", R"(, "TopClamp": 30, "BottomClamp": -45)", -6000, -45},
    };
    for (const Case& c : cases) {
        RigWorld w(c.fields);
        w.Manager().SetLookInputValue({0, c.lookY});  // 100 degrees a frame
        // Checked after every frame, since an overshoot that is corrected later would not show in
        // the final value. At 100 degrees a frame the first frame already passes each limit.
        for (int i = 0; i < 5; ++i) {
            w.Frames();
            const float pitch = PitchOf(w.target().LocalRotation());
            EXPECT_LE(std::abs(pitch), std::abs(c.limit) + 1e-3f) << c.name << ", frame " << i;
        }
        EXPECT_NEAR(PitchOf(w.target().LocalRotation()), c.limit, 1e-2f) << c.name;
        // PitchOf sees only the forward axis and would miss a roll, so the whole rotation is
        // compared as well.
        EXPECT_LT(AngleBetween(w.target().LocalRotation(), FromEuler({c.limit, 0, 0})), 0.05f)
            << c.name << ": the target only pitches";
    }
}

// Sixty frames with a look of 1 and a rotation speed of 3 make 60 * 1/60 * 3 = 3 degrees on both
// axes. The result is the same at half time scale, which shows that the turn does not use scaled
// time.
TEST(PhysicsFirstPersonController, TheInitialLookTurnsByRotationSpeedTimesUnscaledFrameTime) {
    // Off Android the look is the input manager's, (1, 1) until its first notification.
    for (float timeScale : {1.0f, 0.5f}) {
        RigWorld w(R"(, "_rotationSpeed": 3)", false);
        w.engine().time().SetTimeScale(timeScale);
        w.Frames(59);  // with the first frame: one second of real time
        const float expected = 60 * (1 / 60.0f) * 3;
        EXPECT_NEAR(PitchOf(w.target().LocalRotation()), expected, 1e-3f) << "time scale " << timeScale;
        // Cleared before the steps, because each of them is a frame too and would otherwise add
        // more turn.
        w.Manager().SetLookInputValue({0, 0});
        w.Steps(3);  // the body takes its last move-rotation in a physics step
        EXPECT_NEAR(YawOf(w.Object("Player").transform().Rotation()), expected, 1e-3f) << "time scale " << timeScale;
    }
}

TEST(PhysicsFirstPersonController, LookInputsBelowTheThresholdDoNotTurn) {
    struct Case {
        vec2 look;
        bool turns;
    };
    const Case cases[] = {{{0.05f, 0.05f}, false}, {{0.07f, -0.07f}, false}, {{0, 0.09f}, false},
                          {{0.1f, 0}, true},       {{0, -0.1f}, true},       {{-0.08f, 0.08f}, true}};
    for (const Case& c : cases) {
        RigWorld w(R"(, "_rotationSpeed": 600)");  // 10 degrees per unit of look and frame
        w.Manager().SetLookInputValue(c.look);
        w.Frames();
        // Needed for the yaw, which the body takes over in a physics step.
        w.Steps(1);
        const float yaw = YawOf(w.Object("Player").transform().Rotation());
        const float pitch = PitchOf(w.target().LocalRotation());
        const std::string what = "look (" + std::to_string(c.look.x) + ", " + std::to_string(c.look.y) + ")";
        if (c.turns) {
            EXPECT_GT(std::abs(yaw) + std::abs(pitch), 0.5f) << what;
        } else {
            // Compared exactly: an ignored look must leave no trace, not merely a small angle.
            EXPECT_EQ(yaw, 0) << what;
            EXPECT_EQ(pitch, 0) << what;
        }
    }
}

// The first frame stores the target's own height as the centre of the swing, overriding the
// configured value. The slight push of (0.3, -0.2) swings half as far as the two strong ones.
TEST(PhysicsFirstPersonController, HeadBobSwingsAroundTheFirstFrameHeight) {
    struct Case {
        vec2 move;
        float amplitude;
    };
    const Case cases[] = {{{1, 0}, 0.2f}, {{0.3f, -0.2f}, 0.1f}, {{0.8f, 0.9f}, 0.2f}};
    for (const Case& c : cases) {
        RigWorld w(R"(, "_defaultHeadPosition": 5)");  // replaced by the target's own height, 1.6
        w.Steps(10);
        EXPECT_EQ(w.target().LocalPosition(), vec3(0.1f, 1.6f, 0.2f)) << "standing still";
        w.Manager().SetMoveInputValue(c.move);
        // Both start beyond any height the bob can reach, so the first sample replaces them.
        float low = 1e9f, high = -1e9f;
        for (int i = 0; i < 300; ++i) {
            w.Steps(1);
            const vec3 p = w.target().LocalPosition();
            // Stops at the first sideways drift instead of reporting it up to 300 times.
            ASSERT_EQ(vec2(p.x, p.z), vec2(0.1f, 0.2f)) << "only the height bobs";
            low = std::min(low, p.y - 1.6f);
            high = std::max(high, p.y - 1.6f);
        }
        EXPECT_LE(high, c.amplitude + 1e-5f) << c.move.x << ", " << c.move.y;
        EXPECT_GE(low, -c.amplitude - 1e-5f) << c.move.x << ", " << c.move.y;
        // The upper bounds alone would also hold for a head that never moves. With an amplitude of
        // 0.2 the highest sample has to lie between 0.19 and 0.2, and the lowest likewise below
        // the centre.
        EXPECT_GT(high, 0.95f * c.amplitude) << c.move.x << ", " << c.move.y;
        EXPECT_LT(low, -0.95f * c.amplitude) << c.move.x << ", " << c.move.y;
        w.Manager().SetMoveInputValue({0, 0});
        w.Steps(1);
        // Exact equality, as the height is put back in one step and does not ease out.
        EXPECT_EQ(w.target().LocalPosition().y, 1.6f) << "back at rest in the step after stopping";
    }
}

TEST(PhysicsFirstPersonController, CrouchSquashesTheBodyToTheCrouchScaleAndBack) {
    RigWorld w(R"(, "_crouchScale": 0.4)");
    Transform& body = w.Object("Player").transform();
    w.Tap(input::Key::LeftCtrl);
    // Twelve frames of 1/60 s are 0.2 s, and Tap has already run two more, so the tween has ended
    // and the scale can be compared with its end value. Taken as a fraction, 0.4 would have given
    // 0.48.
    w.Frames(12);  // the tween takes 0.2 seconds
    EXPECT_FLOAT_EQ(body.LocalScale().y, 0.4f) << "the crouch scale is absolute, not a fraction of 1.2";
    EXPECT_EQ(vec2(body.LocalScale().x, body.LocalScale().z), vec2(1, 1));
    w.Tap(input::Key::LeftCtrl);
    w.Frames(12);
    EXPECT_FLOAT_EQ(body.LocalScale().y, 1.2f) << "back to the first frame's height";
}

// The same call hides the rig and brings it out again. The state flips at once, while place, yaw
// and scale are checked after 20 frames.
TEST(PhysicsFirstPersonController, HidingFreezesTheRigAndBringsItIntoPlace) {
    RigWorld w;
    Transform& body = w.Object("Player").transform();
    w.Manager().SetLookInputValue({0, 1800});  // 30 degrees down in one frame
    w.Frames();
    w.Manager().SetLookInputValue({0, 0});
    ASSERT_NEAR(PitchOf(w.target().LocalRotation()), 30, 1e-3f);

    w.rig().TogglePlayerState({3, 1, 4}, true, 90);
    EXPECT_TRUE(w.rig().IsPlayerHidden());
    // While hidden: no move, no look, no crouch, no bob.
    w.Manager().SetMoveInputValue({1, 0});
    w.Manager().SetLookInputValue({600, 600});
    w.Tap(input::Key::LeftCtrl);
    w.Frames(20);
    ExpectVec(body.Position(), {3, 1, 4}, 1e-4f, "hidden at the spot");
    EXPECT_NEAR(YawOf(body.Rotation()), 90, 1e-3f);
    EXPECT_NEAR(PitchOf(w.target().LocalRotation()), 0, 1e-3f) << "the view is levelled";
    // 0.5 is the crouch scale when the scene gives none. Had the key been obeyed, the body would
    // have been on its way back to 1.2.
    EXPECT_FLOAT_EQ(body.LocalScale().y, 0.5f) << "crouched by the toggle, not by the key";
    EXPECT_EQ(w.body().Velocity(), vec3(0));
    EXPECT_EQ(w.target().LocalPosition().y, 1.6f);

    // Both inputs are cleared first, or the rig would turn and walk off as soon as it is visible
    // and miss the second spot.
    w.Manager().SetLookInputValue({0, 0});
    w.Manager().SetMoveInputValue({0, 0});
    w.rig().TogglePlayerState({1, 1, 1}, true, 180);
    w.Frames(20);
    EXPECT_FALSE(w.rig().IsPlayerHidden());
    ExpectVec(body.Position(), {1, 1, 1}, 1e-4f, "out at the second spot");
    EXPECT_FLOAT_EQ(body.LocalScale().y, 1.2f) << "standing again";
    // The look and the move go on from the new yaw.
    w.Manager().SetLookInputValue({60, 0});
    w.Frames();
    w.Manager().SetLookInputValue({0, 0});
    w.Manager().SetMoveInputValue({0, 1});
    w.Steps(2);
    // YawOf uses atan2 and reports -180 to 180, so 181 degrees reads as -179.
    EXPECT_NEAR(YawOf(body.Rotation()), -179, 1e-2f) << "180 + 1 degrees";
    ExpectVec(w.body().Velocity(), 4.0f * vec3(std::sin(glm::radians(181.0f)), 0, std::cos(glm::radians(181.0f))),
              1e-3f, "forward along the new yaw");
}

// The finger's present x decides, not where it went down: from 900 to 960.5 counts as right. It
// must be greater than the whole-number half of the width, which is 960 for both 1920 and 1921.
// The look is the finger's movement with y flipped, so 500 to 520 gives -20; with two fingers only
// the second one's movement is used.
TEST(PhysicsFirstPersonController, TouchLookTakesOneFingerOrTheSecondOfTwoOnTheRightHalf) {
    struct Finger {
        int id;
        vec2 down, moveTo;
    };
    struct Case {
        const char* name;
        int screenWidth;
        std::vector<Finger> fingers;
        vec2 look;
        const char* logged;  // the one-finger case logs the finger's x
    };
    const Case cases[] = {
        {"one finger on the right", 1920, {{0, {1500, 500}, {1530, 520}}}, {30, -20}, "1530"},
        {"one finger on the left", 1920, {{0, {400, 500}, {430, 480}}}, {0, 0}, "430"},
        {"at the middle is not right of it", 1920, {{0, {900, 500}, {960, 500}}}, {0, 0}, "960"},
        {"the middle of an odd width is whole", 1921, {{0, {900, 500}, {960.5f, 500}}}, {60.5f, 0}, "960.5"},
        {"two fingers, the second on the right", 1920,
         {{0, {300, 500}, {310, 500}}, {1, {1500, 500}, {1510, 495}}}, {10, 5}, nullptr},
        {"two fingers, the second on the left", 1920,
         {{0, {1500, 500}, {1550, 500}}, {1, {300, 500}, {320, 500}}}, {0, 0}, nullptr},
        {"three fingers", 1920,
         {{0, {1500, 500}, {1510, 500}}, {1, {1600, 500}, {1610, 500}}, {2, {1700, 500}, {1710, 500}}}, {0, 0},
         nullptr},
        {"no finger", 1920, {}, {0, 0}, nullptr},
    };
    using input::InputEvent;
    for (const Case& c : cases) {
        RigWorld w;
        w.input.SetScreenSize(c.screenWidth, 1080);
        for (const Finger& f : c.fingers) w.input.Queue({InputEvent::Type::TouchDown, 0, f.id, f.down});
        // Touches go down in a frame of their own, so the following frame holds nothing but the
        // movement.
        w.Frames();
        for (const Finger& f : c.fingers) w.input.Queue({InputEvent::Type::TouchMove, 0, f.id, f.moveTo});
        w.Frames();
        // Drops whatever the frames logged, so the lines counted below come from the single call
        // that follows.
        w.log().Clear();
        EXPECT_EQ(w.rig().TouchLookInput(), c.look) << c.name;
        if (c.logged) {
            ASSERT_EQ(w.log().Lines().size(), 1u) << c.name;
            EXPECT_EQ(w.log().Lines()[0].level, LogLevel::Info) << c.name;
            EXPECT_EQ(w.log().Lines()[0].text, c.logged) << c.name;
        } else {
            EXPECT_TRUE(w.log().Lines().empty()) << c.name;
        }
    }
}

// This rig's state names are lower case, unlike those of MovementController, which are
// capitalised. The wrong case fails the load with a message giving the file, the field and the
// accepted names.
TEST(PhysicsFirstPersonController, SceneFilesNameTheStateInLowerCase) {
    RigWorld hidden(R"(, "_playerState": "hidden")");
    EXPECT_TRUE(hidden.rig().IsPlayerHidden());
    hidden.Manager().SetMoveInputValue({1, 0});
    hidden.Steps(3);
    EXPECT_EQ(hidden.body().Velocity(), vec3(0)) << "a rig that starts hidden does not move";

    PlayerWorld w("");
    const std::string error = w.LoadError(PlayerJson(R"(, "_playerState": "Hidden")"), "bad.json");
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find("_playerState"), std::string::npos) << error;
    EXPECT_NE(error.find("visible, hidden"), std::string::npos) << error;
}

// startPosition is in world space. Read as local to the holder at (1, 1, 1) with a yaw of 90, (2,
// 0, 5) would end up at (6, 1, -1). Without the field the object goes to the origin, whatever
// position the scene gave it.
TEST(PlayerSpawner, PutsItsObjectAtTheStartPositionInTheWorld) {
    struct Case {
        const char* name;
        std::string objects;
        const char* path;
        vec3 world;
    };
    const Case cases[] = {
        {"a root object", R"({"name": "P", "position": [7, 7, 7],
            "components": [{"type": "PlayerSpawner", "startPosition": [2, 0, 5]}]})",
         "P", {2, 0, 5}},
        {"under a moved parent", R"({"name": "Holder", "position": [1, 1, 1], "rotation": [0, 90, 0], "children": [
            {"name": "P", "components": [{"type": "PlayerSpawner", "startPosition": [2, 0, 5]}]}]})",
         "Holder/P", {2, 0, 5}},
        {"the default start", R"({"name": "P", "position": [3, 3, 3], "components": [{"type": "PlayerSpawner"}]})",
         "P", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        PlayerWorld w(c.objects);
        w.Frames();
        ExpectVec(w.Object(c.path).transform().Position(), c.world, 1e-5f, c.name);
    }
}

}  // namespace
}  // namespace ovelka::test
