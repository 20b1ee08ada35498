#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Runner.h"

using namespace ovelka::app;

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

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
    EXPECT_NE(first.find("t=0.017 frame=1 [info] [watch] Main Camera/Transform.position = [0.35, 1.6, 0.7]"),
              std::string::npos)
        << first;
    EXPECT_EQ(first, Slurp(b));
}

TEST(HeadlessRun, ACorruptSettingsFileIsReportedInTheLog) {
    const std::string log = ::testing::TempDir() + "run-settings.log";
    Options o = Headless(log);
    o.seconds = 0.1;
    o.settingsDir = ::testing::TempDir() + "ovelka-corrupt-settings";
    std::filesystem::create_directories(o.settingsDir);
    std::ofstream(o.settingsDir + "/settings.json") << "{\"ints\": ";
    ASSERT_EQ(ovelka::app::Run(o), 0);
    const std::string text = Slurp(log);
    EXPECT_NE(text.find("t=0.000 frame=0 [warning] Settings file " + o.settingsDir + "/settings.json is corrupt ("),
              std::string::npos)
        << text;
}

TEST(HeadlessRun, AnUnknownSceneFailsTheRun) {
    Options o = Headless(::testing::TempDir() + "run-c.log");
    o.scene = "NoSuchScene";
    EXPECT_EQ(ovelka::app::Run(o), 1);
}

}  // namespace
