/*
 * Plays scripted touches and mouse moves against a small canvas and checks which object lies under
 * each pointer, which gestures count as clicks and in what order enter and exit are reported. The
 * fixture registers its helper components and then builds the scene from JSON that names them.
 * Results come back by two routes: the probes write lines into the fixture's vector through a
 * global pointer, and the button calls a reflected method that raises a counter. Script entries
 * take effect as frames run, so a test steps past an entry's time before checking its result.
 */
#include <gmock/gmock.h>

#include "UiFixture.h"
#include "platform/input/Touches.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"

namespace ovelka::ui::test {
namespace {

// The probes are created from the scene's JSON, so the fixture cannot hand them its vector and
// they reach it through this global. Note uses it unchecked, so it must be set before a pointer
// event can arrive.
std::vector<std::string>* gEvents = nullptr;

// Notes the pointer events an object receives.
struct PointerProbe : Behaviour, PointerHandler {
    void Note(const char* what, const PointerEventData& e) {
        gEvents->push_back(gameObject().Name() + " " + what + " " + std::to_string(e.pointerId));
    }
    void OnPointerEnter(const PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(const PointerEventData& e) override { Note("exit", e); }
};

// Counts calls, for configured events.
struct Counter : Behaviour {
    int count = 0;
    void Add() { ++count; }
    // Publishes Add under the string that the button's onClick entry and FindMethod look up, so
    // the three spellings must stay equal.
    static void Reflect(TypeBuilder<Counter>& t) { t.Method("Add", &Counter::Add); }
};

// A canvas with a panel (left half of the screen) holding a button (centred in the panel), and a button in the
// middle of the screen.
class Pointers : public UiFixture {
protected:
    void SetUp() override {
        // The scene text refers to both types by these names, so they have to be registered before
        // Load.
        TypeRegistry::Get().Register<PointerProbe>("TestPointerProbe");
        TypeRegistry::Get().Register<Counter>("Counter");
        gEvents = &events;
        // On the 1920 by 1080 screen the panel covers x 0..960, which puts the centre of OK at
        // (480, 540). Middle is 400 by 400 around (960, 540), so it covers (760..1160, 340..740).
        world.Load(R"({"name": "EventSystem", "components": [{"type": "EventSystem"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "Panel", "components": [)" + RectJson("[0, 0]", "[0.5, 1]", "[0.5, 0.5]", "[0, 0]", "[0, 0]") +
             R"(, {"type": "Image"}, {"type": "TestPointerProbe"}], "children": [
                {"name": "OK", "components": [)" + RectJson("[0.5, 0.5]", "[0.5, 0.5]", "[0.5, 0.5]", "[0, 0]", "[200, 100]") +
             R"(, {"type": "Image"}, {"type": "TestPointerProbe"},
                   {"type": "Button", "onClick": [{"target": "Counter", "component": "Counter", "method": "Add"}]}]}]},
              {"name": "Middle", "components": [)" + RectJson("[0.5, 0.5]", "[0.5, 0.5]", "[0.5, 0.5]", "[0, 0]", "[400, 400]") +
             R"(, {"type": "Image"}]}]},
            {"name": "Counter", "components": [{"type": "Counter"}]})");
        events.clear();
    }
    void TearDown() override { gEvents = nullptr; }
    EventSystem& Events() { return *ui.CurrentEventSystem(); }
    std::vector<std::string> events;
};

TEST_F(Pointers, AFingerThatGoesDownOnAControlIsOverTheUiInThatFrame) {
    // OK sits at (380..580, 490..590); the free area at the right edge has no control.
    world.Script("0 touch 0 began 480 540\n0 touch 1 began 1900 100\n0.1 touch 0 moved 1900 500\n");
    world.Frames();
    EXPECT_TRUE(Events().IsPointerOverGameObject(0));
    EXPECT_EQ(Events().PointerTarget(0), &world.Object("Canvas/Panel/OK"));
    EXPECT_FALSE(Events().IsPointerOverGameObject(1));
    EXPECT_FALSE(Events().IsPointerOverGameObject(7)) << "no such finger";
    // At 60 frames per second these six frames reach the move at 0.1 s, which takes the finger to
    // x = 1900, well right of Middle's edge at 1160.
    world.Frames(6);
    EXPECT_FALSE(Events().IsPointerOverGameObject(0)) << "moved off the controls";
}

TEST_F(Pointers, TheLookTouchOfALockedPointerIsNeverOverTheUi) {
    input.SetPointerLock(input::PointerLock::Locked);
    world.Script("0 mouse move 12 -3\n");
    world.Frames();
    const input::Touch* look = input.GetTouches().Find(input::Touches::LookFingerId);
    ASSERT_TRUE(look);
    EXPECT_EQ(look->phase, input::TouchPhase::Began);
    // The script's -3 arrives as +3: y changes sign between a scripted mouse move and the delta of
    // the look touch.
    EXPECT_EQ(look->delta, vec2(12, 3));
    EXPECT_EQ(ui.Raycast(look->position), &world.Object("Canvas/Middle")) << "it sits at the centre, over a control";
    // The raycast has just found a control at this spot, so the answer depends on the kind of
    // pointer and not on an empty position.
    EXPECT_FALSE(Events().IsPointerOverGameObject(input::Touches::LookFingerId));
    EXPECT_FALSE(Events().IsPointerOverGameObject(MousePointerId));
}

TEST_F(Pointers, AClickNeedsDownAndUpOnTheSameControl) {
    auto& counter = world.Get<Counter>("Counter");
    // The first release is 10 pixels away from its press on both axes but still on OK, so a small
    // slip keeps the click.
    world.Script("0 touch 0 began 480 540\n0.1 touch 0 ended 470 530\n"      // a click
           "0.2 touch 0 began 480 540\n0.3 touch 0 ended 1500 900\n"   // dragged off: no click
           "0.4 touch 2 began 1500 900\n0.5 touch 2 ended 480 540\n"); // came onto it: no click
    world.Frames(40);
    EXPECT_EQ(counter.count, 1);
}

TEST_F(Pointers, TheScriptPressesAControlByItsPath) {
    auto& counter = world.Get<Counter>("Counter");
    world.Script("0 press Canvas/Panel/OK\n0.5 press Canvas/Panel/OK for 0.2\n");
    world.Frames(2);
    EXPECT_EQ(counter.count, 1) << "down in the first frame, up and clicked in the next";
    // With the two frames before, these make 42 frames or 0.7 s, just enough for a press that
    // starts at 0.5 s and is held for 0.2.
    world.Frames(40);
    EXPECT_EQ(counter.count, 2);
}

TEST_F(Pointers, EnterAndExitFollowTheMouseThroughTheHierarchy) {
    world.Script("0 mouse to 100 100\n"    // the panel
           "0.1 mouse to 480 540\n"  // the button inside it
           "0.2 mouse to 100 900\n"  // back to the panel
           "0.3 mouse to 1500 100\n");  // off the UI
    world.Frames(30);
    // Moving from the panel onto OK gives no exit for the panel, because the pointer is still
    // inside one of its children; for the same reason the way back gives no second enter.
    EXPECT_EQ(events, (std::vector<std::string>{"Panel enter -1", "OK enter -1", "OK exit -1", "Panel exit -1"}));
}

TEST_F(Pointers, AFingerEntersWhereItGoesDownAndExitsWhenLifted) {
    world.Script("0 touch 3 began 480 540\n0.1 touch 3 ended 480 540\n");
    world.Frames(10);
    // One touch-down enters the parent and then the child, and the lift leaves them in reverse
    // order without any movement.
    EXPECT_EQ(events,
              (std::vector<std::string>{"Panel enter 3", "OK enter 3", "OK exit 3", "Panel exit 3"}));
}

TEST_F(Pointers, ConfiguredPointerEventsOfAnEventTrigger) {
    auto& counter = world.Get<Counter>("Counter");
    auto* trigger = world.Object("Canvas/Middle").AddComponent<EventTrigger>();
    int exits = 0;
    trigger->OnExit().AddListener([&] { ++exits; });
    trigger->OnEnter().AddCall(
        {.target = &counter, .method = TypeRegistry::Get().Find("Counter")->FindMethod("Add")});
    world.Script("0 mouse to 960 540\n0.1 mouse to 1500 100\n0.2 mouse to 960 600\n");
    world.Frames(20);
    EXPECT_EQ(counter.count, 2);
    EXPECT_EQ(exits, 1);
    // The listener holds a reference to the local exits, which is gone by the time the fixture
    // destroys the scene.
    trigger->OnExit().RemoveAllListeners();  // the pointer leaves again when the scene goes
}

TEST_F(Pointers, AMouseDisabledByTouchSimulationLeavesItsControls) {
    world.Script("0 mouse to 100 100\n");
    world.Frames();
    input.SetTouchSimulation(true);
    // The mouse has not moved since the last frame, so the exit can come only from switching the
    // simulation on.
    world.Frames();
    EXPECT_EQ(events, (std::vector<std::string>{"Panel enter -1", "Panel exit -1"}));
}

}  // namespace
}  // namespace ovelka::ui::test
