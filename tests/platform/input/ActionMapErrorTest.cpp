/*
 * Checks that a faulty action map fails to load with an error that names the source and the entry
 * at fault. Small string builders assemble a map around one action, and a table pairs each faulty
 * text with the pieces its error must contain. ActionSet::Parse handles the texts in memory, while
 * ActionSet::Load is tried with a path that cannot be read. The last test turns to the game's own
 * map and pins its actions, their types and the number of bindings.
 */
#include <gmock/gmock.h>

#include "InputFixture.h"

namespace ovelka::input::test {
namespace {

using testing::HasSubstr;

// A valid map with one action; each case swaps one piece for a bad one.
std::string MapWith(const std::string& actions, const std::string& bindings, const std::string& extra = "") {
    // The actions and bindings go into their arrays as they are, so several entries need commas
    // between them and an empty string gives an empty array. The extra text lands before "maps"
    // and has to end with its own comma, as the control scheme case does.
    return R"({"name": "T", )" + extra + R"("maps": [{"name": "Player", "id": "map-1", "actions": [)" + actions +
           R"(], "bindings": [)" + bindings + "]}]}";
}
// The expected Vector2 matters to the cases: it is what makes a single key, which gives a Button,
// the wrong type for Move.
const std::string kMove = R"({"name": "Move", "id": "act-1", "type": "PassThrough", "expectedControlType": "Vector2"})";
const std::string kJump = R"({"name": "Jump", "id": "act-2", "type": "Button"})";
std::string Single(const std::string& id, const std::string& path, const std::string& more = "") {
    // The path's closing quote is written before the additional text, so that text has to begin
    // with a comma, as in , "groups": "Gamepad". The action is fixed to Move, so this goes with
    // kMove.
    return R"({"id": ")" + id + R"(", "action": "Move", "path": ")" + path + "\"" + more + "}";
}
// A part belongs to the composite listed before it, so its place in the bindings matters. Used
// alone it gives the "follows no composite" error.
std::string Part(const std::string& id, const std::string& name, const std::string& path) {
    return R"({"id": ")" + id + R"(", "name": ")" + name + R"(", "action": "Move", "path": ")" + path +
           R"(", "isPartOfComposite": true})";
}
// The path holds the composite's type, with parameters in brackets if needed, such as
// 2DVector(mode=4), instead of a control.
std::string Composite(const std::string& id, const std::string& path) {
    return R"({"id": ")" + id + R"(", "name": "WASD", "action": "Move", "path": ")" + path + R"(", "isComposite": true})";
}

struct BadCase {
    const char* what;
    std::string json;
    // These are separate pieces, not one full message, so the wording between them may change
    // without breaking a case.
    std::vector<std::string> message;  // every piece must appear
};

class ActionMapErrors : public InputFixture {};

TEST_F(ActionMapErrors, EachBadEntryFailsTheLoadNamingIt) {
    const BadCase cases[] = {
        {"unknown path", MapWith(kMove, Single("b-1", "<Gamepad>/leftStik")),
         {"map 'Player'", "(id b-1)", "unknown control path '<Gamepad>/leftStik'"}},
        {"unknown device", MapWith(kMove, Single("b-1", "<Joystick>/stick")), {"no device 'Joystick'"}},
        {"unknown key", MapWith(kJump, R"({"id": "b-1", "action": "Jump", "path": "<Keyboard>/shift"})"),
         {"unknown control path '<Keyboard>/shift'", "no key 'shift'"}},
        {"unknown composite", MapWith(kMove, Composite("c-1", "3DVector(mode=1)") + "," + Part("p-1", "up", "<Keyboard>/w")),
         {"binding 'WASD' (id c-1)", "unknown composite '3DVector'"}},
        {"unknown composite mode", MapWith(kMove, Composite("c-1", "2DVector(mode=4)")), {"modes 0, 1 and 2"}},
        {"unknown part", MapWith(kMove, Composite("c-1", "2DVector") + "," + Part("p-1", "forward", "<Keyboard>/w")),
         {"no part 'forward'"}},
        {"part without composite", MapWith(kMove, Part("p-1", "up", "<Keyboard>/w")), {"follows no composite"}},
        {"unknown processor", MapWith(kMove, Single("b-1", "<Gamepad>/leftStick", R"(, "processors": "StickDeadZone")")),
         {"(id b-1)", "unknown processor 'StickDeadZone'"}},
        {"unknown processor parameter",
         MapWith(kMove, Single("b-1", "<Gamepad>/leftStick", R"x(, "processors": "ScaleVector2(z=2)")x")),
         {"processor 'ScaleVector2' has no parameter 'z'"}},
        {"processor on a button", MapWith(kJump, R"({"id": "b-1", "action": "Jump", "path": "<Keyboard>/space", "processors": "InvertVector2"})"),
         {"works on a Vector2"}},
        {"duplicate binding id", MapWith(kMove, Single("b-1", "<Gamepad>/leftStick") + "," + Single("b-1", "<Gamepad>/rightStick")),
         {"duplicate identifier 'b-1'"}},
        {"binding id of an action", MapWith(kMove, Single("act-1", "<Gamepad>/leftStick")),
         {"duplicate identifier 'act-1' (also used by action 'Move')"}},
        {"duplicate action name", MapWith(kMove + "," + R"({"name": "Move", "id": "act-9", "type": "Value"})", ""),
         {"action 'Move'", "a second action of this name"}},
        {"unknown action", MapWith(kMove, R"({"id": "b-1", "action": "Run", "path": "<Keyboard>/w"})"),
         {"unknown action 'Run'"}},
        {"unknown action type", MapWith(R"({"name": "Move", "id": "act-1", "type": "Toggle"})", ""),
         {"unknown action type 'Toggle'"}},
        {"control of the wrong type", MapWith(kMove, Single("b-1", "<Keyboard>/w")),
         {"'<Keyboard>/w' gives a Button, action 'Move' expects Vector2"}},
        {"interaction", MapWith(kMove, Single("b-1", "<Gamepad>/leftStick", R"(, "interactions": "Hold")")),
         {"unknown interaction 'Hold'"}},
        {"unknown key in a binding", MapWith(kMove, Single("b-1", "<Gamepad>/leftStick", R"(, "path2": "")")),
         {"unknown key 'path2'"}},
        {"group of no scheme", MapWith(kMove, Single("b-1", "<Gamepad>/leftStick", R"(, "groups": "Gamepad")")),
         {"binding group 'Gamepad' belongs to no control scheme"}},
        {"unknown scheme device",
         MapWith(kMove, "", R"("controlSchemes": [{"name": "Pad", "devices": [{"devicePath": "<Wheel>"}]}], )"),
         {"control scheme 'Pad'", "unknown device '<Wheel>'"}},
        {"missing id", MapWith(R"({"name": "Move", "type": "Value"})", ""), {"action 'Move'", "missing \"id\""}},
        {"malformed JSON", "{\n\"name\": \"T\",\n\"maps\": [\n}", {"line 4", "malformed JSON"}},
    };
    // The checks in this loop are expectations, not assertions, so one failing case does not hide
    // the later ones; c.what tells which case failed.
    for (const BadCase& c : cases) {
        auto set = ActionSet::Parse(input, c.json, "maps/bad.json");
        EXPECT_FALSE(set) << c.what;
        // The reference points into the result, which stays alive until the end of the loop body.
        const std::string& error = set.Error();
        EXPECT_THAT(error, testing::StartsWith("maps/bad.json: ")) << c.what;
        for (const std::string& piece : c.message) EXPECT_THAT(error, HasSubstr(piece)) << c.what;
    }
}

TEST_F(ActionMapErrors, AMissingFileIsNamed) {
    auto set = ActionSet::Load(input, "/nonexistent/actions.json");
    EXPECT_FALSE(set);
    EXPECT_THAT(set.Error(), HasSubstr("/nonexistent/actions.json: cannot read"));
}

TEST_F(ActionMapErrors, TheGameMapHasItsSixActionsAndNineteenBindings) {
    auto set = GameActions();
    ASSERT_TRUE(set);
    ActionMap* player = set->FindMap("Player");
    ASSERT_TRUE(player);
    std::vector<std::string> names;
    size_t bindings = 0;
    for (auto& a : player->Actions()) {
        // Name and type are joined into one string, so a single comparison checks the order, the
        // names and the types together.
        names.push_back(a->Name() + ":" + ActionTypeName(a->Type()));
        // Bindings are summed over the actions, so a binding that moves from one action to another
        // keeps the total at 19.
        bindings += a->Bindings().size();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Move:PassThrough", "Look:PassThrough", "Sprint:PassThrough",
                                               "Crouch:Button", "Interact:Button", "RightClick:Button"}));
    EXPECT_EQ(bindings, 19u);  // Interact also on the gamepad's south button, Crouch on its east button
    EXPECT_TRUE(set->ControlSchemes().empty());
    // An action can be found by "Map/Action" or by its bare name, and both have to lead to the
    // same object.
    EXPECT_EQ(set->FindAction("Player/Look"), set->FindAction("Look"));
    EXPECT_TRUE(set->Contains(set->FindAction("Look")));
}

}  // namespace
}  // namespace ovelka::input::test
