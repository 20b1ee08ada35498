// The engine's pause (the app in the background, a pause menu): what stands still, what goes on where it stood, the
// input released through it, and its independence from the time scale.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "support/World.h"

using namespace ovelka;

namespace {

// Counts normal and paused frames apart and records how far its two sequences have come. Respawn
// notes its start and its end while Blink notes just its end, so a list holding nothing but "0 ms"
// means both are still waiting.
struct Counter : Behaviour {
    int updates = 0, paused = 0;
    std::vector<std::string> steps;
    void Update() override { ++updates; }
    void PausedUpdate() override { ++paused; }
    RealtimeSequence Respawn() {
        steps.push_back("0 ms");
        co_await WaitMs(900);
        steps.push_back("900 ms");
    }
    GameSequence Blink() {
        co_await WaitSeconds(1.0f);
        steps.push_back("1 s");
    }
};

class Pause : public ::testing::Test {
protected:
    test::World world;
    // Must stay declared after world, because its initialiser creates the object in that world's
    // scene. The object owns the component; this is a plain reference to it.
    Counter& counter = *world.scene().CreateObject("Counter").AddComponent<Counter>();
    Time& time() { return world.engine().time(); }
};

TEST_F(Pause, TimeAndEveryFrameHookStandStillAndWaitsGoOnWhereTheyStood) {
    world.Frames(1);
    counter.Respawn();
    counter.Blink();
    world.Seconds(0.5);
    world.Input("app background");
    world.Frames(1);
    ASSERT_TRUE(world.engine().PausedFor(PauseReason::Background));
    // Read after the frame that took in the background event, so the clocks have already stopped
    // and later readings can be compared for exact equality.
    const double game = time().GameTime(), real = time().RealTime();
    const int updates = counter.updates;
    world.Seconds(5);
    EXPECT_EQ(time().GameTime(), game);
    EXPECT_EQ(time().RealTime(), real);
    EXPECT_EQ(counter.updates, updates);
    // The frame that took in the background event counts as one, and 5 s at 60 frames a second add
    // 300.
    EXPECT_EQ(counter.paused, 301) << "the paused-frame hook ran in each paused frame";
    EXPECT_EQ(counter.steps, std::vector<std::string>{"0 ms"}) << "the respawn's wait stands where it was";

    world.Input("app foreground");
    world.Frames(1);
    EXPECT_FALSE(world.engine().Paused());
    // 0.517 s of each had passed before the pause: the 900 ms wait ends 0.383 s after it, not at once.
    world.Seconds(0.35);
    // 0.517 + 0.35 is about 0.87 s, still short of 900 ms. The next 0.1 s passes 0.9 s but not 1
    // s, so the respawn ends alone, and the last 0.2 s takes Blink past its second.
    EXPECT_EQ(counter.steps, std::vector<std::string>{"0 ms"});
    world.Seconds(0.1);
    EXPECT_EQ(counter.steps, (std::vector<std::string>{"0 ms", "900 ms"}));
    world.Seconds(0.2);
    EXPECT_EQ(counter.steps, (std::vector<std::string>{"0 ms", "900 ms", "1 s"}));
    // The frame that took in the foreground event already ran as a normal one, so the count has
    // not moved since the pause.
    EXPECT_EQ(counter.paused, 301);
}

TEST_F(Pause, TheTimeScaleAndThePauseNeverUndoEachOther) {
    // An interstitial's time scale 0 and the app's pause, set and cleared in either order.
    struct Case {
        const char* name;
        std::vector<std::pair<char, bool>> steps;  // 's': time scale 1 (true) or 0; 'p': paused or not
        bool gameMoves, realMoves;
    };
    // In the second case the pause ends with the scale still 0: real time runs again while game
    // time, which is scaled, stands. In the first the scale is back at 1 but the pause holds both
    // clocks.
    const Case cases[] = {
        {"the ad closes while paused", {{'s', false}, {'p', true}, {'s', true}}, false, false},
        {"the pause ends while the ad is up", {{'p', true}, {'s', false}, {'p', false}}, false, true},
        {"both end", {{'s', false}, {'p', true}, {'p', false}, {'s', true}}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto [what, on] : c.steps) {
            if (what == 's') time().SetTimeScale(on ? 1.0f : 0.0f);
            else world.engine().SetPaused(PauseReason::Menu, on);
            // A frame after each step lets the engine run in every state in between, not just in
            // the final one.
            world.Frames(1);
        }
        const double game = time().GameTime(), real = time().RealTime();
        world.Seconds(1);
        EXPECT_EQ(time().GameTime() > game, c.gameMoves);
        EXPECT_EQ(time().RealTime() > real, c.realMoves);
        // The first case ends paused and the second with scale 0, so both are reset or the next
        // case would start from what this one left.
        world.engine().SetPaused(PauseReason::Menu, false);
        time().SetTimeScale(1);
    }
}

// Each reason is held separately, and the engine counts as paused while at least one is set.
TEST_F(Pause, TheBackgroundAndTheMenuArePausesOfTheirOwn) {
    world.engine().SetPaused(PauseReason::Menu, true);
    world.Input("app background");
    world.Frames(1);
    world.Input("app foreground");
    world.Frames(1);
    EXPECT_TRUE(world.engine().Paused()) << "coming back leaves the menu's pause";
    world.engine().SetPaused(PauseReason::Menu, false);
    // No frame runs in between: clearing the last reason ends the pause at once.
    EXPECT_FALSE(world.engine().Paused());
}

TEST_F(Pause, NothingStaysHeldThroughTheBackground) {
    world.Script("0 pad 0 added\n0 key down w\n0 touch 0 began 500 500\n0 mouse down left\n0 pad 0 down buttonSouth\n"
                 "0 pad 0 axis leftY 1\n0.1 app background\n0.2 app foreground\n");
    world.Seconds(0.05);
    auto& input = world.Service<input::InputSystem>();
    const input::Devices& d = input.GetDevices();
    ASSERT_TRUE(d.keyboard.IsDown(input::Key::W));
    // Steps one frame at a time to stop in the first paused frame, where the cancelled touch can
    // still be seen. The limit of 10 keeps a pause that does not come from looping forever.
    for (int frame = 0; frame < 10 && !world.engine().Paused(); ++frame) world.Frames(1);
    ASSERT_TRUE(world.engine().Paused());
    EXPECT_FALSE(d.keyboard.IsDown(input::Key::W));
    EXPECT_FALSE(d.mouse.IsDown(input::MouseButton::Left));
    EXPECT_FALSE(d.Gamepads()[0].IsDown(input::GamepadButton::South));
    EXPECT_EQ(d.Gamepads()[0].LeftStick(), vec2(0));
    const input::Touch* finger = input.GetTouches().Find(0);
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->phase, input::TouchPhase::Canceled);
    world.Seconds(0.2);
    EXPECT_FALSE(world.engine().Paused());
    EXPECT_EQ(input.GetTouches().Find(0), nullptr);
    // The script has no release for the key, so this shows that returning to the foreground does
    // not bring the held state back.
    EXPECT_FALSE(d.keyboard.IsDown(input::Key::W));
}

TEST(PauseAudio, TheMixStopsAndEverySourceGoesOnWhereItWas) {
    test::World audio{{.audio = AudioOptions{.keepRender = true}}};
    audio.Load(R"({"name": "Radio", "components": [{"type": "AudioSource", "clip": "audio/ambient/HouseAmbience.ogg",
        "loop": true, "playOnAwake": true, "spatialBlend": 0}]}, {"name": "Ear", "components": [{"type": "AudioListener"}]})");
    audio.Seconds(0.5);
    auto& system = audio.Service<AudioSystem>();
    audio.engine().SetPaused(PauseReason::Background, true);
    // Checked without running a frame: the mix stops within the SetPaused call itself.
    EXPECT_TRUE(system.MixPaused());
    const int64_t rendered = system.RenderedFrames();
    audio.Seconds(2);
    EXPECT_EQ(system.RenderedFrames(), rendered) << "no sample is mixed while paused";
    EXPECT_TRUE(audio.Get<AudioSource>("Radio").isPlaying()) << "the source is kept, not stopped";
    audio.engine().SetPaused(PauseReason::Background, false);
    EXPECT_FALSE(system.MixPaused());
    audio.Seconds(0.5);
    // The two unpaused halves make 1 s, or 48000 sample frames. The tolerance is 1600, two engine
    // frames of 800, whereas mixing through the 2 s pause would add 96000.
    EXPECT_NEAR(double(system.RenderedFrames()), 48000.0, 48000 / 30.0) << "one second of sound in all";
}

}  // namespace
