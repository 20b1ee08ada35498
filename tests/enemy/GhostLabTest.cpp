// GhostLab: the scene loads with its baked navigation mesh as fresh, and its three headless playthroughs
// (scripts/playthrough/ghostlab-*.txt) show the chase, the kill and the respawn, the investigation of a noise, and
// hiding from her by touch, and what they leave in the log and in the watched state.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "app/Runner.h"
#include "enemy/Ovelka.h"
#include "support/World.h"

namespace ovelka::test {
namespace {

TEST(GhostLab, LoadsWithItsBakedNavigationMeshFreshAndTheGhostOnIt) {
    World world;  // strict: a missing or stale baked mesh is a warning
    ASSERT_TRUE(world.LoadFile("scenes/GhostLab.json"));
    world.Seconds(1);
    EXPECT_EQ(world.Logged(LogLevel::Info, "building"), 0u) << "the baked file was loaded as it is";
    EXPECT_TRUE(world.Get<NavMeshAgent>("Ovelka").IsOnNavMesh());
    EXPECT_EQ(world.Get<Ovelka>("Ovelka").CurrentState(), Ovelka::State::Idle);
}

TEST(GhostLab, WalkingUpToTheLockedDoubleDoorSlamsItAndWakesHer) {
    World world;
    ASSERT_TRUE(world.LoadFile("scenes/GhostLab.json"));
    world.Seconds(0.5);
    EXPECT_EQ(world.Get<Ovelka>("Ovelka").CurrentState(), Ovelka::State::Idle);
    world.Object("Player").transform().SetPosition(vec3(-1.5f, 0.02f, -5.0f));
    world.Seconds(0.2);
    EXPECT_FALSE(world.Exists("Slam Trigger")) << "it fires once and goes";
    const auto clips = world.PlayedClips();
    for (const char* clip : {"DoorSlam", "PossessedLaugh"}) {
        EXPECT_TRUE(std::ranges::any_of(clips, [clip](const std::string& c) { return c.find(clip) != std::string::npos; }))
            << clip;
    }
    world.Seconds(1);
    EXPECT_EQ(world.Get<Ovelka>("Ovelka").CurrentState(), Ovelka::State::Patrol) << "awake after her second of delay";
}

struct Line {
    double t;
    std::string text;
};

// Runs a script (a name in scripts/playthrough/ or an absolute path) through the headless runner and reads its log.
std::vector<Line> Play(const std::string& script, double seconds, const std::vector<std::string>& watches = {}) {
    const std::string dir = ::testing::TempDir() + "ghostlab-" + std::to_string(getpid()) + "-";
    app::Options o;
    o.headless = true;
    o.scene = "GhostLab";
    o.script = script.starts_with('/') ? script : std::string(OVELKA_SOURCE_ROOT) + "/scripts/playthrough/" + script;
    o.seconds = seconds;
    o.logFile = dir + script.substr(script.rfind('/') + 1) + ".log";
    o.settingsDir = dir + "settings";
    o.probeUrl = "http://127.0.0.1:9/";
    o.watches = {"Ovelka/Ovelka.currentState", "Player/PlayerCameraRoot/JumpScare/GameObject.active"};
    o.watches.insert(o.watches.end(), watches.begin(), watches.end());
    EXPECT_EQ(app::Run(o), 0);
    std::vector<Line> lines;
    std::ifstream in(o.logFile);
    for (std::string text; std::getline(in, text);) {  // t=SECONDS frame=N [level] text
        double t = 0;
        char level[16] = {};
        int textAt = 0;
        if (std::sscanf(text.c_str(), "t=%lf frame=%*u [%15[a-z]]%n", &t, level, &textAt) == 2 && textAt > 0 &&
            size_t(textAt) < text.size() && text[size_t(textAt)] == ' ') {
            EXPECT_STREQ(level, "info") << text;
            lines.push_back({t, text.substr(size_t(textAt) + 1)});
        }
    }
    std::remove(o.logFile.c_str());
    return lines;
}

// The times at which a line starting with prefix was logged.
std::vector<double> TimesOf(const std::vector<Line>& lines, const std::string& prefix) {
    std::vector<double> t;
    for (const Line& l : lines)
        if (l.text.rfind(prefix, 0) == 0) t.push_back(l.t);
    return t;
}

// The values of a watched path in the order they were logged, with their times.
std::vector<Line> Watched(const std::vector<Line>& lines, const std::string& path) {
    std::vector<Line> v;
    const std::string watch = "[watch] " + path + " = ";
    for (const Line& l : lines)
        if (l.text.rfind(watch, 0) == 0) v.push_back({l.t, l.text.substr(watch.size())});
    return v;
}

// The ghost's states in the order they were watched.
std::vector<std::string> States(const std::vector<Line>& lines) {
    std::vector<std::string> s;
    for (const Line& l : Watched(lines, "Ovelka/Ovelka.currentState")) s.push_back(l.text);
    return s;
}

// A watched position, "[x, y, z]".
vec3 Position(const std::string& text) {
    vec3 p(NAN);
    std::sscanf(text.c_str(), "[%f, %f, %f]", &p.x, &p.y, &p.z);
    return p;
}

TEST(GhostLab, SeenChasedAndKilledByTheJumpScare) {
    const auto lines = Play("ghostlab-chase.txt", 6);
    const auto states = States(lines);
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states[0], "Idle");
    EXPECT_EQ(states[1], "Chase");
    EXPECT_EQ(states[2], "Attack");
    const auto scream = TimesOf(lines, "Audio one-shot audio/effects/TesmiScream.ogg");
    ASSERT_GE(scream.size(), 1u) << "a kill";
    const auto shown = TimesOf(lines, "[watch] Player/PlayerCameraRoot/JumpScare/GameObject.active = true");
    ASSERT_GE(shown.size(), 1u);
    EXPECT_NEAR(shown[0], scream[0], 0.02) << "the scare and the scream at once";
    EXPECT_FALSE(TimesOf(lines, "Audio play audio/music/ChaseMusic.ogg").empty()) << "the chase music";
    const auto mantra = TimesOf(lines, "Audio one-shot audio/effects/ReSpawnMantra.ogg");
    ASSERT_EQ(mantra.size(), 1u) << "the game manager respawned the player";
    EXPECT_NEAR(mantra[0] - scream[0], 0.9, 0.02) << "with the black panel";
}

TEST(GhostLab, ANoiseIsInvestigatedLookedAroundOnceAndLeftForTheRing) {
    const auto lines = Play("ghostlab-noise.txt", 14);
    const auto states = States(lines);
    ASSERT_EQ(states, (std::vector<std::string>{"Idle", "Investigate", "Patrol"})) << "never a chase";
    const auto knock = TimesOf(lines, "Audio one-shot audio/effects/GlassBottle.ogg");
    const auto alert = TimesOf(lines, "Audio one-shot audio/effects/OvelkaAlert.ogg");
    ASSERT_EQ(knock.size(), 1u);
    ASSERT_EQ(alert.size(), 1u);
    EXPECT_NEAR(alert[0] - knock[0], 1.0, 0.03);
    EXPECT_EQ(TimesOf(lines, "Ovelka is moving to noise location: (4.60, 0.00, 1.20)").size(), 1u);
    const auto looking = TimesOf(lines, "looking around");
    ASSERT_EQ(looking.size(), 1u);
    const auto patrol = TimesOf(lines, "[watch] Ovelka/Ovelka.currentState = Patrol");
    ASSERT_EQ(patrol.size(), 1u);
    EXPECT_NEAR(patrol[0] - looking[0], 3.0, 0.03) << "three seconds of looking around";
}

TEST(GhostLab, HiddenInTheWardrobeSheWalksPastThenMeetingHerIsTheDeathAllByTouch) {
    const auto lines = Play("ghostlab-hide.txt", 34,
                            {"Player/MovementController._playerState", "Ovelka/Transform.position",
                             "Player/Transform.position"});
    const auto hiding = Watched(lines, "Player/MovementController._playerState");
    ASSERT_EQ(hiding.size(), 3u);
    EXPECT_EQ(hiding[1].text, "Hidden");
    EXPECT_EQ(hiding[2].text, "Visible");
    const double hidden = hiding[1].t, out = hiding[2].t;

    const auto states = Watched(lines, "Ovelka/Ovelka.currentState");
    std::vector<std::string> whileHidden;
    for (const Line& s : states)
        if (s.t < out) whileHidden.push_back(s.text);
    EXPECT_EQ(whileHidden, (std::vector<std::string>{"Idle", "Investigate", "Patrol"})) << "never a chase";
    ASSERT_EQ(TimesOf(lines, "looking around").size(), 1u);

    // She walks her ring past the wardrobe in full view of it while the player hides there.
    const vec3 wardrobe(0, 0.02f, 5.6f);
    float nearest = 1e9f;
    for (const Line& p : Watched(lines, "Ovelka/Transform.position"))
        if (p.t > hidden && p.t < out) nearest = std::min(nearest, glm::distance(Position(p.text), wardrobe));
    EXPECT_LT(nearest, 3.0f) << "she passed by";

    const auto scream = TimesOf(lines, "Audio one-shot audio/effects/TesmiScream.ogg");
    ASSERT_EQ(scream.size(), 1u) << "one death, after coming out";
    EXPECT_GT(scream[0], out);
    std::vector<std::string> afterOut;
    for (const Line& s : states)
        if (s.t >= out && s.t < scream[0]) afterOut.push_back(s.text);
    EXPECT_EQ(afterOut, (std::vector<std::string>{"Chase", "Attack"}));
    const auto mantra = TimesOf(lines, "Audio one-shot audio/effects/ReSpawnMantra.ogg");
    ASSERT_EQ(mantra.size(), 1u);
    EXPECT_NEAR(mantra[0] - scream[0], 0.9, 0.02);
    const auto at = Watched(lines, "Player/Transform.position");
    ASSERT_FALSE(at.empty());
    const vec3 last = Position(at.back().text);
    EXPECT_NEAR(last.x, -2.2f, 0.05f) << "back at the respawn point in the hall";
    EXPECT_NEAR(last.z, -2.0f, 0.05f);
}

// The hide playthrough's way out of her room (sprint through the bottle and the doorway, north-west across the hall,
// a right turn, up to the wardrobe, use it) with one kind of device each: the touch joystick and drags, the keyboard
// and the locked mouse (0.15 degrees a pixel), the gamepad's sticks (its right stick turns 180 degrees a second).
struct DeviceCase {
    const char* name;
    const char* script;
};

const DeviceCase kDevices[] = {
    {"Touch", R"(
0.2   touch 0 began 260 240
0.25  touch 0 moved 260 390
0.3   press HUD/SprintButton for 2.9
1.85  touch 0 moved 366 346
3.75  touch 0 moved 260 240
3.8   touch 0 ended 260 240
3.85  touch 0 began 960 700
3.9   touch 0 moved 1560 700
3.95  touch 0 ended 1560 700
4.1   touch 0 began 260 240
4.15  touch 0 moved 260 390
4.9   touch 0 moved 260 240
4.95  touch 0 ended 260 240
5.2   press HUD/UseButton)"},
    {"KeyboardAndMouse", R"(
0.1   mouse down right
0.15  mouse up right
0.25  key down w
0.3   key down leftShift
1.85  key down d
3.0   key up w
3.0   key up d
3.0   key up leftShift
3.9   mouse move 600 0
4.15  key down w
4.9   key up w
5.2   key down e
5.25  key up e)"},
    {"Gamepad", R"(
0.1   pad 0 added
0.25  pad 0 axis leftY 1
0.3   pad 0 axis leftTrigger 1
1.85  pad 0 axis leftX 0.7071
1.85  pad 0 axis leftY 0.7071
3.2   pad 0 axis leftTrigger 0
3.75  pad 0 axis leftX 0
3.75  pad 0 axis leftY 0
3.9   pad 0 axis rightX 1
4.4   pad 0 axis rightX 0
4.4   pad 0 axis leftY 1
5.15  pad 0 axis leftY 0
5.2   pad 0 down buttonSouth
5.25  pad 0 up buttonSouth)"},
};

class GhostLabDevices : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(GhostLabDevices, KnockTheBottleCrossTheHallAndHideInTheWardrobe) {
    const std::string script = ::testing::TempDir() + "ghostlab-" + std::to_string(getpid()) + "-" + GetParam().name + ".txt";
    std::ofstream(script) << GetParam().script << "\n";
    const auto lines = Play(script, 6, {"Player/MovementController._playerState"});
    std::remove(script.c_str());
    EXPECT_EQ(TimesOf(lines, "Audio one-shot audio/effects/GlassBottle.ogg").size(), 1u) << "the bottle knocked";
    const auto hiding = Watched(lines, "Player/MovementController._playerState");
    ASSERT_EQ(hiding.size(), 2u);
    EXPECT_EQ(hiding[1].text, "Hidden");
    EXPECT_GT(hiding[1].t, 5.19) << "by the use, not before";
}

INSTANTIATE_TEST_SUITE_P(EveryDevice, GhostLabDevices, ::testing::ValuesIn(kDevices),
                         [](const ::testing::TestParamInfo<DeviceCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace ovelka::test
