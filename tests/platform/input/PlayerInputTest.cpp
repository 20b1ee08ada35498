/*
 * Checks how the PlayerInput component turns actions into calls on other components of its object.
 * Scenes are loaded from text with a PlayerInput and a Listener whose reflected methods note each
 * call, and scripted input then runs through the frames. The types have to be registered before a
 * scene is read, because the scene names them as strings. The last fixture writes its own action
 * file and uses a second world, to test the choice between control schemes.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "InputFixture.h"
#include "platform/core/ConfiguredEvent.h"
#include "platform/core/SceneFile.h"
#include "platform/input/InputTypes.h"
#include "platform/input/PlayerInput.h"

namespace ovelka::input::test {
namespace {

// Records what the player-input component calls, each way a method may take its argument.
struct Listener : Behaviour {
    // The notes are kept in call order, so comparing the list checks sequence and number as well
    // as content.
    std::vector<std::string> calls;
    void Note(const std::string& s) { calls.push_back(s); }
    void OnMove(const InputValue& v) {
        const vec2 m = v.Get<vec2>();
        // The components are cut to whole numbers, so tests should use whole values: 0.9 would be
        // noted as 0.
        Note("Move " + std::to_string(int(m.x)) + "," + std::to_string(int(m.y)));
    }
    void OnLook(vec2 v) { Note("Look " + std::to_string(int(v.x)) + "," + std::to_string(int(v.y))); }
    void OnSprint(bool held) { Note(held ? "Sprint held" : "Sprint free"); }
    void OnCrouch(const CallbackContext& c) { Note(std::string("Crouch ") + ActionPhaseName(c.phase)); }
    void OnInteract() { Note("Interact"); }
    // Methods are found by the strings given here, not by their C++ names. A handler has to be
    // listed under "On" plus the action's name to be called by PlayerInput.
    static void Reflect(TypeBuilder<Listener>& t) {
        t.Method("OnMove", &Listener::OnMove)
            .Method("OnLook", &Listener::OnLook)
            .Method("OnSprint", &Listener::OnSprint)
            .Method("OnCrouch", &Listener::OnCrouch)
            .Method("OnInteract", &Listener::OnInteract);
    }
};

// A configured event, to wire the listener's methods from a scene.
struct Wiring : Behaviour {
    ConfiguredEvent fire;
    static void Reflect(TypeBuilder<Wiring>& t) { t.Field("fire", &Wiring::fire); }
};

class PlayerInputFixture : public InputFixture {
protected:
    // Runs before each test, so the same names are registered again each time. A derived fixture
    // with its own SetUp has to call this one before it loads a scene.
    void SetUp() override {
        RegisterInputTypes();
        TypeRegistry::Get().Register<Listener>("TestInputListener");
        TypeRegistry::Get().Register<Wiring>("TestWiring");
    }
    // Takes the components as JSON objects separated by commas and puts them on one object, named
    // Player. The batch is committed before the object is looked up.
    GameObject& Load(const std::string& components) {
        const std::string text = R"({"objects": [{"name": "Player", "components": [)" + components + "]}]}";
        EXPECT_EQ(scenefile::ReadText(world.scene(), text, "test.scene", world.engine().AssetDir()).Error(), "");
        world.scene().CommitBatch();
        return *world.scene().Find("Player");
    }
};

TEST_F(PlayerInputFixture, CallsOnPlusActionNameWithTheArgumentTheMethodTakes) {
    GameObject& player = Load(R"({"type": "PlayerInput", "_actions": "input/PlayerInputActions.json"},
                                  {"type": "TestInputListener"})");
    auto* listener = player.GetComponent<Listener>();
    // Crouch is noted once although its key goes down and up, so a Button's Started and Canceled
    // phases do not reach the method. Move and Sprint are PassThrough and report the return to
    // zero too. The mouse move gives two Look calls, since the delta falls back to zero one frame
    // later.
    Script("0 key down w\n0.1 key up w\n"
           "0.2 key down leftCtrl\n0.5 key up leftCtrl\n"
           "0.6 key down e\n0.6 mouse move 3 4\n"
           "0.7 key down leftShift\n0.8 key up leftShift\n");
    // Sixty frames are one second, enough to pass the last event at 0.8 s.
    world.Frames(60);
    EXPECT_EQ(listener->calls,
              (std::vector<std::string>{"Move 0,1", "Move 0,0", "Crouch Performed", "Interact", "Look 3,4", "Look 0,0",
                                        "Sprint held", "Sprint free"}));
}

TEST_F(PlayerInputFixture, ADisabledComponentOrListenerHearsNothing) {
    GameObject& player = Load(R"({"type": "PlayerInput", "_actions": "input/PlayerInputActions.json"},
                                  {"type": "TestInputListener"})");
    auto* listener = player.GetComponent<Listener>();
    // The two halves are tested in turn. The press at 0 s arrives while the listener is off. Then
    // the listener is switched on and the component off, and 20 more frames reach frame 23, about
    // 0.38 s, past the second press at 0.2 s.
    listener->SetEnabled(false);
    Script("0 key down e\n0.1 key up e\n0.2 key down e\n");
    world.Frames(3);
    listener->SetEnabled(true);
    player.GetComponent<PlayerInput>()->SetEnabled(false);
    world.Frames(20);
    EXPECT_TRUE(listener->calls.empty());
    // Disabling the component also disables its action set, so other code that reads the set finds
    // it off.
    EXPECT_FALSE(player.GetComponent<PlayerInput>()->Actions()->Enabled());
}

TEST_F(PlayerInputFixture, TheGameMapHasNoControlSchemeSoNoneIsCurrent) {
    GameObject& player = Load(R"({"type": "PlayerInput", "_actions": "input/PlayerInputActions.json"})");
    auto* p = player.GetComponent<PlayerInput>();
    EXPECT_EQ(p->CurrentControlScheme(), "");
    EXPECT_NE(p->CurrentControlScheme(), "KeyboardMouse");
    ASSERT_TRUE(p->Actions());
    // The action map is live even though the file defines no control scheme.
    EXPECT_TRUE(p->CurrentActionMap()->Enabled());
}

TEST_F(PlayerInputFixture, AMissingActionFileIsReportedAtLoad) {
    const std::string text = R"({"objects": [{"name": "P", "components": [
        {"type": "PlayerInput", "_actions": "input/Missing.json"}]}]})";
    // Reads the scene directly because Load expects no error. The error is there as soon as the
    // text is read, before a batch is committed or a frame runs.
    EXPECT_THAT(scenefile::ReadText(world.scene(), text, "test.scene", world.engine().AssetDir()).Error(),
                testing::HasSubstr("asset 'input/Missing.json' does not exist"));
}

TEST_F(PlayerInputFixture, ScenesWireTwoDVectorsButNotTheCallbackContext) {
    // The JSON array [1, 2] becomes the vec2 that OnLook takes. Invoke calls the method directly,
    // without an action or a frame.
    GameObject& player = Load(R"({"type": "TestInputListener"},
        {"type": "TestWiring", "fire": [{"target": "Player", "component": "TestInputListener", "method": "OnLook", "arg": [1, 2]}]})");
    player.GetComponent<Wiring>()->fire.Invoke();
    EXPECT_EQ(player.GetComponent<Listener>()->calls, (std::vector<std::string>{"Look 1,2"}));

    const std::string text = R"({"objects": [{"name": "P", "components": [{"type": "TestInputListener"},
        {"type": "TestWiring", "fire": [{"target": "P", "component": "TestInputListener", "method": "OnCrouch"}]}]}]})";
    // OnCrouch takes a CallbackContext, which has no form in a scene, so the wiring is refused
    // while reading and not when the event fires.
    EXPECT_THAT(scenefile::ReadText(world.scene(), text, "test.scene", world.engine().AssetDir()).Error(),
                testing::HasSubstr("method 'OnCrouch' takes an argument only code can pass; a scene cannot wire it"));
}

// Two schemes: the keyboard and the gamepad fire the same action through their own binding groups.
class ControlSchemes : public PlayerInputFixture {
protected:
    void SetUp() override {
        // Registers the types first, because the scene loaded below names PlayerInput and
        // TestInputListener.
        PlayerInputFixture::SetUp();
        const auto dir = std::filesystem::path(testing::TempDir()) / "schemes-assets";
        std::filesystem::create_directories(dir / "input");
        // The stream is a temporary, so the file is complete and closed before the new world reads
        // it. Each binding belongs to one group, so it is live only under the scheme that names
        // that group.
        std::ofstream(dir / "input" / "Schemes.json") << R"({"name": "S",
            "controlSchemes": [
                {"name": "KeyboardMouse", "bindingGroup": "KeyboardMouse",
                 "devices": [{"devicePath": "<Keyboard>"}, {"devicePath": "<Mouse>"}]},
                {"name": "Gamepad", "bindingGroup": "Gamepad", "devices": [{"devicePath": "<Gamepad>"}]}],
            "maps": [{"name": "Player", "id": "m", "actions": [{"name": "Interact", "id": "a", "type": "Button"}],
                "bindings": [
                    {"id": "b1", "action": "Interact", "path": "<Keyboard>/e", "groups": "KeyboardMouse"},
                    {"id": "b2", "action": "Interact", "path": "<Gamepad>/buttonSouth", "groups": "Gamepad"}]}]})";
        // The inherited world stays as it is and uses the normal assets. Tests here have to script
        // and advance this second world instead, as both pointers below lead into it.
        schemes = std::make_unique<ovelka::test::World>(
            ovelka::test::WorldOptions{.assetDir = dir.string(), .services = app::service::Input});
        ASSERT_TRUE(schemes->Load(R"({"name": "Player", "components": [
            {"type": "PlayerInput", "_actions": "input/Schemes.json"}, {"type": "TestInputListener"}]})"));
        player = &schemes->Get<PlayerInput>("Player");
        listener = &schemes->Get<Listener>("Player");
    }
    std::unique_ptr<ovelka::test::World> schemes;  // a world whose assets hold the two-scheme map
    // Points into the second world, as does the listener, so both are valid only while that world
    // exists.
    PlayerInput* player = nullptr;
    Listener* listener = nullptr;
};

TEST_F(ControlSchemes, AGamepadPressSwitchesToTheGamepadSchemeUnlessSwitchingIsForbidden) {
    EXPECT_EQ(player->CurrentControlScheme(), "KeyboardMouse");
    schemes->Script("0 pad 0 added\n0 pad 0 down buttonSouth\n0.1 pad 0 up buttonSouth\n"
                    "0.2 key down e\n0.3 key up e\n");
    // Set before the first frame runs, so the gamepad press at 0 s finds switching already
    // forbidden. Half a second of frames then covers the keyboard press at 0.2 s, which gives the
    // one noted call.
    player->SetNeverAutoSwitchControlSchemes(true);
    schemes->Frames(30);
    EXPECT_EQ(player->CurrentControlScheme(), "KeyboardMouse");
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"Interact"})) << "only the keyboard's binding is live";

    // Cleared so that the next check counts the gamepad press alone.
    listener->calls.clear();
    player->SetNeverAutoSwitchControlSchemes(false);
    // The clock goes on from the first 30 frames, about 0.5 s, so 0.6 is still ahead. A single
    // press has to switch the scheme and also fire the action through the binding that has just
    // become live.
    schemes->Script("0.6 pad 1 added\n0.6 pad 1 down buttonSouth\n");
    schemes->Frames(30);
    EXPECT_EQ(player->CurrentControlScheme(), "Gamepad");
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"Interact"})) << "the switching press itself counts";
}

}  // namespace
}  // namespace ovelka::input::test
