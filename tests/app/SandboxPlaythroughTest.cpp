// The headless playthrough of the sandbox (scripts/playthrough/sandbox.txt): what its log and its audio show.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "RunLog.h"
#include "app/Runner.h"
#include "platform/core/Math.h"
#include "support/SourceAssets.h"

namespace ovelka::app {
namespace {

// The game is played once for the suite, and the tests only read the recorded log and sound, so
// they can run in any order. The times in them are tied to the script's key presses: moving an
// event there means moving the checks here.
class SandboxPlaythrough : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // ctest runs each test in a process of its own, side by side: files of their own.
        const std::string dir = ::testing::TempDir() + "sandbox-" + std::to_string(getpid()) + "-";
        Options o;
        o.headless = true;
        o.scene = "Sandbox";
        o.script = ovelka::test::SourceRoot() + "/scripts/playthrough/sandbox.txt";
        // Long enough for the last event checked, the stamina bar hiding at about 13.6 s with 0.15
        // s of tolerance.
        o.seconds = 14;
        o.logFile = dir + "sandbox-playthrough.log";
        o.audioOut = dir + "sandbox-playthrough.wav";
        o.settingsDir = dir + "sandbox-settings";
        // Points at this machine itself, so the run does not depend on an outside network.
        o.probeUrl = "http://127.0.0.1:9/";
        // The helpers below find only what is listed here: a path that is not watched has no
        // lines, and WatchedAt gives an empty string for it.
        o.watches = {"Player/Transform.position", "Player/Transform.rotation", "Player/Transform.localScale",
                     "Player/MovementController._canSprint", "HUD/Stamina/GameObject.active"};
        ASSERT_EQ(ovelka::app::Run(o), 0);
        lines = test::ReadRunLog(o.logFile);
        SF_INFO info{};
        SNDFILE* f = sf_open(o.audioOut.c_str(), SFM_READ, &info);
        ASSERT_NE(f, nullptr);
        channels = info.channels;
        rate = info.samplerate;
        // The samples are interleaved, so the buffer holds frames times channels, while
        // sf_readf_float below counts in frames.
        samples.resize(size_t(info.frames) * size_t(info.channels));
        sf_readf_float(f, samples.data(), info.frames);
        sf_close(f);
        std::remove(o.logFile.c_str());
        std::remove(o.audioOut.c_str());
    }
    // Gives the times of the lines whose text starts with prefix, in log order, repeats included.
    static std::vector<double> TimesOf(const std::string& prefix) {
        std::vector<double> out;
        for (auto& l : lines)
            if (l.text.rfind(prefix, 0) == 0) out.push_back(l.t);
        return out;
    }
    // The value of the last watch line for path at or before time t.
    static std::string WatchedAt(const std::string& path, double t) {
        // Later lines overwrite earlier ones, so the newest value up to t wins. The small
        // tolerance lets a line stamped at t itself count despite rounding. The 11 skipped
        // characters besides the path are "[watch] " (8) and " = " (3).
        std::string value;
        for (auto& l : lines)
            if (l.t <= t + 1e-9 && l.text.rfind("[watch] " + path + " = ", 0) == 0)
                value = l.text.substr(path.size() + 11);
        return value;
    }
    // Gives zeros when nothing was logged by time t, since the scan then matches no number.
    static vec3 VecAt(const std::string& path, double t) {
        vec3 v(0);
        std::sscanf(WatchedAt(path, t).c_str(), "[%f, %f, %f]", &v.x, &v.y, &v.z);
        return v;
    }
    // Root mean square of the render over [from, to) seconds.
    static double Loudness(double from, double to) {
        // Each time is cut to a whole frame before the channels are multiplied in, so the range
        // starts on the first channel: 3.5 s at 48000 Hz in stereo is frame 168000, index 336000.
        // The range must span at least one frame, or the mean divides by zero.
        const size_t a = size_t(from * rate) * size_t(channels), b = size_t(to * rate) * size_t(channels);
        double sum = 0;
        for (size_t i = a; i < b && i < samples.size(); ++i) sum += double(samples[i]) * samples[i];
        return std::sqrt(sum / double(b - a));
    }

    static inline std::vector<test::LogLine> lines;
    static inline std::vector<float> samples;
    static inline int channels = 0, rate = 0;
};

TEST_F(SandboxPlaythrough, WalkingOffTheLedgeFallsToTheFloor) {
    EXPECT_NEAR(VecAt("Player/Transform.position", 1.0).y, 1.58f, 0.05f) << "on the ledge";
    EXPECT_NEAR(VecAt("Player/Transform.position", 3.0).y, 0.08f, 0.05f) << "on the floor below";
    EXPECT_GT(VecAt("Player/Transform.position", 3.0).x, VecAt("Player/Transform.position", 1.0).x + 2)
        << "walked east";
}

TEST_F(SandboxPlaythrough, FootstepsFollowTheBobStepsAndCanBeHeard) {
    std::vector<double> steps;
    for (double t : TimesOf("Audio one-shot audio/player/Footstep_"))
        if (t < 3.0) steps.push_back(t);
    // Fatal, because the loop below reads steps up to index 5.
    ASSERT_GE(steps.size(), 8u) << "about three steps a second while walking";
    // Walking at one speed on flat ground, the bob completes its steps at a steady pace.
    for (size_t i = 2; i < 6; ++i) EXPECT_NEAR(steps[i] - steps[i - 1], steps[1] - steps[0], 0.02) << i;
    // Compares each footstep's first tenth of a second with a stretch that has to be quiet, 3.2 to
    // 3.4 s. Five times the level is about 14 dB.
    for (double t : steps) EXPECT_GT(Loudness(t, t + 0.1), 5 * Loudness(3.2, 3.4)) << "a footstep at " << t;
}

TEST_F(SandboxPlaythrough, TouchAndMouseBothTurnTheView) {
    const float beforeTouch = VecAt("Player/Transform.rotation", 3.45).y;
    const float afterTouch = VecAt("Player/Transform.rotation", 3.95).y;
    const float afterMouse = VecAt("Player/Transform.rotation", 5.3).y;
    EXPECT_GT(std::abs(afterTouch - beforeTouch), 1.0f) << "the drag turned the body";
    EXPECT_GT(std::abs(afterMouse - afterTouch), 1.0f) << "mouse motion with the pointer locked turned it too";
}

TEST_F(SandboxPlaythrough, SprintRunsOutOfStaminaAfterTwoSecondsAndTheBarHidesAfterItRefills) {
    EXPECT_EQ(WatchedAt("HUD/Stamina/GameObject.active", 5.5), "false") << "hidden until the first sprint";
    EXPECT_EQ(WatchedAt("HUD/Stamina/GameObject.active", 5.7), "true");
    EXPECT_EQ(WatchedAt("Player/MovementController._canSprint", 5.7), "true");
    // An earlier false is in the log before the sprint, so the second one marks the stamina
    // running out: 5.6 + 2.0 = 7.6 s, give or take 0.1.
    const auto off = TimesOf("[watch] Player/MovementController._canSprint = false");
    ASSERT_GE(off.size(), 2u);
    EXPECT_NEAR(off[1] - 5.6, 2.0, 0.1) << "two seconds of running";
    // Released at 8.6 s with no stamina: full 4 s later, the bar gone a second after that.
    const auto hidden = TimesOf("[watch] HUD/Stamina/GameObject.active = false");
    // Exactly two, so a bar that flickers during the refill fails too.
    ASSERT_EQ(hidden.size(), 2u) << "hidden from the start, and once more";
    EXPECT_NEAR(hidden[1], 8.6 + 4 + 1, 0.15);
    EXPECT_TRUE(TimesOf("[watch] HUD/Stamina/GameObject.active is gone").empty()) << "hidden is not destroyed";
}

TEST_F(SandboxPlaythrough, CrouchingSquashesTheBodyAndSlowsItToTheCrouchSpeed) {
    EXPECT_NEAR(VecAt("Player/Transform.localScale", 9.9).y, 0.6f, 1e-3f) << "the scene's crouch height";
    // The two samples are one second apart, so the distance between them is the speed itself,
    // about 0.8 units per second.
    const vec3 a = VecAt("Player/Transform.position", 10.5), b = VecAt("Player/Transform.position", 11.5);
    EXPECT_NEAR(glm::length(b - a), 0.8f, 0.1f) << "a second of creeping at the crouch speed";
    EXPECT_NEAR(VecAt("Player/Transform.localScale", 13.0).y, 1.0f, 1e-3f) << "standing again";
}

}  // namespace
}  // namespace ovelka::app
