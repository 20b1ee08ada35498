// Headless runs of the game-flow lab (assets/scenes/GameFlowLab.json) with their scripts in scripts/playthrough/:
// what the log shows of the connectivity check, the popup, the deaths and the house ads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "RunLog.h"
#include "app/Runner.h"
#include "services/LocalServer.h"
#include "support/SourceAssets.h"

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
    o.script = ovelka::test::SourceRoot() + "/scripts/playthrough/" + script + ".txt";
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

}  // namespace
}  // namespace ovelka::app
