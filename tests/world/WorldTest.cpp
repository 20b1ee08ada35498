// The test world itself: its clock, its services, its scenes, its input steps and its strict tear-down.
#include <gtest/gtest-spi.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/UiSystem.h"
#include "support/World.h"

namespace ovelka::test {
namespace {

// At 60 frames per second three frames take 0.05 s and the second after them brings the count to
// 63; at 50 it is 0.06 s and 53.
TEST(World, StepsFramesAtItsRate) {
    for (double fps : {60.0, 50.0}) {
        World world({.fps = fps});
        world.Frames(3);
        EXPECT_EQ(world.engine().time().FrameCount(), 3u);
        EXPECT_NEAR(world.engine().time().RealTime(), 3 / fps, 1e-9);
        world.Seconds(1);
        EXPECT_EQ(world.engine().time().FrameCount(), uint64_t(3 + fps));
    }
}

TEST(World, InstallsTheAppsServicesButThoseLeftOut) {
    World all;
    EXPECT_NE(all.engine().Get<input::InputSystem>(), nullptr);
    EXPECT_NE(all.engine().Get<PhysicsWorld>(), nullptr);
    EXPECT_NE(all.engine().Get<AudioSystem>(), nullptr);
    EXPECT_TRUE(all.engine().Headless());
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // rest of the URL open.
    EXPECT_EQ(all.engine().options().probeUrl.rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_EQ(all.engine().options().settingsDir, ScratchDir());

    World some({.services = app::service::Input | app::service::Ui});
    EXPECT_NE(some.engine().Get<ui::UiSystem>(), nullptr);
    EXPECT_EQ(some.engine().Get<PhysicsWorld>(), nullptr);
    EXPECT_EQ(some.engine().Get<AudioSystem>(), nullptr);
    // A failed look-up both records a failure and throws, so two macros are needed: the inner one
    // takes the exception, the outer one the failure that Fail added.
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW(some.Service<PhysicsWorld>(), MissingInWorld), "no service");
}

TEST(World, LoadsObjectsAndFindsThemByPath) {
    World world;
    ASSERT_TRUE(world.Load(R"({"name": "Room", "children": [{"name": "Lamp", "components": [
                                   {"type": "AudioSource", "clip": "audio/effects/AlmirahMetalClose.ogg",
                                    "playOnAwake": false}]}]},
                              {"name": "Ears", "components": [{"type": "AudioListener"}]})"));
    EXPECT_EQ(world.Object("Room/Lamp").Name(), "Lamp");
    EXPECT_TRUE(world.Exists("Room/Lamp"));
    EXPECT_FALSE(world.Exists("Room/Table"));
    // playOnAwake is false in the scene, so the one clip expected below comes from this call.
    world.Get<AudioSource>("Room/Lamp").Play();
    world.Frames(1);
    EXPECT_EQ(world.PlayedClips(), std::vector<std::string>{"audio/effects/AlmirahMetalClose.ogg"});
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW(world.Object("Room/Table"), MissingInWorld), "no object Room/Table");
    // Room exists, so Object succeeds and the message is the one Get makes for a missing
    // component.
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW(world.Get<PhysicsWorld>("Room"), MissingInWorld), "Room has no");
}

TEST(World, FailsTheTestWithTheLoadersError) {
    World world;
    // The label given to Load stands in the loader's error, which is how the failure is recognised
    // here.
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(world.Load(R"({"name": "Box", "components": [{"type": "NoSuchType"}]})",
                                                    "box.json")),
                            "box.json");
    EXPECT_FALSE(world.Exists("Box"));
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(world.LoadFile("scenes/NoSuchScene.json")), "NoSuchScene.json");
    // The same world still loads a good scene after two failed loads.
    EXPECT_TRUE(world.LoadFile("scenes/TestRoom.json"));
}

TEST(World, InputStepsApplyAtTheNextFrame) {
    World world;
    const auto& keyboard = world.Service<input::InputSystem>().GetDevices().keyboard;
    world.Frames(5);
    world.Input("key down w");
    // Input only extends the script; the key changes when the next frame runs.
    EXPECT_FALSE(keyboard.IsDown(input::Key::W));
    world.Frames(1);
    EXPECT_TRUE(keyboard.IsDown(input::Key::W));
    // Timed lines follow the steps given so far; a relative time counts from the line above.
    world.Script("0.5 key up w\n+0.5 key down a");
    // Six frames have run, so the clock is at 0.1 s. These 18 frames bring it to 0.4 s, before the
    // key up at 0.5 s.
    world.Seconds(0.3);
    EXPECT_TRUE(keyboard.IsDown(input::Key::W));
    // Twelve more frames reach 0.6 s: W is up, while A waits for 0.5 + 0.5 = 1.0 s.
    world.Seconds(0.2);
    EXPECT_FALSE(keyboard.IsDown(input::Key::W));
    EXPECT_FALSE(keyboard.IsDown(input::Key::A));
    // Thirty more frames reach 1.1 s, past the key down of A.
    world.Seconds(0.5);
    EXPECT_TRUE(keyboard.IsDown(input::Key::A));
    // A bad line fails the test with its line and is dropped; the script goes on.
    EXPECT_NONFATAL_FAILURE(world.Input("key down nosuchkey"), "world.script:4");
    world.Input("key up a");
    world.Frames(1);
    EXPECT_FALSE(keyboard.IsDown(input::Key::A));
}

// The failures that body reports, by message.
template <class Body>
std::vector<std::string> FailuresOf(Body body) {
    testing::TestPartResultArray results;
    {
        // While this object lives, failures of the current thread go to results instead of failing
        // the running test. The inner block ends it before the messages are read, so later
        // failures are reported as usual again.
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // A World made inside body is also destroyed there, so its tear-down failures are caught
        // as well.
        body();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i) messages.push_back(results.GetTestPartResult(i).message());
    return messages;
}

using testing::ElementsAre;
using testing::HasSubstr;

// ElementsAre fixes both number and order: one failure for each logged line, in the order they
// were logged.
TEST(World, TearDownFailsOnUnexpectedWarningsAndErrors) {
    EXPECT_THAT(FailuresOf([] {
                    World world;
                    world.engine().log().Warning("the lamp flickers");
                    world.engine().log().Error("the door is stuck");
                }),
                ElementsAre(HasSubstr("unexpected warning: the lamp flickers"),
                            HasSubstr("unexpected error: the door is stuck")));
}

TEST(World, ExpectedLinesAreCounted) {
    EXPECT_THAT(FailuresOf([] {
                    World world;
                    // The text is a substring, so two different lines count towards the same 2;
                    // the info line below is skipped.
                    world.ExpectLog(LogLevel::Warning, "flickers", 2);
                    world.engine().log().Warning("the lamp flickers");
                    world.engine().log().Warning("the torch flickers");
                    world.engine().log().Info("an info line is never a fault");
                }),
                ElementsAre());
    // An expected line that never comes, or comes too often, or at another level, fails.
    EXPECT_THAT(FailuresOf([] {
                    World world;
                    // Nothing is logged, so the count is 0 against the default of 1.
                    world.ExpectLog(LogLevel::Error, "the door is stuck");
                }),
                ElementsAre(HasSubstr("error containing \"the door is stuck\"")));
    EXPECT_THAT(FailuresOf([] {
                    World world;
                    world.ExpectLog(LogLevel::Warning, "flickers");
                    world.engine().log().Warning("the lamp flickers");
                    // The second match raises the count to 2 against 1. That gives one problem for
                    // the expectation, not one for each extra line.
                    world.engine().log().Warning("the lamp flickers");
                }),
                ElementsAre(HasSubstr("warning containing \"flickers\"")));
    EXPECT_THAT(FailuresOf([] {
                    World world;
                    // The text matches but the level does not, so there are two problems: the
                    // error is unexpected, and the warning was seen 0 times.
                    world.ExpectLog(LogLevel::Warning, "stuck");
                    world.engine().log().Error("stuck");
                }),
                ElementsAre(HasSubstr("unexpected error: stuck"), HasSubstr("warning containing \"stuck\"")));
    EXPECT_THAT(FailuresOf([] {
                    // With strictLog off the destructor does not ask for LogProblems, so the error
                    // below goes unreported.
                    World lenient({.strictLog = false});
                    lenient.engine().log().Error("not checked");
                }),
                ElementsAre());
}

}  // namespace
}  // namespace ovelka::test
