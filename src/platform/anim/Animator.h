// Animator.h: plays an animator controller on a scene object: named triggers move its layers between states, and
// the current states' clips move the object's children.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AnimatorController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka::anim {

class AnimatorSystem;

class Animator : public Behaviour {
public:
    static void Reflect(TypeBuilder<Animator>& t);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Plays controller from its default states, with no trigger set (for controllers made in code).
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return _controller.get(); }

    // A trigger stays set until a transition uses it up or it is reset. An unknown name is warned about once.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Whether the current state of layer (0: the first) is named name; false without a controller. During a
    // transition the current state is the one being left.
    bool IsInState(std::string_view name, int layer = 0) const;
    std::string_view CurrentState(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    // Seconds spent in the current state of layer.
    double StateTime(int layer = 0) const;

    // Moves every layer on by seconds of game time (at most one change of state each), then poses the children.
    // The animation system calls this once a frame.
    void Advance(double seconds);

private:
    struct LayerState {
        int state;
        double time;      // seconds in state
        int next = -1;    // the state being faded into, or -1
        double nextTime = 0;
        double fade = 0;  // seconds of the transition played
        float fadeDuration = 0;
    };
    int TriggerIndex(std::string_view name);
    void Bind();
    void Step(const Layer& layer, LayerState& s, double seconds);
    void Pose(const State& state, double time, float weight);

    AssetPath _controllerPath;  // the controller asset, e.g. "anim/Ovelka.json"

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<LayerState> _layers;
    std::vector<uint8_t> _triggers;        // set flags, by the controller's trigger index
    std::vector<Ref<Transform>> _targets;  // by the controller's track index; none for a missing child
    bool _bound = false;
    std::vector<std::string> _warned;  // unknown trigger names already reported
    AnimatorSystem* _system = nullptr;
};

// Registers the module's scene-file types.
void RegisterAnimTypes();

}  // namespace ovelka::anim
