/*
 * Drives animators through whole engine frames and checks which state each layer is in, how far it
 * has played and where the animated children end up. The fixture builds a figure, gives it a
 * parsed controller and steps the world in fixed slices; a test then sets a trigger, runs some
 * frames and reads the result. A trigger acts only when a frame runs, and the frame that takes it
 * leaves the new state at time zero, so state times are one frame shorter than the run. The last
 * two tests build their own worlds for a broken controller and an absent animation service.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/Engine.h"
#include "support/World.h"

namespace ovelka::anim {
namespace {

// A figure: Figure / Body / Arm, with an Attack state that lunges the body forward.
const char* kFigure = R"({
  "triggers": ["Attack", "Walk", "Wave"],
  "clips": {
    "Rest": {"tracks": [{"path": "Body", "property": "position", "keys": [{"time": 0, "value": [0, 1, 0]}]}]},
    "Lunge": {"tracks": [
      {"path": "Body", "property": "position",
       "keys": [{"time": 0, "value": [0, 1, 0]}, {"time": 0.5, "value": [0, 1, 2]}]},
      {"path": "Body/Arm", "property": "rotation",
       "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 180, 0]}]},
      {"path": "Body/Arm", "property": "scale",
       "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [1, 3, 1]}]}]},
    "Step": {"tracks": [{"path": "Body", "property": "position",
                         "keys": [{"time": 0, "value": [0, 1, 0]}, {"time": 1, "value": [0, 2, 0]}]}]}
  },
  "layers": [
    {"name": "Base", "default": "Idle",
     "states": [{"name": "Idle", "duration": 1, "loop": true, "clip": "Rest"},
                {"name": "Attack", "duration": 0.5, "clip": "Lunge"},
                {"name": "Walk", "duration": 1, "loop": true, "clip": "Step"},
                {"name": "Stop", "duration": 1}],
     "transitions": [{"from": "*", "to": "Attack", "trigger": "Attack"},
                     {"from": "Attack", "to": "Idle", "exitTime": 1},
                     {"from": "Idle", "to": "Walk", "trigger": "Walk", "duration": 0.5},
                     {"from": "Walk", "to": "Stop", "trigger": "Attack", "exitTime": 2}]},
    {"name": "Hand", "default": "Still",
     "states": [{"name": "Still", "duration": 1}, {"name": "Waving", "duration": 1, "loop": true}],
     "transitions": [{"from": "Still", "to": "Waving", "trigger": "Wave"}]}
  ]
})";

struct AnimWorld : testing::Test {
    // Must stay the first member: the references and the log pointer below are initialised from
    // it, and members are initialised in the order they are declared.
    ovelka::test::World world{{.services = app::service::Animation}};
    Engine& engine = world.engine();
    AnimatorSystem& animation = world.Service<AnimatorSystem>();
    MemoryLogSink* log = &world.log();
    GameObject* figure = nullptr;
    Transform* body = nullptr;
    Transform* arm = nullptr;
    Animator* animator = nullptr;
    // The children exist before the controller is set, so its track paths Body and Body/Arm have
    // objects to name. When parsing fails the ASSERT leaves only this helper, and the calling test
    // goes on with an animator that was given no controller.
    void MakeFigure(const char* controller = kFigure) {
        figure = &engine.scene().CreateObject("Figure");
        animator = figure->AddComponent<Animator>();
        body = &engine.scene().CreateObject("Body", &figure->transform()).transform();
        arm = &engine.scene().CreateObject("Arm", body).transform();
        auto loaded = AnimatorController::Parse(controller, "anim/Figure.json");
        ASSERT_TRUE(loaded) << loaded.Error();
        auto c = *loaded;
        animator->SetController(c);
    }
    // Runs whole frames: Run(0.25) makes two steps of 0.125, and Run(0.125, 0.25) makes a single
    // step of 0.25. The small tolerance keeps a rounded sum from adding a frame. Steps of 0.125
    // are exact in binary, so the tests can compare state times for equality.
    void Run(double seconds, double step = 0.125) {
        for (double t = 0; t < seconds - 1e-9; t += step) world.Step(step);
    }
};

TEST_F(AnimWorld, ATriggerMovesToItsStateAndIsUsedUp) {
    MakeFigure();
    EXPECT_TRUE(animator->IsInState("Idle"));
    Run(0.25);
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->SetTrigger("Attack");
    EXPECT_TRUE(animator->IsTriggerSet("Attack"));
    EXPECT_TRUE(animator->IsInState("Idle"));  // until the animators have run in this frame
    Run(0.125);
    EXPECT_TRUE(animator->IsInState("Attack"));
    EXPECT_FALSE(animator->IsInState("Idle"));
    EXPECT_FALSE(animator->IsTriggerSet("Attack"));
    // Entering by a trigger uses up the frame: Attack starts at 0 and does not also advance by the
    // 0.125 of this step.
    EXPECT_EQ(animator->StateTime(), 0.0);

    // A reset trigger moves nothing.
    Run(0.5);  // Attack has played out and gone back to Idle by its exit time
    ASSERT_TRUE(animator->IsInState("Idle"));
    animator->SetTrigger("Attack");
    animator->ResetTrigger("Attack");
    Run(0.5);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimWorld, AnExitTimeLeavesAStateOnTheFrameItHasPlayedAndCarriesTheRest) {
    MakeFigure();
    animator->SetTrigger("Attack");
    Run(0.125);
    ASSERT_TRUE(animator->IsInState("Attack"));
    Run(0.375);
    EXPECT_TRUE(animator->IsInState("Attack"));
    EXPECT_DOUBLE_EQ(animator->StateTime(), 0.375);
    // Attack lasts 0.5 and its exitTime of 1 counts plays, so the exit lies at 0.5 seconds. The
    // 0.125 beyond it goes to Idle as its starting time.
    Run(0.125, 0.25);  // one frame from 0.375 to 0.625: the exit at 0.5 falls inside it
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_DOUBLE_EQ(animator->StateTime(), 0.125);
}

TEST_F(AnimWorld, ATransitionWithATriggerAndAnExitTimeNeedsBoth) {
    MakeFigure();
    animator->SetTrigger("Walk");
    // Five frames: the first starts the fade with Walk at 0, and the other four bring it to 0.5,
    // the length of the fade.
    Run(0.625);  // the half-second fade into Walk is done
    ASSERT_TRUE(animator->IsInState("Walk"));
    animator->SetTrigger("Attack");  // Walk -> Stop waits for two plays of Walk; the any-state Attack comes first
    Run(0.125);
    EXPECT_TRUE(animator->IsInState("Attack"));

    // Without the any-state rule in the way: only the exit time is missing.
    const std::string noAny = [] {
        // Cuts the rule out together with its trailing comma, so the list stays valid JSON. The
        // searched text must match kFigure letter for letter: if it is not found, replace throws
        // std::out_of_range.
        std::string s = kFigure;
        s.replace(s.find(R"({"from": "*", "to": "Attack", "trigger": "Attack"},)"),
                  std::string(R"({"from": "*", "to": "Attack", "trigger": "Attack"},)").size(), "");
        return s;
    }();
    // The old figure has to go before MakeFigure overwrites the pointers to it.
    engine.scene().Destroy(figure);
    Run(0.125);
    MakeFigure(noAny.c_str());
    animator->SetTrigger("Walk");
    Run(0.625);
    ASSERT_TRUE(animator->IsInState("Walk"));
    animator->SetTrigger("Attack");
    // Walk stood at 0.5 after the fade, so this brings it to 1.875, still short of the two plays
    // that end at 2.0.
    Run(1.375);
    EXPECT_TRUE(animator->IsInState("Walk"));
    EXPECT_TRUE(animator->IsTriggerSet("Attack"));
    Run(0.125);  // two seconds into Walk
    EXPECT_TRUE(animator->IsInState("Stop"));
    EXPECT_FALSE(animator->IsTriggerSet("Attack"));
}

TEST_F(AnimWorld, AnAnyStateTransitionDoesNotRestartItsOwnState) {
    MakeFigure();
    animator->SetTrigger("Attack");
    Run(0.25);
    animator->SetTrigger("Attack");
    Run(0.125);
    EXPECT_TRUE(animator->IsInState("Attack"));
    // Attack was entered on the first frame and stood at 0.125 after the second. A restart would
    // read 0 here; 0.25 shows that the state played on.
    EXPECT_DOUBLE_EQ(animator->StateTime(), 0.25);
    EXPECT_TRUE(animator->IsTriggerSet("Attack"));  // kept for when it can be used
}

TEST_F(AnimWorld, DuringAFadeTheOldStateIsCurrentAndThePoseBlends) {
    MakeFigure();
    Run(0.125);
    EXPECT_EQ(body->LocalPosition(), vec3(0, 1, 0));
    animator->SetTrigger("Walk");
    Run(0.125);  // the fade begins
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_TRUE(animator->IsInTransition());
    Run(0.25);  // a quarter of a second into Walk, halfway through the fade
    EXPECT_TRUE(animator->IsInState("Idle"));
    // Step gives y = 1.25 at a quarter of a second and Rest gives 1. The fade weight is 0.25 / 0.5
    // = 0.5, so the blend is 1.125.
    EXPECT_NEAR(body->LocalPosition().y, 1 + 0.5f * 0.25f, 1e-5f);
    animator->SetTrigger("Attack");  // waits for the fade to end
    // The frame that completes the fade makes Walk current but takes no further transition, so
    // Attack is still pending after it. Walk's time runs from the start of the fade, hence 0.5 and
    // not 0.
    Run(0.25);
    EXPECT_TRUE(animator->IsInState("Walk"));
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_DOUBLE_EQ(animator->StateTime(), 0.5);
    EXPECT_NEAR(body->LocalPosition().y, 1.5f, 1e-5f);
    EXPECT_TRUE(animator->IsTriggerSet("Attack"));
    Run(0.125);
    EXPECT_TRUE(animator->IsInState("Attack"));
}

TEST_F(AnimWorld, TheStateQueryIsAboutTheFirstLayerUnlessAnotherIsNamed) {
    MakeFigure();
    animator->SetTrigger("Wave");
    Run(0.125);
    // Triggers belong to the animator, not to a layer: Wave moves the second layer while the
    // first, which has no transition on it, stays in Idle.
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FALSE(animator->IsInState("Waving"));
    EXPECT_TRUE(animator->IsInState("Waving", 1));
    EXPECT_EQ(animator->CurrentState(1), "Waving");
    // A layer index out of range is no error: the state query answers false and the name is empty.
    EXPECT_FALSE(animator->IsInState("Waving", 2));
    EXPECT_EQ(animator->CurrentState(-1), "");
}

TEST_F(AnimWorld, AClipMovesTurnsAndStretchesChildrenByItsKeys) {
    MakeFigure();
    animator->SetTrigger("Attack");
    Run(0.125);
    EXPECT_EQ(body->LocalPosition(), vec3(0, 1, 0));
    Run(0.25);  // halfway through the lunge
    // At 0.25 of the half-second clip each track is midway between its two keys: z from 0 to 2
    // gives 1, the turn from 0 to 180 gives 90, and the scale from 1 to 3 gives 2.
    EXPECT_NEAR(body->LocalPosition().z, 1, 1e-5f);
    EXPECT_NEAR(arm->LocalEulerAngles().y, 90, 1e-3f);
    EXPECT_NEAR(arm->LocalScale().y, 2, 1e-5f);
    EXPECT_NEAR(body->Position().z, 1, 1e-5f);  // through the hierarchy
    Run(0.125);
    EXPECT_NEAR(body->LocalPosition().z, 1.5f, 1e-5f);

    // A looping clip starts again after its duration.
    animator->SetTrigger("Walk");
    Run(0.25);  // back in Idle, then the fade into Walk begins
    Run(1.5);
    ASSERT_TRUE(animator->IsInState("Walk"));
    // StateTime counts on past the end of a loop, here to about 1.5, so the place in the clip is
    // what remains after whole plays: 0.5, where Step gives y = 1.5.
    const double into = std::fmod(animator->StateTime(), 1.0);
    EXPECT_NEAR(body->LocalPosition().y, 1 + into, 1e-5f);
    EXPECT_LT(animator->StateTime(), 2.0);
    EXPECT_GT(animator->StateTime(), 1.0);
}

TEST_F(AnimWorld, AnimatorsStandStillWhileInactiveOrWhileTimeIsPaused) {
    MakeFigure();
    animator->SetTrigger("Walk");
    Run(1);
    // Eight frames have run and the first one only started the fade, so this is Walk at 0.875.
    const double t = animator->StateTime();
    figure->SetActive(false);
    Run(1);
    EXPECT_DOUBLE_EQ(animator->StateTime(), t);
    // Switching the object on again must not restart its state, and a time scale of 0 must turn
    // the frames that follow into no progress at all.
    figure->SetActive(true);
    engine.time().SetTimeScale(0);
    Run(1);
    EXPECT_DOUBLE_EQ(animator->StateTime(), t);
    engine.time().SetTimeScale(1);
    Run(0.25);
    EXPECT_DOUBLE_EQ(animator->StateTime(), t + 0.25);
    EXPECT_EQ(animation.Count(), 1u);
    engine.scene().Destroy(figure);
    // The count is read after one more frame, by which time the destroyed figure's animator must
    // have left the system.
    Run(0.125);
    EXPECT_EQ(animation.Count(), 0u);
}

TEST_F(AnimWorld, UnknownTriggersAndMissingChildrenAreWarnedAboutOnce) {
    MakeFigure();
    // This first figure loses its arm after its controller was set. The exact messages counted
    // below name Figure2 and so leave it out.
    engine.scene().Destroy(&arm->gameObject());
    Run(0.125);
    figure = &engine.scene().CreateObject("Figure2");
    engine.scene().CreateObject("Body", &figure->transform());
    animator = figure->AddComponent<Animator>();
    animator->SetController(
        *AnimatorController::Parse(kFigure, "anim/Figure.json"));
    for (int i = 0; i < 3; ++i) animator->SetTrigger("Atack");
    animator->SetTrigger("Attack");
    Run(0.5);
    EXPECT_EQ(log->Count("Animator on 'Figure2': anim/Figure.json has no trigger 'Atack'"), 1u);
    // One warning per track, not per frame: four frames run with two tracks aimed at the absent
    // arm.
    EXPECT_EQ(log->Count("Animator on 'Figure2': anim/Figure.json: clip 'Lunge' moves 'Body/Arm', which is no child "
                         "of this object"),
              2u);  // its rotation and its scale track
    world.ExpectLog(LogLevel::Warning, "Animator on 'Figure2': anim/Figure.json has no trigger 'Atack'");
    world.ExpectLog(LogLevel::Warning, "which is no child of this object", 2);
    // Attack is entered at 0 and plays three more frames to 0.375, three quarters of the way to z
    // = 2.
    EXPECT_NEAR(figure->transform().Find("Body")->LocalPosition().z, 1.5f, 1e-5f);  // the rest still plays
}

TEST_F(AnimWorld, TheGhostFromItsSceneFilePlaysTheGameController) {
    const char* scene = R"({"objects": [{"name": "Ovelka", "components": [
        {"type": "Animator", "controller": "anim/Ovelka.json"}], "children": [
        {"name": "Body", "position": [0, 1, 0],
         "children": [{"name": "Head"}, {"name": "ArmL"}, {"name": "ArmR"}]}]}]})";
    ASSERT_EQ(world.LoadTextError(scene, "ghost.json"), "");
    GameObject* ghost = engine.scene().Find("Ovelka");
    Animator* a = ghost->GetComponent<Animator>();
    ASSERT_TRUE(a->Controller());
    EXPECT_TRUE(a->IsInState("Idle"));
    Transform* bodyT = ghost->transform().Find("Body");
    const vec3 rest = bodyT->LocalPosition();
    Run(0.5);
    EXPECT_NE(bodyT->LocalPosition(), rest);  // it hovers
    a->SetTrigger("Chase");
    // Waits for the state and not for a fixed time, since the timings come from the asset. The
    // limit of 30 frames, 3.75 seconds, ends the loop if the transition never happens, and the
    // check below then fails.
    for (int frame = 0; frame < 30 && !a->IsInState("Chase"); ++frame) Run(0.125);
    EXPECT_TRUE(a->IsInState("Chase"));
    a->SetTrigger("Attack");
    // These two steps tie the test to the asset: the fade into Attack must take some time, but no
    // more than one frame of 0.125.
    Run(0.125);
    EXPECT_TRUE(a->IsInState("Chase"));  // still fading into Attack
    Run(0.125);
    EXPECT_TRUE(a->IsInState("Attack"));

    GameObject& copy = engine.scene().Instantiate(*ghost);
    Animator* b = copy.GetComponent<Animator>();
    EXPECT_EQ(b->Controller(), a->Controller());  // read once, shared
    // The original is in Attack at this point, so the copy shares the controller but starts from
    // the default state.
    EXPECT_TRUE(b->IsInState("Idle"));
    EXPECT_TRUE(log->Lines().empty());
}

TEST(AnimatorAssets, ABadControllerIsReportedOnceAndItsAnimatorsStandStill) {
    const auto dir = std::filesystem::path(testing::TempDir()) / "anim-assets";
    std::filesystem::create_directories(dir / "anim");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the world below reads it.
    std::ofstream(dir / "anim" / "Broken.json")
        << R"({"layers": [{"name": "Base", "states": [{"name": "Idle", "duration": -2}]}]})";
    ovelka::test::World world({.assetDir = dir.string(), .services = app::service::Animation});
    MemoryLogSink* log = &world.log();
    const char* scene = R"({"objects": [
        {"name": "A", "components": [{"type": "Animator", "controller": "anim/Broken.json"}]},
        {"name": "B", "components": [{"type": "Animator", "controller": "anim/Broken.json"}]}]})";
    // The scene itself loads without an error; the bad controller shows only in the log, once for
    // two animators that name the same file.
    ASSERT_EQ(world.LoadTextError(scene, "s.json"), "");
    ASSERT_EQ(log->Lines().size(), 1u);
    EXPECT_EQ(log->Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log->Lines()[0].text,
              "anim/Broken.json: layer 'Base': state 'Idle': \"duration\" must be a number > 0, got -2");
    Animator* a = world.scene().Find("A")->GetComponent<Animator>();
    EXPECT_FALSE(a->Controller());
    // Without a controller, a trigger and a frame have no effect and add no log line. No state
    // name matches either, not even the Idle of the rejected file.
    a->SetTrigger("Attack");
    world.Step(0.5);
    EXPECT_FALSE(a->IsInState("Idle"));
    EXPECT_EQ(log->Lines().size(), 1u);
    world.ExpectLog(LogLevel::Error, "anim/Broken.json: layer 'Base': state 'Idle'");
}

// The world has no animation service, so adding the component is enough to log the error; no
// controller and no frame are needed.
TEST(AnimatorAssets, WithoutTheSystemAnAnimatorSaysSo) {
    ovelka::test::World world({.services = app::service::None});
    world.scene().CreateObject("Ghost").AddComponent<Animator>();
    ASSERT_EQ(world.log().Lines().size(), 1u);
    EXPECT_EQ(world.log().Lines()[0].text, "Animator on 'Ghost': no AnimatorSystem is installed; it stands still");
    world.ExpectLog(LogLevel::Error, "Animator on 'Ghost': no AnimatorSystem is installed");
}

}  // namespace
}  // namespace ovelka::anim
