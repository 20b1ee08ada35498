/*
 * Runs coroutine sequences on a behaviour and compares the trace they leave with the steps
 * expected at given times. The sequences and the event listeners append to one process-wide list,
 * gSteps, and a test advances the world's clock, then takes the list, which empties it for the
 * next comparison. Game-time waits are set against real-time ones under a changed time scale,
 * deactivation and destruction. The last test raises global events before and after a scene load,
 * using the same list to see who was called.
 */
#include <gtest/gtest.h>

#include "platform/core/GlobalEvent.h"
#include "support/World.h"

using namespace ovelka;

namespace {

std::vector<std::string> gSteps;

struct Runner : Behaviour {
    // Game time: steps separated by waits in seconds.
    GameSequence Blink(std::string tag) {
        // tag is taken by value, so the coroutine keeps its own copy; a reference could dangle
        // once the caller's temporary string is gone.
        gSteps.push_back(tag + ":0");
        co_await WaitSeconds(0.5f);
        gSteps.push_back(tag + ":0.5");
        co_await WaitSeconds(1.0f);
        gSteps.push_back(tag + ":1.5");
    }
    // Real time: waits in milliseconds; the behaviour is held only by a Ref.
    RealtimeSequence Respawn(std::string tag) {
        // Taken before the first wait, while the object is certainly alive. After the waits the
        // code touches only tag and self, which live in the coroutine, so it may resume when the
        // Runner no longer exists.
        Ref<Runner> self = this;
        gSteps.push_back(tag + ":0");
        co_await WaitMs(0);
        gSteps.push_back(tag + ":0ms");
        co_await WaitMs(900);
        gSteps.push_back(tag + (self ? ":900 alive" : ":900 gone"));
    }
};

class Sequences : public ::testing::Test {
protected:
    test::World world{{.services = app::service::None}};
    // The list outlives a fixture, so steps left by an earlier test have to be dropped here.
    Sequences() { gSteps.clear(); }
    Runner& MakeRunner() { return *world.scene().CreateObject("R").AddComponent<Runner>(); }
    std::vector<std::string> Take() { return std::exchange(gSteps, {}); }
};

using Steps = std::vector<std::string>;

TEST_F(Sequences, StepsBeforeTheFirstWaitRunInsideTheStartingCall) {
    Runner& r = MakeRunner();
    r.Blink("a");
    EXPECT_EQ(Take(), (Steps{"a:0"}));
    r.Respawn("b");
    EXPECT_EQ(Take(), (Steps{"b:0", "b:0ms"})) << "a wait of 0 ms does not pause";
}

TEST_F(Sequences, GameTimeWaitsFollowTheTimeScale) {
    Runner& r = MakeRunner();
    r.Blink("a");
    Take();
    // 0.45 s is short of the 0.5 s wait; the next 0.1 s brings game time to 0.55 and passes it.
    world.Seconds(0.45);
    EXPECT_TRUE(Take().empty());
    world.Seconds(0.1);
    EXPECT_EQ(Take(), (Steps{"a:0.5"}));
    world.engine().time().SetTimeScale(0);
    world.Seconds(5);
    EXPECT_TRUE(Take().empty()) << "paused game time holds game-time waits";
    world.engine().time().SetTimeScale(1);
    // Game time ends at 0.45 + 0.1 + 1.05 = 1.6 s. Even if the second wait began as late as 0.55,
    // it is over by 1.55.
    world.Seconds(1.05);
    EXPECT_EQ(Take(), (Steps{"a:1.5"}));
}

TEST_F(Sequences, RealTimeWaitsIgnoreTheTimeScale) {
    Runner& r = MakeRunner();
    world.engine().time().SetTimeScale(0);
    r.Respawn("a");
    Take();
    // 880 ms is short of the 900 ms wait, and 50 ms more makes 930.
    world.Seconds(0.88);
    EXPECT_TRUE(Take().empty());
    world.Seconds(0.05);
    EXPECT_EQ(Take(), (Steps{"a:900 alive"}));
}

TEST_F(Sequences, GameTimeSequenceStopsWhenItsObjectIsDeactivatedAndStaysStopped) {
    Runner& r = MakeRunner();
    r.Blink("a");
    Take();
    // No frame runs between the two calls, so a check of the active state on the next frame would
    // miss the change.
    r.gameObject().SetActive(false);
    r.gameObject().SetActive(true);
    world.Seconds(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(world.engine().gameSequences().Waiting(), 0u);
}

TEST_F(Sequences, RealTimeSequenceRunsToItsEndAfterItsObjectIsDestroyed) {
    Runner& r = MakeRunner();
    r.Respawn("a");
    r.Blink("g");
    Take();
    world.scene().Destroy(&r.gameObject());
    // One second is enough for both waits, 900 ms of real time and 0.5 s of game time, so a
    // missing step means a stopped sequence.
    world.Seconds(1);
    EXPECT_EQ(Take(), (Steps{"a:900 gone"})) << "the real-time step ran, the game-time one did not";
}

TEST_F(Sequences, SequencesStartedTwiceRunSideBySide) {
    Runner& r = MakeRunner();
    r.Blink("a");
    world.Seconds(0.25);
    r.Blink("b");
    // At 0.75 s "a" is past its 0.5 and "b", started at 0.25, is just due; the next step of "a"
    // would come at 1.5.
    world.Seconds(0.5);
    EXPECT_EQ(Take(), (Steps{"a:0", "b:0", "a:0.5", "b:0.5"}));
}

// Global events: process-wide, listeners kept with their owner.
GlobalEvent<> gAligned;
GlobalEvent<vec3> gNoise;

struct Listener : Behaviour {
    std::string name;
    void Start() override {
        // The callback reads name through this when the event is raised, so it must not run after
        // the Listener is gone. Passing this as the owner is what ties the two together; nothing
        // here removes the listener by hand.
        gAligned.Add(this, [this] { gSteps.push_back(name + " heard"); });
        gNoise.Add(this, [this](vec3 p) { gSteps.push_back(name + " at " + std::to_string(int(p.x))); });
    }
};

TEST_F(Sequences, GlobalEventCallsLiveListenersInOrderAndSkipsDestroyedOwnersAcrossAReload) {
    const std::string path = ::testing::TempDir() + "/events-scene.json";
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(R"({"objects": [{"name": "Nothing"}]})", f);
    std::fclose(f);

    auto& a = world.scene().CreateObject("A");
    a.AddComponent<Listener>()->name = "first";
    auto& b = world.scene().CreateObject("B");
    b.AddComponent<Listener>()->name = "second";
    // Start registers the listeners, so a frame has to pass before the first Raise.
    world.Frames();
    gAligned.Raise();
    gNoise.Raise(vec3(3, 0, 0));
    EXPECT_EQ(Take(), (Steps{"first heard", "second heard", "first at 3", "second at 3"}));

    world.engine().scenes().LoadSceneFile(path);
    world.Frames();
    auto& c = world.scene().CreateObject("C");
    c.AddComponent<Listener>()->name = "third";
    world.Frames();
    gAligned.Raise();
    EXPECT_EQ(Take(), (Steps{"third heard"}));
    EXPECT_EQ(gAligned.LiveListenerCount(), 1u);
}

}  // namespace
