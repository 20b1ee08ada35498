// The headless runner renders what its scene sounds into --audio-out and logs every play.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/Options.h"
#include "app/Runner.h"

namespace {
// Runs the program's own entry points in process, first the option parser and then a whole
// headless run of a small scene. The parser is fed argument lists through a helper that builds an
// argv; the run leaves a log and a WAV file, which are read back once it has returned.
bool Parse(std::vector<std::string> args, ovelka::app::Options& o, std::string& error) {
    std::vector<char*> argv;
    // The strings are the helper's own copies, so they are writable and outlive the call. No null
    // pointer closes the array, so the parser must go by the count.
    for (auto& a : args) argv.push_back(a.data());
    return ovelka::app::ParseOptions(int(argv.size()), argv.data(), o, error);
}
}  // namespace

TEST(Runner, AudioOutNeedsHeadlessAndAFile) {
    ovelka::app::Options o;
    std::string error;
    EXPECT_FALSE(Parse({"ovelka", "--audio-out", "x.wav"}, o, error));
    EXPECT_EQ(error, "--audio-out needs --headless");
    EXPECT_FALSE(Parse({"ovelka", "--headless", "--audio-out"}, o, error));
    EXPECT_EQ(error, "--audio-out needs a value");
    // A fresh object, so that nothing left by the two refused parses can make this one pass.
    ovelka::app::Options ok;
    EXPECT_TRUE(Parse({"ovelka", "--headless", "--audio-out", "x.wav"}, ok, error));
    EXPECT_EQ(ok.audioOut, "x.wav");
}

TEST(Runner, AHeadlessRunWritesItsSoundAndLogsThePlays) {
    // The process id keeps test runs that go on at the same time out of each other's files.
    const auto dir = std::filesystem::path(testing::TempDir()) / ("audio-runner-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The scene gives no playOnAwake, so the slam has to start by default.
    const std::string scene = (dir / "Slam.json").string();
    std::ofstream(scene) << R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "AudioListener"}]},
        {"name": "Door", "position": [3, 0, 0], "components": [
            {"type": "AudioSource", "clip": "audio/effects/DoorSlam.ogg", "spatialBlend": 1}]}]})";
    ovelka::app::Options o;
    o.headless = true;
    o.scene = scene;
    o.seconds = 1;
    o.audioOut = (dir / "out.wav").string();
    o.logFile = (dir / "log.txt").string();
    o.settingsDir = dir.string();
    o.probeUrl = "http://127.0.0.1:9/";
    ASSERT_EQ(ovelka::app::Run(o), 0);

    std::stringstream log;
    log << std::ifstream(o.logFile).rdbuf();
    const std::string line =
        "[info] Audio play audio/effects/DoorSlam.ogg on 'Door' volume 1.00 at (3.00, 0.00, 0.00)";
    EXPECT_NE(log.str().find(line), std::string::npos) << log.str();

    SF_INFO info{};
    SNDFILE* f = sf_open(o.audioOut.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.frames, info.samplerate);  // one second
    std::vector<float> s(size_t(info.frames) * 2);
    sf_readf_float(f, s.data(), info.frames);
    sf_close(f);
    double left = 0, right = 0;
    for (size_t i = 0; i < size_t(info.frames); ++i) {
        left += s[2 * i] * s[2 * i];
        right += s[2 * i + 1] * s[2 * i + 1];
    }
    EXPECT_GT(right, 1.0);        // the slam, heard
    // These are sums of squares, so a factor of 10 means a little over 3 in amplitude.
    EXPECT_GT(right, 10 * left);  // from the right
}
