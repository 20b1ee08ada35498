// The camera shake: Perlin-noise offsets whose magnitude fades over the last _shakeDuration seconds, the idle hold
// at the local position taken when enabled, and the single instance.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/tween/TweenSystem.h"
#include "player/CameraShake.h"
#include "support/World.h"

using namespace ovelka;
using namespace ovelka::test;

namespace {

constexpr double kDt = 1.0 / 60;

// A camera holder with a shake, under a rig so that the shake works in local coordinates.
std::string ShakeScene(float shakeDuration, float shakeMagnitude, float dampingSpeed) {
    return R"({"name": "Rig", "position": [4, 0, 4], "rotation": [0, 90, 0], "children": [
        {"name": "Holder", "position": [0, 1.6, 0.2], "components": [{"type": "CameraShake",
            "_shakeDuration": )" +
           std::to_string(shakeDuration) + R"(, "_shakeMagnitude": )" + std::to_string(shakeMagnitude) +
           R"(, "_dampingSpeed": )" + std::to_string(dampingSpeed) + "}]}]}";
}

}  // namespace

TEST(CameraShake, TheMagnitudeFadesOverTheLastShakeDurationSeconds) {
    struct Case {
        const char* what;
        float shakeDuration, shakeMagnitude, dampingSpeed;
        std::optional<float> duration, magnitude;
        double fullFor;  // seconds of game time at full magnitude
        double endsAt;   // seconds of game time until idle
    };
    const Case cases[] = {
        {"defaults", 0.5f, 0.2f, 1, std::nullopt, std::nullopt, 0, 0.5},
        {"longer than the fade", 0.5f, 0.2f, 1, 2.0f, std::nullopt, 1.5, 2.0},
        {"own magnitude", 0.5f, 0.2f, 1, std::nullopt, 0.05f, 0, 0.5},
        {"faster damping", 0.5f, 0.2f, 2, std::nullopt, std::nullopt, 0, 0.25},
        {"shorter than the fade", 1.0f, 0.3f, 1, 0.4f, std::nullopt, 0, 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.Load(ShakeScene(c.shakeDuration, c.shakeMagnitude, c.dampingSpeed));
        Transform& holder = w.scene().Find("Rig/Holder")->transform();
        const vec3 centre = holder.LocalPosition();
        w.Seconds(0.5);  // idle first
        CameraShake* shake = CameraShake::Instance();
        ASSERT_NE(shake, nullptr);
        shake->TriggerShake(c.duration, c.magnitude);

        const float m = c.magnitude.value_or(c.shakeMagnitude);
        const double start = w.engine().time().GameTime();
        int shaking = 0;
        for (int frame = 0; frame < int(c.endsAt / kDt) + 30; ++frame) {
            w.Frames();
            const double t = w.engine().time().GameTime();
            const vec3 offset = holder.LocalPosition() - centre;
            if (offset == vec3(0)) continue;
            ++shaking;
            // Magnitude of this frame: full until the remaining time falls below _shakeDuration, then linear to 0.
            // It follows the remaining time a frame late, so the first frame of a shake has the full magnitude.
            const double elapsed = t - start - kDt;
            const double remaining = c.duration.value_or(c.shakeDuration) - (elapsed - kDt) * c.dampingSpeed;
            const double expected = shaking == 1 ? m : m * std::clamp(remaining / c.shakeDuration, 0.0, 1.0);
            const double tolerance = 1e-4;
            const float nx = PerlinNoise(10 * float(t), 0), ny = PerlinNoise(0, 10 * float(t));
            EXPECT_NEAR(offset.x, expected * nx, tolerance * nx) << "at " << elapsed;
            EXPECT_NEAR(offset.y, expected * ny, tolerance * ny) << "at " << elapsed;
            EXPECT_EQ(offset.z, 0);
            if (elapsed < c.fullFor) {
                EXPECT_NEAR(offset.x, m * nx, 1e-5) << "full strength at " << elapsed;
            }
        }
        EXPECT_NEAR(shaking * kDt, c.endsAt, 1.5 * kDt);
        EXPECT_EQ(holder.LocalPosition(), centre);

        // The idle step restored the starting magnitude: a trigger without arguments starts with it.
        shake->TriggerShake();
        w.Frames();
        const float nx = PerlinNoise(10 * float(w.engine().time().GameTime()), 0);
        EXPECT_NEAR(holder.LocalPosition().x - centre.x, m * nx, 1e-5);
    }
}

TEST(CameraShake, IdleItHoldsTheLocalPositionTakenWhenEnabled) {
    World w;
    w.Load(ShakeScene(0.5f, 0.2f, 1));
    GameObject& holder = *w.scene().Find("Rig/Holder");
    const vec3 centre = holder.transform().LocalPosition();
    w.Frames();
    holder.transform().SetLocalPosition(vec3(9, 9, 9));  // pushed by something else while idle
    w.Frames();
    EXPECT_EQ(holder.transform().LocalPosition(), centre);

    holder.SetActive(false);
    holder.transform().SetLocalPosition(vec3(0, 1, 0));
    holder.SetActive(true);  // a new centre
    holder.transform().SetLocalPosition(vec3(5, 5, 5));
    w.Frames();
    EXPECT_EQ(holder.transform().LocalPosition(), vec3(0, 1, 0));

    CameraShake::Instance()->TriggerShake(0.2f, 0.1f);
    w.Seconds(0.1);
    const vec3 offset = holder.transform().LocalPosition() - vec3(0, 1, 0);
    EXPECT_GT(offset.x, 0);
    EXPECT_GT(offset.y, 0);
    w.Seconds(0.2);
    EXPECT_EQ(holder.transform().LocalPosition(), vec3(0, 1, 0));
}

TEST(CameraShake, TheFirstServesAndASecondDestroysItsOwnObject) {
    World w;
    GameObject& first = w.scene().CreateObject("First");
    first.AddComponent<CameraShake>();
    GameObject& second = w.scene().CreateObject("Second");
    second.transform().SetParent(&first.transform());
    const Ref<GameObject> secondRef = &second;
    const Ref<CameraShake> secondShake = second.AddComponent<CameraShake>();
    ASSERT_NE(CameraShake::Instance(), nullptr);
    EXPECT_EQ(&CameraShake::Instance()->gameObject(), &first);
    w.Frames();
    EXPECT_EQ(secondRef, nullptr);
    EXPECT_EQ(secondShake, nullptr);
    EXPECT_EQ(&CameraShake::Instance()->gameObject(), &first);
    EXPECT_EQ(first.transform().ChildCount(), 0u);
}
