/*
 * Measures how the player walks, sprints, crouches, falls, bobs and makes footsteps, mostly by
 * comparing the body's position before and after a known number of frames. Input comes through
 * pressed keys or the sprint setter, and a frame then turns it into movement. The speeds used
 * throughout are 1 walking, 3 sprinting and 0.5 crouched, in units per second. Several tests
 * depend on the exact frame count, since HorizontalSpeedOfFrame runs a frame of its own.
 */
#include <gmock/gmock.h>

#include <set>

#include "PlayerFixture.h"

namespace ovelka::test {
namespace {

using input::Key;

struct SpeedCase {
    const char* name;
    std::vector<Key> keys;  // the joystick through its keys: W (0, 1), D (1, 0), both (1, 1)
    bool sprint, crouch;
    float yaw;              // the body's, degrees
    vec3 velocity;          // world units per second
    // When false, the player is loaded without a joystick: movement keys then have no effect, but
    // sprint still runs ahead.
    bool joystick = true;
};

// GoogleTest uses this to name the case in failure output.
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class Speeds : public PlayerTest, public testing::WithParamInterface<SpeedCase> {};

TEST_P(Speeds, FollowTheJoystickSprintAndCrouchAlongTheBodysAxes) {
    const SpeedCase& c = GetParam();
    Load({.joystick = c.joystick});
    // Turned before the settling frames, so the measured run happens entirely at this yaw.
    body->SetEulerAngles({0, c.yaw, 0});
    world.Frames(3);  // settle on the floor
    // Crouching comes ahead of the keys and of three further frames, because the crouch speed
    // applies only from the frame after the press.
    if (c.crouch) Crouch();
    for (Key k : c.keys) Press(k, true);
    player->SetInput_Sprint(c.sprint);
    world.Frames(3);
    const vec3 start = body->Position();
    world.Frames(30);
    // The average over 30 frames, half a second: walking at 1 covers 0.5 units, and 0.5 / 0.5
    // gives 1 again.
    const vec3 velocity = (body->Position() - start) / (30 * kDt);
    EXPECT_NEAR(velocity.x, c.velocity.x, 1e-3f);
    EXPECT_NEAR(velocity.y, 0, 1e-3f) << "stays on the floor";
    EXPECT_NEAR(velocity.z, c.velocity.z, 1e-3f);
    // The player reports the horizontal length, so walking diagonally at (1, 0, 1) must read about
    // 1.414.
    EXPECT_NEAR(player->m_MovementVelocity(), glm::length(vec2(c.velocity.x, c.velocity.z)), 1e-3f);
    EXPECT_EQ(player->m_IsWalking(), c.velocity != vec3(0));
}

INSTANTIATE_TEST_SUITE_P(
    Locomotion, Speeds,
    testing::Values(SpeedCase{"WalkForward", {Key::W}, false, false, 0, {0, 0, 1}},
                    SpeedCase{"WalkDiagonallyNotNormalised", {Key::W, Key::D}, false, false, 0, {1, 0, 1}},
                    SpeedCase{"WalkForwardTurnedRight", {Key::W}, false, false, 90, {1, 0, 0}},
                    SpeedCase{"WalkRightTurnedRight", {Key::D}, false, false, 90, {0, 0, -1}},
                    SpeedCase{"SprintAloneRunsAhead", {}, true, false, 0, {0, 0, 3}},
                    SpeedCase{"SprintAloneTurnedHalfRound", {}, true, false, 180, {0, 0, -3}},
                    SpeedCase{"SprintDiagonally", {Key::W, Key::D}, true, false, 0, {3, 0, 3}},
                    SpeedCase{"CrouchWalk", {Key::W}, false, true, 0, {0, 0, 0.5f}},
                    SpeedCase{"SprintWhileCrouchedCreeps", {}, true, true, 0, {0, 0, 0.5f}},
                    SpeedCase{"CrouchedDiagonalSprint", {Key::W, Key::D}, true, true, 0, {0.5f, 0, 0.5f}},
                    SpeedCase{"NothingHeld", {}, false, false, 0, {0, 0, 0}},
                    SpeedCase{"NoJoystickKeysDoNothing", {Key::W}, false, false, 0, {0, 0, 0}, false},
                    SpeedCase{"NoJoystickSprintStillRuns", {Key::W}, true, false, 0, {0, 0, 3}, false}),
    [](const testing::TestParamInfo<SpeedCase>& i) { return std::string(i.param.name); });


class Locomotion : public PlayerTest {};

TEST_F(Locomotion, TheJoystickStartsAndStopsTheBodyInTheSameFrame) {
    Load();
    world.Frames(3);
    Press(Key::W, true);
    // Each of these calls advances one frame and returns the speed of that frame, so their number
    // and order are part of the test.
    EXPECT_NEAR(HorizontalSpeedOfFrame(), 1, 1e-4f) << "full speed in the frame of the push";
    EXPECT_NEAR(HorizontalSpeedOfFrame(), 1, 1e-4f);
    Press(Key::W, false);
    EXPECT_NEAR(HorizontalSpeedOfFrame(), 0, 1e-4f) << "stopped in the frame of the release";
}

TEST_F(Locomotion, FallsAtTheGravitySpeedAndTouchesDownWithoutALanding) {
    Load({.movement = R"(, "m_LandSound": "audio/player/Land.ogg")", .bodyPosition = "[0, 4, 0]"});
    Press(Key::W, true);
    int fallingFrames = 0;
    for (int i = 0; i < 60; ++i) {
        const vec3 before = body->Position();
        world.Frames();
        const vec3 moved = body->Position() - before;
        // Only airborne frames are checked. The frame of the touchdown is cut short by the floor
        // and would not show the full 1 / 6 unit.
        if (!controller->IsGrounded()) {
            ++fallingFrames;
            EXPECT_NEAR(moved.y, -10 * kDt, 1e-4f) << "frame " << i << ": a constant 10 units per second";
            EXPECT_NEAR(moved.z, kDt, 1e-4f) << "frame " << i << ": walking on through the air";
        }
    }
    // 2.9 units at 1 / 6 per frame take a little over 17 frames, so 15 leaves some room.
    EXPECT_GE(fallingFrames, 15) << "2.9 units of fall at 1/6 unit per frame";
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_NEAR(body->Position().y, kStandY, 0.01f);
    EXPECT_FALSE(player->m_OnLanded());
    EXPECT_EQ(player->Land_Momentum(), 2) << "the ramp did not start";
    // The clip was configured in Load, so its absence from the played clips shows that no landing
    // was handled.
    EXPECT_THAT(world.PlayedClips(), testing::Not(testing::Contains("audio/player/Land.ogg")));
    EXPECT_NEAR(HorizontalSpeedOfFrame(), 1, 1e-4f) << "full speed right after the touchdown";
}

TEST_F(Locomotion, ALandingRampBringsTheSpeedBackOverTheOriginalMomentum) {
    struct Sample {
        int frame;    // after the momentum was set to 0
        float speed;  // of that frame
    };
    // The momentum grows by 1 per second from 0 to 2, and the speed is the walking speed times
    // momentum / 2. At frame 30 half a second has passed, which gives 0.5 / 2 = 0.25.
    const Sample samples[] = {{1, kDt / 2}, {30, 0.25f}, {60, 0.5f}, {90, 0.75f}, {119, 119 * kDt / 2}};
    // W and D together walk at 1 along each axis, so the measured horizontal speed is the square
    // root of 2 times the ramp.
    const float diagonal = std::sqrt(2.0f);
    Load();
    world.Frames(3);
    Press(Key::W, true);
    Press(Key::D, true);
    world.Frames(3);
    player->SetLand_Momentum(0);
    int frame = 0;
    for (const Sample& s : samples) {
        // Stops one frame early because the measurement below runs the sample's own frame. For
        // sample 30 the loop ends at 29.
        while (frame < s.frame - 1) {
            world.Frames();
            ++frame;
        }
        EXPECT_NEAR(HorizontalSpeedOfFrame(), s.speed * diagonal, 1e-4f) << "frame " << s.frame;
        ++frame;
    }
    // Brings the count to 121 frames, past the 120 that the ramp needs, so an exact 2 shows that
    // the growth stops there.
    world.Frames(2);
    EXPECT_EQ(player->Land_Momentum(), 2) << "back at its value of the first frame, and no further";
    EXPECT_NEAR(HorizontalSpeedOfFrame(), diagonal, 1e-4f);
    const vec3 before = body->Position();
    world.Frames();
    // The combined speed could also come out right with uneven axes, so x is checked on its own.
    EXPECT_NEAR(body->Position().x - before.x, kDt, 1e-5f) << "both horizontal axes ramp";
}

TEST_F(Locomotion, CrouchTogglesAtOnceAndTweensTheVerticalScale) {
    Load({.movement = R"(, "m_CrouchHeight": 0.5)"});
    // Set ahead of the first frame, since standing up returns to the scale the body had then. The
    // 2 on x and z would expose a tween that touched those axes.
    body->SetLocalScale({2, 1, 2});
    world.Frames(3);
    Crouch();
    EXPECT_TRUE(player->IsCrouching()) << "in the frame of the press";
    // Less than half of the 0.2 second tween, so the scale must lie strictly between standing and
    // crouched.
    world.Frames(5);
    const float halfWay = body->LocalScale().y;
    EXPECT_GT(halfWay, 0.5f);
    EXPECT_LT(halfWay, 1.0f);
    world.Frames(7);
    EXPECT_EQ(body->LocalScale(), vec3(2, 0.5f, 2)) << "0.2 s later, and only the vertical scale";
    Crouch();
    EXPECT_FALSE(player->IsCrouching());
    world.Frames(13);
    EXPECT_EQ(body->LocalScale(), vec3(2, 1, 2)) << "back to the scale of the first frame";

    // Twice within 0.2 s: two tweens, and the crouch ends where it began.
    Crouch();
    world.Frames(3);
    Crouch();
    EXPECT_FALSE(player->IsCrouching());
    // 15 frames are 0.25 seconds, enough for the second tween, which started last, to finish as
    // well.
    world.Frames(15);
    EXPECT_EQ(body->LocalScale().y, 1);
    Press(Key::W, true);
    world.Frames(2);
    EXPECT_NEAR(HorizontalSpeedOfFrame(), 1, 1e-4f) << "walking speed again";
}

TEST_F(Locomotion, CrouchSpeedAppliesFromTheFrameAfterThePress) {
    Load();
    world.Frames(3);
    Press(Key::W, true);
    world.Frames(2);
    // The key is pressed directly so that the frame of the press is the one measured next.
    Press(Key::LeftCtrl, true);
    EXPECT_NEAR(HorizontalSpeedOfFrame(), 1, 1e-4f) << "the frame of the press still walks";
    EXPECT_TRUE(player->IsCrouching());
    EXPECT_NEAR(HorizontalSpeedOfFrame(), 0.5f, 1e-4f);
}

TEST_F(Locomotion, TheCameraCarriesBothBobsWhileWalkingAndStanding) {
    Load();
    const vec3 base = camera->LocalPosition();
    // Compares the camera with its rest position plus the sum of both bob offsets, axis by axis.
    // It runs after every frame of both loops, so a frame with one offset missing or applied twice
    // would fail.
    auto expectOffsets = [&](int frame) {
        const vec3 sum = player->WalkBob().Offset() + player->IdleBob().Offset();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(camera->LocalPosition()[i], base[i] + sum[i], 1e-5f) << "frame " << frame;
    };
    float idleMax = 0, walkMax = 0;
    Press(Key::W, true);
    for (int i = 0; i < 90; ++i) {
        world.Frames();
        expectOffsets(i);
        walkMax = std::max(walkMax, glm::length(player->WalkBob().Offset()));
    }
    EXPECT_EQ(player->WalkBob().StepCount(), 2) << "1.5 s at 1 unit per second: out, back and half way out again";
    Press(Key::W, false);
    // These 150 frames last 2.5 seconds, which leaves the walk bob time to settle and the idle bob
    // time to swing afterwards.
    for (int i = 90; i < 240; ++i) {
        world.Frames();
        expectOffsets(i);
        idleMax = std::max(idleMax, glm::length(player->IdleBob().Offset()));
    }
    EXPECT_TRUE(player->WalkBob().BackAtRest()) << "a stopped walk bob settles";
    EXPECT_EQ(player->WalkBob().StepCount(), 4);
    EXPECT_GT(walkMax, 0.1f);
    EXPECT_GT(idleMax, 0.1f) << "the idle bob swings once the walk bob is at rest";
}

struct FootstepCase {
    const char* name;
    std::vector<std::string> clips;
    float walkSpeed;
    double seconds;
    // Equals seconds times walkSpeed: 5 seconds at speed 2 make 10 steps.
    int steps;  // completed walk-bob steps (far points) in that time: every 1 / walkSpeed seconds
};

void PrintTo(const FootstepCase& c, std::ostream* os) { *os << c.name; }

class Footsteps : public PlayerTest, public testing::WithParamInterface<FootstepCase> {};

TEST_P(Footsteps, PlayOneClipOfTheListOnEveryCompletedStep) {
    const FootstepCase& c = GetParam();
    std::string list;
    // Builds the inside of a JSON array, with a comma before each entry but the first. No clips
    // leave it empty, which loads as an empty list.
    for (const std::string& clip : c.clips) list += (list.empty() ? "\"" : ", \"") + clip + "\"";
    Load({.movement = ", \"m_WalkSpeed\": " + std::to_string(c.walkSpeed) + ", \"m_FootStepSounds\": [" + list + "]"});
    // Standing comes first, so the log is still empty when walking starts and holds nothing but
    // walking footsteps later.
    world.Seconds(2);
    EXPECT_TRUE(audio->PlayLog().empty()) << "standing: the idle bob completes steps, but makes no footsteps";
    Press(Key::W, true);
    int completed = 0;
    for (int i = 0; i < int(c.seconds * 60); ++i) {
        world.Frames();
        // StepCompleted holds in the frame that finishes a step, so adding it once per frame
        // counts the steps without reading the log.
        completed += player->WalkBob().StepCompleted();
    }
    EXPECT_EQ(completed, c.steps);
    const size_t played = audio->PlayLog().size();
    // Without clips the steps are still completed, as the count above shows, but nothing is
    // played.
    EXPECT_EQ(played, c.clips.empty() ? 0 : size_t(c.steps));
    std::set<std::string> distinct;
    for (const PlayRecord& r : audio->PlayLog()) {
        EXPECT_THAT(c.clips, testing::Contains(r.clip));
        EXPECT_FLOAT_EQ(r.volume, 0.7f);
        EXPECT_EQ(r.objectName, "Player") << "on the controller's own source";
        distinct.emplace(r.clip);
    }
    // A list of one clip can give just one distinct name, so the spread is tested on longer lists.
    if (c.clips.size() > 1) {
        EXPECT_GT(distinct.size(), 1u) << "chosen at random from the whole list";
    }
}

// The first case plays 4 * 1 = 4 clips and the second 5 * 2 = 10 out of four files. The third
// completes 3 steps in silence.
INSTANTIATE_TEST_SUITE_P(
    Locomotion, Footsteps,
    testing::Values(FootstepCase{"OneClip", {"audio/player/Footstep_2.ogg"}, 1, 4, 4},
                    FootstepCase{"FourClipsAtTwiceThePace",
                                 {"audio/player/Footstep_0.ogg", "audio/player/Footstep_1.ogg",
                                  "audio/player/Footstep_2.ogg", "audio/player/Footstep_3.ogg"},
                                 2, 5, 10},
                    FootstepCase{"NoClips", {}, 1, 3, 3}),
    [](const testing::TestParamInfo<FootstepCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace ovelka::test
