// The ads manager over the house-ad network: the lines of every ad event in their order, the pause while an
// interstitial is up, the close action, the card modal to the pause keys and closed by Back, reloads and retries,
// banners, rewarded ads, the identifier rule, and callbacks that arrive after the manager's scene has gone.
#include <gtest/gtest.h>

#include "game/PauseMenu.h"
#include "platform/ads/HouseAds.h"
#include "platform/core/Engine.h"
#include "services/AdMobAdsManager.h"
#include "support/World.h"

using namespace ovelka;
using namespace ovelka::test;

namespace {

// The unit that a manager without extra fields asks for; its load line ends with it.
constexpr const char* kTestInterstitial = "ca-app-pub-3940256099942544/1033173712";

// A world with one manager named Ads, and helpers to run it until something happens and to read
// what it logged meanwhile. The network's answers arrive while frames run, so a test calls a
// method, steps the world and then looks.
struct Ads {
    // fields: the manager's; objects: more of the scene, each after a comma.
    explicit Ads(const std::string& fields = "", const std::string& objects = "") {
        // Loaded first, so that a test can later go to a scene such as TestRoom by its name.
        EXPECT_TRUE(world.engine().scenes().LoadBuildList(world.engine().AssetPath("scenes/build-list.json")));
        // fields lands inside the component's braces right after its type, so it too has to begin
        // with a comma or be empty.
        EXPECT_TRUE(
            world.Load(R"({"name": "Ads", "components": [{"type": "AdMobAdsManager")" + fields + "}]}" + objects));
    }
    AdMobAdsManager& Manager() { return world.Get<AdMobAdsManager>("Ads"); }
    // The cast isn't checked at run time: it relies on World having a HouseAds as its ad network.
    ads::HouseAds& Network() { return static_cast<ads::HouseAds&>(world.Service<ads::AdNetwork>()); }
    // Frames until pred holds, for at most seconds.
    template <class Pred>
    bool Until(Pred pred, double seconds = 3) {
        // pred is asked before each frame, so a condition that already holds costs no time; 3 s
        // allow at most 180 frames. The call after the loop covers a condition met in the last
        // frame.
        for (int i = 0; i < int(seconds * 60) && !pred(); ++i) world.Frames(1);
        return pred();
    }
    // A failed ASSERT in here returns from this helper alone; the calling test is marked as failed
    // but carries on.
    void WaitForInterstitial() { ASSERT_TRUE(Until([&] { return Manager().InterstitialReady(); })); }
    // The texts logged from here on.
    void Mark() { mark = world.LogLines().size(); }
    // Copies the texts from the mark to the end of the log and leaves the mark where it is, so a
    // second call returns the same lines again plus newer ones.
    std::vector<std::string> Since() {
        std::vector<std::string> out;
        for (size_t i = mark; i < world.LogLines().size(); ++i) out.push_back(world.LogLines()[i].text);
        return out;
    }
    float TimeScale() { return world.engine().time().TimeScale(); }

    World world;
    size_t mark = 0;
};

using Lines = std::vector<std::string>;

}  // namespace

// Follows one interstitial from load to close. The log is compared as whole lists between marks,
// so an extra, missing or swapped line fails the test as well as a wrong text.
TEST(AdMobAdsManager, InitialisesLoadsAndLogsAShownInterstitialsEventsInOrder) {
    Ads a;
    a.WaitForInterstitial();
    EXPECT_EQ(a.world.Logged("Ads Initialised"), 1u);
    EXPECT_EQ(a.world.Logged(std::string("Interstitial ad loaded with response : House card #1 for ") +
                             kTestInterstitial),
              1u);
    int closes = 0;
    // The action logs a line of its own, which puts it into the compared list and pins down when
    // it runs: before the closed lines and the reload.
    a.Manager().SetADCloseAction([&] {
        ++closes;
        a.world.engine().log().Info("close action");
    });

    a.Mark();
    a.Manager().ShowInterstitialAd();
    // Checked before a frame has run: the call itself stops time.
    EXPECT_EQ(a.TimeScale(), 0);
    a.world.Frames(1);
    a.Network().Pay(1200, "USD");
    a.Network().Click();
    a.world.Frames(1);
    EXPECT_EQ(a.Since(), (Lines{"Showing interstitial ad.", "Interstitial ad full screen content opened.",
                               "Interstitial ad recorded an impression.", "Interstitial ad paid 1200 USD.",
                               "Interstitial ad was clicked."}));
    const double gameTime = a.world.engine().time().GameTime();
    a.world.Seconds(2);
    EXPECT_EQ(a.world.engine().time().GameTime(), gameTime) << "game time stands while the ad is up";

    a.Mark();
    a.Network().Close();
    a.world.Frames(1);
    EXPECT_EQ(a.TimeScale(), 1);
    EXPECT_EQ(a.Since(), (Lines{"close action", "Interstitial ad full screen content closed.",
                               "Interstitial Ad full screen content closed.", "Loading the interstitial ad."}));

    // The close action stays armed for every later close.
    a.WaitForInterstitial();
    // Shown without setting the action again: closes reaches 2 only if the first close left it in
    // place.
    a.Manager().ShowInterstitialAd();
    a.world.Frames(1);
    a.Network().Close();
    a.world.Frames(1);
    EXPECT_EQ(closes, 2);
}

// Runs four keys, each pressed before and after the close button shows, eight presses in all.
// Three of them close the card: escape, back and buttonEast once the button is there. Start leaves
// it up both times, and none of the eight may open the pause menu or pause the engine.
TEST(AdMobAdsManager, AnInterstitialIsModalToThePauseKeysAndBackClosesItOnceItsCloseButtonShows) {
    Ads a("", R"(, {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
                  {"name": "Pause", "components": [{"type": "PauseMenu"}]})");
    // Connects the pad that the last two cases press.
    a.world.Input("pad 0 added");
    struct Case {
        const char* device;
        const char* key;
        bool back;
    };
    for (const auto& [device, key, back] : {Case{"key", "escape", true}, Case{"key", "back", true},
                                            Case{"pad 0", "buttonEast", true}, Case{"pad 0", "start", false}}) {
        for (const bool closeShown : {false, true}) {
            SCOPED_TRACE(std::string(key) + (closeShown ? " after" : " before") + " the close button shows");
            // Each pass uses up the loaded ad, so the next one waits for the reload that follows
            // the close.
            a.WaitForInterstitial();
            a.Manager().ShowInterstitialAd();
            a.world.Frames(1);
            ASSERT_TRUE(a.Network().Showing());
            if (closeShown) {
                // The time scale is 0 here, so the countdown that brings the close button can't
                // hang on game time.
                ASSERT_TRUE(a.Until([&] { return a.Network().CloseAvailable(); }, 5));
            }
            // Down and up get a frame each, so a handler of either edge has had its chance before
            // the checks.
            a.world.Input(std::string(device) + " down " + key);
            a.world.Frames(1);
            a.world.Input(std::string(device) + " up " + key);
            a.world.Frames(1);
            const bool closes = back && closeShown;
            EXPECT_EQ(a.Network().Showing(), !closes);
            EXPECT_EQ(a.TimeScale(), closes ? 1 : 0);
            EXPECT_FALSE(a.world.Get<PauseMenu>("Pause").IsPaused()) << "the pause overlay opened under the card";
            EXPECT_FALSE(a.world.engine().Paused());
            // The key has closed the card already. The steps below close the ones still up, so
            // that the next pass starts with time running and a reload under way.
            if (closes) continue;
            // The card's countdown ran on: its close button shows, and closes it.
            ASSERT_TRUE(a.Until([&] { return a.Network().CloseAvailable(); }, 5));
            a.Network().Close();
            a.world.Frames(1);
            EXPECT_EQ(a.TimeScale(), 1);
            EXPECT_FALSE(a.world.engine().Paused());
        }
    }
}

// Covers a show that stops time and then doesn't open: unless the failure restored the time scale,
// the game would stay frozen with no ad to close.
TEST(AdMobAdsManager, AFailureToOpenResumesTimeLogsTwiceAndLoadsAgain) {
    Ads a;
    a.WaitForInterstitial();
    a.Network().FailNextShow("Ad expired.");
    a.Mark();
    a.Manager().ShowInterstitialAd();
    // Still 0, because the failure is delivered in the next frame.
    EXPECT_EQ(a.TimeScale(), 0);
    a.world.Frames(1);
    EXPECT_EQ(a.TimeScale(), 1);
    const std::string failed = "Interstitial ad failed to open full screen content with error : Ad expired.";
    EXPECT_EQ(a.Since(), (Lines{"Showing interstitial ad.", failed, failed, "Loading the interstitial ad."}));
    a.world.ExpectLog(LogLevel::Error, failed, 2);
    a.WaitForInterstitial();
}

TEST(AdMobAdsManager, NotReadyBeforeTheFirstLoadAndAFailedLoadIsRetriedAfterADoublingDelay) {
    Ads a;
    // Two failures are armed before the first frame. They take the first load and the first retry;
    // the third load has none left and succeeds.
    a.Network().FailNextLoad("No fill.");
    a.Network().FailNextLoad("No fill.");
    // Nothing is loaded yet, so the call logs an error and leaves time running: no close would
    // come to restart it.
    a.Manager().ShowInterstitialAd();
    a.world.ExpectLog(LogLevel::Error, "Interstitial ad is not ready yet.");
    EXPECT_EQ(a.TimeScale(), 1);

    const std::string failed = "interstitial ad failed to load an ad with error : No fill.";
    ASSERT_TRUE(a.Until([&] { return a.world.Logged(failed) == 1; }));
    // The first wait is bracketed: after 29.5 s there is still one loading line, after 31.5 s
    // there are two.
    a.world.Seconds(29.5);
    EXPECT_EQ(a.world.Logged("Loading the interstitial ad."), 1u) << "not before 30 s";
    a.world.Seconds(2);
    EXPECT_EQ(a.world.Logged("Loading the interstitial ad."), 2u);
    ASSERT_TRUE(a.Until([&] { return a.world.Logged(failed) == 2; }));
    a.world.Seconds(59);
    EXPECT_EQ(a.world.Logged("Loading the interstitial ad."), 2u) << "the second wait is 60 s";
    a.world.Seconds(2);
    EXPECT_EQ(a.world.Logged("Loading the interstitial ad."), 3u);
    a.WaitForInterstitial();
    a.world.ExpectLog(LogLevel::Error, failed, 2);
}

TEST(AdMobAdsManager, ANewBannerViewReplacesTheOldOneAndDestroyWithoutOneSaysNothing) {
    Ads a;
    // Waiting for the interstitial first gives it number 1 and keeps its lines ahead of the mark,
    // which is why the banner below is #2.
    a.WaitForInterstitial();
    a.Mark();
    a.Manager().DestroyBannerAd();
    EXPECT_EQ(a.Since(), Lines{});

    a.Manager().ShowBannerAd();
    ASSERT_TRUE(a.Until([&] { return a.world.Exists("HouseAdBanner"); }));
    // Asks for a new view while the old one is on screen. The creating line comes first and the
    // old view's destruction after it.
    a.Manager().CreateBannerView();
    a.world.Frames(1);
    EXPECT_FALSE(a.world.Exists("HouseAdBanner")) << "the old banner is gone from the screen";
    EXPECT_EQ(a.Since(), (Lines{"Creating banner view", "Loading banner ad.",
                               "Banner view loaded an ad with response : House banner #2 for "
                               "ca-app-pub-3940256099942544/6300978111",
                               "Banner view recorded an impression.", "Creating banner view",
                               "Destroying banner view."}));
    // The new view exists although no second loading line was logged: creating a view doesn't fill
    // it.
    EXPECT_TRUE(a.Manager().HasBannerView());
}

TEST(AdMobAdsManager, RewardedAdsPauseNothingAndOnlyLogTheirReward) {
    Ads a;
    a.Mark();
    a.Manager().ShowRewardedAd();
    EXPECT_EQ(a.Since(), Lines{}) << "nothing loaded: not even a line";

    a.Manager().LoadRewardedAd();
    ASSERT_TRUE(a.Until([&] { return a.Manager().HasRewardedAd(); }));
    // Marked after the load, so the list below starts with the opening and holds no load lines.
    a.Mark();
    a.Manager().ShowRewardedAd();
    a.world.Frames(1);
    EXPECT_EQ(a.TimeScale(), 1);
    a.Network().Close();
    a.world.Frames(1);
    EXPECT_EQ(a.Since(), (Lines{"Rewarded ad full screen content opened.", "Rewarded ad recorded an impression.",
                               "Rewarded ad rewarded the user. Type: coins, amount: 10.",
                               "Rewarded ad full screen content closed."}));
    // Unlike an interstitial, a closed rewarded ad starts no new load: the count stays at the one
    // asked for above.
    a.world.Seconds(3);
    EXPECT_EQ(a.world.Logged("Loading the rewarded ad."), 1u) << "not loaded again by itself";
}

TEST(AdMobAdsManager, TheTestFlagPicksTheUnitIdentifiers) {
    struct Case {
        const char* fields;
        const char* line;
    };
    // Without fields the built-in test unit is used, _testInterstitialID replaces it, and with
    // _testMode false InterstitialID is taken, which the house network refuses to fill.
    for (const Case& c : {
             Case{"", "Interstitial ad loaded with response : House card #1 for "
                      "ca-app-pub-3940256099942544/1033173712"},
             Case{R"(, "_testInterstitialID": "ca-app-pub-3940256099942544/0000000001")",
                  "Interstitial ad loaded with response : House card #1 for ca-app-pub-3940256099942544/0000000001"},
             Case{R"(, "_testMode": false, "InterstitialID": "ca-app-pub-1111/2222")",
                  "interstitial ad failed to load an ad with error : No fill: house ads serve the public test units "
                  "only (ca-app-pub-1111/2222)"},
         }) {
        Ads a(c.fields);
        EXPECT_TRUE(a.Until([&] { return a.world.Logged(c.line) == 1; })) << c.line;
        // The lower-case first letter tells the failure line, logged as an error, from the two
        // load lines, which begin with a capital.
        if (std::string(c.line).starts_with("interstitial")) a.world.ExpectLog(LogLevel::Error, c.line);
    }
}

TEST(AdMobAdsManager, CallbacksAfterTheScenesUnloadAreDropped) {
    Ads a;
    a.WaitForInterstitial();
    a.Manager().ShowInterstitialAd();
    a.world.Frames(1);
    // Set while the ad is up, so the close below leads out of the scene that the manager lives in.
    a.Manager().SetADCloseAction([&] { a.world.engine().scenes().LoadScene("TestRoom"); });
    a.Network().Close();
    a.world.Frames(1);  // the close loads another scene; the reload it started answers into nothing
    ASSERT_EQ(a.world.scene().Name(), "TestRoom");
    a.world.Seconds(2);
    // The first load took #1, so an answer to the reload would be logged with #2; its absence
    // shows that the answer was dropped.
    EXPECT_EQ(a.world.Logged(std::string("Interstitial ad loaded with response : House card #2 for ") + kTestInterstitial),
              0u);
    // Zero also rules out that the answer is merely still queued.
    EXPECT_EQ(a.Network().PendingDeliveries(), 0u);
}
