/*
 * Drives the player's sprint frame by frame at 60 frames a second and compares speed, stamina and
 * the bar with worked-out times. Each test starts from a walk on W, then holds and releases
 * sprint, through the screen button or directly. CurrentSprintTime falls by one second per second
 * held and climbs back at a rate set by the cooldown; the bar shows it as a share of the full
 * amount and goes a second after the refill. HorizontalSpeedOfFrame itself advances the world by a
 * frame, so its calls count in the timings.
 */
#include <gmock/gmock.h>

#include "PlayerFixture.h"

namespace ovelka::test {
namespace {

using input::Key;

// Counts how often its object is shown and hidden.
struct Visibility : Behaviour {
    int shown = 0, hidden = 0;
    void OnEnable() override { ++shown; }
    void OnDisable() override { ++hidden; }
};

class Stamina : public PlayerTest {
protected:
    // Loads the scene, gives it three frames to start and then presses W, so the caller gets a
    // walking player with full stamina.
    void Walk() {
        Load();
        world.Frames(3);
        Press(Key::W, true);
        world.Frames();
    }
    float BarValue() { return StaminaBar().GetComponent<ui::Slider>()->Value(); }
};

TEST_F(Stamina, TheSprintButtonRunsTwoSecondsAndTheBarGoesASecondAfterTheRefill) {
    Walk();
    ASSERT_EQ(input->LoadScriptText("0.5 press Canvas/SprintButton for 3\n", "sprint.script"), "");
    EXPECT_FALSE(StaminaBar().ActiveSelf());
    int frame = 0, pressFrame = -1, releaseFrame = -1, fullFrame = -1, hiddenFrame = -1, running = 0;
    // The press at 0.5 s, 3 s of hold, 4 s of refill and 1 s of waiting add up to 30 + 180 + 240 +
    // 60 = 510 frames, so 600 ends the loop if the bar stays up.
    while (hiddenFrame < 0 && frame < 600) {
        const float speed = HorizontalSpeedOfFrame();
        ++frame;
        if (player->Input_Sprint() && pressFrame < 0) pressFrame = frame;
        if (!player->Input_Sprint() && pressFrame >= 0 && releaseFrame < 0) releaseFrame = frame;
        if (std::abs(speed - 3) < 1e-4f) ++running;
        else EXPECT_NEAR(speed, 1, 1e-4f) << "frame " << frame << ": walks when not running";
        // The bar is hidden before the press too; without this guard the first frame would set
        // hiddenFrame and end the loop.
        if (pressFrame >= 0) {
            if (StaminaBar().ActiveSelf())
                EXPECT_NEAR(BarValue(), glm::clamp(player->CurrentSprintTime() / 2, 0.0f, 1.0f), 1e-6f);
            else hiddenFrame = frame;
        }
        // The exact comparison needs the refill to stop at 2 itself; a value just beside it would
        // leave fullFrame at -1.
        if (releaseFrame >= 0 && fullFrame < 0 && player->CurrentSprintTime() == 2) fullFrame = frame;
        if (releaseFrame < 0 && pressFrame >= 0) {
            EXPECT_TRUE(StaminaBar().ActiveSelf()) << "frame " << frame << ": shown while sprint is held";
            EXPECT_GE(player->CurrentSprintTime(), -kDt) << "at most one frame time below 0";
        }
    }
    ASSERT_GE(pressFrame, 0) << "the button's press event set Input_Sprint";
    EXPECT_NEAR(releaseFrame - pressFrame, 180, 1) << "held for 3 s";
    EXPECT_NEAR(running, 120, 2) << "2 s of running";
    EXPECT_NEAR(fullFrame - releaseFrame, 240, 2) << "full again 4 s after the release";
    EXPECT_NEAR(hiddenFrame - fullFrame, 60, 1) << "the bar goes 1 s after the refill";
    world.Seconds(1);
    EXPECT_EQ(world.engine().realtimeSequences().Waiting(), 0u) << "a full stamina starts no further waits";
}

// Running starts from half of the 2 s: 1.1 s of sprint leaves 0.9, too little, and 0.8 s leaves
// 1.2. The frame between release and press gives back 1/120 s, which changes neither outcome.
struct RepressCase {
    double held;   // seconds of sprint from full stamina before the release
    bool runs;     // pressed again a frame later
};

TEST_F(Stamina, RunningNeedsHalfTheStaminaToStartButNotToGoOn) {
    const RepressCase cases[] = {{1.1, false}, {0.8, true}};
    for (const RepressCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "held " << c.held << " s");
        // The cases share one world, so the previous scene goes first and Walk loads a new player
        // with full stamina.
        world.scene().UnloadAllButSurvivors();
        Walk();
        player->SetInput_Sprint(true);
        world.Seconds(c.held);
        player->SetInput_Sprint(false);
        world.Frames();
        EXPECT_FALSE(player->CanSprint()) << "every release clears it";
        player->SetInput_Sprint(true);
        world.Frames();  // the speed of a frame is taken before its bookkeeping
        EXPECT_NEAR(HorizontalSpeedOfFrame(), c.runs ? 3 : 1, 1e-4f);
        // At most about 1.2 s is left, so 1.5 s of holding empties it in both cases.
        world.Seconds(1.5);
        EXPECT_LE(player->CurrentSprintTime(), 0) << "drains while held, whether running or not";
        EXPECT_GE(player->CurrentSprintTime(), -kDt);
        EXPECT_NEAR(HorizontalSpeedOfFrame(), 1, 1e-4f) << "walks once the stamina is used up";
        Press(Key::W, false);
        player->SetInput_Sprint(false);
        world.Frames();
    }
}

TEST_F(Stamina, TheBarIsHiddenASecondAfterTheRefillEvenWhenSprintIsHeldAgain) {
    Walk();
    // Added while the bar is hidden, so the first OnEnable it counts is the one caused by the
    // sprint.
    auto* visibility = StaminaBar().AddComponent<Visibility>();
    player->SetInput_Sprint(true);
    world.Seconds(0.2);
    player->SetInput_Sprint(false);
    int toFull = 0;
    while (player->CurrentSprintTime() < 2 && toFull < 60) {
        world.Frames();
        ++toFull;
    }
    EXPECT_NEAR(toFull, 24, 1) << "0.2 s drained, back at half speed";
    world.Seconds(0.5);
    EXPECT_EQ(visibility->hidden, 0);
    EXPECT_EQ(visibility->shown, 1) << "by the first sprint";
    // 0.5 s and 0.4 s fall short of the 1 s wait, and the last 0.15 s takes the total to 1.05 s.
    // Holding sprint again neither cancels nor restarts that wait.
    player->SetInput_Sprint(true);
    world.Seconds(0.4);
    EXPECT_EQ(visibility->hidden, 0) << "0.9 s after the refill";
    world.Seconds(0.15);
    EXPECT_EQ(visibility->hidden, 1) << "the wait of the refill ended and hid the bar";
    EXPECT_EQ(visibility->shown, 2) << "and the held sprint showed it again";
    EXPECT_TRUE(StaminaBar().ActiveSelf());
}

TEST_F(Stamina, DurationAndCooldownSetTheBarAndTheRefill) {
    struct Case {
        float duration, cooldown;
        float full;        // the stamina at the start
        float bar;         // after 1 s of sprint
        bool runs;
        double refill;     // seconds from the release to full stamina
    };
    // The bar after a second is (full - 1) / full, as in 3 / 4 = 0.75, and that second comes back
    // in cooldown seconds. A duration of 7 is cut to 5, giving 4 / 5 = 0.8.
    const Case cases[] = {
        {2, 2, 2, 0.5f, true, 2},
        {4, 1, 4, 0.75f, true, 1},
        {7, 2, 5, 0.8f, true, 2},         // beyond its limit of 5
        {2, 0, 2, 0.5f, true, 1 / 60.0},  // no cooldown: back in one frame
        {0, 2, 0, 0, false, 0},           // no stamina at all: an empty bar, and no running
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "duration " << c.duration << ", cooldown " << c.cooldown);
        world.scene().UnloadAllButSurvivors();
        // The extra fields are spliced into JSON that already has entries, hence the leading
        // comma.
        Load({.movement = ", \"_sprintDuration\": " + std::to_string(c.duration) + ", \"_sprintCooldown\": " +
                          std::to_string(c.cooldown)});
        world.Frames(3);
        EXPECT_EQ(player->CurrentSprintTime(), c.full);
        Press(Key::W, true);
        player->SetInput_Sprint(true);
        world.Frames(2);
        EXPECT_NEAR(HorizontalSpeedOfFrame(), c.runs ? 3 : 1, 1e-4f);
        // 2 frames, 1 inside HorizontalSpeedOfFrame and these 57 make 60, the full second that the
        // bar column is worked out for.
        world.Frames(57);
        EXPECT_NEAR(BarValue(), c.bar, 1e-3f);
        player->SetInput_Sprint(false);
        int frames = 0;
        while (player->CurrentSprintTime() != c.full && frames < 600) {
            world.Frames();
            ++frames;
        }
        EXPECT_NEAR(frames, c.refill * 60, 1.5);
        EXPECT_NEAR(BarValue(), c.duration > 0 ? 1 : 0, 1e-6f);
        Press(Key::W, false);
        world.Frames();
    }
}

}  // namespace
}  // namespace ovelka::test
