// The stand-in game scene played through: the check finds the local server, the player dies three times, and the
// game-over panel's restart goes through the house ad back into a fresh game scene. The presses are input-script
// steps on the screen's controls.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LocalServer.h"
#include "enemy/Jumpscare.h"
#include "game/GameManager.h"
#include "platform/ads/HouseAds.h"
#include "platform/core/Engine.h"
#include "platform/net/Net.h"
#include "services/AdMobAdsManager.h"
#include "support/World.h"

using namespace ovelka;
using namespace ovelka::test;

namespace {

struct Playthrough {
    Playthrough() {
        EXPECT_TRUE(world.engine().scenes().LoadBuildList(world.engine().AssetPath("scenes/build-list.json")));
        world.Service<net::Net>().ForceReachability(net::NetworkReachability::ReachableViaLocalAreaNetwork);
        world.Service<net::Net>().SetProbeUrl(server.Url());
        world.engine().scenes().LoadScene("ExperimentScene");
        world.Frames(1);
    }
    ads::HouseAds& Ads() { return static_cast<ads::HouseAds&>(world.Service<ads::AdNetwork>()); }
    GameManager& Manager() { return *world.scene().FindObjectOfType<GameManager>(); }
    bool Active(const char* name) { return world.AnyObject(name).ActiveSelf(); }
    // Closes a shown house ad with its close button, once the countdown has let it show.
    void CloseAdIfShown() {
        if (!Ads().Showing()) return;
        world.Seconds(3.1);
        ASSERT_TRUE(Ads().CloseAvailable());
        world.Input("press HouseAdCard/Card/Close");
        world.Frames(3);
        ASSERT_FALSE(Ads().Showing());
    }

    LocalServer server;
    World world;
};

}  // namespace

TEST(GameFlowPlaythrough, DiesThreeTimesAndRestartsThroughTheHouseAd) {
    Playthrough p;
    ASSERT_EQ(p.world.scene().Name(), "ExperimentScene");
    // The probe is real loopback I/O: the server gets real time (at most five seconds) to answer.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (p.world.Logged(":\n Can Transfer Data") == 0 && std::chrono::steady_clock::now() < end) {
        p.world.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    p.world.Seconds(2);
    EXPECT_EQ(p.world.Logged(":\n Can Transfer Data"), 1u);
    EXPECT_FALSE(p.Active("NoConnectionPopUp"));
    ASSERT_TRUE(p.world.scene().FindObjectOfType<AdMobAdsManager>()->InterstitialReady());

    for (int death = 1; death <= 3; ++death) {
        Jumpscare::JumpScareOccured.Raise();
        p.world.Seconds(1);
        p.CloseAdIfShown();
        p.world.Seconds(3.5);
        EXPECT_FALSE(p.Active("BlackPanel")) << death;
        EXPECT_EQ(p.Active("GameOverPanel"), death == 3) << death;
    }
    EXPECT_EQ(p.Manager().RespawnCount(), 2);

    // Wait for the interstitial that a last toss may have used up to be loaded again.
    for (int i = 0; i < 120 && !p.world.scene().FindObjectOfType<AdMobAdsManager>()->InterstitialReady(); ++i)
        p.world.Frames(1);
    p.world.Input("press FlowCanvas/GameOverPanel/Restart");
    p.world.Frames(2);
    ASSERT_TRUE(p.Ads().Showing());
    EXPECT_EQ(p.world.engine().time().TimeScale(), 0);
    EXPECT_EQ(p.world.scene().Name(), "ExperimentScene");
    p.CloseAdIfShown();
    EXPECT_EQ(p.world.engine().time().TimeScale(), 1);
    EXPECT_EQ(p.Manager().RespawnCount(), 0) << "a fresh game scene";
    EXPECT_FALSE(p.Active("GameOverPanel"));
    EXPECT_EQ(p.world.Logged("Interstitial ad full screen content closed."), p.world.Logged("Showing interstitial ad."));
}
