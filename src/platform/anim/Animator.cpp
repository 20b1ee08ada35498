/*
 * Plays a controller's layered state machines on the child transforms of one object. Advance()
 * drives it: for each layer, Step() moves time and transitions on, then Pose() samples the clips
 * of the current state and of any state fading in. Triggers are flags shared by all layers, and
 * _targets is a flat list of transforms, one per clip track. SetController() resets all of this,
 * and the first Advance() after it binds the tracks.
 */
#include "Animator.h"

#include <algorithm>
#include <cmath>

#include "AnimatorSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace ovelka::anim {

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::_controllerPath)
        .State("state", [](const Animator& a) { return std::string(a.CurrentState()); });
}

void RegisterAnimTypes() { TypeRegistry::Get().Register<Animator>("Animator"); }

void Animator::Awake() {
    _system = engine().Get<AnimatorSystem>();
    if (!_system) {
        engine().log().Error("Animator on '" + gameObject().Name() +
                             "': no AnimatorSystem is installed; it stands still");
        return;
    }
    // With an empty path the animator has no controller, and Advance() does nothing until
    // SetController() supplies one.
    if (!_controllerPath.Empty()) SetController(_system->Load(_controllerPath));
}

void Animator::OnEnable() {
    if (_system) _system->Add(*this);
}

void Animator::OnDisable() {
    if (_system) _system->Remove(*this);
}

// Starts each layer in its default state at time 0 and forgets set triggers. Clearing _bound makes
// the next Advance() look up the new clips' children. A null controller is allowed and leaves the
// animator idle.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    _layers.clear();
    _triggers.clear();
    _targets.clear();
    _bound = false;
    if (!_controller) return;
    for (const Layer& l : _controller->Layers()) _layers.push_back({l.defaultState, 0});
    _triggers.assign(_controller->Triggers().size(), 0);
}

// Returns -1 for an unknown name or no controller. Each unknown name is logged once, since callers
// may ask every frame.
int Animator::TriggerIndex(std::string_view name) {
    if (!_controller) return -1;
    const int i = _controller->FindTrigger(name);
    if (i < 0 && std::find(_warned.begin(), _warned.end(), name) == _warned.end()) {
        _warned.emplace_back(name);
        engine().log().Warning("Animator on '" + gameObject().Name() + "': " + _controller->Label() +
                               " has no trigger '" + std::string(name) + "'");
    }
    return i;
}

// The flag stays set until a transition takes it or ResetTrigger() clears it, so a trigger set
// during a fade waits for the fade to end.
void Animator::SetTrigger(std::string_view name) {
    if (const int i = TriggerIndex(name); i >= 0) _triggers[i] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int i = TriggerIndex(name); i >= 0) _triggers[i] = 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const int i = _controller ? _controller->FindTrigger(name) : -1;
    return i >= 0 && _triggers[i];
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && size_t(layer) < _layers.size() && _layers[layer].next >= 0;
}

bool Animator::IsInState(std::string_view name, int layer) const {
    return _controller && layer >= 0 && size_t(layer) < _layers.size() && CurrentState(layer) == name;
}

// During a fade this is still the state being left. The view points at the name inside the
// controller, so copy it if it must outlive that.
std::string_view Animator::CurrentState(int layer) const {
    if (!_controller || layer < 0 || size_t(layer) >= _layers.size()) return {};
    return _controller->Layers()[layer].states[_layers[layer].state].name;
}

double Animator::StateTime(int layer) const {
    return layer >= 0 && size_t(layer) < _layers.size() ? _layers[layer].time : 0;
}

void Animator::Advance(double seconds) {
    if (!_controller) return;
    if (!_bound) Bind();
    const auto& layers = _controller->Layers();
    for (size_t i = 0; i < layers.size(); ++i) {
        LayerState& s = _layers[i];
        Step(layers[i], s, seconds);
        Pose(layers[i].states[s.state], s.time, 1);
        // The state being left has just been posed at full weight, so this blends from it: 0.1 s
        // into a 0.4 s fade gives weight 0.25. Step() starts a fade only with a duration above 0,
        // so the division holds.
        if (s.next >= 0) Pose(layers[i].states[s.next], s.nextTime, float(s.fade / s.fadeDuration));
    }
}

void Animator::Bind() {
    // On the first frame, so that children made after the component are found.
    _bound = true;
    for (const Clip& clip : _controller->Clips())
        for (const Track& track : clip.tracks) {
            Transform* child = transform().Find(track.path);
            if (!child)
                engine().log().Warning("Animator on '" + gameObject().Name() + "': " + _controller->Label() +
                                       ": clip '" + clip.name + "' moves '" + track.path +
                                       "', which is no child of this object");
            // A missing child still takes a slot, because Pose() finds its target at
            // clip.firstTrack + k.
            _targets.emplace_back(child);
        }
}

void Animator::Step(const Layer& layer, LayerState& s, double seconds) {
    s.time += seconds;
    if (s.next >= 0) {
        s.nextTime += seconds;
        s.fade += seconds;
        // The tolerance absorbs rounding, as ten steps of 0.1 add up to just under 1. The
        // assignment also ends the fade, and the new state keeps the time it has already played.
        if (s.fade >= s.fadeDuration - 1e-9) s = {s.next, s.nextTime};
        return;
    }
    const State& current = layer.states[s.state];
    for (const Transition& t : layer.transitions) {
        // The first transition that matches wins, so their order matters. One from AnyState is
        // skipped when it leads to the current state, which would otherwise restart.
        if (t.from != s.state && (t.from != Transition::AnyState || t.to == s.state)) continue;
        // The exit time is a fraction of the state's duration: 0.75 of 2 s is 1.5 s. Time is not
        // wrapped for loops, so it counts from entry to the state.
        const double exitAt = double(t.exitTime) * current.duration;
        if (t.exitTime >= 0 && s.time < exitAt - 1e-9) continue;
        if (t.trigger >= 0 && !_triggers[t.trigger]) continue;
        // Cleared only after the exit time has passed too, and then gone for later layers as well.
        if (t.trigger >= 0) _triggers[t.trigger] = 0;
        // A state left at its exit time has played the rest of the frame in the next one.
        const double carried = t.exitTime >= 0 ? std::clamp(s.time - exitAt, 0.0, seconds) : 0.0;
        // Leaving at 1.53 s with an exit at 1.5 s carries 0.03 s over: a 0.2 s fade starts at
        // 0.03, while a duration of 0 switches at once.
        if (carried >= t.duration) {
            s = {t.to, carried};
        } else {
            s.next = t.to;
            s.nextTime = s.fade = carried;
            s.fadeDuration = t.duration;
        }
        return;
    }
}

void Animator::Pose(const State& state, double seconds, float weight) {
    // weight < 1: part of the way from the pose the children have now (the state being left) to this state's.
    if (state.clip < 0) return;
    const double duration = state.duration;
    // At 2.5 s into a 1 s state, a loop samples 0.5 and any other state holds its end at 1.
    const double time = state.loop ? std::fmod(seconds, duration) : std::min(seconds, duration);
    const Clip& clip = _controller->Clips()[state.clip];
    for (size_t k = 0; k < clip.tracks.size(); ++k) {
        Transform* target = _targets[clip.firstTrack + k].Get();
        if (!target) continue;
        const Track& track = clip.tracks[k];
        const vec4 sample = track.Sample(time);
        const vec3 v(sample);
        const bool full = weight >= 1;
        switch (track.property) {
            case Property::Position:
                target->SetLocalPosition(full ? v : glm::mix(target->LocalPosition(), v, weight));
                break;
            case Property::Scale: target->SetLocalScale(full ? v : glm::mix(target->LocalScale(), v, weight)); break;
            case Property::Rotation:
                target->SetLocalRotation(full ? FromEuler(v)
                                              : glm::slerp(target->LocalRotation(), FromEuler(v), weight));
                break;
            case Property::Orientation: {
                // The quaternion constructor takes w first, while the sample stores it last.
                const quat q(sample.w, sample.x, sample.y, sample.z);
                target->SetLocalRotation(full ? q : glm::slerp(target->LocalRotation(), q, weight));
                break;
            }
        }
    }
}

}  // namespace ovelka::anim
