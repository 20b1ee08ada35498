// The headless game with its connectivity check and house ads reaches nothing but 127.0.0.1: it runs as a child
// process with every connect and addressed send outside loopback refused and written down.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "services/LocalServer.h"

using namespace ovelka::test;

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
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string command = "OVELKA_REFUSE_TOO='" + refuseToo + "' OVELKA_CONTACTS='" + r.contacts + "' LD_PRELOAD='" OVELKA_LOOPBACK_ONLY
                                "' ASAN_OPTIONS='" + (asan ? asan : "") + ":verify_asan_link_order=0' '" OVELKA_BINARY
                                "' --headless --scene ExperimentScene --seconds 10 --reachability local --settings-dir '" +
                                dir + "' --probe-url '" + probeUrl + "' --log '" + r.log + "'";
    r.status = std::system(command.c_str());
    return r;
}

}  // namespace

TEST(LoopbackOnly, TheGamesConnectivityCheckAndAdsContactOnlyTheLocalServer) {
    LocalServer server;
    const GameRun r = RunGame(server.Url(), "local");
    ASSERT_EQ(r.status, 0) << Slurp(r.log);
    const std::string log = Slurp(r.log);
    EXPECT_NE(log.find(":\n Can Transfer Data"), std::string::npos) << log;
    EXPECT_NE(log.find("Interstitial ad loaded with response"), std::string::npos);
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(Slurp(r.contacts), "") << "addresses other than 127.0.0.1 were contacted";
}

TEST(LoopbackOnly, AnyOtherAddressIsCaughtBeforeItIsReached) {
    // The guard is told to treat 127.0.0.2 as outside, so even a guard that failed would reach only this machine.
    const GameRun r = RunGame("http://127.0.0.2:9/probe", "other", "127.0.0.2");
    ASSERT_EQ(r.status, 0) << Slurp(r.log);
    EXPECT_EQ(Slurp(r.contacts), "127.0.0.2\n");
    EXPECT_NE(Slurp(r.log).find(":\n Can't Transfer Data"), std::string::npos);
}
