/*
 * Turns a controller's JSON into an AnimatorController and samples its keyframe tracks. Load reads
 * the text and Parse has a ControllerParser check it and fill in a controller, which is handed out
 * as const. Triggers, clips, model animations and layers are read in that order, because states
 * and transitions name things from the earlier sections and those names are resolved to indices on
 * the spot. The readers share one error string and a stack of places; once an error is set the
 * remaining sections are skipped and Build returns the error instead of the half-filled
 * controller.
 */
#include "AnimatorController.h"

#include <algorithm>

#include "platform/core/FieldTraits.h"

namespace ovelka::anim {

// Needs at least one key. The two early returns hold the end keys, so past them the time lies
// strictly inside the range and the search below finds a key with another before it.
vec4 Track::Sample(double time) const {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than time, so among keys that repeat a time the last one becomes
    // a. That keeps b.time above a.time and the division below never by zero. With keys at 0 and
    // 0.3, time 0.15 gives f = 0.5.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](double t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    if (step) return a.value;
    const float f = float((time - a.time) / (b.time - a.time));
    // Euler degrees are mixed per component like positions, so 350 to 10 turns back through 180
    // rather than on through 0.
    if (property != Property::Orientation) return glm::mix(a.value, b.value, f);
    // The glm quaternion constructor takes w first while a key stores x, y, z, w, hence the
    // reordering here and on return. Slerp turns along the shorter arc.
    const quat q = glm::slerp(quat(a.value.w, a.value.x, a.value.y, a.value.z),
                              quat(b.value.w, b.value.x, b.value.y, b.value.z), f);
    return {q.x, q.y, q.z, q.w};
}

int AnimatorController::FindTrigger(std::string_view name) const {
    for (size_t i = 0; i < _triggers.size(); ++i)
        if (_triggers[i] == name) return int(i);
    return -1;
}

// Reads a controller's JSON; the first error wins and names where it is ("layer 'Base': state 'Run': ...").
class ControllerParser {
public:
    ControllerParser(std::string label, const AnimatorController::FindModel& findModel) : _findModel(findModel) {
        _c->_label = std::move(label);
    }

    // Good for one call, as success moves the controller out of the parser. ReadTriggers runs
    // first and needs no check for an earlier error; the readers after it return at once if one is
    // set.
    AnimatorController::LoadResult Build(const Json& root) {
        if (!root.is_object()) Fail("expected an object with \"layers\" at the top");
        if (Ok() && Keys(root, {"triggers", "model", "clips", "layers"})) {
            ReadTriggers(root);
            ReadClips(root);
            ReadModelClips(root);
            ReadLayers(root);
        }
        if (!Ok()) return Failure{_error};
        return std::shared_ptr<const AnimatorController>(std::move(_c));
    }

private:
    // Adds a place to the error path for the lifetime of a block. Nested scopes end in reverse
    // order, so each pops its own entry. Fail copies the path into the message while the scopes
    // are still open.
    struct Scope {
        ControllerParser& p;
        Scope(ControllerParser& parser, std::string where) : p(parser) { p._where.push_back(std::move(where)); }
        ~Scope() { p._where.pop_back(); }
    };

    bool Ok() const { return _error.empty(); }
    // Returns false in either case, so a reader can report and leave in one statement. A state
    // without a length gives, for example: anim/Ovelka.json: layer 'Base': state 'Run': needs a
    // "duration".
    bool Fail(const std::string& what) {
        if (!Ok()) return false;
        _error = _c->_label + ": ";
        for (auto& w : _where) _error += w + ": ";
        _error += what;
        return false;
    }
    // Refuses keys that are not listed, so a misspelt optional key is reported rather than
    // silently replaced by its default. Callers check that j is an object first.
    bool Keys(const Json& j, std::initializer_list<std::string_view> allowed) {
        for (auto& [key, _] : j.items())
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
                return Fail("unknown key '" + key + "'");
        return true;
    }
    bool Name(const Json& j, const char* key, std::string& out) {
        if (!j.contains(key)) return Fail(std::string("needs a \"") + key + "\"");
        if (!j[key].is_string() || j[key].get<std::string>().empty())
            return Fail(std::string("\"") + key + "\" must be a non-empty string, got " +
                        (j[key].is_string() ? "an empty one" : JsonTypeName(j[key])));
        out = j[key].get<std::string>();
        return true;
    }
    // Writes out only on success, so a caller's preset value stays in place on failure. The bound
    // is printed as an integer, so minimum should be a whole number.
    bool Number(const Json& j, const char* key, float& out, float minimum, bool strict) {
        if (!j.contains(key)) return Fail(std::string("needs a \"") + key + "\"");
        const Json& v = j[key];
        float f = 0;
        if (std::string e = json::ToFloat(v, f); !e.empty()) return Fail(std::string("\"") + key + "\": " + e);
        // The comparison is negated rather than reversed so that a NaN would be refused too.
        if (strict ? !(f > minimum) : !(f >= minimum))
            return Fail(std::string("\"") + key + "\" must be a number " + (strict ? "> " : ">= ") +
                        std::to_string(int(minimum)) + ", got " + v.dump());
        out = f;
        return true;
    }
    // False can mean two things: an optional list that is absent, with no error set, or a real
    // error. A caller that has to tell them apart asks Ok() afterwards. An optional list may be
    // empty, a required one may not.
    bool List(const Json& j, const char* key, bool required) {
        if (!j.contains(key)) return required ? Fail(std::string("needs a list \"") + key + "\"") : false;
        if (!j[key].is_array()) return Fail(std::string("\"") + key + "\" must be a list, got " + JsonTypeName(j[key]));
        if (required && j[key].empty()) return Fail(std::string("\"") + key + "\" must not be empty");
        return true;
    }

    void ReadTriggers(const Json& root) {
        if (!List(root, "triggers", false)) return;
        for (const Json& t : root["triggers"]) {
            if (!t.is_string() || t.get<std::string>().empty())
                return void(Fail("triggers must be non-empty strings, got " + JsonTypeName(t)));
            // Names must be unique because a trigger is known by its index from here on, and
            // FindTrigger returns the first match.
            if (_c->FindTrigger(t.get<std::string>()) >= 0)
                return void(Fail("trigger '" + t.get<std::string>() + "' is listed twice"));
            _c->_triggers.push_back(t.get<std::string>());
        }
    }

    void ReadClips(const Json& root) {
        if (!Ok() || !root.contains("clips")) return;
        if (!root["clips"].is_object())
            return void(Fail("\"clips\" must be an object of clips by name, got " + JsonTypeName(root["clips"])));
        for (auto& [name, j] : root["clips"].items()) {
            Scope s(*this, "clip '" + name + "'");
            // firstTrack is the number of tracks in the clips before this one. If the first clip
            // has 3 tracks, the second starts at 3, and its track 1 is number 4 of the whole
            // controller.
            Clip clip{name, {}, _c->_trackCount, 0};
            if (!j.is_object() || !Keys(j, {"tracks"}) || !List(j, "tracks", true)) {
                // Only a value that is not an object gets here without an error; Keys and List
                // have set their own.
                if (Ok()) Fail("expected an object with \"tracks\"");
                return;
            }
            for (const Json& t : j["tracks"]) {
                Scope ts(*this, "track " + std::to_string(clip.tracks.size()));
                if (!ReadTrack(t, clip.tracks.emplace_back())) return;
            }
            _c->_trackCount += clip.tracks.size();
            _c->_clips.push_back(std::move(clip));
        }
    }

    bool ReadTrack(const Json& j, Track& track) {
        if (!j.is_object()) return Fail("expected an object, got " + JsonTypeName(j));
        if (!Keys(j, {"path", "property", "keys"}) || !Name(j, "path", track.path)) return false;
        std::string property;
        if (!Name(j, "property", property)) return false;
        // Rotation here means Euler degrees. Orientation is not offered to the file; those tracks
        // come from a model's animations.
        if (property == "position") track.property = Property::Position;
        else if (property == "rotation") track.property = Property::Rotation;
        else if (property == "scale") track.property = Property::Scale;
        else return Fail("unknown property '" + property + "' (one of: position, rotation, scale)");
        if (!List(j, "keys", true)) return false;
        for (const Json& k : j["keys"]) {
            Scope ks(*this, "key " + std::to_string(track.keys.size()));
            if (!k.is_object())
                return Fail("expected {\"time\": seconds, \"value\": [x, y, z]}, got " + JsonTypeName(k));
            if (!Keys(k, {"time", "value"})) return false;
            Key key{};
            if (!Number(k, "time", key.time, 0, false)) return false;
            // Times must strictly increase, since Sample searches the keys as a sorted list. Keys
            // at 0, 0.3 and 0.3 are refused at the third.
            if (!track.keys.empty() && key.time <= track.keys.back().time)
                return Fail("time " + k["time"].dump() + " does not come after the key before");
            if (!k.contains("value")) return Fail("needs a \"value\"");
            if (std::string e = json::ToFloats(k["value"], &key.value[0], 3); !e.empty())
                return Fail("\"value\": " + e);
            key.value[3] = 0;
            track.keys.push_back(key);
        }
        return true;
    }

    // The model's animations, as clips of the same names.
    void ReadModelClips(const Json& root) {
        // Runs after ReadClips so that a clash between an animation and a clip of the file is
        // seen. Track numbering carries on from the file's clips.
        if (!Ok() || !root.contains("model")) return;
        std::string path;
        if (!Name(root, "model", path)) return;
        Scope s(*this, "model '" + path + "'");
        if (!_findModel) return void(Fail("no models can be read here"));
        const gltf::LoadResult found = _findModel(path);
        if (!found.model) return void(Fail(found.error));
        const gltf::ModelData& model = *found.model;
        for (const gltf::Animation& a : model.animations) {
            if (FindClip(a.name) >= 0) return void(Fail("animation '" + a.name + "' has the name of a clip in \"clips\""));
            Clip clip{a.name, {}, _c->_trackCount, a.duration};
            for (const gltf::Channel& ch : a.channels) {
                Track& t = clip.tracks.emplace_back();
                t.path = model.NodePath(ch.node);
                t.property = ch.path == gltf::ChannelPath::Translation ? Property::Position
                             : ch.path == gltf::ChannelPath::Scale     ? Property::Scale
                                                                       : Property::Orientation;
                t.step = ch.interpolation == gltf::Interpolation::Step;
                // Times and values are paired by index, so a channel needs at least as many values
                // as times.
                for (size_t k = 0; k < ch.times.size(); ++k) t.keys.push_back({ch.times[k], ch.values[k]});
            }
            // Skipping leaves the track count unchanged, and a state that names such an animation
            // is refused as naming an unknown clip.
            if (clip.tracks.empty()) continue;  // moves nothing we play
            _c->_trackCount += clip.tracks.size();
            _c->_clips.push_back(std::move(clip));
        }
    }

    int FindClip(std::string_view name) const {
        const auto& clips = _c->_clips;
        const auto it = std::find_if(clips.begin(), clips.end(), [&](const Clip& c) { return c.name == name; });
        return it == clips.end() ? -1 : int(it - clips.begin());
    }

    void ReadLayers(const Json& root) {
        if (!Ok() || !List(root, "layers", true)) return;
        for (const Json& j : root["layers"]) {
            Scope s(*this, "layer " + std::to_string(_c->_layers.size()));
            if (!j.is_object()) return void(Fail("expected an object, got " + JsonTypeName(j)));
            Layer& layer = _c->_layers.emplace_back();
            if (!Name(j, "name", layer.name)) return;
            // Errors give the layer's index until its name is known, then the name. The last entry
            // is this layer's own, because no inner scope is open here.
            _where.back() = "layer '" + layer.name + "'";
            if (!Keys(j, {"name", "default", "states", "transitions"})) return;
            if (!List(j, "states", true)) return;
            for (const Json& st : j["states"])
                if (!ReadState(st, layer)) return;
            // Without a "default" the first state is used; it exists because an empty "states"
            // list has been refused.
            layer.defaultState = 0;
            if (j.contains("default")) {
                std::string name;
                if (!Name(j, "default", name)) return;
                layer.defaultState = FindState(layer, name);
                if (layer.defaultState < 0) return void(Fail("default state '" + name + "' is not one of its states"));
            }
            // Read after all the states, so a transition may lead to any state of its layer,
            // whatever the order in the list.
            if (List(j, "transitions", false))
                for (const Json& t : j["transitions"]) {
                    Scope ts(*this, "transition " + std::to_string(layer.transitions.size()));
                    if (!ReadTransition(t, layer)) return;
                }
            // Catches a "transitions" that is not a list, which looks the same as an absent one in
            // the condition above.
            if (!Ok()) return;
        }
    }

    static int FindState(const Layer& layer, std::string_view name) {
        for (size_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].name == name) return int(i);
        return -1;
    }

    bool ReadState(const Json& j, Layer& layer) {
        Scope s(*this, "state " + std::to_string(layer.states.size()));
        if (!j.is_object()) return Fail("expected an object, got " + JsonTypeName(j));
        State state{"", 0, false, -1};
        if (!Name(j, "name", state.name)) return false;
        _where.back() = "state '" + state.name + "'";
        if (!Keys(j, {"name", "duration", "loop", "clip"})) return false;
        // Transitions and the default find a state by name and take the first match, so a second
        // of the same name could not be reached.
        if (FindState(layer, state.name) >= 0) return Fail("a state of this name is listed already");
        if (j.contains("loop")) {
            if (!j["loop"].is_boolean()) return Fail("\"loop\" must be true or false, got " + JsonTypeName(j["loop"]));
            state.loop = j["loop"].get<bool>();
        }
        if (j.contains("clip")) {
            std::string clip;
            if (!Name(j, "clip", clip)) return false;
            state.clip = FindClip(clip);
            if (state.clip < 0) return Fail("clip '" + clip + "' is not one of \"clips\" nor of the model's animations");
        }
        // Clips written in the file have length 0, so their states must give a "duration", as must
        // states without a clip. An animation of 1.2 seconds supplies 1.2 unless the state gives
        // its own. Either way the stored duration is above zero.
        const float own = state.clip >= 0 ? _c->_clips[size_t(state.clip)].duration : 0;
        if (own > 0 && !j.contains("duration")) state.duration = own;
        else if (!Number(j, "duration", state.duration, 0, true)) return false;
        layer.states.push_back(std::move(state));
        return true;
    }

    bool ReadTransition(const Json& j, Layer& layer) {
        if (!j.is_object()) return Fail("expected an object, got " + JsonTypeName(j));
        if (!Keys(j, {"from", "to", "trigger", "exitTime", "duration"})) return false;
        // Starts as a transition from any state, with no trigger, no exit time and an instant
        // change; absent optional keys leave these values as they are.
        Transition t{Transition::AnyState, 0, -1, -1, 0};
        std::string from, to;
        if (!Name(j, "from", from) || !Name(j, "to", to)) return false;
        // FindState's -1 for an unknown name equals AnyState, so it must be refused here or a
        // misspelt "from" would match every state.
        if (from != "*" && (t.from = FindState(layer, from)) < 0)
            return Fail("\"from\" state '" + from + "' is not one of the layer's states (or \"*\" for any)");
        if ((t.to = FindState(layer, to)) < 0)
            return Fail("\"to\" state '" + to + "' is not one of the layer's states");
        if (j.contains("trigger")) {
            std::string trigger;
            if (!Name(j, "trigger", trigger)) return false;
            if ((t.trigger = _c->FindTrigger(trigger)) < 0)
                return Fail("trigger '" + trigger + "' is not one of \"triggers\"");
        }
        if (j.contains("exitTime") && !Number(j, "exitTime", t.exitTime, 0, false)) return false;
        if (j.contains("duration") && !Number(j, "duration", t.duration, 0, false)) return false;
        // A given exitTime is at least 0, so a negative one means it was left out. An exitTime of
        // 0 counts as given.
        if (t.trigger < 0 && t.exitTime < 0) return Fail("needs a \"trigger\", an \"exitTime\" or both");
        layer.transitions.push_back(t);
        return true;
    }

    // Held by reference, so the caller's function must outlive the parser; Parse uses the parser
    // within a single expression.
    const AnimatorController::FindModel& _findModel;
    std::shared_ptr<AnimatorController> _c = std::make_shared<AnimatorController>();
    std::string _error;
    std::vector<std::string> _where;
};

AnimatorController::LoadResult AnimatorController::Parse(const std::string& text, const std::string& label,
                                                         const FindModel& findModel) {
    Result<Json> root = json::Parse(text, label);
    if (!root) return Failure{root.Error()};
    return ControllerParser(label, findModel).Build(*root);
}

AnimatorController::LoadResult AnimatorController::Load(const std::string& path, const std::string& label,
                                                        const FindModel& findModel) {
    Result<std::string> text = json::ReadText(path, label, "the controller");
    if (!text) return Failure{text.Error()};
    return Parse(*text, label, findModel);
}

}  // namespace ovelka::anim
