// The torch: on its anchor every frame, turning toward the anchor's rotation by _speed × frame time.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/TweenSystem.h"
#include "player/Torch.h"
#include "support/World.h"

using namespace ovelka;
using namespace ovelka::test;

namespace {

// A camera rig with the anchor as its child, and the torch following the anchor.
std::string TorchScene(float speed) {
    return R"(
        {"name": "Camera", "position": [1, 1.6, 2], "children": [{"name": "Anchor", "position": [0.3, -0.2, 0.4]}]},
        {"name": "Torch", "components": [{"type": "Torch", "_torchPosition": {"ref": "Anchor"}, "_speed": )" +
           std::to_string(speed) + "}]}";
}

}  // namespace

TEST(Torch, EachFrameClosesSpeedTimesFrameTimeOfTheRemainingTurn) {
    struct Case {
        float speed;
        double fps;
        double keep;  // share of the remaining angle left after each frame
    };
    const Case cases[] = {
        {5, 60, 11.0 / 12},  // about a twelfth per frame
        {2, 30, 14.0 / 15},
        {10, 50, 0.8},
        {5, 4, 0},  // frames longer than 1 / speed take the anchor's rotation at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " at " << c.fps << " fps");
        World w;
        w.Load(TorchScene(c.speed));
        Transform& camera = w.scene().Find("Camera")->transform();
        Transform& anchor = *camera.Find("Anchor");
        Transform& torch = w.scene().Find("Torch")->transform();
        camera.SetEulerAngles(vec3(20, 100, 0));

        double remaining = AngleBetween(torch.Rotation(), anchor.Rotation());
        ASSERT_GT(remaining, 90);
        for (int frame = 0; frame < 8; ++frame) {
            w.Step(1 / c.fps);
            remaining *= c.keep;
            EXPECT_NEAR(AngleBetween(torch.Rotation(), anchor.Rotation()), remaining, 0.05) << "frame " << frame;
            EXPECT_LT(glm::distance(torch.Position(), anchor.Position()), 1e-5f);
        }
    }
}

TEST(Torch, FollowsTheAnchorsPositionAtOnceAndItsTurnsWithALag) {
    World w;
    w.Load(TorchScene(5));
    Transform& camera = w.scene().Find("Camera")->transform();
    Transform& anchor = *camera.Find("Anchor");
    Transform& torch = w.scene().Find("Torch")->transform();
    w.Frames();
    EXPECT_LT(glm::distance(torch.Position(), anchor.Position()), 1e-5f);  // the first frame puts it there
    EXPECT_LT(AngleBetween(torch.Rotation(), anchor.Rotation()), 0.01f);

    // The player walks and turns: the torch stays on the anchor and trails the turn, closing in on it.
    float previous = 360;
    for (int frame = 0; frame < 60; ++frame) {
        camera.SetPosition(camera.Position() + vec3(0.05f, 0, 0.02f));
        camera.SetEulerAngles(vec3(0, 1.5f * float(frame), 0));
        w.Frames();
        EXPECT_LT(glm::distance(torch.Position(), anchor.Position()), 1e-5f) << "frame " << frame;
    }
    const float lag = AngleBetween(torch.Rotation(), anchor.Rotation());
    EXPECT_GT(lag, 5);  // turning 90 degrees a second, about 18 degrees behind
    EXPECT_LT(lag, 25);
    for (int frame = 0; frame < 120; ++frame) {
        w.Frames();
        const float now = AngleBetween(torch.Rotation(), anchor.Rotation());
        EXPECT_LE(now, previous + 0.05f);  // the angle of nearly equal rotations is only this precise
        previous = now;
    }
    EXPECT_LT(previous, 0.1f);
}
