/*
 * Checks the easing curves by their values and then an Ease as a component field read from JSON.
 * One table of halfway values drives both the end point test and the test for curves that must not
 * fall, so a curve added there gets both. A separate table pairs In curves with their Out curves.
 * The field test registers a component, loads a valid name and then reads the error for an unknown
 * one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/TypeBuilder.h"
#include "platform/tween/Ease.h"
#include "support/World.h"

namespace ovelka::tween {
namespace {

// For example, InSine at half is 1 - cos(pi / 4) = 0.2928932, and InBounce is 1 minus OutBounce at
// half, 1 - 0.765625 = 0.234375.
struct Midpoint {
    Ease ease;
    float atHalf;
};

// Values of the curves halfway, worked out by hand from their formulas.
const Midpoint kMidpoints[] = {
    {Ease::Linear, 0.5f},         {Ease::InSine, 0.2928932f},  {Ease::OutSine, 0.7071068f},
    {Ease::InOutSine, 0.5f},      {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},      {Ease::InCubic, 0.125f},     {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},     {Ease::InBounce, 0.234375f}, {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},
};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndPassesItsMidpoint) {
    for (auto [ease, atHalf] : kMidpoints) {
        SCOPED_TRACE(std::string(EnumName(ease)));
        // The ends are compared exactly, without tolerance, so that a finished tween lands on its
        // target and not just beside it.
        EXPECT_EQ(Evaluate(ease, 0), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1), 1.0f);
        EXPECT_NEAR(Evaluate(ease, 0.5f), atHalf, 1e-6f);
        // Outside [0, 1] the curve holds its ends.
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
    }
    // NaN fails every ordered comparison and can slip through a plain range check; it has to give
    // the start of the curve.
    EXPECT_EQ(Evaluate(Ease::OutQuad, std::nanf("")), 0.0f);
}

TEST(Ease, OutCurvesMirrorTheirInCurves) {
    const std::pair<Ease, Ease> pairs[] = {{Ease::InSine, Ease::OutSine},
                                           {Ease::InQuad, Ease::OutQuad},
                                           {Ease::InCubic, Ease::OutCubic},
                                           {Ease::InBounce, Ease::OutBounce}};
    // Out is In turned by half a turn: OutQuad at 0.25 is 0.4375, and 1 - 0.75 * 0.75 is 0.4375
    // too. Steps of 1/16 are exact in a float, so the loop does reach t = 1.
    for (auto [in, out] : pairs)
        for (float t = 0; t <= 1; t += 1.0f / 16) EXPECT_NEAR(Evaluate(out, t), 1 - Evaluate(in, 1 - t), 1e-5f) << t;
}

TEST(Ease, SmoothCurvesNeverTurnBack) {
    for (auto [ease, _] : kMidpoints) {
        if (ease == Ease::InBounce || ease == Ease::OutBounce || ease == Ease::InOutBounce) continue;
        float last = 0;
        for (int i = 1; i <= 64; ++i) {
            const float v = Evaluate(ease, i / 64.0f);
            EXPECT_GE(v, last) << EnumName(ease) << " at " << i / 64.0f;
            last = v;
        }
    }
    // A bounce does turn back: it touches 1 at 1/2.75 before it falls again.
    EXPECT_NEAR(Evaluate(Ease::OutBounce, 1 / 2.75f), 1.0f, 1e-5f);
    // At half the curve is down at 0.765625, in the dip after the first touch.
    EXPECT_LT(Evaluate(Ease::OutBounce, 0.5f), Evaluate(Ease::OutBounce, 1 / 2.75f));
}

struct EasedThing : Component {
    Ease ease = DefaultEase;
    static void Reflect(TypeBuilder<EasedThing>& t) { t.Field("ease", &EasedThing::ease); }
};

TEST(Ease, IsAConfiguredFieldByName) {
    // The type has to be registered before the load, because the JSON refers to it by this name.
    TypeRegistry::Get().Register<EasedThing>("EasedThing");
    test::World world({.services = app::service::None});
    ASSERT_TRUE(world.Load(R"({"name": "Door", "components": [{"type": "EasedThing", "ease": "InSine"}]})", "good.json"));
    EXPECT_EQ(world.Get<EasedThing>("Door").ease, Ease::InSine);

    const std::string error =
        world.LoadError(R"({"name": "Door", "components": [{"type": "EasedThing", "ease": "OutSide"}]})", "bad.json");
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    // The closing quote ties the match to the end of a quoted field name, whatever stands before
    // it.
    EXPECT_NE(error.find("ease'"), std::string::npos) << error;
    EXPECT_NE(error.find("unknown value 'OutSide'"), std::string::npos) << error;
    EXPECT_NE(error.find("OutSine"), std::string::npos) << error;  // the known names are listed
}

}  // namespace
}  // namespace ovelka::tween
