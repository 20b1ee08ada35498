// The connectivity check and its popup against a local server on 127.0.0.1: airplane mode, online, a connection
// error after a delay, refused and hanging servers, HTTP error statuses, the retry that checks again, and quit.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LocalServer.h"
#include "platform/core/Engine.h"
#include "platform/net/Net.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/CheckOnline.h"
#include "services/NoConnectionPopUpControl.h"
#include "support/World.h"

using namespace ovelka;
using namespace ovelka::test;

namespace {

// CheckOnline stands before the control on the same object, so its verdict is there when the
// control updates in the same frame. The popup starts inactive. Retry is wired here to
// RetryButtonClicked through the id of the Connectivity object; Quit has no onClick entry in the
// scene.
constexpr const char* kScene = R"(
    {"name": "Connectivity", "id": "check", "components": [
        {"type": "CheckOnline"},
        {"type": "NoConnectionPopUpControl", "_noConnectionPopUp": {"ref": "popup"}, "_checkOnline": {"ref": "check"}}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "PopUp", "id": "popup", "active": false, "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
            {"type": "NoConnectionPopUp", "retryButton": {"ref": "retry"}, "quitButton": {"ref": "quit"},
             "noConnectionText": {"ref": "message"}}],
         "children": [
            {"name": "Message", "id": "message", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "No connection"}]},
            {"name": "Retry", "id": "retry", "components": [{"type": "RectTransform"}, {"type": "Image"},
                {"type": "Button", "onClick": [{"target": "check", "component": "NoConnectionPopUpControl",
                                                "method": "RetryButtonClicked"}]}],
             "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "RETRY"}]}]},
            {"name": "Quit", "id": "quit", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}]})";

// A local server and a world whose check probes it. Reachability and address are set before the
// scene is loaded, so the check finds them from its first frame on.
struct Connectivity {
    // reachability as forced at start; url: the probe's address, the local server's when empty. The server's mode
    // can still be set before the first frame.
    explicit Connectivity(net::NetworkReachability reachability, const std::string& url = "") {
        Net().ForceReachability(reachability);
        Net().SetProbeUrl(url.empty() ? server.Url() : url);
        EXPECT_TRUE(world.Load(kScene));
    }
    net::Net& Net() { return world.Service<net::Net>(); }
    CheckOnline& Check() { return world.Get<CheckOnline>("Connectivity"); }
    NoConnectionPopUpControl& Control() { return world.Get<NoConnectionPopUpControl>("Connectivity"); }
    // Called while the popup is inactive too, so the lookup has to cover inactive objects.
    GameObject& PopUp() { return world.AnyObject("PopUp"); }
    bool PopUpOpen() { return PopUp().ActiveSelf(); }
    // Frames until pred holds, giving the server real time: at most five seconds of it.
    template <class Pred>
    bool Until(Pred pred) {
        // The limit is on the steady clock, because the server answers in real time while the
        // world's frames run as fast as they can be computed. The sleep in each pass leaves the
        // server time to work.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!pred() && std::chrono::steady_clock::now() < end) {
            world.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return pred();
    }

    // Declared before world, so it is built first and destroyed last: the world and its requests
    // are gone before the server is.
    LocalServer server;
    World world;
};

using R = net::NetworkReachability;

}  // namespace

TEST(CheckOnline, AirplaneModeOpensThePopUpEveryFrameWithoutARequest) {
    Connectivity c(R::NotReachable);
    c.world.Frames(10);
    // One line for ten frames: the check states its finding once, while the popup is opened again
    // in each frame.
    EXPECT_EQ(c.world.Logged("Not Connected to Internet"), 1u);
    // Zero although the line above contains this text, so Logged doesn't count a line that merely
    // contains it.
    EXPECT_EQ(c.world.Logged("Connected to Internet"), 0u);
    EXPECT_FALSE(c.Check()._onlineFlag);
    EXPECT_TRUE(c.PopUpOpen());
    EXPECT_EQ(c.world.Logged("Opening PopUp"), 11u) << "on the first frame, and again in every frame's update";
    EXPECT_EQ(c.server.Requests(), 0);
    EXPECT_EQ(c.Net().ActiveRequests(), 0u);

    c.Control().QuitButtonClicked();
    EXPECT_EQ(c.world.Logged("Quit Buton Clicked"), 1u);
    EXPECT_TRUE(c.world.engine().QuitRequested());
}

TEST(CheckOnline, OnlineOverEitherNetworkCanTransferDataAndNeverOpensThePopUp) {
    // Each network gets its own world and server, so line positions and request counts start from
    // nothing.
    for (R reachability : {R::ReachableViaLocalAreaNetwork, R::ReachableViaCarrierDataNetwork}) {
        Connectivity c(reachability);
        ASSERT_TRUE(c.Until([&] { return c.world.Logged(":\n Can Transfer Data") == 1; }));
        // The reachability line comes first and the probe's result second: being on a network is
        // stated before the probe has ended.
        const auto& lines = c.world.LogLines();
        EXPECT_EQ(lines[0].text, "Connected to Internet");
        EXPECT_EQ(lines[1].text, ":\n Can Transfer Data");
        EXPECT_TRUE(c.Check()._onlineFlag);
        EXPECT_FALSE(c.PopUpOpen());
        EXPECT_EQ(c.server.Requests(), 1);

        // A popup shown anyway closes at the retry.
        c.PopUp().SetActive(true);
        // With the flag already true the popup closes inside the call; no frame runs before it is
        // looked at.
        c.Control().RetryButtonClicked();
        EXPECT_EQ(c.world.Logged("Retry Buton Clicked"), 1u);
        EXPECT_FALSE(c.PopUpOpen());
    }
}

TEST(CheckOnline, AConnectionErrorAfterADelayOpensThePopUpOnTheNextFrame) {
    Connectivity c(R::ReachableViaLocalAreaNetwork);
    c.server.CloseAfter(300);
    // Waits until the request has reached the server, so the next five frames run while the
    // connection is still open. They have to be through before the server drops it.
    ASSERT_TRUE(c.Until([&] { return c.server.Requests() == 1; }));
    c.world.Frames(5);
    EXPECT_TRUE(c.Check()._onlineFlag) << "playable while the probe runs";
    EXPECT_FALSE(c.PopUpOpen());
    ASSERT_TRUE(c.Until([&] { return !c.Check()._onlineFlag; }));
    EXPECT_EQ(c.world.Logged(":\n Can't Transfer Data"), 1u);
    EXPECT_TRUE(c.PopUpOpen()) << "in the frame of the verdict: the check updates before its control";
}

TEST(CheckOnline, EndsOfTheProbeAndTheirVerdicts) {
    struct Case {
        const char* name;
        int status;      // what the server answers; 0: nothing listens
        bool online;     // the verdict after the probe
        const char* line;  // the result line, or null
    };
    // An HTTP error such as 404 or 500 means that a server was reached, so the flag stays true,
    // but neither result line is logged. Of these cases just the refused connection turns the flag
    // false.
    for (const Case& k : {Case{"ok", 200, true, ":\n Can Transfer Data"},
                          Case{"no content", 204, true, ":\n Can Transfer Data"},
                          Case{"not found", 404, true, nullptr},
                          Case{"server error", 500, true, nullptr},
                          Case{"refused", 0, false, ":\n Can't Transfer Data"}}) {
        SCOPED_TRACE(k.name);
        // A status of 0 picks an address where nothing listens; otherwise the empty string selects
        // the local server.
        Connectivity c(R::ReachableViaLocalAreaNetwork, k.status ? "" : LocalServer::RefusedUrl());
        c.server.Answer(k.status);
        c.world.Frames(1);
        // Asserted first, or the wait below could pass before the probe has begun.
        ASSERT_TRUE(c.Check().Checking());
        ASSERT_TRUE(c.Until([&] { return !c.Check().Checking(); }));
        EXPECT_EQ(c.Check()._onlineFlag, k.online);
        // Both texts are summed, so 404 and 500 expect no result line at all and the other three
        // exactly one of either kind.
        EXPECT_EQ(c.world.Logged(":\n Can Transfer Data") + c.world.Logged(":\n Can't Transfer Data"), k.line ? 1u : 0u);
        if (k.line) {
            EXPECT_EQ(c.world.LogLines()[1].text, k.line);
        }
        c.world.Frames(1);
        EXPECT_EQ(c.PopUpOpen(), !k.online);
    }
}

TEST(CheckOnline, AHangingProbeKeepsTheVerdictAndIsReleasedWithItsBehaviour) {
    Connectivity c(R::ReachableViaLocalAreaNetwork);
    c.server.Hang();
    ASSERT_TRUE(c.Until([&] { return c.server.Requests() == 1; }));
    // The probe doesn't give up within these 2 s: it is still checking, and the flag stays at
    // online.
    c.world.Seconds(2);
    EXPECT_TRUE(c.Check().Checking());
    EXPECT_TRUE(c.Check()._onlineFlag);
    EXPECT_EQ(c.Net().ActiveRequests(), 1u);
    // Destroying the object has to release the request although the server hasn't answered; the
    // frame lets that take effect.
    c.world.scene().Destroy(&c.world.Object("Connectivity"));
    c.world.Frames(1);
    EXPECT_EQ(c.Net().ActiveRequests(), 0u);
}

TEST(NoConnectionPopUpControl, RetryChecksAgainAndClosesThePopUpOnceOnline) {
    Connectivity c(R::NotReachable);
    c.world.Frames(2);
    ASSERT_TRUE(c.PopUpOpen());
    ui::Button& retry = *c.world.AnyObject("Retry").GetComponent<ui::Button>();
    ui::Text& label = *c.world.AnyObject("Label").GetComponent<ui::Text>();

    // Still no network: the test runs again, says so, and the popup stays.
    retry.Click();
    // No frame has run since the click, so the check answers within it. The retry line stays at 0,
    // as it comes with a retry that ends online.
    EXPECT_EQ(c.world.Logged("Not Connected to Internet"), 2u);
    EXPECT_EQ(c.world.Logged("Retry Buton Clicked"), 0u);
    c.world.Frames(1);
    EXPECT_TRUE(c.PopUpOpen());

    // The network comes back: the probe runs, the button says so and ignores presses meanwhile.
    c.Net().ForceReachability(R::ReachableViaLocalAreaNetwork);
    // A server that hangs keeps the probe open, which holds the retry in its middle state for the
    // checks below.
    c.server.Hang();
    retry.Click();
    EXPECT_TRUE(c.Control().Retrying());
    EXPECT_EQ(label.GetText(), "Checking...");
    EXPECT_FALSE(retry.Interactable());
    ASSERT_TRUE(c.Until([&] { return c.server.Requests() == 1; }));
    // The click meets a button that isn't interactable, while the direct call goes past the button
    // and has to be ignored by the control itself.
    retry.Click();
    c.Control().RetryButtonClicked();
    EXPECT_EQ(c.world.Logged("Connected to Internet"), 1u) << "no second probe";
    c.world.Frames(3);
    EXPECT_TRUE(c.PopUpOpen());
    EXPECT_TRUE(c.Check().Checking());
}

TEST(NoConnectionPopUpControl, ARetryWhoseProbeSucceedsClosesThePopUp) {
    Connectivity c(R::NotReachable);
    c.world.Frames(2);
    c.Net().ForceReachability(R::ReachableViaCarrierDataNetwork);
    // Answer and reachability are set before the retry, because it starts its check within the
    // call.
    c.server.Answer(200);
    c.Control().RetryButtonClicked();
    ASSERT_TRUE(c.Until([&] { return !c.Control().Retrying(); }));
    EXPECT_EQ(c.world.Logged(":\n Can Transfer Data"), 1u);
    EXPECT_EQ(c.world.Logged("Retry Buton Clicked"), 1u);
    EXPECT_FALSE(c.PopUpOpen());
    // The label goes back from Checking... to the text it had in the scene.
    EXPECT_EQ(c.world.AnyObject("Label").GetComponent<ui::Text>()->GetText(), "RETRY");
    // Compared with a count taken here, because the offline frames have opened the popup already.
    // The five frames would add five if the control still took the game for offline.
    const size_t opened = c.world.Logged("Opening PopUp");
    c.world.Frames(5);
    EXPECT_EQ(c.world.Logged("Opening PopUp"), opened);
}
