/*
 * Runs the whole application headless inside the test process and checks what comes out: the
 * return code, the log file, standard output and the render configuration left behind. Tests start
 * from the options of Headless(), adjust them, and where needed write a script, scene or settings
 * file to the temporary folder before the run. Many expected log lines contain exact times and
 * frame numbers, so a change to frame stepping, log wording or event order shows up here.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "platform/render/RenderConfig.h"

using namespace ovelka::app;

namespace {

// A file that cannot be opened gives an empty string, so a log that was never written fails the
// text searches instead of throwing.
std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Common options: a fixed seed for repeatable runs, and a probe address on the local machine so
// that no run depends on an outside network. The settings folder is the same for every caller, so
// a test that stores settings has to name its own.
Options Headless(const std::string& log) {
    Options o;
    o.headless = true;
    o.scene = "TestRoom";
    o.seconds = 2;
    o.seed = 1;
    o.logFile = log;
    o.settingsDir = ::testing::TempDir() + "ovelka-headless-settings";
    o.probeUrl = "http://127.0.0.1:9/";
    o.watches = {"Main Camera/Transform.position", "Main Camera/GameObject.active"};
    return o;
}

TEST(HeadlessRun, TwoRunsWithTheSameSeedWriteIdenticalLogs) {
    const std::string a = ::testing::TempDir() + "run-a.log", b = ::testing::TempDir() + "run-b.log";
    ASSERT_EQ(ovelka::app::Run(Headless(a)), 0);
    ASSERT_EQ(ovelka::app::Run(Headless(b)), 0);
    const std::string first = Slurp(a);
    // At 60 frames per second the first frame ends at 1/60 s, logged as 0.017. Finding this line
    // also shows that the comparison below is not between two empty logs.
    EXPECT_NE(first.find("t=0.017 frame=1 [info] [watch] Main Camera/Transform.position = [0.35, 1.6, 0.7]"),
              std::string::npos)
        << first;
    EXPECT_EQ(first, Slurp(b));
}

// The temporary stream closes at the end of the statement, so the text is written out before a run
// opens the file.
void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Lines of the log that contain `part`, in order.
std::vector<std::string> LinesWith(const std::string& log, const std::string& part) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.find(part) != std::string::npos) out.push_back(line);
    return out;
}

// A run that leaves all it can behind: a stored quality, the game paused by its menu, the app in the background.
TEST(HeadlessRun, ASecondRunInTheSameProcessStartsCleanAfterOneThatEndedPausedInTheBackground) {
    const std::string dir = ::testing::TempDir();
    ASSERT_EQ(ovelka::app::Run(Headless(dir + "clean-a.log")), 0);

    Options dirty = Headless(dir + "dirty.log");
    // A separate folder keeps the stored quality out of the clean runs, which would otherwise load
    // it as their own setting.
    dirty.settingsDir = dir + "ovelka-dirty-settings";
    std::filesystem::create_directories(dirty.settingsDir);
    Write(dirty.settingsDir + "/settings.json", R"({"ints": {"GraphicsQuality": 2, "InvertLook": 1}})");
    dirty.script = dir + "dirty-script.txt";
    // Escape pauses the game at 0.2 s and the app goes to the background at 1 s, halfway through
    // the 2 s run, so the run ends in both states.
    Write(dirty.script, "0.2 key down escape\n0.25 key up escape\n1 app background\n");
    ASSERT_EQ(ovelka::app::Run(dirty), 0);
    ASSERT_EQ(LinesWith(Slurp(dirty.logFile), "Game paused").size(), 1u) << "the run got as far as its pause";
    // Read after Run() has returned: the configuration outlives the run, and the stored quality 2
    // shows as High. Without this check, the later one for Low could pass although nothing had
    // changed.
    ASSERT_EQ(ovelka::render::DefaultRenderConfig()->name, "High");

    ASSERT_EQ(ovelka::app::Run(Headless(dir + "clean-b.log")), 0);
    EXPECT_EQ(Slurp(dir + "clean-b.log"), Slurp(dir + "clean-a.log")) << "the camera moves as in the first clean run";
    EXPECT_EQ(ovelka::render::DefaultRenderConfig()->name, "Low") << "the quality was the other run's";
}

TEST(HeadlessRun, ScriptCallsAndLoadsDriveTheSceneAndWatchesSeeEveryChange) {
    const std::string dir = ::testing::TempDir(), first = dir + "calls-first.json", second = dir + "calls-second.json";
    const std::string script = dir + "calls.txt", logFile = dir + "calls.log";
    Write(first, R"({"objects": [
      {"name": "Box", "children": [{"name": "Lid"}, {"name": "Hinge"}], "components": [{"type": "CameraShake"}]}]})");
    Write(second, R"({"objects": [{"name": "Other"}]})");
    // The errors expected below cite these lines by number, counted from 1, so an inserted line
    // shifts them. Three lines share the time 0.3 s; they run in the order written, and a failing
    // one does not stop those after it.
    Write(script, "0.1 call Box/GameObject.SetActive false\n"
                  "0.2 call Box/GameObject.SetActive true\n"
                  "0.3 call Box/CameraShake.TriggerShake fast\n"
                  "0.3 call Nobody/GameObject.SetActive true\n"
                  "0.3 call Box/CameraShake.Explode\n"
                  "0.4 load NoSuchScene\n"
                  "0.5 load " + second + "\n");
    Options o = Headless(logFile);
    o.scene = first;
    o.script = script;
    o.seconds = 1;
    // The last three watches cannot be resolved: one lacks its object, one its component and one
    // its member. Other is missing at first too, but asking whether an object exists is valid then
    // and answers false.
    o.watches = {"Box/GameObject.exists",   "Box/GameObject.active",      "Box/Lid/GameObject.activeInHierarchy",
                 "Box/GameObject.childCount", "Box/CameraShake.isInstance", "Other/GameObject.exists",
                 "Nobody/GameObject.active",  "Box/Nope.x",                 "Box/CameraShake.nothing"};
    ASSERT_EQ(ovelka::app::Run(o), 0);
    const std::string log = Slurp(logFile);

    // The complete list is compared, so an unresolved watch has to warn once, on the first frame,
    // and not again on later ones.
    EXPECT_EQ(LinesWith(log, "[warning]"),
              (std::vector<std::string>{
                  "t=0.017 frame=1 [warning] [watch] Nobody/GameObject.active: no object 'Nobody'",
                  "t=0.017 frame=1 [warning] [watch] Box/Nope.x: object 'Box' has no component 'Nope'",
                  "t=0.017 frame=1 [warning] [watch] Box/CameraShake.nothing: CameraShake has no field or state "
                  "'nothing'"}))
        << log;
    // Script times turn into frames at 60 per second: 0.3 s is frame 18 and 0.4 s is frame 24.
    EXPECT_EQ(LinesWith(log, "[error]"),
              (std::vector<std::string>{
                  "t=0.300 frame=18 [error] " + script +
                      ":3: argument 1 of method 'TriggerShake' is a float, got a string",
                  "t=0.300 frame=18 [error] " + script + ":4: no object 'Nobody'",
                  "t=0.300 frame=18 [error] " + script + ":5: CameraShake has no callable method 'Explode'",
                  "t=0.400 frame=24 [error] " + script +
                      ":6: no scene 'NoSuchScene' (neither a scene of the build list nor a scene file)"}))
        << log;
    // Inactive is not gone: the object still exists, its child is inactive in the hierarchy; a load destroys it.
    EXPECT_EQ(LinesWith(log, "[watch] Box/GameObject."),
              (std::vector<std::string>{
                  "t=0.017 frame=1 [info] [watch] Box/GameObject.exists = true",
                  "t=0.017 frame=1 [info] [watch] Box/GameObject.active = true",
                  "t=0.017 frame=1 [info] [watch] Box/GameObject.childCount = 2",
                  "t=0.100 frame=6 [info] [watch] Box/GameObject.active = false",
                  "t=0.200 frame=12 [info] [watch] Box/GameObject.active = true",
                  "t=0.500 frame=30 [info] [watch] Box/GameObject.exists = false",
                  "t=0.500 frame=30 [info] [watch] Box/GameObject.active is gone",
                  "t=0.500 frame=30 [info] [watch] Box/GameObject.childCount is gone"}))
        << log;
    // The script never switches Lid itself; its state follows Box at frames 6 and 12. After the
    // load at frame 30 the value is reported as gone rather than false.
    EXPECT_EQ(LinesWith(log, "[watch] Box/Lid/"),
              (std::vector<std::string>{"t=0.017 frame=1 [info] [watch] Box/Lid/GameObject.activeInHierarchy = true",
                                        "t=0.100 frame=6 [info] [watch] Box/Lid/GameObject.activeInHierarchy = false",
                                        "t=0.200 frame=12 [info] [watch] Box/Lid/GameObject.activeInHierarchy = true",
                                        "t=0.500 frame=30 [info] [watch] Box/Lid/GameObject.activeInHierarchy is gone"}))
        << log;
    EXPECT_EQ(LinesWith(log, "[watch] Other/"),
              (std::vector<std::string>{"t=0.017 frame=1 [info] [watch] Other/GameObject.exists = false",
                                        "t=0.500 frame=30 [info] [watch] Other/GameObject.exists = true"}))
        << log;
    EXPECT_EQ(LinesWith(log, "[watch] Box/CameraShake.isInstance").front(),
              "t=0.017 frame=1 [info] [watch] Box/CameraShake.isInstance = true");
}

TEST(HeadlessRun, ACorruptSettingsFileIsReportedInTheLog) {
    const std::string log = ::testing::TempDir() + "run-settings.log";
    Options o = Headless(log);
    o.seconds = 0.1;
    o.settingsDir = ::testing::TempDir() + "ovelka-corrupt-settings";
    std::filesystem::create_directories(o.settingsDir);
    // The JSON breaks off after the key, so it cannot be parsed. The run must still return 0,
    // because unreadable settings cost a warning and not the run.
    std::ofstream(o.settingsDir + "/settings.json") << "{\"ints\": ";
    ASSERT_EQ(ovelka::app::Run(o), 0);
    const std::string text = Slurp(log);
    // The search text stops at the opening bracket, which leaves the parser's own wording free to
    // change. Frame 0 places the warning ahead of the first frame.
    EXPECT_NE(text.find("t=0.000 frame=0 [warning] Settings file " + o.settingsDir + "/settings.json is corrupt ("),
              std::string::npos)
        << text;
}

TEST(HeadlessRun, AnUnknownSceneFailsTheRun) {
    Options o = Headless(::testing::TempDir() + "run-c.log");
    o.scene = "NoSuchScene";
    // An unknown starting scene makes the run return 1, whereas a script that loads an unknown
    // scene only logs an error and the run still returns 0.
    EXPECT_EQ(ovelka::app::Run(o), 1);
}

}  // namespace

TEST(HeadlessRun, StatsPrintTheFrameTimesAndPhasesAtExitAndOnlyWhenAskedFor) {
    Options o = Headless(::testing::TempDir() + "stats.log");
    o.scene = "Sandbox";
    // The length is given in frames instead of seconds, so that the report's heading must count
    // exactly 30.
    o.seconds.reset();
    o.frames = 30;
    o.watches.clear();
    for (bool stats : {true, false}) {
        o.stats = stats;
        ::testing::internal::CaptureStdout();
        ASSERT_EQ(ovelka::app::Run(o), 0);
        const std::string out = ::testing::internal::GetCapturedStdout();
        if (!stats) {
            EXPECT_EQ(out.find("frame statistics"), std::string::npos) << out;
            continue;
        }
        double mean = 0, p95 = 0, p99 = 0, worst = 0;
        const size_t at = out.find("ovelka: frame statistics, 30 frames\n");
        ASSERT_NE(at, std::string::npos) << out;
        // sscanf returns how many values it stored; 4 means that the mean, both percentiles and
        // the worst time were all read.
        ASSERT_EQ(std::sscanf(out.c_str() + out.find("  frame time ms:"),
                              "  frame time ms: mean %lf, 95th percentile %lf, 99th percentile %lf, worst %lf", &mean,
                              &p95, &p99, &worst),
                  4)
            << out;
        // These relations hold at whatever speed the machine runs. The mean is not compared with
        // the percentiles, since one slow frame can lift it above them: 29 frames of 1 ms and one
        // of 100 ms have a mean of 4.3 ms but a 95th percentile of 1 ms.
        EXPECT_GT(mean, 0);
        EXPECT_LE(p95, p99);
        EXPECT_LE(p99, worst);
        EXPECT_LE(mean, worst);
        for (const char* phase : {"events", "input", "physics", "update", "late update", "present", "swap"})
            EXPECT_NE(out.find(std::string(" ") + phase + " "), std::string::npos) << phase;
    }
}
