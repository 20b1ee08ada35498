// GhostLab: the scene loads with its baked navigation mesh as fresh, and its three headless playthroughs
// (scripts/playthrough/ghostlab-*.txt) show the chase and the kill, the investigation of a noise, and what they leave
// in the log and in the watched state.
#include <gtest/gtest.h>
#include <unistd.h>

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

struct Line {
    double t;
    std::string text;
};

// Runs a script through the headless runner and reads its log.
std::vector<Line> Play(const std::string& script, double seconds) {
    const std::string dir = ::testing::TempDir() + "ghostlab-" + std::to_string(getpid()) + "-";
    app::Options o;
    o.headless = true;
    o.scene = "GhostLab";
    o.script = std::string(OVELKA_SOURCE_ROOT) + "/scripts/playthrough/" + script;
    o.seconds = seconds;
    o.logFile = dir + script + ".log";
    o.settingsDir = dir + "settings";
    o.probeUrl = "http://127.0.0.1:9/";
    o.watches = {"Ovelka/Ovelka.currentState", "Player/PlayerCameraRoot/JumpScare/GameObject.active"};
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

// The ghost's states in the order they were watched.
std::vector<std::string> States(const std::vector<Line>& lines) {
    std::vector<std::string> s;
    const std::string watch = "[watch] Ovelka/Ovelka.currentState = ";
    for (const Line& l : lines)
        if (l.text.rfind(watch, 0) == 0) s.push_back(l.text.substr(watch.size()));
    return s;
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

}  // namespace
}  // namespace ovelka::test
