/*
 * Drives the input service with scripted or queued events and checks what actions report after
 * each frame: values, press and release flags, and callbacks. The first fixture enables the game's
 * own action map, while the callback fixture builds maps of one action to compare the action
 * types. Events take effect when a frame runs, so the tests first supply input, then advance the
 * world, then read. The last tests load whole files, to show that sets share no state and that a
 * rewritten file is read again.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "InputFixture.h"
#include "platform/core/JsonFile.h"

namespace ovelka::input::test {
namespace {

using testing::ElementsAre;

// Shares its name with the fixture method that loads the map, so SetUp has to write
// InputFixture::GameActions(); the bare name would mean this class. The set is a member of the
// derived class and is therefore destroyed before the world it was loaded against.
class GameActions : public InputFixture {
protected:
    void SetUp() override {
        set = InputFixture::GameActions();
        // A fatal failure in SetUp keeps the test body from running, so the tests may dereference
        // the set without checking it.
        ASSERT_TRUE(set);
        set->Enable();
    }
    // The lookup result is dereferenced unchecked, so the name has to exist in the map.
    InputAction& Action(const char* name) { return *set->FindAction(name); }
    std::unique_ptr<ActionSet> set;
};

struct KeysCase {
    std::vector<std::string> keys;
    vec2 move;
};

TEST_F(GameActions, MoveCompositeReadsEveryPartAsAButtonWithoutNormalising) {
    // Opposite keys cancel out and diagonals stay at (1, 1) instead of being shortened to length
    // 1. Two keys on one part count once: a and leftArrow together give -1, and d brings the sum
    // back to 0.
    const KeysCase cases[] = {
        {{"w"}, {0, 1}},
        {{"w", "d"}, {1, 1}},
        {{"w", "s"}, {0, 0}},
        {{"a", "s"}, {-1, -1}},
        {{"upArrow", "rightArrow"}, {1, 1}},
        {{"w", "upArrow"}, {0, 1}},       // both key sets feed the same part
        {{"a", "leftArrow", "d"}, {0, 0}},
        {{}, {0, 0}},
    };
    double t = 0;
    for (const KeysCase& c : cases) {
        std::string script;
        // Keys go down at t and up 0.1 s later, which is six frames. The value is read shortly
        // after the press, and the eight frames that follow carry the clock past the release.
        for (auto& k : c.keys) script += std::to_string(t) + " key down " + k + "\n";
        for (auto& k : c.keys) script += std::to_string(t + 0.1) + " key up " + k + "\n";
        Script(script);
        while (input.Now() + 1e-9 < t) world.Frames();
        // For the first case this is the frame that delivers the press. Later cases have already
        // reached t in the loop above, so this is one frame more, still well inside the 0.1 s
        // hold. The 1e-9 there absorbs rounding in the clock.
        world.Frames();
        EXPECT_EQ(Action("Move").ReadValue<vec2>(), c.move) << testing::PrintToString(c.keys);
        world.Frames(8);
        EXPECT_EQ(Action("Move").ReadValue<vec2>(), vec2(0)) << "released";
        // The next case starts 0.1 s ahead of the clock, so its events are not in the past. After
        // the first case the clock is at frame 9, or 0.15 s, which gives t = 0.25.
        t = input.Now() + 0.1;
    }
}

struct StickCase {
    vec2 stick;
    vec2 look;
};

TEST_F(GameActions, RightStickIsInvertedInYThenDeadZonedThenScaledBy300) {
    // The order of the processors decides these numbers. For (0.5, 0.5) the rescaled length 0.7276
    // times the direction 0.7071 times 300 gives 154.355 on each axis. The divisor 0.8 is the
    // upper bound 0.925 less the lower bound 0.125.
    const StickCase cases[] = {
        {{0.1f, 0}, {0, 0}},                   // inside the lower bound 0.125
        {{0, 1}, {0, -300}},                   // y inverted, x not
        {{1, 0}, {300, 0}},
        {{0.6f, 0.8f}, {180, -240}},           // length 1: past the upper bound, kept at length 1
        {{0.5f, 0.5f}, {154.355f, -154.355f}}, // length 0.7071: (0.7071 - 0.125) / 0.8 = 0.7276
        {{0, -0.525f}, {0, 150}},              // (0.525 - 0.125) / 0.8 = 0.5
    };
    Script("0 pad 0 added\n");
    world.Frames();
    for (const StickCase& c : cases) {
        // An axis event carries its value in the x of the vector. Both axes are queued before the
        // frame runs, so the dead zone sees the complete stick position, and nothing is left over
        // from the previous case.
        input.Queue({InputEvent::Type::GamepadAxis, uint8_t(GamepadAxis::RightX), 0, vec2(c.stick.x, 0)});
        input.Queue({InputEvent::Type::GamepadAxis, uint8_t(GamepadAxis::RightY), 0, vec2(c.stick.y, 0)});
        world.Frames();
        const vec2 look = Action("Look").ReadValue<vec2>();
        EXPECT_NEAR(look.x, c.look.x, 0.01f) << c.stick.x << ", " << c.stick.y;
        EXPECT_NEAR(look.y, c.look.y, 0.01f) << c.stick.x << ", " << c.stick.y;
    }
}

TEST_F(GameActions, LeftStickGetsTheDefaultRadialDeadZone) {
    // Two axes at 0.08 make a length of about 0.113, still inside 0.125. Then 0.525 on x alone
    // gives (0.525 - 0.125) / 0.8 = 0.5. The checks fall on frames 1, 7 and 13, just past 0, 0.1
    // and 0.2 s.
    Script("0 pad 3 added\n0 pad 3 axis leftX 0.08\n0 pad 3 axis leftY 0.08\n"
           "0.1 pad 3 axis leftX 0.525\n0.1 pad 3 axis leftY 0\n"
           "0.2 pad 3 removed\n");
    world.Frames();
    EXPECT_EQ(Action("Move").ReadValue<vec2>(), vec2(0));
    world.Frames(6);
    EXPECT_NEAR(Action("Move").ReadValue<vec2>().x, 0.5f, 1e-5f);
    world.Frames(6);
    EXPECT_EQ(Action("Move").ReadValue<vec2>(), vec2(0)) << "an unplugged gamepad reads as released";
}

TEST_F(GameActions, APressIsSeenInExactlyOneFrameHoweverLongItIsHeld) {
    Script("0 key down leftCtrl\n0.5 key up leftCtrl\n"
           "0.6 key down leftCtrl\n0.6 key up leftCtrl\n");  // a tap inside one frame
    // The first press is seen in frame 1 and released in frame 30 (0.5 s), so the key is held for
    // frames 1 to 29. The tap at 0.6 s falls in frame 36: it counts as pressed and released there,
    // but not as held, because the key is up again when the frame is read.
    int pressedFrames = 0, heldFrames = 0, releasedFrames = 0;
    std::vector<int> pressFrames;
    for (int i = 0; i < 60; ++i) {
        world.Frames();
        if (Action("Crouch").WasPressedThisFrame()) pressFrames.push_back(int(input.Frame()));
        pressedFrames += Action("Crouch").WasPressedThisFrame();
        heldFrames += Action("Crouch").IsPressed();
        releasedFrames += Action("Crouch").WasReleasedThisFrame();
    }
    EXPECT_EQ(pressedFrames, 2);
    EXPECT_THAT(pressFrames, ElementsAre(1, 36));
    EXPECT_EQ(heldFrames, 29);
    EXPECT_EQ(releasedFrames, 2);
}

TEST_F(GameActions, PointerDeltaLastsOneFrame) {
    // Moves within one frame add up: (4, -2) and (1, 1) make (5, -1). Without new movement the
    // next frame reads zero, whereas a stick keeps its last position.
    Script("0 mouse move 4 -2\n0 mouse move 1 1\n");
    world.Frames();
    EXPECT_EQ(Action("Look").ReadValue<vec2>(), vec2(5, -1));
    world.Frames();
    EXPECT_EQ(Action("Look").ReadValue<vec2>(), vec2(0));
}

TEST_F(GameActions, SprintPassesThroughTheTriggerValue) {
    Script("0 pad 0 added\n0 pad 0 axis leftTrigger 0.3\n0.1 pad 0 axis leftTrigger 0.8\n");
    world.Frames();
    EXPECT_FLOAT_EQ(Action("Sprint").ReadValue<float>(), 0.3f);
    EXPECT_FALSE(Action("Sprint").IsPressed()) << "0.3 is short of the press point";
    // Six more frames lead to frame 7, just past the change to 0.8 at 0.1 s.
    world.Frames(6);
    EXPECT_TRUE(Action("Sprint").IsPressed());
}

// Callbacks, recorded as "phase value" lines.
class ActionCallbacks : public InputFixture {
protected:
    void Record(InputAction& a) {
        auto note = [this](const CallbackContext& c) {
            char buf[64];
            // Two significant digits hide the float's rounding, so 0.3f is noted as 0.3. The value
            // is read as a float, which fits actions on buttons and triggers, not on vectors.
            std::snprintf(buf, sizeof buf, "%s %.2g", ActionPhaseName(c.phase), c.ReadValue<float>());
            log.push_back(buf);
        };
        a.AddStarted(note);
        a.AddPerformed(note);
        a.AddCanceled(note);
    }
    // The set comes back without having been enabled; callers do that themselves before they run
    // frames.
    std::unique_ptr<ActionSet> OneAction(const char* type, const char* path) {
        return Actions(std::string(R"({"name": "T", "maps": [{"name": "M", "id": "m", "actions": [
            {"name": "A", "id": "a", "type": ")") + type + R"("}],
            "bindings": [{"id": "b", "action": "A", "path": ")" + path + R"("}]}]})");
    }
    std::vector<std::string> log;
};

struct PhaseCase {
    const char* type;
    std::vector<std::string> calls;
};

TEST_F(ActionCallbacks, PhasesFollowTheActionType) {
    // The trigger goes 0.3, 0.8, 0.4, 0.
    const PhaseCase cases[] = {
        {"Value", {"Started 0.3", "Performed 0.3", "Performed 0.8", "Performed 0.4", "Canceled 0"}},
        {"Button", {"Started 0.3", "Performed 0.8", "Canceled 0"}},
        {"PassThrough", {"Performed 0.3", "Performed 0.8", "Performed 0.4", "Performed 0"}},
    };
    Script("0 pad 0 added\n");
    world.Frames();
    for (const PhaseCase& c : cases) {
        log.clear();
        auto set = OneAction(c.type, "<Gamepad>/leftTrigger");
        ASSERT_TRUE(set);
        set->Enable();
        Record(*set->FindAction("A"));
        // The sequence ends at 0, so the trigger is at rest again when the next type gets its new
        // set.
        for (float v : {0.3f, 0.8f, 0.4f, 0.0f}) {
            input.Queue({InputEvent::Type::GamepadAxis, uint8_t(GamepadAxis::LeftTrigger), 0, vec2(v, 0)});
            world.Frames();
        }
        EXPECT_EQ(log, c.calls) << c.type;
    }
}

TEST_F(ActionCallbacks, DisablingAnActionInProgressCancelsItAndEnablingAgainSeesTheHeldKey) {
    auto set = OneAction("Button", "<Keyboard>/space");
    ASSERT_TRUE(set);
    set->Enable();
    Record(*set->FindAction("A"));
    Script("0 key down space\n");
    world.Frames();
    // Disable makes the Canceled call itself: the log is checked before another frame runs.
    set->Disable();
    EXPECT_EQ(log, (std::vector<std::string>{"Started 1", "Performed 1", "Canceled 0"}));
    EXPECT_FALSE(set->FindAction("A")->IsPressed());
    world.Frames();
    EXPECT_EQ(log.size(), 3u) << "a disabled action hears nothing";
    // The key was never released, so being held is enough for the action to read as pressed after
    // enabling.
    set->Enable();
    world.Frames();
    EXPECT_TRUE(set->FindAction("A")->IsPressed());
}

TEST_F(ActionCallbacks, ACallbackMayRemoveItselfAndAddAnother) {
    auto set = OneAction("Button", "<Keyboard>/space");
    ASSERT_TRUE(set);
    set->Enable();
    InputAction& a = *set->FindAction("A");
    int first = 0, second = 0, handle = 0;
    // The callback changes the list of callbacks while it is being called. It captures handle by
    // reference, since handle gets its value only when AddPerformed returns, before a frame can
    // run the callback.
    handle = a.AddPerformed([&](const CallbackContext&) {
        ++first;
        a.Remove(handle);
        a.AddPerformed([&](const CallbackContext&) { ++second; });
    });
    Script("0 key down space\n0.1 key up space\n0.2 key down space\n");
    // Fifteen frames reach 0.25 s and so cover both presses, at 0 and 0.2 s.
    world.Frames(15);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1) << "added during the first press, heard only the second";
}

// Everything a set is made of, one line per map, action and binding.
std::string Describe(const ActionSet& set) {
    std::string out = set.Name() + "\n";
    for (const ControlScheme& s : set.ControlSchemes()) out += "scheme " + s.name + " " + s.bindingGroup + "\n";
    for (const auto& m : set.Maps()) {
        out += "map " + m->Name() + " " + m->Id() + (m->Enabled() ? " enabled\n" : "\n");
        for (const auto& a : m->Actions()) {
            out += " action " + a->Name() + " " + a->Id() + " " + ActionTypeName(a->Type()) + " " +
                   a->ExpectedControlType() + " " + ActionPhaseName(a->Phase());
            for (const Processor& p : a->Processors()) out += " p" + testing::PrintToString(p.params);
            out += "\n";
            for (const Binding& b : a->Bindings()) {
                out += "  " + b.id + " " + b.name + " " + b.path + " " + b.groups + " " + std::to_string(int(b.kind)) +
                       std::to_string(b.part) + std::to_string(b.mode);
                for (const Processor& p : b.processors) out += " p" + testing::PrintToString(p.params);
                out += "\n";
            }
        }
    }
    return out;
}

TEST_F(InputFixture, EveryLoadOfAFileIsASetOfItsOwnAsIfParsedAfresh) {
    const std::string path = world.engine().AssetPath("input/PlayerInputActions.json");
    auto first = GameActions(), second = GameActions();
    ASSERT_TRUE(first && second);
    const std::string text = *json::ReadText(path, path, "the action map");
    // The comparisons come before Enable, because the description shows whether a map is enabled.
    EXPECT_EQ(Describe(*first), Describe(*Actions(text)));
    EXPECT_EQ(Describe(*second), Describe(*first));

    first->Enable();
    EXPECT_FALSE(second->Enabled());
    int heard = 0;
    first->FindAction("Interact")->AddPerformed([&](const CallbackContext&) { ++heard; });
    second->Enable();
    Script("0 key down e\n0.5 key up e\n");
    world.Frames(2);
    // One call means that the callback added to the first set is not also run by the second set's
    // press.
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(second->FindAction("Interact")->IsPressed()) << "the second set hears the key itself";
    first->Disable();
    EXPECT_TRUE(second->Enabled()) << "disabling one set leaves the other";
}

struct RewriteCase {
    std::string key;    // the binding's key as the file is rewritten; "" writes a broken file
    std::string error;  // what the load says; "" when it reads
};

TEST_F(InputFixture, ARewrittenActionFileIsReadAgainEvenAtTheSameSize) {
    const std::string path = testing::TempDir() + "/rewritten-actions.json";
    // The keys e and q are both one character, so those files have the same length and a change
    // cannot be told from the size. The repeated e covers an unchanged text, and the q after the
    // broken file shows that a failed load does not stick.
    const RewriteCase cases[] = {{"e", ""}, {"e", ""}, {"q", ""}, {"", "malformed JSON"}, {"q", ""}, {"e", ""}};
    for (const RewriteCase& c : cases) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Load opens it.
        std::ofstream(path, std::ios::trunc)
            << (c.key.empty() ? std::string(R"({"name": "T", "maps": [{"name": "M", "id": "m")")
                              : R"({"name": "T", "maps": [{"name": "M", "id": "m", "actions": [{"name": "A", "id": "a",
                                   "type": "Button"}], "bindings": [{"id": "b", "action": "A", "path": "<Keyboard>/)" +
                                    c.key + R"("}]}]})");
        auto set = ActionSet::Load(input, path);
        if (!c.error.empty()) {
            EXPECT_THAT(set.Error(), testing::HasSubstr(c.error));
            continue;
        }
        ASSERT_EQ(set.Error(), "") << c.key;
        EXPECT_EQ((*set)->FindBinding("b")->path, "<Keyboard>/" + c.key);
    }
}

}  // namespace
}  // namespace ovelka::input::test
