// The game manager: what each death does with the default and configured lives and delays, the coin toss of the
// interstitial, the restart through the house ad (and without one), and a respawn outliving its scene.
#include <gtest/gtest.h>

#include "enemy/Jumpscare.h"
#include "game/GameManager.h"
#include "platform/ads/HouseAds.h"
#include "platform/core/Engine.h"
#include "services/AdMobAdsManager.h"
#include "support/World.h"

using namespace ovelka;
using namespace ovelka::test;

namespace {

// A floorless stand-in of the game scene: the player, the ghost (asleep), the respawn point, a rotated planks
// template, the two panels, the ads manager (house ads, loading within a second) and the manager.
std::string Scene(const std::string& managerFields, bool withAds) {
    // The manager's fields are pasted straight after its last reference, so they must be empty or
    // begin with a comma: ", \"_totalRespawns\": 1". The closing brackets come after them. The ads
    // object brings its own trailing comma, so leaving it out still gives valid text.
    return std::string(withAds ? R"({"name": "Ads", "components": [{"type": "AdMobAdsManager"}]},)" : "") + R"(
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]}, {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Player", "id": "player", "position": [5, 0, 5], "components": [
            {"type": "CharacterController", "center": [0, 0.9, 0], "height": 1.8, "radius": 0.35},
            {"type": "MovementController"}]},
        {"name": "Ovelka", "id": "ovelka", "active": false},
        {"name": "RespawnPoint", "id": "respawn", "position": [-2, 0, 1]},
        {"name": "Planks", "id": "planks", "position": [1, 2, 3], "rotation": [0, 40, 10]},
        {"name": "BlackPanel", "id": "black", "active": false},
        {"name": "GameOverPanel", "id": "gameover", "active": false},
        {"name": "GameManager", "components": [{"type": "GameManager", "_ovelkaTransform": {"ref": "ovelka"},
            "_playerTransform": {"ref": "player"}, "_playerRespawnPoint": {"ref": "respawn"},
            "_blackPanel": {"ref": "black"}, "_gameOverPanel": {"ref": "gameover"},
            "_barricadingPlanks": {"ref": "planks"})" + managerFields + "}]}";
}

struct Flow {
    // withAds false: no ads manager, so no coin toss shows anything.
    explicit Flow(const std::string& fields = "", bool withAds = false) {
        EXPECT_TRUE(world.engine().scenes().LoadBuildList(world.engine().AssetPath("scenes/build-list.json")));
        EXPECT_TRUE(world.Load(Scene(fields, withAds)));
        // The counter is static, so it outlives each test's Flow and has to be set back before the
        // handler is added.
        Respawns = 0;
        GameManager::Respawned.Add(&Any("GameManager"), [] { ++Respawns; });
        world.Frames(1);
    }
    // A kill: the jump scare's event.
    void Die() { Jumpscare::JumpScareOccured.Raise(); }
    GameObject& Any(std::string_view name) { return world.AnyObject(name); }
    bool Active(std::string_view name) { return Any(name).ActiveSelf(); }
    // Counts the copies only: the template itself is named "Planks" without the suffix.
    int Planks() {
        int n = 0;
        for (auto& o : world.scene().Objects()) n += o->Name() == "Planks(Clone)";
        return n;
    }
    // The cast is unchecked and holds only while the registered ad network is the house one.
    ads::HouseAds& Ads() { return static_cast<ads::HouseAds&>(world.Service<ads::AdNetwork>()); }
    // Runs up to 180 frames and stops as soon as an ad is loaded. It needs a Flow made with ads,
    // since it looks up the "Ads" object. A failed ASSERT leaves only this helper; the calling
    // test goes on.
    void WaitForInterstitial() {
        for (int i = 0; i < 180 && !world.Get<AdMobAdsManager>("Ads").InterstitialReady(); ++i) world.Frames(1);
        ASSERT_TRUE(world.Get<AdMobAdsManager>("Ads").InterstitialReady());
    }
    vec3 PlayerAt() { return Any("Player").transform().Position(); }

    static inline int Respawns = 0;
    World world;
};

}  // namespace

TEST(GameManager, ThreeDeathsWithTheDefaults) {
    Flow f;
    // The template is switched off so that the check on the copies further down can tell that they
    // take over its active state.
    f.Any("Planks").SetActive(false);
    for (int death = 1; death <= 2; ++death) {
        // The ghost is put to sleep and the player moved away again before each death, so every
        // round has to wake the one and send back the other anew.
        f.Any("Ovelka").SetActive(false);
        f.Any("Player").transform().SetPosition({5, 0, 5});
        f.Die();
        EXPECT_TRUE(f.Active("Ovelka")) << death;
        // The ghost is awake as soon as the event returns, but the player's position is read only
        // after a frame.
        f.world.Frames(1);
        EXPECT_LT(glm::distance(f.PlayerAt(), vec3(-2, 0, 1)), 0.1f) << "sent to the respawn point";
        EXPECT_EQ(f.Planks(), death);
        EXPECT_EQ(f.world.Get<GameManager>("GameManager").RespawnCount(), death);
        EXPECT_FALSE(f.Active("BlackPanel"));
        // Counted from the death, the four checks come at 0.85, 0.90, 3.86 and 3.91 s, each plus
        // the single frame run above. They bracket the default delays of 900 and 3900 ms. The
        // respawn event is still one behind at the first check and has caught up at the second,
        // together with the panel.
        f.world.Seconds(0.85);
        EXPECT_FALSE(f.Active("BlackPanel")) << "before 900 ms";
        EXPECT_EQ(Flow::Respawns, death - 1);
        f.world.Seconds(0.05);
        EXPECT_TRUE(f.Active("BlackPanel")) << "after 900 ms";
        EXPECT_EQ(Flow::Respawns, death);
        f.world.Seconds(2.96);
        EXPECT_TRUE(f.Active("BlackPanel")) << "before 3900 ms";
        f.world.Seconds(0.05);
        EXPECT_FALSE(f.Active("BlackPanel")) << "after 3900 ms";
    }
    for (auto& o : f.world.scene().Objects())
        if (o->Name() == "Planks(Clone)") {
            EXPECT_FALSE(o->ActiveSelf()) << "the template's active state";
            // The quaternion lists w first. The template is turned by 40 and 10 degrees, so a copy
            // that took over its rotation would fail here, while the position must be the
            // template's.
            EXPECT_EQ(o->transform().Rotation(), quat(1, 0, 0, 0)) << "identity rotation";
            EXPECT_NEAR(glm::distance(o->transform().Position(), vec3(1, 2, 3)), 0, 1e-5);
        }

    // Two deaths were survived, so with the default lives the third is the last: the game-over
    // panel opens inside the event, and no planks or respawn follow.
    f.Any("Ovelka").SetActive(false);
    f.Any("Player").transform().SetPosition({5, 0, 5});
    f.Die();
    EXPECT_TRUE(f.Active("GameOverPanel"));
    EXPECT_TRUE(f.Active("Ovelka"));
    f.world.Frames(1);
    EXPECT_LT(glm::distance(f.PlayerAt(), vec3(-2, 0, 1)), 0.1f) << "the last death still sends the player back";
    // Longer than both default delays, so a respawn sequence started by mistake would have raised
    // its event by now.
    f.world.Seconds(5);
    EXPECT_EQ(Flow::Respawns, 2);
    EXPECT_EQ(f.Planks(), 2);
    EXPECT_FALSE(f.Active("BlackPanel"));
}

TEST(GameManager, OneLifeMakesTheFirstDeathFinal) {
    // The total counts the final death as well: with 1 there is no respawn at all.
    Flow f(R"(, "_totalRespawns": 1)");
    f.Die();
    EXPECT_TRUE(f.Active("GameOverPanel"));
    EXPECT_EQ(f.Planks(), 0);
    f.world.Seconds(4);
    EXPECT_EQ(Flow::Respawns, 0);
    EXPECT_FALSE(f.Active("BlackPanel"));
}

TEST(GameManager, ANoughtDelayShowsThePanelInsideTheDeath) {
    Flow f(R"(, "_blackPanelActivationDelay": 0, "_blackPanelDeactivationDelay": 500)");
    // No frame runs before the next two checks, so with a delay of 0 the panel and the event must
    // both come inside the raise itself.
    f.Die();
    EXPECT_TRUE(f.Active("BlackPanel"));
    EXPECT_EQ(Flow::Respawns, 1);
    f.world.Seconds(0.52);
    EXPECT_FALSE(f.Active("BlackPanel"));
}

TEST(GameManager, AboutHalfOfManyRespawnsShowAnInterstitial) {
    // A thousand lives keep all 200 deaths short of the final one, and the zero delays let each
    // respawn run without waiting.
    Flow f(R"(, "_totalRespawns": 1000, "_blackPanelActivationDelay": 0, "_blackPanelDeactivationDelay": 0)", true);
    f.WaitForInterstitial();
    int shown = 0;
    constexpr int kDeaths = 200;
    for (int i = 0; i < kDeaths; ++i) {
        f.Die();
        if (f.Ads().Showing()) {
            ++shown;
            EXPECT_EQ(f.world.engine().time().TimeScale(), 0);
            // Closing uses up the ad, so the next one is awaited before the next death. Otherwise
            // a toss that asked for an ad would find none, log an error and be missing from the
            // count.
            f.Ads().Close();
            f.WaitForInterstitial();
        }
    }
    // Not shown: the ads manager's error, and the respawn goes on.
    f.world.ExpectLog(LogLevel::Error, "Interstitial ad is not ready yet.", 0);
    // A fair toss gives about 100 of 200 with a standard deviation near 7, so the limits of 80 and
    // 120 lie almost three deviations away.
    EXPECT_GT(shown, kDeaths * 4 / 10);
    EXPECT_LT(shown, kDeaths * 6 / 10);
    EXPECT_EQ(f.world.engine().time().TimeScale(), 1);
}

TEST(GameManager, WithNoInterstitialLoadedTheRespawnGoesOnAfterTheError) {
    Flow f(R"(, "_totalRespawns": 100, "_blackPanelActivationDelay": 0, "_blackPanelDeactivationDelay": 100)", true);
    // Set before time runs on, so that the load fails and no ad is ready for the deaths below.
    f.Ads().FailNextLoad("No fill.");
    f.world.Seconds(1.5);
    f.world.ExpectLog(LogLevel::Error, "interstitial ad failed to load an ad with error : No fill.");
    constexpr int kDeaths = 40;
    for (int i = 0; i < kDeaths; ++i) {
        f.Die();
        EXPECT_TRUE(f.Active("BlackPanel"));
        f.world.Seconds(0.12);
        EXPECT_FALSE(f.Active("BlackPanel"));
    }
    // Each toss that asks for an ad logs this error once, so the log tells how often the coin came
    // up that way. It is random, so the number is read first and then given to ExpectLog as the
    // exact count.
    const int asked = int(f.world.Logged("Interstitial ad is not ready yet."));
    EXPECT_GT(asked, kDeaths / 4);
    EXPECT_LT(asked, kDeaths * 3 / 4);
    f.world.ExpectLog(LogLevel::Error, "Interstitial ad is not ready yet.", asked);
    // Every death must lead to a respawn, whichever way its toss fell.
    EXPECT_EQ(Flow::Respawns, kDeaths);
    EXPECT_EQ(f.world.engine().time().TimeScale(), 1);
}

TEST(GameManager, RestartLoadsTheGameSceneOnlyOnceTheInterstitialCloses) {
    // With one life the death goes straight to the game-over panel, so the loaded ad is still
    // there for the restart.
    Flow f(R"(, "_totalRespawns": 1)", true);
    f.WaitForInterstitial();
    f.Die();
    f.world.Get<GameManager>("GameManager").RestartGame();
    EXPECT_TRUE(f.Ads().Showing());
    // Time alone must not start the load: two seconds on, the ad still holds the game paused and
    // no scene is pending.
    f.world.Seconds(2);
    EXPECT_EQ(f.world.engine().time().TimeScale(), 0);
    EXPECT_FALSE(f.world.engine().scenes().LoadPending());
    EXPECT_TRUE(f.Active("GameOverPanel"));

    f.Ads().Close();
    f.world.Frames(1);  // the close arrives at the input step; the scene switches right after it
    EXPECT_EQ(f.world.scene().Name(), "ExperimentScene");
    EXPECT_EQ(f.world.engine().time().TimeScale(), 1);
    // The manager is looked up again in the new scene, where its count starts from 0.
    EXPECT_EQ(f.world.scene().FindObjectOfType<GameManager>()->RespawnCount(), 0);
}

TEST(GameManager, RestartWithNoInterstitialReadyLoadsTheGameSceneAtOnce) {
    // There is no wait for an ad here, so the restart comes after a single frame, with none loaded
    // yet.
    Flow f(R"(, "_totalRespawns": 1)", true);
    f.Die();
    f.world.Get<GameManager>("GameManager").RestartGame();
    f.world.ExpectLog(LogLevel::Error, "Interstitial ad is not ready yet.");
    EXPECT_FALSE(f.Ads().Showing());
    EXPECT_EQ(f.world.engine().time().TimeScale(), 1);
    // The restart only requests the scene; the switch is seen after the next frame.
    f.world.Frames(1);
    EXPECT_EQ(f.world.scene().Name(), "ExperimentScene");
}

TEST(GameManager, ARespawnWaitingAtAnUnloadEndsWithoutTouchingTheGonePanels) {
    Flow f;
    f.Die();
    // Well before the 900 ms of the first delay, so the sequence is still waiting when its scene
    // goes.
    f.world.Seconds(0.2);
    f.world.engine().scenes().LoadScene("TestRoom");
    f.world.Frames(1);
    ASSERT_EQ(f.world.scene().Name(), "TestRoom");
    f.world.Seconds(4.5);  // the sequence's waits end in the new scene, which it leaves alone
    // With 4.7 s gone since the death, both delays are over. A count of 0 shows that the sequence
    // ended instead of waiting on for a scene that no longer exists.
    EXPECT_EQ(f.world.engine().realtimeSequences().Waiting(), 0u);
}
