// Headless runs of the game-flow lab (assets/scenes/GameFlowLab.json) with their scripts in scripts/playthrough/:
// what the log shows of the connectivity check, the popup, the deaths and the house ads. The script's steps are in
// real time: at 60 fps a line's frame / 60.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "RunLog.h"
#include "app/Runner.h"
#include "services/LocalServer.h"

namespace ovelka::app {
namespace {

using test::LogLine;

struct LabRun {
    std::vector<LogLine> lines;
    // The time of the first line from `after` on that starts with text; -1 when there is none.
    double First(const std::string& text, double after = -1) const {
        for (const LogLine& l : lines)
            if (l.t >= after && l.text.rfind(text, 0) == 0) return l.t;
        return -1;
    }
    double Last(const std::string& text) const {
        double last = -1;
        for (const LogLine& l : lines)
            if (l.text.rfind(text, 0) == 0) last = l.t;
        return last;
    }
    size_t Count(const std::string& text) const {
        return size_t(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text.rfind(text, 0) == 0; }));
    }
    std::vector<std::string> Problems() const {
        std::vector<std::string> out;
        for (const LogLine& l : lines)
            if (l.level == "warning" || l.level == "error") out.push_back(l.text);
        return out;
    }
};

LabRun RunLab(const std::string& script, const std::string& probeUrl, const std::string& reachability, double seconds,
           std::vector<std::string> watches) {
    const std::string dir = ::testing::TempDir() + "flowlab-" + std::to_string(getpid()) + "-" + script + "-";
    Options o;
    o.headless = true;
    o.scene = "GameFlowLab";
    o.script = std::string(OVELKA_SOURCE_ROOT) + "/scripts/playthrough/" + script + ".txt";
    o.seconds = seconds;
    o.logFile = dir + "run.log";
    o.settingsDir = dir + "settings";
    o.probeUrl = probeUrl;
    o.reachability = reachability;
    o.watches = std::move(watches);
    LabRun run;
    EXPECT_EQ(ovelka::app::Run(o), 0);
    run.lines = test::ReadRunLog(o.logFile);
    std::remove(o.logFile.c_str());
    return run;
}

TEST(GameFlowLab, InAirplaneModeThePopupStaysUntilARetryFindsTheNetworkBack) {
    ovelka::test::LocalServer server;
    const LabRun r = RunLab("no-connection", server.Url(), "none", 4, {"FlowCanvas/NoConnectionPopUp/GameObject.active"});
    EXPECT_EQ(r.First("Not Connected to Internet"), r.First("Opening PopUp"));
    EXPECT_EQ(r.First("[watch] FlowCanvas/NoConnectionPopUp/GameObject.active = true"), r.First("Opening PopUp"));
    // The retry at 1 s, still offline: no request, the popup stays and keeps being opened.
    EXPECT_EQ(r.Count("Not Connected to Internet"), 2u);
    EXPECT_GT(r.First("Opening PopUp", 1.1), 0);
    EXPECT_EQ(r.First("Connected to Internet"), r.First("Connected to Internet", 2.5)) << "not before the network is back";
    // The network back at 2 s; the retry at 2.5 s probes the local server and closes the popup on its answer.
    const double connected = r.First("Connected to Internet");
    EXPECT_NEAR(connected, 2.5, 0.02);
    const double answered = r.First(":\n Can Transfer Data");
    EXPECT_GE(answered, connected);
    EXPECT_LT(answered, 3.0) << "the local server answers within half a second";
    EXPECT_EQ(r.First("Retry Buton Clicked"), answered);
    EXPECT_EQ(r.First("[watch] FlowCanvas/NoConnectionPopUp/GameObject.active", answered), answered)
        << "the popup closes in the same frame";
    EXPECT_LT(r.Last("Opening PopUp"), answered);
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(r.Problems(), std::vector<std::string>{});
}

TEST(GameFlowLab, ThreeDeathsEndTheGameAndTryAgainLoadsTheGameSceneThroughTheHouseAd) {
    ovelka::test::LocalServer server;
    const LabRun r = RunLab("three-deaths", server.Url(), "local", 21,
                            {"Lamp/GameObject.exists", "RoomToneHouse/GameObject.exists",
                             "GameManager/GameManager._respawnCount", "FlowCanvas/BlackPanel/GameObject.active",
                             "FlowCanvas/GameOverPanel/GameObject.active"});
    // Each milestone after the one before, in the real-time window that the script and the defaults put it in.
    struct Milestone {
        const char* text;
        double from, to;
    };
    const Milestone milestones[] = {
        {":\n Can Transfer Data", 0, 0.5},
        {"[watch] GameManager/GameManager._respawnCount = 1", 1, 1},
        {"[watch] FlowCanvas/BlackPanel/GameObject.active = true", 1.9, 1.9},
        {"[watch] FlowCanvas/BlackPanel/GameObject.active = false", 4.9, 4.9},
        {"[watch] GameManager/GameManager._respawnCount = 2", 6, 6},
        {"Showing interstitial ad.", 6.9, 6.9},  // the coin toss of the second respawn
        {"Interstitial ad full screen content opened.", 6.9, 6.95},
        {"[watch] FlowCanvas/BlackPanel/GameObject.active = false", 9.9, 9.9},  // its real-time wait runs on
        {"Interstitial ad full screen content closed.", 10.5, 10.55},
        {"Interstitial Ad full screen content closed.", 10.5, 10.55},
        {"[watch] FlowCanvas/GameOverPanel/GameObject.active = true", 15, 15},
        {"Showing interstitial ad.", 16, 16.05},  // TRY AGAIN
        {"Interstitial Ad full screen content closed.", 19.5, 19.55},
        {"[watch] Lamp/GameObject.exists = false", 19.5, 19.55},
        {"[watch] RoomToneHouse/GameObject.exists = true", 19.5, 19.55},
        {"[watch] GameManager/GameManager._respawnCount = 0", 19.5, 19.55},
    };
    size_t at = 0;
    for (const Milestone& m : milestones) {
        while (at < r.lines.size() && r.lines[at].text.rfind(m.text, 0) != 0) ++at;
        ASSERT_LT(at, r.lines.size()) << "no \"" << m.text << "\" after the milestone before it";
        const double real = r.lines[at].frame / 60.0;
        EXPECT_GE(real, m.from - 1e-6) << m.text;
        EXPECT_LE(real, m.to + 1e-6) << m.text;
        ++at;
    }
    // Initialisation and the load take a seeded 0.3 to 1 s each: the ad is ready well before the second death.
    EXPECT_GT(r.First("Interstitial ad loaded with response"), 0.6);
    EXPECT_LT(r.First("Interstitial ad loaded with response"), 2.0);
    EXPECT_EQ(r.Count("Showing interstitial ad."), 2u) << "no ad after the first death, nor at the game over";
    EXPECT_EQ(r.Count("[watch] GameManager/GameManager._respawnCount = 3"), 0u) << "the third death is final";
    EXPECT_EQ(r.Count("[watch] FlowCanvas/GameOverPanel/GameObject.active = true"), 1u);
    // Game time stands still while an ad is up: the second death's ad opens and closes at one game time.
    EXPECT_EQ(r.First("Showing interstitial ad."), r.First("Interstitial Ad full screen content closed."));
    EXPECT_EQ(r.Problems(), std::vector<std::string>{});
}

}  // namespace
}  // namespace ovelka::app
