/*
 * Covers the two ways the player is moved from outside: TogglePlayerState, which hides or reveals
 * the player at a place, and RespawnPlayer, which carries the body to a target for about a second.
 * The tests step frames and compare the body, camera, stamina and footsteps with what they were
 * before the call. Hiding matters to respawning as well, since a hidden body stays put during a
 * respawn yet is visible at its end.
 */
#include <gmock/gmock.h>

#include "PlayerFixture.h"

namespace ovelka::test {
namespace {

using input::Key;

class Hiding : public PlayerTest {};

TEST_F(Hiding, HiddenFramesFreezeMovementStaminaAndTheCameraButNotTheBob) {
    // A footstep clip is configured so that an unchanged play log later on means something.
    Load({.movement = R"(, "m_FootStepSounds": ["audio/player/Footstep_0.ogg"])"});
    world.Frames(3);
    Press(Key::W, true);
    player->SetInput_Sprint(true);
    world.Seconds(0.5);
    const vec3 hidePoint(2, 3, 1);  // in the air: a hidden body does not fall
    // The arguments are the place, whether to toggle the crouch as well, and the yaw in degrees.
    player->TogglePlayerState(hidePoint, false, 0);
    EXPECT_TRUE(player->IsPlayerHidden());
    world.Frames(7);
    EXPECT_NEAR(glm::distance(body->Position(), hidePoint), 0, 1e-4f) << "the tween brought it there";
    EXPECT_NEAR(AngleBetween(camera->LocalRotation(), Identity()), 0, 1e-3f) << "looking straight ahead";

    const float stamina = player->CurrentSprintTime();
    const vec3 cameraAt = camera->LocalPosition();
    const size_t footsteps = audio->PlayLog().size();
    const int bobSteps = player->WalkBob().StepCount();
    // Sprint is still on during this first half second and off during the next, so neither
    // draining nor regeneration may touch the stamina.
    world.Seconds(0.5);
    player->SetInput_Sprint(false);  // no regeneration either
    world.Seconds(0.5);
    EXPECT_EQ(body->Position(), hidePoint) << "no walking, running or falling";
    EXPECT_EQ(player->CurrentSprintTime(), stamina);
    EXPECT_EQ(camera->LocalPosition(), cameraAt) << "the camera does not bob";
    EXPECT_EQ(audio->PlayLog().size(), footsteps) << "no footsteps";
    EXPECT_GT(player->WalkBob().StepCount(), bobSteps) << "the bob itself goes on";

    player->TogglePlayerState(hidePoint, false, 0);
    world.Frames();
    EXPECT_FALSE(player->IsPlayerHidden());
    // The camera rests at a local height of 0.6. The bobs kept advancing while the camera was
    // frozen, so it takes up their current sum at once instead of easing toward it.
    const vec3 bob = player->WalkBob().Offset() + player->IdleBob().Offset();
    EXPECT_NEAR(glm::distance(camera->LocalPosition(), vec3(0, 0.6f, 0) + bob), 0, 1e-5f)
        << "the first visible frame jumps to the bob's offset";
    world.Seconds(1);
    EXPECT_LT(body->Position().y, 2) << "falling again";
}

TEST_F(Hiding, TwoTogglesWithCrouchLeaveThePlayerVisibleStandingAtTheSecondPlace) {
    Load({.movement = R"(, "m_CrouchHeight": 0.5)"});
    world.Frames(3);
    player->TogglePlayerState({4, kStandY, 4}, true, 90);
    EXPECT_TRUE(player->IsPlayerHidden());
    EXPECT_TRUE(player->IsCrouching());
    // Long enough for the 0.2 second crouch tween as well as for the move.
    world.Seconds(0.25);
    EXPECT_EQ(body->LocalScale().y, 0.5f);
    EXPECT_NEAR(glm::distance(body->Position(), vec3(4, kStandY, 4)), 0, 1e-4f);
    EXPECT_NEAR(Yaw(), 90, 1e-3f);

    // The same call undoes both states but still moves and turns the body to the new place.
    player->TogglePlayerState({-3, kStandY, 2}, true, -135);
    EXPECT_FALSE(player->IsPlayerHidden());
    EXPECT_FALSE(player->IsCrouching());
    world.Frames(3);
    // From 90 to -135 degrees, which is 225, the short way is 135 degrees up through 180 and the
    // long way 225 degrees down through 0. A few frames in, the angle must therefore lie between
    // 90 and 225.
    EXPECT_GT(body->EulerAngles().y, 90) << "turning the short way, through 180";
    EXPECT_LT(body->EulerAngles().y, 225);
    world.Seconds(0.3);
    EXPECT_EQ(body->LocalScale().y, 1);
    // The height is left out because a visible body is subject to falling again.
    EXPECT_NEAR(body->Position().x, -3, 1e-3f);
    EXPECT_NEAR(body->Position().z, 2, 1e-3f);
    EXPECT_NEAR(Yaw(), -135, 1e-3f);
}

struct RespawnCase {
    const char* name;
    bool hidden;             // when RespawnPlayer is called
    vec3 target;
    vec3 afterFirstFrame;    // where the body is after the next frame
    // The zero vector means no second call, so the origin itself cannot serve as a second target.
    vec3 second{0};          // a second call 0.5 s later, unless (0, 0, 0)
};

// GoogleTest calls this to print the parameter, so failures show the case name instead of raw
// bytes.
void PrintTo(const RespawnCase& c, std::ostream* os) { *os << c.name; }

class Respawn : public PlayerTest, public testing::WithParamInterface<RespawnCase> {};

TEST_P(Respawn, MovesTheBodyInVisibleFramesAndEndsVisible1000msAfterTheCall) {
    const RespawnCase& c = GetParam();
    Load();
    world.Frames(3);
    const vec3 start = body->Position();
    // A yaw of 30 rather than 0 lets the later check tell a kept rotation from a reset one.
    if (c.hidden) player->TogglePlayerState(start, false, 30);
    world.Frames(10);
    Press(Key::W, true);  // walking does not take the body off the target
    player->RespawnPlayer(c.target);
    EXPECT_TRUE(player->IsRespawning()) << "inside the call";
    world.Frames();
    EXPECT_NEAR(glm::distance(body->Position(), c.afterFirstFrame), 0, 1e-3f);
    if (c.second != vec3(0)) {
        world.Seconds(0.5);
        player->RespawnPlayer(c.second);
        world.Frames();
        EXPECT_NEAR(glm::distance(body->Position(), c.second), 0, 1e-3f) << "toward the second target";
        world.Seconds(0.43);
    } else {
        // With the frame before it this comes to about 0.95 seconds. The branch with a second call
        // adds up to about 0.96, so both stop just short of the end, and that end is counted from
        // the first call: the second one does not prolong it.
        world.Seconds(0.93);
    }
    EXPECT_TRUE(player->IsRespawning()) << "0.95 s after the first call";
    EXPECT_EQ(player->IsPlayerHidden(), c.hidden);
    const vec3 last = c.second != vec3(0) ? c.second : c.target;
    // At 1000 units per second a frame covers about 16.7 units, so a target nearer than 16 is
    // reached in the first frame, and the walking step is undone from then on.
    if (!c.hidden && glm::distance(start, c.target) < 16) {
        EXPECT_EQ(body->Position(), last) << "put back each frame";
    }
    world.Frames(5);
    EXPECT_FALSE(player->IsRespawning()) << "1.03 s after the first call";
    EXPECT_FALSE(player->IsPlayerHidden());
    EXPECT_EQ(player->IsCrouching(), false);
    EXPECT_NEAR(Yaw(), c.hidden ? 30 : 0, 1e-3f) << "the rotation is kept";
    EXPECT_NEAR(HorizontalSpeedOfFrame(), 1, 1e-3f) << "walking on from there";
}

// (3, 4) is 5 units away and takes one frame. The far case moves 1 / 60 by walking and 1000 / 60
// by respawning, together 1001 / 60 or about 16.68. The hidden case expects the starting point, as
// its target has no effect.
INSTANTIATE_TEST_SUITE_P(
    Hiding, Respawn,
    testing::Values(RespawnCase{"FiveUnitsAwayInOneFrame", false, {3, kStandY, 4}, {3, kStandY, 4}},
                    // walked a frame's step, then moved at the respawn speed
                    RespawnCase{"FarAtTheRespawnSpeed", false, {0, kStandY, 100}, {0, kStandY, 1001 / 60.0f}},
                    RespawnCase{"WhileHiddenStaysPut", true, {3, kStandY, 4}, {0, kStandY, 0}},
                    RespawnCase{"ASecondCallRetargets", false, {3, kStandY, 4}, {3, kStandY, 4}, {-5, kStandY, -5}}),
    [](const testing::TestParamInfo<RespawnCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace ovelka::test
