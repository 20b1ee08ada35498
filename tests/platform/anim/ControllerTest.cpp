/*
 * Parses controller texts and files and checks the tables that come out, without an engine or a
 * scene. One accepted text shows how names become indices and how tracks are sampled, and a table
 * of rejected texts pins down the error messages. Each failure must begin with the label passed
 * in, so that a message leads back to its file. The last tests go to disk: first a path that does
 * not exist, then the game's own controllers, one of which must offer the names the ghost relies
 * on.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/anim/AnimatorController.h"
#include "platform/gltf/GltfReader.h"
#include "support/SourceAssets.h"

namespace ovelka::anim {
namespace {

// Attack is listed before Idle although Idle is the default, so a parser that simply took the
// first state would be caught. Face names neither a default nor a clip, which covers both
// fallbacks. Bob's position keys start at 0.5 and not at 0, which leaves a stretch before the
// first key to sample.
const char* kGood = R"({
  "triggers": ["Attack", "Calm"],
  "clips": {"Lunge": {"tracks": [{"path": "Body/Arm", "property": "rotation",
                                  "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [-90, 0, 0]}]}]},
            "Bob": {"tracks": [{"path": "Body", "property": "position",
                                "keys": [{"time": 0.5, "value": [0, 1, 0]}, {"time": 1.5, "value": [0, 3, 0]}]},
                               {"path": "Body", "property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]}]}]}},
  "layers": [{"name": "Base", "default": "Idle",
              "states": [{"name": "Attack", "duration": 0.5, "clip": "Lunge"},
                         {"name": "Idle", "duration": 2, "loop": true, "clip": "Bob"}],
              "transitions": [{"from": "*", "to": "Attack", "trigger": "Attack", "duration": 0.25},
                              {"from": "Attack", "to": "Idle", "exitTime": 1}]},
             {"name": "Face", "states": [{"name": "Blank", "duration": 1}]}]
})";

TEST(AnimatorController, ReadsStatesTransitionsAndClips) {
    auto loaded = AnimatorController::Parse(kGood, "anim/Good.json");
    ASSERT_TRUE(loaded) << loaded.Error();
    auto c = *loaded;
    EXPECT_EQ(c->Label(), "anim/Good.json");
    EXPECT_EQ(c->Triggers(), (std::vector<std::string>{"Attack", "Calm"}));
    // A lookup gives the index in the list, or -1 when the name is absent, and it is
    // case-sensitive.
    EXPECT_EQ(c->FindTrigger("Calm"), 1);
    EXPECT_EQ(c->FindTrigger("calm"), -1);
    ASSERT_EQ(c->Layers().size(), 2u);
    const Layer& base = c->Layers()[0];
    EXPECT_EQ(base.name, "Base");
    EXPECT_EQ(base.defaultState, 1);
    EXPECT_EQ(base.states[1].name, "Idle");
    EXPECT_TRUE(base.states[1].loop);
    EXPECT_FALSE(base.states[0].loop);
    EXPECT_EQ(base.states[1].duration, 2.0f);
    ASSERT_EQ(base.transitions.size(), 2u);
    const Transition& any = base.transitions[0];
    // Transitions hold indices, not names: state 0 is Attack and trigger 0 is the first in the
    // list. AnyState stands for "*", and an absent exit time is negative because 0 is a valid one.
    EXPECT_EQ(any.from, Transition::AnyState);
    EXPECT_EQ(any.to, 0);
    EXPECT_EQ(any.trigger, 0);
    EXPECT_LT(any.exitTime, 0);
    EXPECT_EQ(any.duration, 0.25f);
    const Transition& back = base.transitions[1];
    EXPECT_EQ(back.from, 0);
    // -1 marks a transition that waits for no trigger, only for its exit time.
    EXPECT_EQ(back.trigger, -1);
    EXPECT_EQ(back.exitTime, 1.0f);
    EXPECT_EQ(c->Layers()[1].defaultState, 0);  // the first state when none is named
    EXPECT_EQ(c->Layers()[1].states[0].clip, -1);
    // Tracks are numbered across clips, one after another.
    ASSERT_EQ(c->Clips().size(), 2u);
    EXPECT_EQ(c->TrackCount(), 3u);
    // Clips are reached through the indices in the states, so these checks do not depend on the
    // order in which the parser stores them.
    const Clip& lunge = c->Clips()[base.states[0].clip];
    const Clip& bob = c->Clips()[base.states[1].clip];
    EXPECT_EQ(lunge.name, "Lunge");
    EXPECT_EQ(bob.name, "Bob");
    EXPECT_EQ(lunge.tracks[0].path, "Body/Arm");
    EXPECT_EQ(bob.tracks[1].property, Property::Scale);
    // firstTrack must equal the number of tracks in the clips before it, with no gap or overlap.
    // Lunge has one track and Bob two, so the second clip starts at 1 or at 2, depending on which
    // is stored first.
    size_t next = 0;
    for (const Clip& clip : c->Clips()) {
        EXPECT_EQ(clip.firstTrack, next) << clip.name;
        next += clip.tracks.size();
    }
}

TEST(AnimatorController, TracksInterpolateBetweenKeysAndHoldOutside) {
    auto loaded = AnimatorController::Parse(kGood, "anim/Good.json");
    ASSERT_TRUE(loaded) << loaded.Error();
    auto c = *loaded;
    const Track& bob = c->Clips()[c->Layers()[0].states[1].clip].tracks[0];
    // The keys are y = 1 at 0.5 and y = 3 at 1.5. At 0.75 a quarter of the way has passed, so y =
    // 1 + 0.25 * 2 = 1.5; times 0 and 9 take the value of the nearest key.
    const std::pair<double, float> samples[] = {{0, 1}, {0.5, 1}, {0.75, 1.5f}, {1, 2}, {1.5, 3}, {9, 3}};
    for (auto [time, y] : samples) EXPECT_EQ(vec3(bob.Sample(time)), vec3(0, y, 0)) << time;
}

struct BadCase {
    const char* text;
    const char* error;  // what the message must say after "anim/Bad.json: "
};

TEST(AnimatorController, BadFilesNameTheFileAndWhatIsWrong) {
    const std::string states = R"("states": [{"name": "Idle", "duration": 1}])";
    // Splices more keys into a valid layer right after its states, so the extra text has to start
    // with a comma. The mistake under test is then the only one in the file.
    const auto layer = [&](const std::string& extra) {
        return R"({"triggers": ["Go"], "layers": [{"name": "Base", )" + states + extra + "}]}";
    };
    const std::string table[][2] = {
        {"{\"layers\": [\n  {\"name\": 1,}]}", "line 2, column 14: malformed JSON: syntax error while parsing object key"},
        {"[1, 2]", "expected an object with \"layers\" at the top"},
        {"{}", "needs a list \"layers\""},
        {R"({"layers": []})", "\"layers\" must not be empty"},
        {R"({"layers": [], "states": []})", "unknown key 'states'"},
        {R"({"layers": [{"name": "Base", "states": []}]})", "layer 'Base': \"states\" must not be empty"},
        {R"({"layers": [{"states": [{"name": "Idle", "duration": 1}]}]})", "layer 0: needs a \"name\""},
        {R"({"layers": [{"name": "Base", "states": [{"name": "Idle", "duration": 0}]}]})",
         "layer 'Base': state 'Idle': \"duration\" must be a number > 0, got 0"},
        {R"({"layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})", "state 'Idle': needs a \"duration\""},
        {R"({"layers": [{"name": "Base", "states": [{"name": "Idle", "duration": 1, "loops": true}]}]})",
         "state 'Idle': unknown key 'loops'"},
        {R"({"layers": [{"name": "B", "states": [{"name": "A", "duration": 1}, {"name": "A", "duration": 2}]}]})",
         "layer 'B': state 'A': a state of this name is listed already"},
        {layer(R"(, "default": "Run")"), "layer 'Base': default state 'Run' is not one of its states"},
        {layer(R"(, "transitions": [{"from": "Idle", "to": "Run", "trigger": "Go"}])"),
         "layer 'Base': transition 0: \"to\" state 'Run' is not one of the layer's states"},
        {layer(R"(, "transitions": [{"from": "Walk", "to": "Idle", "trigger": "Go"}])"),
         "transition 0: \"from\" state 'Walk' is not one of the layer's states (or \"*\" for any)"},
        {layer(R"(, "transitions": [{"from": "*", "to": "Idle", "trigger": "Stop"}])"),
         "transition 0: trigger 'Stop' is not one of \"triggers\""},
        {layer(R"(, "transitions": [{"from": "*", "to": "Idle"}])"),
         "transition 0: needs a \"trigger\", an \"exitTime\" or both"},
        {layer(R"(, "transitions": [{"from": "*", "to": "Idle", "exitTime": -1}])"),
         "transition 0: \"exitTime\" must be a number >= 0, got -1"},
        {R"({"triggers": ["Go", "Go"], "layers": []})", "trigger 'Go' is listed twice"},
        {R"({"layers": [{"name": "Base", "states": [{"name": "Idle", "duration": 1, "clip": "Walk"}]}]})",
         "state 'Idle': clip 'Walk' is not one of \"clips\""},
        {R"({"clips": {"Walk": {"tracks": [{"path": "Leg", "property": "colour", "keys": []}]}}, "layers": []})",
         "clip 'Walk': track 0: unknown property 'colour' (one of: position, rotation, scale)"},
        {R"({"clips": {"Walk": {"tracks": [{"path": "Leg", "property": "scale", "keys": [
              {"time": 1, "value": [1, 1, 1]}, {"time": 0.5, "value": [1, 1, 1]}]}]}}, "layers": []})",
         "clip 'Walk': track 0: key 1: time 0.5 does not come after the key before"},
        {R"({"clips": {"Walk": {"tracks": [{"path": "Leg", "property": "scale", "keys": [
              {"time": 0, "value": [1, 1]}]}]}}, "layers": []})",
         "key 0: \"value\": expected a list of 3 numbers, got a list"},
        {R"({"clips": {"Walk": {"tracks": [{"path": "", "property": "scale", "keys": []}]}}, "layers": []})",
         "track 0: \"path\" must be a non-empty string, got an empty one"},
        {std::string(200, '[') + std::string(200, ']'), "nesting deeper than"},
    };
    for (const auto& [text, expected] : table) {
        auto c = AnimatorController::Parse(text, "anim/Bad.json");
        EXPECT_FALSE(c) << text;
        const std::string& error = c.Error();
        // rfind from position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(error.rfind("anim/Bad.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(expected), std::string::npos) << "for " << text << "\n got: " << error;
    }
}

TEST(AnimatorController, AMissingFileIsReported) {
    // The path to open and the label for messages are separate arguments, and the error must start
    // with the label.
    auto c = AnimatorController::Load("/nonexistent/anim/None.json", "anim/None.json");
    EXPECT_FALSE(c);
    const std::string& error = c.Error();
    EXPECT_EQ(error.rfind("anim/None.json: cannot read the controller", 0), 0u) << error;
}

TEST(AnimatorController, EveryControllerOfTheGameLoads) {
    const std::filesystem::path dir = std::filesystem::path(test::SourceAssetDir()) / "anim";
    size_t count = 0;
    // Nothing filters the folder, so each entry in it must load as a controller, and a newly added
    // one is covered without touching the test.
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        // Model lookup handed to Load: it reads the named GLB from under the source assets and
        // keeps the short name as its label.
        auto findModel = [](const std::string& model) {
            return gltf::LoadGlb(test::SourceAssetDir() + "/" + model, model);
        };
        auto c = AnimatorController::Load(entry.path().string(), entry.path().filename().string(), findModel);
        EXPECT_TRUE(c) << c.Error();
        ++count;
    }
    // Without this an empty folder would pass, since the loop would have checked nothing.
    EXPECT_GE(count, 1u);
    // The ghost's contract: triggers and first-layer states named Patrol, Chase and Attack.
    auto loaded = AnimatorController::Load((dir / "Ovelka.json").string(), "anim/Ovelka.json");
    ASSERT_TRUE(loaded) << loaded.Error();
    auto ghost = *loaded;
    for (const char* name : {"Patrol", "Chase", "Attack"}) {
        EXPECT_GE(ghost->FindTrigger(name), 0) << name;
        // Only the first layer counts here, because that is where a state query looks when no
        // layer is named.
        const auto& states = ghost->Layers()[0].states;
        EXPECT_TRUE(std::any_of(states.begin(), states.end(), [&](const State& s) { return s.name == name; }))
            << name;
    }
}

}  // namespace
}  // namespace ovelka::anim
