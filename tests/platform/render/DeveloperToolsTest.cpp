// The developer tools behind the overlay (F1), headless: the keys of the input script show it and fly its camera,
// its time scale stands beside the game's and the app's pause without undoing either, the player is not driven
// while the camera flies, and what it draws is collected only while it shows.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/DeveloperTools.h"
#include "support/World.h"

namespace ovelka::test {
namespace {

using render::DeveloperTools;

// A main camera at (0, 1.6, 0) looking along +Z, and a trigger and a wall for the debug drawing.
constexpr const char* kRoom = R"(
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, 0],
     "components": [{"type": "Camera", "fieldOfView": 50}]},
    {"name": "Wall", "position": [0, 1, 5], "components": [{"type": "BoxCollider", "size": [4, 2, 0.2]}]},
    {"name": "Zone", "position": [3, 1, 0],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]}]})";

struct Tools : testing::Test {
    World world;
    DeveloperTools& tools = world.Service<DeveloperTools>();
    const DebugDraw& draw = world.engine().debugDraw();
    void SetUp() override { ASSERT_TRUE(world.Load(kRoom)); }
    // A key pressed and let go in the next frame.
    void Tap(const char* key) {
        world.Input(std::string("key down ") + key);
        world.Frames(1);
        world.Input(std::string("key up ") + key);
        world.Frames(1);
    }
    double GameSecondsOver(double realSeconds) {
        const double before = world.engine().time().GameTime();
        world.Seconds(realSeconds);
        return world.engine().time().GameTime() - before;
    }
};

TEST_F(Tools, F1ShowsAndHidesTheOverlayAndItsDrawingsAndTheGameNeverSeesTheKey) {
    EXPECT_FALSE(tools.Shown());
    Tap("f2");
    EXPECT_FALSE(tools.Flying()) << "the overlay's own keys wait for it to show";
    world.Input("key down f1");
    world.Frames(1);
    EXPECT_TRUE(tools.Shown());
    EXPECT_TRUE(draw.Enabled());
    EXPECT_TRUE(draw.OverlayShown()) << "what is for developers only shows with it";
    EXPECT_FALSE(world.Service<input::InputSystem>().GetDevices().keyboard.IsDown(input::Key::F1));
    world.Input("key up f1");
    world.Frames(2);
    EXPECT_TRUE(tools.Shown()) << "a press toggles once";
    Tap("f1");
    EXPECT_FALSE(tools.Shown());
    EXPECT_FALSE(draw.Enabled());
    EXPECT_FALSE(draw.OverlayShown());
}

TEST_F(Tools, CollectsNothingWhileHiddenAndEachLayerOnlyWhileItIsTicked) {
    world.Frames(3);
    EXPECT_TRUE(draw.Lines().empty());
    EXPECT_TRUE(draw.Triangles().empty());
    tools.SetShown(true);
    world.Frames(1);
    const size_t all = draw.Lines().size();
    ASSERT_GT(all, 0u) << "the wall and the trigger";
    // Each layer's lines go when it is unticked: the trigger's box, then the wall's.
    world.engine().debugDraw().SetLayerShown(DebugDraw::Layer::Triggers, false);
    world.Frames(1);
    const size_t withoutTrigger = draw.Lines().size();
    EXPECT_LT(withoutTrigger, all);
    EXPECT_GT(withoutTrigger, 0u);
    world.engine().debugDraw().SetLayerShown(DebugDraw::Layer::Colliders, false);
    world.Frames(1);
    EXPECT_TRUE(draw.Lines().empty());
    world.engine().debugDraw().SetLayerShown(DebugDraw::Layer::Triggers, true);
    world.Frames(1);
    EXPECT_EQ(draw.Lines().size(), all - withoutTrigger) << "the trigger alone";
    world.engine().debugDraw().SetLayerShown(DebugDraw::Layer::Colliders, true);

    // The game's drawings, through the hook, with their own box.
    int calls = 0;
    tools.AddDrawing("marker", [&](DebugDraw& d) {
        ++calls;
        d.AddLine(vec3(0), vec3(0, 1, 0), {1, 1, 1, 1});
    });
    world.Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(draw.Lines().size(), all + 1);
    tools.Drawings().back().shown = false;
    world.Frames(1);
    EXPECT_EQ(draw.Lines().size(), all);
    tools.Drawings().back().shown = true;
    tools.SetShown(false);
    world.Frames(2);
    EXPECT_EQ(calls, 1) << "hidden, the game draws nothing";
    EXPECT_TRUE(draw.Lines().empty());
}

TEST_F(Tools, TimeScaleKeysWaitForThePauseAndTheInterstitialAndUndoNeither) {
    Tap("f1");
    Tap("f6");
    EXPECT_FLOAT_EQ(tools.TimeScale(), 0.25f);
    EXPECT_NEAR(GameSecondsOver(1), 0.25, 1e-3);

    // The interstitial holds game time with the game's own scale; the developer's keys leave it held.
    Time& time = world.engine().time();
    time.SetTimeScale(0);
    Tap("f8");
    EXPECT_NEAR(GameSecondsOver(1), 0, 1e-9);
    EXPECT_EQ(time.TimeScale(), 0) << "the interstitial's scale is its own";
    time.SetTimeScale(1);  // the ad closed
    EXPECT_NEAR(GameSecondsOver(1), 4, 1e-3) << "the developer's 4x is still there";

    // The app's pause: game and real time stand, whatever the developer picks, and come back as they were.
    world.engine().SetPaused(PauseReason::Background, true);
    for (const char* key : {"f7", "f5", "f5"}) Tap(key);
    EXPECT_NEAR(GameSecondsOver(1), 0, 1e-9);
    EXPECT_TRUE(world.engine().Paused());
    world.engine().SetPaused(PauseReason::Background, false);
    EXPECT_FLOAT_EQ(tools.TimeScale(), 1);
    EXPECT_NEAR(GameSecondsOver(1), 1, 1e-3);

    // The developer's pause holds game time; the app's pause and return do not lift it, F5 does.
    Tap("f6");
    Tap("f5");
    EXPECT_NEAR(GameSecondsOver(1), 0, 1e-9);
    world.engine().SetPaused(PauseReason::Menu, true);
    world.Frames(2);
    world.engine().SetPaused(PauseReason::Menu, false);
    EXPECT_NEAR(GameSecondsOver(1), 0, 1e-9);
    Tap("f5");
    EXPECT_FLOAT_EQ(tools.TimeScale(), 0.25f) << "back to the speed before the pause";

    // Hidden, the game runs at its own speed again.
    Tap("f1");
    EXPECT_FLOAT_EQ(tools.TimeScale(), 1);
    EXPECT_EQ(time.TimeScale(), 1);
}

TEST_F(Tools, TheFlyCameraMovesOnItsOwnAndLandingGivesTheViewBack) {
    EXPECT_FALSE(tools.SetFlying(true)) << "only with the overlay";
    Tap("f1");
    Tap("f2");
    ASSERT_TRUE(tools.Flying());
    GameObject& main = world.Object("Main Camera");
    render::Camera* fly = tools.ViewCamera();
    ASSERT_NE(fly, nullptr);
    EXPECT_NE(fly, main.GetComponent<render::Camera>());
    EXPECT_EQ(render::Camera::Main(world.scene()), main.GetComponent<render::Camera>())
        << "the game's main camera stays what it was";
    EXPECT_FLOAT_EQ(fly->FieldOfView(), 50);
    EXPECT_EQ(fly->transform().Position(), vec3(0, 1.6f, 0)) << "it starts where the view was";

    // W for one second of real time, even with game time held: forward at the fly speed.
    Tap("f5");
    world.Input("key down w");
    world.Seconds(1);
    world.Input("key up w");
    world.Frames(1);
    const vec3 flown = fly->transform().Position();
    EXPECT_NEAR(flown.z, DeveloperTools::kFlySpeed, 0.1f);
    EXPECT_NEAR(flown.x, 0, 1e-4f);
    EXPECT_NEAR(flown.y, 1.6f, 1e-4f);
    EXPECT_EQ(main.transform().Position(), vec3(0, 1.6f, 0)) << "detached from the main camera";

    // A quarter turn to the right with the mouse held on its right button, then W again: along +X.
    const int pixels = int(90 / DeveloperTools::kMouseDegreesPerPixel);
    world.Input("mouse down right");
    world.Frames(1);
    world.Input("mouse move " + std::to_string(pixels) + " 0");
    world.Frames(1);
    world.Input("mouse up right");
    world.Input("key down w");
    world.Seconds(0.5);
    world.Input("key up w");
    world.Frames(1);
    EXPECT_NEAR(fly->transform().Position().x, DeveloperTools::kFlySpeed * 0.5f, 0.1f);
    EXPECT_NEAR(fly->transform().Position().z, flown.z, 0.05f);

    // The gamepad: the left stick pushed forward, now along +X as well; the shoulder up.
    world.Input("pad 0 added");
    world.Frames(1);
    const vec3 before = fly->transform().Position();
    world.Input("pad 0 axis leftY 1");
    world.Input("pad 0 down rightShoulder");
    world.Seconds(0.5);
    world.Input("pad 0 axis leftY 0");
    world.Input("pad 0 up rightShoulder");
    world.Frames(1);
    const vec3 moved = fly->transform().Position() - before;
    EXPECT_GT(moved.x, 0.5f);
    EXPECT_GT(moved.y, 0.5f);

    Tap("f2");
    EXPECT_FALSE(tools.Flying());
    EXPECT_EQ(tools.ViewCamera(), nullptr) << "the view is the main camera's again";
    world.Frames(1);
    EXPECT_FALSE(world.Exists("Developer Fly Camera")) << "its camera is gone";
}

TEST_F(Tools, HidingTheOverlayOrLoadingAnotherSceneLandsTheFlyCamera) {
    tools.SetShown(true);
    ASSERT_TRUE(tools.SetFlying(true));
    tools.SetShown(false);
    EXPECT_FALSE(tools.Flying());
    tools.SetShown(true);
    ASSERT_TRUE(tools.SetFlying(true));
    world.Input("load " + world.engine().AssetPath("scenes/Empty.json"));
    world.Frames(2);
    EXPECT_FALSE(tools.Flying());
    EXPECT_EQ(tools.ViewCamera(), nullptr);
}

// The player's own rig: nothing of what flies the camera moves the player or turns the player's view.
TEST(DeveloperFlyCamera, ThePlayerIsNotDrivenWhileItFlies) {
    World world;
    ASSERT_TRUE(world.LoadFile("scenes/Sandbox.json"));
    world.Seconds(0.5);
    DeveloperTools& tools = world.Service<DeveloperTools>();
    Transform& player = world.Object("Player").transform();
    Transform& view = world.Object("Player/PlayerCameraRoot").transform();
    const auto& devices = world.Service<input::InputSystem>().GetDevices();

    world.Input("key down w");  // held when the flight starts: the game hears it let go
    world.Frames(1);
    EXPECT_TRUE(devices.keyboard.IsDown(input::Key::W));
    tools.SetShown(true);
    ASSERT_TRUE(tools.SetFlying(true));
    world.Frames(1);
    EXPECT_FALSE(devices.keyboard.IsDown(input::Key::W));
    world.Seconds(1);  // the player slows to a stop
    const vec3 at = player.Position();
    const quat looking = view.Rotation();
    world.Input("mouse down right");
    world.Input("mouse move 300 120");
    world.Input("key down d");
    world.Seconds(1);
    world.Input("key up d");
    world.Input("key up w");
    world.Input("mouse up right");
    world.Frames(1);
    EXPECT_LT(glm::distance(player.Position(), at), 0.01f) << "the player stood";
    EXPECT_LT(AngleBetween(view.Rotation(), looking), 0.01f) << "the player's view did not turn";
    EXPECT_GT(glm::distance(tools.FlyCamera()->transform().Position(), view.Position()), 3.0f) << "the camera flew";

    tools.SetFlying(false);
    world.Input("key down w");
    world.Seconds(0.5);
    world.Input("key up w");
    world.Frames(1);
    EXPECT_GT(glm::distance(player.Position(), at), 0.5f) << "landed, the player walks again";
}

}  // namespace
}  // namespace ovelka::test
