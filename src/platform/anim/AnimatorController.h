// AnimatorController.h: an animator controller asset (assets/anim/*.json): triggers, layers of named states with
// their transitions, and keyframed clips that move an animated object's child transforms.
//
//   {
//     "triggers": ["Attack"],
//     "clips": {"Lunge": {"tracks": [{"path": "Body/Head", "property": "position",
//                                     "keys": [{"time": 0, "value": [0, 1.6, 0]},
//                                              {"time": 0.3, "value": [0, 1.4, 0.5]}]}]}},
//     "layers": [{"name": "Base", "default": "Idle",
//                 "states": [{"name": "Idle", "duration": 2, "loop": true},
//                            {"name": "Attack", "duration": 0.6, "clip": "Lunge"}],
//                 "transitions": [{"from": "*", "to": "Attack", "trigger": "Attack", "duration": 0.2},
//                                 {"from": "Attack", "to": "Idle", "exitTime": 1}]}]
//   }
//
// A transition fires when its trigger is set (the trigger is used up) and its state has played to its exit time (a
// fraction of the state's duration; 1 is the end of its first play); it needs one or both. "from": "*" is any state
// but the target itself. Over the transition's duration (seconds, default 0) the pose fades from the old state's
// clip to the new one's; the old state stays the current one until the fade is done, and no other transition of the
// layer fires meanwhile. Tracks set a child's local position, rotation (Euler degrees) or scale, interpolating
// linearly between keys and holding the first and last key outside them.
//
// "model": "models/Ghost.glb" adds the model's animations as clips, by their names; their tracks move the nodes
// of a Model placed on the animated object (rotations as quaternions, linear or step), and a state that plays one
// may leave out its "duration" to play the animation's own.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Result.h"
#include "platform/gltf/ModelData.h"

namespace ovelka::anim {

// Rotation: Euler degrees (xyz); Orientation: a quaternion (x, y, z, w).
enum class Property : uint8_t { Position, Rotation, Scale, Orientation };

struct Key {
    float time;  // seconds into the state
    vec4 value;  // xyz, or an orientation's x, y, z, w
};

struct Track {
    std::string path;  // of a child of the animated object, names separated by '/'
    Property property;
    std::vector<Key> keys;  // times increasing (a model's may repeat a time: a jump)
    bool step = false;      // hold each key until the next, instead of interpolating
    vec4 Sample(double time) const;
};

struct Clip {
    std::string name;
    std::vector<Track> tracks;
    size_t firstTrack = 0;  // the index of its first track among all the controller's tracks
    float duration = 0;     // seconds: a model's animation's own length; 0 for a clip of the file
};

struct State {
    std::string name;
    float duration;  // seconds of one play
    bool loop;
    int clip;  // -1: moves nothing
};

struct Transition {
    static constexpr int AnyState = -1;
    int from;        // a state of the layer, or AnyState
    int to;
    int trigger;     // -1: none
    float exitTime;  // fraction of the state's duration; < 0: none
    float duration;  // seconds of the fade into the new state
};

struct Layer {
    std::string name;
    int defaultState;
    std::vector<State> states;
    std::vector<Transition> transitions;  // tried in order; the first that may fire does
};

class AnimatorController {
public:
    // The controller, or an error naming the file and what is wrong.
    using LoadResult = Result<std::shared_ptr<const AnimatorController>>;
    // The model at an asset path, for "model"; without one, a controller that names a model is refused.
    using FindModel = std::function<gltf::LoadResult(const std::string& path)>;
    // label names the asset in errors ("anim/Ovelka.json").
    static LoadResult Parse(const std::string& text, const std::string& label, const FindModel& findModel = {});
    static LoadResult Load(const std::string& path, const std::string& label, const FindModel& findModel = {});

    const std::string& Label() const { return _label; }
    const std::vector<std::string>& Triggers() const { return _triggers; }
    const std::vector<Clip>& Clips() const { return _clips; }
    const std::vector<Layer>& Layers() const { return _layers; }
    size_t TrackCount() const { return _trackCount; }
    // Index of a trigger, or -1.
    int FindTrigger(std::string_view name) const;

private:
    friend class ControllerParser;
    std::string _label;
    std::vector<std::string> _triggers;
    std::vector<Clip> _clips;
    std::vector<Layer> _layers;
    size_t _trackCount = 0;
};

}  // namespace ovelka::anim
