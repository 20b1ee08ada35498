// Heap allocations of the whole process (support/AllocationCounter.h: C and C++ alike) in steady play: the player
// walking the Sandbox and looking around by touch and by mouse, the same round again and again, in the test world
// and in the game's own loop timing its frames (--stats); the house with the ghost on her patrol; and the headless
// run's play lines. Once each thing has happened, a frame allocates nothing, sound included. An executable of its
// own: the counter replaces the C allocator.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/Runner.h"
#include "enemy/Ovelka.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "player/MovementController.h"
#include "support/AllocationCounter.h"
#include "support/World.h"
#include "services/LocalServer.h"

namespace ovelka::test {
namespace {

// The loopback device as tests have it: the play log kept, no log line per play (the test's log keeps every line).
AudioOptions TestLoopback() { return AudioOptions{}; }

constexpr double kRound = 4;  // seconds

// A round of the walk: forward, a look by a finger on the free screen, a look with the locked mouse, stop.
std::string Round(int k) {
    const std::string t = std::to_string(k * kRound);
    return t + " key down w\n" + t + " touch 0 began 1400 600\n+0.1 touch 0 moved 1500 600\n+0.1 touch 0 moved 1600 620\n"
           "+0.1 touch 0 ended 1600 620\n+0.5 mouse down right\n+0.05 mouse up right\n+0.1 mouse move -60 0\n"
           "+0.1 mouse move -60 -10\n+0.2 mouse down right\n+0.05 mouse up right\n+2 key up w\n";
}

struct WalkCase {
    const char* name;
    bool audio;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class SteadyWalk : public testing::TestWithParam<WalkCase> {};

TEST_P(SteadyWalk, RoundsOfWalkingAndLookingAroundAllocateNothing) {
    const bool audio = GetParam().audio;
    World world({.services = audio ? app::service::All : app::service::All & ~app::service::Audio,
                 .audio = audio ? std::optional(TestLoopback()) : std::nullopt});
    ASSERT_TRUE(world.LoadFile("scenes/Sandbox.json"));
    constexpr int kRounds = 4;
    std::string script;
    for (int k = 0; k < kRounds; ++k) script += Round(k);
    world.Script(script);
    world.Seconds(kRound);  // the first round: whatever a walk needs is made once
    const vec3 start = world.Object("Player").transform().Position();
    for (int k = 1; k < kRounds; ++k) {
        const size_t played = audio ? world.Plays().size() : 0;
        const long before = Allocations();
        world.Seconds(kRound);
        EXPECT_EQ(Allocations() - before, 0) << "allocations in round " << k + 1;
        if (audio) {
            EXPECT_GT(world.Plays().size(), played) << "footsteps sounded in round " << k + 1;
        }
    }
    EXPECT_GT(glm::length(world.Object("Player").transform().Position() - start), 1.0f) << "the player walked";
}

INSTANTIATE_TEST_SUITE_P(Sound, SteadyWalk, testing::Values(WalkCase{"Silent", false}, WalkCase{"Heard", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The walk through the game's own loop, as `ovelka --headless --stats` runs it, sound on: two runs that differ only
// in length allocate the same, so the longer one's last rounds allocate nothing, the timing of every frame included.
// Both print the statistics block at exit.
TEST(SteadyStats, ATimedRunAllocatesNothingPerFrameOnceWalking) {
    const std::string dir = ScratchDir();
    app::Options o;
    o.headless = true;
    o.scene = "Sandbox";
    o.assetDir = SourceAssetDir();
    o.settingsDir = dir + "/stats-settings";
    o.probeUrl = "http://127.0.0.1:9/";
    o.logFile = dir + "/stats-run.log";
    o.stats = true;
    o.script = dir + "/stats-walk.txt";
    constexpr int kRounds = 4;
    {
        std::ofstream script(o.script);
        for (int k = 0; k < kRounds; ++k) script << Round(k);
    }
    struct RunResult {
        long allocations;
        std::string out;
    };
    const auto run = [&](int rounds) {
        o.frames = int64_t(rounds * kRound * o.fps);
        testing::internal::CaptureStdout();
        const long before = Allocations();
        const int code = app::Run(o);
        RunResult r{Allocations() - before, testing::internal::GetCapturedStdout()};
        EXPECT_EQ(code, 0) << r.out;
        EXPECT_NE(r.out.find("ovelka: frame statistics, " + std::to_string(*o.frames) + " frames\n"),
                  std::string::npos)
            << r.out;
        return r;
    };
    run(1);  // what the process makes once, whatever runs in it
    const RunResult shorter = run(kRounds / 2), longer = run(kRounds);
    EXPECT_EQ(longer.allocations - shorter.allocations, 0)
        << "the longer run's extra rounds (" << shorter.allocations << " allocations in the shorter run)";
}

// The game scene as the app plays it online, sound included, with the player hidden in the living room's wardrobe
// and the ghost awake: after her first steps out on her ring, her patrol, her murmurs, the props and the hints
// allocate nothing.
TEST(SteadyHouse, TheGhostPatrollingAllocatesNothingPerFrame) {
    auto probe = std::make_unique<LocalServer>();
    World world({.audio = TestLoopback(), .probeUrl = probe->Url()});
    ASSERT_TRUE(world.LoadFile("scenes/ExperimentScene.json"));
    world.Frames(1);
    world.Get<MovementController>("Player").TogglePlayerState(vec3(-5.0f, 0.05f, 9.55f), false, 180);
    Ovelka& ghost = world.Get<Ovelka>("Ovelka");
    ghost.ActivateOvelka();
    world.Seconds(10);  // out on the ring
    probe.reset();      // it has answered; its thread would be counted too
    ASSERT_EQ(ghost.CurrentState(), Ovelka::State::Patrol);
    AudioSystem& audio = world.Service<AudioSystem>();
    ASSERT_EQ(audio.ClipsToPrepare(), 0u);
    const size_t decoded = audio.Clips().Loaded();  // every clip the scene can play
    const size_t played = world.Plays().size();
    const vec3 from = world.Object("Ovelka").transform().Position();
    const long before = Allocations();
    constexpr int kFrames = 1800;
    world.Frames(kFrames);
    EXPECT_EQ(Allocations() - before, 0) << "allocations in " << kFrames << " frames";
    EXPECT_EQ(ghost.CurrentState(), Ovelka::State::Patrol);
    EXPECT_GT(glm::length(world.Object("Ovelka").transform().Position() - from), 1.0f) << "she walked";
    EXPECT_GT(world.Plays().size(), played) << "something sounded";
    EXPECT_EQ(audio.Clips().Loaded(), decoded) << "no clip decoded while playing";
}

// The headless run's info line for every play, written to a file as the runner writes its log: the same lines,
// allocating nothing once each name has been seen, and a name too long for the line's buffer still whole.
TEST(PlayLines, AreWrittenWithoutAllocating) {
    const std::string path = ScratchDir() + "/play-lines.txt";
    ManualClock clock;
    EngineOptions options;
    options.assetDir = SourceAssetDir();
    options.settingsDir = ScratchDir();
    options.headless = true;
    options.logSinks = {std::make_shared<StreamLogSink>(path)};
    std::string expected;
    expected.reserve(16384);  // not to count the test's own
    const auto line = [&](Engine& engine, const std::string& name, const char* volume) {
        char stamp[64];
        std::snprintf(stamp, sizeof stamp, "t=%.3f frame=%llu ", engine.time().GameTime(),
                      static_cast<unsigned long long>(engine.time().FrameCount()));
        expected.append(stamp).append("[info] Audio one-shot audio/player/Footstep_0.ogg on '").append(name);
        expected.append("' volume ").append(volume).append(" at (1.00, 2.00, 3.00)\n");
    };
    {
        Engine engine(clock, options);
        AudioOptions audio;
        audio.logPlays = true;
        engine.AddSystem(std::make_unique<AudioSystem>(engine, audio));
        GameObject& camera = engine.scene().CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<AudioListener>();
        const std::string longName(700, 'n');
        for (const std::string& name : {std::string("Bell"), longName}) {
            GameObject& go = engine.scene().CreateObject(name);
            go.transform().SetPosition(vec3(1, 2, 3));
            auto* s = go.AddComponent<AudioSource>();
            s->SetPlayOnAwake(false);
            s->SetVolume(0.5f);
        }
        const AssetPath clip{"audio/player/Footstep_0.ogg"};
        AudioSource& bell = *engine.scene().Find("Bell")->GetComponent<AudioSource>();
        AudioSource& named = *engine.scene().Find(longName)->GetComponent<AudioSource>();
        const auto untilQuiet = [&] {
            do {
                clock.Advance(0.1);
                engine.Frame();
            } while (bell.isPlaying() || named.isPlaying());
        };
        untilQuiet();            // the sources started
        bell.PlayOneShot(clip);  // the clip decoded, the names kept
        line(engine, "Bell", "0.50");
        named.PlayOneShot(clip);
        line(engine, longName, "0.50");
        const auto plays = [&](int count) {
            for (int i = 0; i < count; ++i) {
                untilQuiet();
                bell.PlayOneShot(clip, 0.5f);
                line(engine, "Bell", "0.25");
            }
        };
        plays(2);  // OpenAL's own update records, made once
        const long before = Allocations();
        plays(20);
        EXPECT_EQ(Allocations() - before, 0);
        EXPECT_EQ(engine.Get<AudioSystem>()->PlayLog().size(), 24u);
    }
    std::ifstream in(path);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str(), expected);
}

}  // namespace
}  // namespace ovelka::test
