/*
 * Steps a BobGenerator at a fixed sixty frames a second and checks the swing it makes, then the
 * Curve that shapes such a swing, then how a bob is read from scene JSON. The generator tests need
 * no world: they call Setup before the first Update and read the getters between updates. The
 * scene tests load a Walker by its registered name and compare either the fields it ends up with
 * or the text of the load error.
 */
#include <gmock/gmock.h>

#include "ControlsFixture.h"
#include "platform/controls/HeadBob.h"

namespace ovelka::controls::test {
namespace {

constexpr float kDt = 1 / 60.0f;

struct Sample {
    int frame;
    bool atRest, stepCompleted;
    int steps;
    vec3 offset;
};

TEST(HeadBob, SwingsOutAndBackChangingSideEveryPair) {
    BobGenerator bob;  // half a second per half swing, range 0.1
    bob.Setup();
    EXPECT_TRUE(bob.BackAtRest());
    // StepCompleted holds on the frame that reaches the far point and is gone on the next, while
    // StepCount also rises on the return to rest: at frame 60 the flag is false and the count is
    // 2.
    const Sample samples[] = {
        {15, false, false, 0, {0.05f, 0.05f, 0.05f}},  // half way out: the curve eases through 0.5
        {30, false, true, 1, {0.1f, 0.1f, 0.1f}},      // the far point: a step
        {31, false, false, 1, {0.1f, 0.1f, 0.1f}},
        {60, true, false, 2, {0, 0, 0}},               // back at rest
        {90, false, true, 3, {-0.1f, 0.1f, 0.1f}},     // the other side
        {120, true, false, 4, {0, 0, 0}},
        {150, false, true, 5, {0.1f, 0.1f, 0.1f}},
    };
    vec3 sum(0);
    int frame = 0;
    for (const Sample& s : samples) {
        // The frame count carries over from one sample to the next, so the samples must be listed
        // in rising order; going from 15 to 30 runs 15 updates.
        while (frame < s.frame) {
            sum += bob.Update(kDt, 1, bob.range);
            ++frame;
        }
        EXPECT_EQ(bob.BackAtRest(), s.atRest) << "frame " << s.frame;
        EXPECT_EQ(bob.StepCompleted(), s.stepCompleted) << "frame " << s.frame;
        EXPECT_EQ(bob.StepCount(), s.steps) << "frame " << s.frame;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(bob.Offset()[i], s.offset[i], 2e-3f) << "frame " << s.frame;
            EXPECT_NEAR(sum[i], s.offset[i], 2e-3f) << "the changes add up to the offset, frame " << s.frame;
        }
    }
}

TEST(HeadBob, SpeedAndStepSpeedsSetTheFrequency) {
    struct Case {
        float speed, inStep, outStep;
        int firstStep, backAtRest;  // frames
    };
    // At speed 1 each half swing takes 30 frames. inStepSpeed scales the way out and outStepSpeed
    // the way back: {1, 2, 1} gives 15 + 30 = 45, {1, 1, 0.5} gives 30 + 60 = 90.
    const Case cases[] = {{1, 1, 1, 30, 60}, {2, 1, 1, 15, 30}, {1, 2, 1, 15, 45}, {1, 1, 0.5f, 30, 90}};
    for (const Case& c : cases) {
        BobGenerator bob;
        bob.inStepSpeed = c.inStep;
        bob.outStepSpeed = c.outStep;
        bob.Setup();
        int step = 0, rest = 0;
        // The generator starts at rest, so rest is taken only after a step has been seen. The
        // limit of 200 frames ends the loop if the swing never returns; rest then stays 0 and the
        // check below fails.
        for (int frame = 1; frame <= 200 && !rest; ++frame) {
            bob.Update(kDt, c.speed, bob.range);
            if (bob.StepCompleted() && !step) step = frame;
            if (bob.BackAtRest() && step && !rest) rest = frame;
        }
        EXPECT_NEAR(step, c.firstStep, 1) << c.speed << " " << c.inStep << " " << c.outStep;
        EXPECT_NEAR(rest, c.backAtRest, 1) << c.speed << " " << c.inStep << " " << c.outStep;
    }
}

TEST(HeadBob, ACurveWithoutLengthDoesNotSwing) {
    BobGenerator bob;
    // A single key spans no time, so there is no swing to run through, and its value of 1 must not
    // show up in the offset.
    bob.curve.keys = {{0, 1}};
    bob.Setup();
    EXPECT_EQ(bob.Update(kDt, 1, bob.range), vec3(0));
    EXPECT_EQ(bob.StepCount(), 0);
}

TEST(Curve, FlatTangentsEaseBetweenKeysAndTangentsBendIt) {
    Curve flat{{{0, 0}, {1, 1}}};
    EXPECT_FLOAT_EQ(flat.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(flat.Evaluate(0.25f), 0.15625f);  // 3u² - 2u³
    EXPECT_FLOAT_EQ(flat.Evaluate(2), 1);
    // The third and fourth numbers of a key are its tangents on the way in and out. A slope of 1
    // leaving the first key and entering the second makes the segment a straight line.
    Curve linear{{{0, 0, 0, 1}, {1, 1, 1, 0}}};
    EXPECT_FLOAT_EQ(linear.Evaluate(0.25f), 0.25f);
}

// A behaviour with the configured head bobs of a walking rig.
struct Walker : Behaviour {
    BobGenerator walk, idle;
    static void Reflect(TypeBuilder<Walker>& t) { t.Field("m_WalkBob", &Walker::walk).Field("m_IdleBob", &Walker::idle); }
};

class HeadBobField : public ControlsFixture {
protected:
    HeadBobField() { TypeRegistry::Get().Register<Walker>("TestWalker"); }
    // The argument is pasted in as raw JSON and must be a complete value. The result is the load
    // error, empty when the scene loaded.
    std::string Read(const std::string& field) {
        return world.LoadError(R"({"name": "Player", "components": [{"type": "TestWalker", "m_WalkBob": )" + field + "}]}");
    }
};

TEST_F(HeadBobField, ReadsFromTheSceneWithItsDefaultsForKeysLeftOut) {
    ASSERT_EQ(Read(R"({"curve": [[0, 0], [0.25, 1]], "range": [0.2, 0.05, 0], "outStepSpeed": 2})"), "");
    auto& w = world.Get<Walker>("Player");
    EXPECT_FLOAT_EQ(w.walk.curve.Duration(), 0.25f);
    EXPECT_EQ(w.walk.range, vec3(0.2f, 0.05f, 0));
    EXPECT_FLOAT_EQ(w.walk.inStepSpeed, 1);
    EXPECT_FLOAT_EQ(w.walk.outStepSpeed, 2);
    EXPECT_FLOAT_EQ(w.idle.curve.Duration(), 0.5f) << "the generator's defaults";
}

TEST_F(HeadBobField, BadEntriesAreNamed) {
    EXPECT_THAT(Read(R"({"rnage": [1, 1, 1]})"), testing::HasSubstr("field 'TestWalker.m_WalkBob': unknown key 'rnage'"));
    // Times must rise strictly, so a second key at 0 is refused; keys are counted from 0, which
    // makes it key 1.
    EXPECT_THAT(Read(R"({"curve": [[0, 0], [0, 1]]})"), testing::HasSubstr("key 1: times must rise"));
    EXPECT_THAT(Read(R"({"curve": [[0]]})"), testing::HasSubstr("key 0: expected [time, value]"));
}

}  // namespace
}  // namespace ovelka::controls::test
