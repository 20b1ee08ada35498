// The headless game with its connectivity check and house ads reaches nothing but 127.0.0.1: it runs in this process,
// into which the suite preloads the loopback guard (LoopbackOnly.c), so that every connect and addressed send
// outside loopback is refused and written down.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "RunLog.h"
#include "app/Runner.h"
#include "services/LocalServer.h"

using namespace ovelka;

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct GameRun {
    std::string log, contacts;
    int status;
};

// refuseToo: one more (loopback) address for the guard to refuse.
GameRun RunGame(const std::string& probeUrl, const std::string& name, const std::string& refuseToo = "") {
    const std::string dir = testing::TempDir() + "loopback-" + name + "/";
    std::filesystem::create_directories(dir);
    GameRun r{dir + "run.log", dir + "contacts.txt", 0};
    std::filesystem::remove(r.contacts);
    setenv("OVELKA_CONTACTS", r.contacts.c_str(), 1);
    setenv("OVELKA_REFUSE_TOO", refuseToo.c_str(), 1);
    app::Options o;
    o.headless = true;
    o.scene = "ExperimentScene";
    o.seconds = 10;
    o.reachability = "local";
    o.settingsDir = dir;
    o.probeUrl = probeUrl;
    o.logFile = r.log;
    r.status = app::Run(o);
    unsetenv("OVELKA_REFUSE_TOO");
    return r;
}

bool LogHas(const std::string& path, const std::string& text) {
    for (const app::test::LogLine& line : app::test::ReadRunLog(path))
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

class LoopbackOnly : public testing::Test {
protected:
    void SetUp() override {
        if (!dlsym(RTLD_DEFAULT, "ovelka_loopback_guard"))
            GTEST_FAIL() << "the loopback guard is not loaded: ctest preloads it (LD_PRELOAD, tests/app/CMakeLists.txt)";
    }
};

TEST_F(LoopbackOnly, TheGamesConnectivityCheckAndAdsContactOnlyTheLocalServer) {
    test::LocalServer server;
    const GameRun r = RunGame(server.Url(), "local");
    ASSERT_EQ(r.status, 0) << Slurp(r.log);
    EXPECT_TRUE(LogHas(r.log, ":\n Can Transfer Data")) << Slurp(r.log);
    EXPECT_TRUE(LogHas(r.log, "Interstitial ad loaded with response"));
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(Slurp(r.contacts), "") << "addresses other than 127.0.0.1 were contacted";
}

TEST_F(LoopbackOnly, AnyOtherAddressIsCaughtBeforeItIsReached) {
    // The guard is told to treat 127.0.0.2 as outside, so even a guard that failed would reach only this machine.
    const GameRun r = RunGame("http://127.0.0.2:9/probe", "other", "127.0.0.2");
    ASSERT_EQ(r.status, 0) << Slurp(r.log);
    EXPECT_EQ(Slurp(r.contacts), "127.0.0.2\n");
    EXPECT_TRUE(LogHas(r.log, ":\n Can't Transfer Data")) << Slurp(r.log);
}

}  // namespace
