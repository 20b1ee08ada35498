/*
 * Loads small JSON scenes into a live world and checks what they build, what their events call and
 * which error a bad one gives. Most tests pass text through the fixture's Load, which commits the
 * objects when reading succeeds and otherwise hands back the error message. The scenes use one
 * reflected component whose methods append a line to a shared list, so a test can invoke an event
 * and compare the calls and their order. That list is global and has to be cleared before each
 * test. The last tests go through the engine's scene loading instead, where a request is carried
 * out by running frames and errors go to the log.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/core/ConfiguredEvent.h"
#include "platform/core/SceneFile.h"
#include "platform/core/TypeBuilder.h"
#include "support/World.h"
#include "support/SourceAssets.h"

using namespace ovelka;

namespace {

// The order matters: Angry has the value 1, which a test below raises as a plain int to reach
// Feel.
enum class Mood { Calm, Angry };
// These names are what a scene file writes for the value, and an unknown name is answered with
// this list in this order.
OVELKA_ENUM(Mood, {Mood::Calm, "Calm"}, {Mood::Angry, "Angry"})

std::vector<std::string> gCalls;

// Has a field for each kind of value the scene reader is tested with, and methods that cover the
// argument kinds of event calls: none, a float, a vector, an enum, an object and several at once.
// Each method starts its record with the object's name, so a call that reaches the wrong object
// shows up in the list.
struct Configured : Behaviour {
    int count = 0;
    float speed = 0;
    bool locked = false;
    std::string label;
    vec3 angles{0};
    Color tint;
    Mood mood = Mood::Calm;
    std::vector<Ref<GameObject>> waypoints;
    // A scene gives this as a reference to an object, and the reader looks up the Configured on
    // it. An object without one is an error.
    Ref<Configured> peer;
    AssetPath clip;
    ConfiguredEvent onUse;
    // Not reflected, so a scene cannot set it: it is true just when Awake has run.
    bool awoke = false;
    int opened = 0;  // read-only state

    void Awake() override { awoke = true; }
    void Open() {
        ++opened;
        gCalls.push_back(gameObject().Name() + ".Open");
    }
    // The cast drops the fraction, so 4.0 is recorded as "4" and expectations need no float
    // formatting.
    void SetSpeed(float s) { gCalls.push_back(gameObject().Name() + ".SetSpeed " + std::to_string(int(s))); }
    void MoveTo(vec3 p) { gCalls.push_back(gameObject().Name() + ".MoveTo " + FormatValue(FieldTraits<vec3>::Write(p), 2)); }
    void Feel(Mood m) { gCalls.push_back(gameObject().Name() + ".Feel " + std::string(EnumName(m))); }
    // The turn may be left out of a call. It is then recorded as "-", which tells a missing value
    // from a turn of 0.
    void Place(vec3 p, bool upright, std::optional<float> turn) {
        gCalls.push_back(gameObject().Name() + ".Place " + FormatValue(FieldTraits<vec3>::Write(p), 2) +
                         (upright ? " upright " : " lying ") + (turn ? std::to_string(int(*turn)) : "-"));
    }
    // A reference that is empty or whose object is gone is recorded as "none" instead of being
    // followed.
    void Choose(Ref<GameObject> g) { gCalls.push_back(gameObject().Name() + ".Choose " + (g ? g->Name() : "none")); }

    // Sorts the members by what a scene may do with them: a Field can be set, a Method can be
    // called by an event, and a State can just be read. The names given here are the ones used in
    // the JSON and in error messages, so renaming one means changing the texts below as well.
    static void Reflect(TypeBuilder<Configured>& t) {
        t.Field("count", &Configured::count)
            .Field("speed", &Configured::speed)
            .Field("locked", &Configured::locked)
            .Field("label", &Configured::label)
            .Field("angles", &Configured::angles)
            .Field("tint", &Configured::tint)
            .Field("mood", &Configured::mood)
            .Field("waypoints", &Configured::waypoints)
            .Field("peer", &Configured::peer)
            .Field("clip", &Configured::clip)
            .Field("onUse", &Configured::onUse)
            .Method("Open", &Configured::Open)
            .Method("SetSpeed", &Configured::SetSpeed)
            .Method("MoveTo", &Configured::MoveTo)
            .Method("Feel", &Configured::Feel)
            .Method("Choose", &Configured::Choose)
            .Method("Place", &Configured::Place)
            .State("opened", &Configured::opened)
            .State("isAngry", [](const Configured& c) { return c.mood == Mood::Angry; });
    }
};

// Gives each test a fresh world without app services, with the component type known and the call
// list empty.
class SceneFiles : public ::testing::Test {
protected:
    test::World world{{.services = app::service::None}};
    SceneFiles() {
        // Has to come before the first Load, since a type name that is not registered is refused.
        // The registry is shared by the whole process, so this runs again for each test.
        TypeRegistry::Get().Register<Configured>("Configured");
        gCalls.clear();
    }
    // Reads text as a scene; commits it when it loads.
    std::string Load(const std::string& text) {
        // "test.json" is just the name that error messages begin with; no such file is read. Asset
        // paths in the text are checked against the source asset folder, which is why a scene
        // naming a missing asset fails.
        std::string error = scenefile::ReadText(world.scene(), text, "test.json", test::SourceAssetDir()).Error();
        // Skipped on failure, so a scene that was refused is not committed.
        if (error.empty()) world.scene().CommitBatch();
        return error;
    }
};

// The door comes first in the text yet refers to objects further down, so its references cannot be
// resolved while it is being read. They are given both by id ("a") and by name ("Second"), for
// fields as well as for event targets.
TEST_F(SceneFiles, FillsEveryKindOfFieldAndResolvesReferencesAfterAllObjectsExist) {
    const std::string error = Load(R"({"objects": [
      {"name": "Door", "id": "door", "position": [1, 2, 3], "rotation": [0, 90, 0], "layer": "NotObstacle",
       "tag": "Interactable",
       "components": [{"type": "Configured", "count": 3, "speed": 1.5, "locked": true, "label": "Hi",
                       "angles": [0, 90, 0], "tint": "#FF000080", "mood": "Angry",
                       "waypoints": [{"ref": "a"}, {"ref": "Second"}], "peer": {"ref": "a"}, "clip": "scenes/Empty.json",
                       "onUse": [{"target": "a", "component": "Configured", "method": "SetSpeed", "arg": 4},
                                 {"target": "Second", "method": "SetActive", "arg": false},
                                 {"target": "door", "component": "Configured", "method": "Open"}]}],
       "children": [{"name": "Knob", "position": [0, 1, 0]}]},
      {"name": "First", "id": "a", "components": [{"type": "Configured"}]},
      {"name": "Second"}
    ]})");
    ASSERT_EQ(error, "");
    GameObject* door = world.scene().Find("Door");
    ASSERT_NE(door, nullptr);
    auto* c = door->GetComponent<Configured>();
    ASSERT_NE(c, nullptr);
    // No frame has run yet: Awake is done by the time Load returns.
    EXPECT_TRUE(c->awoke);
    EXPECT_EQ(c->count, 3);
    EXPECT_FLOAT_EQ(c->speed, 1.5f);
    EXPECT_TRUE(c->locked);
    EXPECT_EQ(c->label, "Hi");
    EXPECT_EQ(c->mood, Mood::Angry);
    // The last two hex digits are the alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(c->tint.a, 128 / 255.0f, 1e-6);
    ASSERT_EQ(c->waypoints.size(), 2u);
    EXPECT_TRUE(c->waypoints[0] == world.scene().Find("First"));
    EXPECT_TRUE(c->waypoints[1] == world.scene().Find("Second"));
    // The file names the object "a", but the field holds the component found on it.
    EXPECT_TRUE(c->peer == world.scene().Find("First")->GetComponent<Configured>());
    EXPECT_EQ(c->clip.path, "scenes/Empty.json");
    EXPECT_EQ(door->GetLayer(), layer::NotObstacle);
    EXPECT_EQ(door->Tag(), "Interactable");
    // The knob's own height of 1 is added to the door's 2. The door's turn about the vertical axis
    // leaves the height alone.
    EXPECT_NEAR(world.scene().Find("Door/Knob")->transform().Position().y, 3.0f, 1e-5);

    c->onUse.Invoke();
    // Three calls are made but two are recorded, in file order. SetActive belongs to the object
    // and writes no line, so its effect is checked through Find, which passes over inactive
    // objects.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"First.SetSpeed 4", "Door.Open"}));
    EXPECT_EQ(world.scene().Find("Second"), nullptr) << "SetActive(false) was called on it";
}

// The call in the file has no "arg", so the 9.0 given to Invoke reaches SetSpeed and is recorded
// as 9.
TEST_F(SceneFiles, EventCallWithoutArgumentPassesTheRaisedValue) {
    ASSERT_EQ(Load(R"({"objects": [{"name": "A", "components": [{"type": "Configured",
        "onUse": [{"target": "A", "component": "Configured", "method": "SetSpeed"}]}]}]})"), "");
    world.scene().Find("A")->GetComponent<Configured>()->onUse.Invoke(9.0f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"A.SetSpeed 9"}));
}

TEST_F(SceneFiles, EventCallsPassVectorsEnumValuesAndObjectsAndWriteThemBack) {
    ASSERT_EQ(Load(R"({"objects": [{"name": "A", "components": [{"type": "Configured", "onUse": [
        {"target": "A", "component": "Configured", "method": "MoveTo", "arg": [1, 2.5, -3]},
        {"target": "A", "component": "Configured", "method": "Feel", "arg": "Angry"},
        {"target": "A", "component": "Configured", "method": "Choose", "arg": {"ref": "b"}},
        {"target": "A", "component": "Configured", "method": "Place", "args": [[0, 1, 0], true, 90]},
        {"target": "A", "component": "Configured", "method": "Place", "args": [[0, 1, 0], false]}]}]},
      {"name": "B", "id": "b"}]})"), "");
    const ConfiguredEvent& onUse = world.scene().Find("A")->GetComponent<Configured>()->onUse;
    // The raised 5 must not show up anywhere. Calls with arguments of their own keep them, and the
    // last Place call, which leaves out its optional turn, records "-" and not 5.
    onUse.Invoke(5.0f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"A.MoveTo [1, 2.5, -3]", "A.Feel Angry", "A.Choose B",
                                                "A.Place [0, 1, 0] upright 90", "A.Place [0, 1, 0] lying -"}));
    // Writing gives back the form a scene file uses: the enum as its name, several arguments as a
    // list. The object was referred to by the id "b" but is written by its name, "B".
    const Json written = FieldTraits<ConfiguredEvent>::Write(onUse);
    EXPECT_EQ(written[1]["arg"], "Angry");
    EXPECT_EQ(written[2]["arg"], (Json{{"ref", "B"}}));
    EXPECT_EQ(written[3]["args"], Json::parse("[[0, 1, 0], true, 90]"));

    // A raised value is passed only where it fits: an enum method takes an int that is one of its values.
    gCalls.clear();
    // A second Load adds to the same scene, so A and B are still there, and the new object needs a
    // name of its own to be found.
    ASSERT_EQ(Load(R"({"objects": [{"name": "C", "components": [{"type": "Configured", "onUse": [
        {"target": "C", "component": "Configured", "method": "Feel"}]}]}]})"), "");
    const ConfiguredEvent& raised = world.scene().Find("C")->GetComponent<Configured>()->onUse;
    raised.Invoke(1);
    // 7 is no value of Mood, so the call is dropped. The float 1.0 after it is dropped too,
    // although it equals a valid value: the type raised has to fit as well.
    raised.Invoke(7);
    raised.Invoke(1.0f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"C.Feel Angry"}));
}

// The event's target and its object argument both lie inside the copied hierarchy, so in the copy
// both have to point at the copy's own objects.
TEST_F(SceneFiles, AnInstantiatedCopyPassesItsOwnCopyOfAnObjectArgument) {
    ASSERT_EQ(Load(R"({"objects": [{"name": "A", "components": [{"type": "Configured", "onUse": [
        {"target": "A", "component": "Configured", "method": "Choose", "arg": {"ref": "knob"}}]}],
        "children": [{"name": "Knob", "id": "knob"}]}]})"), "");
    GameObject& copy = world.scene().Instantiate(*world.scene().Find("A"), vec3(0), quat(1, 0, 0, 0));
    // Both knobs have the same name after copying. Renaming the new one makes them
    // distinguishable: an argument still pointing at the original would be recorded as "Choose
    // Knob".
    copy.transform().Find("Knob")->gameObject().SetName("CopiedKnob");
    copy.GetComponent<Configured>()->onUse.Invoke();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"A(Clone).Choose CopiedKnob"}));
}

TEST_F(SceneFiles, StateIsReadOnlyAndReadsTheLiveValue) {
    ASSERT_EQ(Load(R"({"objects": [{"name": "A", "components": [{"type": "Configured", "mood": "Angry"}]}]})"), "");
    auto* c = world.scene().Find("A")->GetComponent<Configured>();
    const TypeInfo* type = TypeRegistry::Get().Find("Configured");
    ASSERT_NE(type->FindState("opened"), nullptr);
    // The kind comes from the type of the registered member, whereas isAnger's counterpart below
    // is computed by a function on each read.
    EXPECT_EQ(type->FindState("opened")->kind, "int");
    EXPECT_EQ(type->FindState("isAngry")->read(*c), true);
    c->Open();
    c->Open();
    // The state was looked up before as well, but reading it after two calls gives 2: the value is
    // taken from the component at that moment and not kept from registration.
    EXPECT_EQ(type->FindState("opened")->read(*c), 2);
    EXPECT_EQ(type->FindField("opened"), nullptr) << "state is no configured field: copies and overlays skip it";
}

// One scene text that must be refused. The error is the complete message, compared for equality,
// so a change of wording in the reader has to be made here too.
struct BadCase {
    const char* what;
    const char* text;
    const char* error;
};

// GoogleTest finds this overload through the namespace of BadCase, so it has to stay in the same
// one. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

// Adds the parameter to the existing fixture, so the cases use the same Load and the same
// registered type as the tests above.
class SceneFileErrors : public SceneFiles, public ::testing::WithParamInterface<BadCase> {};

TEST_P(SceneFileErrors, FailWithOneErrorAndLeaveNothingBehind) {
    const BadCase& c = GetParam();
    // Stands in the scene before the load. Finding exactly this object afterwards shows both that
    // nothing was added and that the running scene was not emptied.
    auto& before = world.scene().CreateObject("Existing");
    (void)before;
    const std::string error = Load(c.text);
    EXPECT_EQ(error, c.error);
    ASSERT_EQ(world.scene().Objects().size(), 1u) << "nothing of a failed file remains";
    EXPECT_EQ(world.scene().Objects()[0]->Name(), "Existing");
}

// Messages run from the outside in: file, object, field, then the cause. A nested object is given
// by its path, as in 'A/B', and syntax errors give line and column counted from 1: in the first
// case column 27 is the brace after the trailing comma. The numeric cases sit beyond what the type
// can hold: 18446744073709551615 is the largest unsigned 64-bit value, and 1e39 is above the float
// limit of about 3.4e38.
const BadCase kBadCases[] = {
    {"malformed", R"({"objects": [{"name": "A",}]})", "test.json: line 1, column 27: malformed JSON: syntax error while parsing object key - unexpected '}'; expected string literal"},
    {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
     "test.json: object 'A': unknown component type 'Nope'"},
    {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Configured", "cuont": 1}]}]})",
     "test.json: object 'A': field 'Configured.cuont': unknown field"},
    {"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Configured", "count": "three"}]}]})",
     "test.json: object 'A': field 'Configured.count': expected an integer, got a string"},
    {"fraction for an int", R"({"objects": [{"name": "A", "components": [{"type": "Configured", "count": 1.5}]}]})",
     "test.json: object 'A': field 'Configured.count': expected an integer, got a number"},
    {"int beyond an int", R"({"objects": [{"name": "A", "components": [{"type": "Configured", "count": 18446744073709551615}]}]})",
     "test.json: object 'A': field 'Configured.count': integer 18446744073709551615 is out of range (-2147483648 to 2147483647)"},
    {"float beyond a float", R"({"objects": [{"name": "A", "components": [{"type": "Configured", "speed": 1e39}]}]})",
     "test.json: object 'A': field 'Configured.speed': 1e+39 does not fit a float"},
    {"vector beyond a float", R"({"objects": [{"name": "A", "components": [{"type": "Configured", "angles": [0, -1e300, 0]}]}]})",
     "test.json: object 'A': field 'Configured.angles': -1e+300 does not fit a float"},
    {"event argument beyond a float", R"({"objects": [{"name": "A", "components": [{"type": "Configured", "onUse": [{"target": "A", "component": "Configured", "method": "SetSpeed", "arg": 1e300}]}]}]})",
     "test.json: object 'A': field 'Configured.onUse': method 'SetSpeed' takes a float: 1e+300 does not fit a float"},
    {"short vector", R"({"objects": [{"name": "A", "components": [{"type": "Configured", "angles": [1, 2]}]}]})",
     "test.json: object 'A': field 'Configured.angles': expected a list of 3 numbers, got a list"},
    {"dangling reference", R"({"objects": [{"name": "A", "components": [{"type": "Configured", "peer": {"ref": "ghost"}}]}]})",
     "test.json: object 'A': field 'Configured.peer': reference 'ghost' names no object of this file"},
    {"reference to an object without the component",
     R"({"objects": [{"name": "A", "components": [{"type": "Configured", "peer": {"ref": "B"}}]}, {"name": "B"}]})",
     "test.json: object 'A': field 'Configured.peer': object 'B' has no component of the referenced type"},
    {"ambiguous reference",
     R"({"objects": [{"name": "A", "components": [{"type": "Configured", "peer": {"ref": "B"}}]}, {"name": "B"}, {"name": "B"}]})",
     "test.json: object 'A': field 'Configured.peer': reference 'B' names 2 objects; give the one meant an \"id\""},
    {"duplicate id", R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
     "test.json: object 'B': field 'id': duplicate id 'x'"},
    {"unknown enum name", R"({"objects": [{"name": "A", "components": [{"type": "Configured", "mood": "Sad"}]}]})",
     "test.json: object 'A': field 'Configured.mood': unknown value 'Sad' (one of: Calm, Angry)"},
    {"unknown layer", R"({"objects": [{"name": "A", "layer": "Walls"}]})",
     "test.json: object 'A': field 'layer': unknown layer 'Walls'"},
    {"asset outside the folder", R"({"objects": [{"name": "A", "components": [{"type": "Configured", "clip": "../etc/passwd"}]}]})",
     "test.json: object 'A': field 'Configured.clip': asset path '../etc/passwd' leaves the asset folder"},
    {"missing asset", R"({"objects": [{"name": "A", "components": [{"type": "Configured", "clip": "audio/none.ogg"}]}]})",
     "test.json: object 'A': field 'Configured.clip': asset 'audio/none.ogg' does not exist"},
    {"unknown method", R"({"objects": [{"name": "A", "components": [{"type": "Configured", "onUse": [{"target": "A", "component": "Configured", "method": "Fly"}]}]}]})",
     "test.json: object 'A': field 'Configured.onUse': type 'Configured' has no callable method 'Fly'"},
    {"wrong argument", R"({"objects": [{"name": "A", "components": [{"type": "Configured", "onUse": [{"target": "A", "method": "SetActive", "arg": 1}]}]}]})",
     "test.json: object 'A': field 'Configured.onUse': method 'SetActive' takes a bool, got an integer"},
    {"read-only state", R"({"objects": [{"name": "A", "components": [{"type": "Configured", "opened": 3}]}]})",
     "test.json: object 'A': field 'Configured.opened': read-only state; a scene cannot set it"},
    {"unknown enum argument", R"({"objects": [{"name": "A", "components": [{"type": "Configured", "onUse": [{"target": "A", "component": "Configured", "method": "Feel", "arg": "Sad"}]}]}]})",
     "test.json: object 'A': field 'Configured.onUse': method 'Feel' takes a value name: unknown value 'Sad' (one of: Calm, Angry)"},
    {"short vector argument", R"({"objects": [{"name": "A", "components": [{"type": "Configured", "onUse": [{"target": "A", "component": "Configured", "method": "MoveTo", "arg": [1, 2]}]}]}]})",
     "test.json: object 'A': field 'Configured.onUse': method 'MoveTo' takes a 3D vector, got a list"},
    {"object argument by name", R"({"objects": [{"name": "A", "components": [{"type": "Configured", "onUse": [{"target": "A", "component": "Configured", "method": "Choose", "arg": "A"}]}]}]})",
     "test.json: object 'A': field 'Configured.onUse': method 'Choose' takes an object {\"ref\": \"id\"}, got a string"},
    {"argument to a method without one", R"({"objects": [{"name": "A", "components": [{"type": "Configured", "onUse": [{"target": "A", "component": "Configured", "method": "Open", "arg": 1}]}]}]})",
     "test.json: object 'A': field 'Configured.onUse': method 'Open' takes no argument, got an integer"},
    {"too few arguments", R"({"objects": [{"name": "A", "components": [{"type": "Configured", "onUse": [{"target": "A", "component": "Configured", "method": "Place", "args": [[0, 1, 0]]}]}]}]})",
     "test.json: object 'A': field 'Configured.onUse': method 'Place' takes a 3D vector, a bool and a float (optional), got 1 of them"},
    {"one argument for several", R"({"objects": [{"name": "A", "components": [{"type": "Configured", "onUse": [{"target": "A", "component": "Configured", "method": "Place", "arg": [0, 1, 0]}]}]}]})",
     "test.json: object 'A': field 'Configured.onUse': method 'Place' takes a 3D vector, a bool and a float (optional); give them as \"args\": [...]"},
    {"wrong second argument", R"({"objects": [{"name": "A", "components": [{"type": "Configured", "onUse": [{"target": "A", "component": "Configured", "method": "Place", "args": [[0, 1, 0], 1, 2]}]}]}]})",
     "test.json: object 'A': field 'Configured.onUse': argument 2 of method 'Place' is a bool, got an integer"},
    {"dangling object argument", R"({"objects": [{"name": "A", "components": [{"type": "Configured", "onUse": [{"target": "A", "component": "Configured", "method": "Choose", "arg": {"ref": "ghost"}}]}]}]})",
     "test.json: object 'A': field 'Configured.onUse': reference 'ghost' names no object of this file"},
    {"unknown object key", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})",
     "test.json: object 'A': unknown key 'postion'"},
    {"error in a child", R"({"objects": [{"name": "A", "children": [{"name": "B", "scale": "big"}]}]})",
     "test.json: object 'A/B': field 'scale': expected a list of 3 numbers, got a string"},
    {"no objects", R"({"things": []})", "test.json: unknown top-level key 'things'"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SceneFileErrors, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) {
                             // Test names may hold just letters, digits and underscores, so
                             // "read-only state" becomes "read_only_state". Two descriptions that
                             // differ in punctuation alone would end up with the same name, which
                             // GoogleTest refuses.
                             std::string n = info.param.what;
                             // The cast is needed because isalnum is undefined for negative
                             // values, which a plain char can have.
                             for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(SceneFiles, DeepNestingIsRefusedBeforeParsing) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Column 129 is the first bracket past the limit of 128. The reader stops there, long before
    // the 100000th level.
    EXPECT_EQ(Load(deep), "test.json: line 1, column 129: nesting deeper than 128 levels");
    // Brackets inside strings do not count.
    const std::string quoted = R"({"objects": [{"name": ")" + std::string(500, '[') + R"("}]})";
    // The name holds 500 brackets, but the real nesting is three levels: the file's object, the
    // list and the entry.
    EXPECT_EQ(Load(quoted), "");
}

// Takes the engine's own route through a file on disk, where a failure cannot be returned to the
// caller and is logged instead.
TEST_F(SceneFiles, AFailedLoadKeepsTheRunningScene) {
    const std::string path = ::testing::TempDir() + "/broken-scene.json";
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", f);
    std::fclose(f);
    // The reference turns false once its object is destroyed, so it shows whether the old scene
    // survived.
    Ref<GameObject> existing = &world.scene().CreateObject("Existing");
    world.engine().scenes().LoadSceneFile(path);
    // The request is handled while frames run, so the scene and the log are checked after this.
    world.Frames();
    EXPECT_TRUE(existing);
    // The message starts with the path that was requested, in the place where the tests above have
    // "test.json".
    world.ExpectLog(LogLevel::Error, path + ": object 'A': unknown component type 'Nope'");
}

TEST_F(SceneFiles, UnknownSceneNameOrIndexLogsAnErrorAndChangesNothing) {
    // With one entry, 0 is the sole valid index, so 3 is out of range.
    world.engine().scenes().SetBuildList({{"MenuScene", "scenes/Empty.json"}});
    Ref<GameObject> existing = &world.scene().CreateObject("Existing");
    world.engine().scenes().LoadScene("Nowhere");
    world.engine().scenes().LoadScene(3);
    // Both requests are turned down inside the call itself, so no load is waiting even before a
    // frame has run.
    EXPECT_FALSE(world.engine().scenes().LoadPending());
    world.Frames();
    EXPECT_TRUE(existing);
    EXPECT_EQ(world.Logged(LogLevel::Error, "Scene 'Nowhere' couldn't be loaded because it is not in the build list"), 1u);
    EXPECT_EQ(world.Logged(LogLevel::Error, "Cannot load scene: invalid scene index 3 (the build list has 1 scenes)"), 1u);
    world.ExpectLog(LogLevel::Error, "Scene 'Nowhere' couldn't be loaded because it is not in the build list");
    world.ExpectLog(LogLevel::Error, "Cannot load scene: invalid scene index 3 (the build list has 1 scenes)");
    // A valid request after the two refused ones still works, and this time the old scene and its
    // object are replaced.
    world.engine().scenes().LoadScene(0);
    world.Frames();
    EXPECT_FALSE(existing);
    // The scene takes its name from the build list entry and not from the file, which is called
    // Empty.
    EXPECT_EQ(world.scene().Name(), "MenuScene");
    EXPECT_EQ(world.scene().BuildIndex(), 0);
}

}  // namespace
