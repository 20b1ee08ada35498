/*
 * Turns the state of the bound controls into one action's value, held state and phase, and calls
 * subscribers as the phase changes. Update reads the active bindings through ReadBinding, picks
 * the one that decides, stores the new value and held state, and only then moves the phase and
 * calls Fire, so a callback reads the new value. SetEnabled opens and closes this cycle, since
 * Update does nothing while the phase is Disabled. Presses, releases and performs are dated with
 * the InputSystem's frame number, reached through the map and its set.
 */
#include "InputAction.h"

#include <algorithm>
#include <cmath>

#include "ActionSet.h"
#include "InputSystem.h"

namespace ovelka::input {

const char* ActionTypeName(ActionType type) {
    switch (type) {
        case ActionType::Value: return "Value";
        case ActionType::Button: return "Button";
        case ActionType::PassThrough: return "PassThrough";
    }
    return "?";
}

const char* ActionPhaseName(ActionPhase phase) {
    switch (phase) {
        case ActionPhase::Disabled: return "Disabled";
        case ActionPhase::Waiting: return "Waiting";
        case ActionPhase::Started: return "Started";
        case ActionPhase::Performed: return "Performed";
        case ActionPhase::Canceled: return "Canceled";
    }
    return "?";
}

// Compares whole names between semicolons: with groups "Keyboard;Gamepad", "Gamepad" matches and
// "Game" does not. When no semicolon is left, substr takes the whole rest and the loop ends.
bool Binding::InGroup(std::string_view group) const {
    std::string_view rest = groups;
    while (!rest.empty()) {
        const size_t semi = rest.find(';');
        if (rest.substr(0, semi) == group) return true;
        rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
    }
    return false;
}

InputAction::InputAction(ActionMap& map, std::string name, std::string id, ActionType type,
                         std::string expectedControlType)
    : _map(map), _name(std::move(name)), _id(std::move(id)), _type(type),
      _expectedControlType(std::move(expectedControlType)) {}

// A frame number is compared instead of a flag, so nothing has to be reset when the next frame
// starts.
bool InputAction::WasPressedThisFrame() const { return _pressedFrame == _map.Set().System().Frame(); }
bool InputAction::WasReleasedThisFrame() const { return _releasedFrame == _map.Set().System().Frame(); }
bool InputAction::WasPerformedThisFrame() const { return _performedFrame == _map.Set().System().Frame(); }

int InputAction::Add(ActionPhase phase, Callback cb) {
    // Handles count up from 1, which leaves 0 free to mark a removed subscriber.
    _callbacks.push_back({_nextHandle, phase, std::move(cb)});
    return _nextHandle++;
}

void InputAction::Remove(int handle) {
    for (Subscriber& s : _callbacks)
        if (s.handle == handle) s.handle = 0;  // erased once no callback is running
    // Erasing during a Fire would shift the entries its index walks over and could destroy the
    // function being called, so then Fire erases at its end.
    if (_firing == 0) std::erase_if(_callbacks, [](const Subscriber& s) { return s.handle == 0; });
}

void InputAction::Fire(ActionPhase phase, const Binding* binding) {
    if (phase == ActionPhase::Performed) _performedFrame = _map.Set().System().Frame();
    const CallbackContext ctx{this, phase, _map.Set().System().Now(), binding};
    // A counter and not a flag, because a callback may lead to another Fire on this action; only
    // the outermost one erases.
    ++_firing;
    // By index over those present now: callbacks added meanwhile wait for the next phase, removed ones are skipped.
    const size_t count = _callbacks.size();
    for (size_t i = 0; i < count; ++i)
        if (_callbacks[i].phase == phase && _callbacks[i].handle != 0) {
            _callbacks[i].fn(ctx);
        }
    if (--_firing == 0) std::erase_if(_callbacks, [](const Subscriber& s) { return s.handle == 0; });
}

void InputAction::SetEnabled(bool enabled) {
    if (enabled == Enabled()) return;
    if (enabled) {
        _phase = ActionPhase::Waiting;
        return;
    }
    // Canceled is raised with the value already zero and the phase not yet Disabled, so the
    // callbacks read an action at rest. A PassThrough action that has performed stays in
    // Performed, so it gets a Canceled here too.
    const bool inProgress = _phase == ActionPhase::Started || _phase == ActionPhase::Performed;
    _value = vec2(0);
    _magnitude = 0;
    if (_pressed) _releasedFrame = _map.Set().System().Frame();
    _pressed = false;
    // With last at zero, a PassThrough control that is still held counts as a change once the
    // action is enabled again.
    for (Binding& b : _bindings) b.last = vec2(0);
    if (inProgress) Fire(ActionPhase::Canceled, nullptr);
    _phase = ActionPhase::Disabled;
}

ControlValue InputAction::ReadBinding(size_t index, const Devices& devices, const Touches& touches) const {
    const Binding& b = _bindings[index];
    if (b.kind != Binding::Kind::Composite) return b.control.Read(devices, touches);
    // A 2D vector from the parts that follow the composite: x = right - left, y = up - down.
    float parts[4] = {0, 0, 0, 0};  // up, down, left, right
    ControlValue out;
    out.device = DeviceKind::Keyboard;
    float strongest = 0;
    for (size_t i = index + 1; i < _bindings.size() && _bindings[i].kind == Binding::Kind::Part; ++i) {
        const Binding& p = _bindings[i];
        if (!p.active) continue;
        const ControlValue c = p.control.Read(devices, touches);
        // Outside analog mode a part counts fully or not at all: a stick at 0.4 gives 0, at 0.6 it
        // gives 1.
        const float v = b.mode == 2 ? c.magnitude : (c.magnitude >= PressPoint ? 1.0f : 0.0f);
        parts[p.part] = std::max(parts[p.part], v);
        if (c.magnitude > strongest) {
            strongest = c.magnitude;
            out.device = c.device;
        }
    }
    out.value = {parts[3] - parts[2], parts[0] - parts[1]};
    // Up and right give (1, 1), length 1.41; normalising makes that (0.71, 0.71), so diagonals are
    // no stronger than straight directions. The zero test is needed because normalising a zero
    // vector divides by zero.
    if (b.mode == 0 && (out.value.x != 0 || out.value.y != 0)) out.value = glm::normalize(out.value);
    out.magnitude = glm::length(out.value);
    return out;
}

void InputAction::Update(const Devices& devices, const Touches& touches) {
    if (!Enabled()) return;
    // Value and Button follow the strongest binding; PassThrough the binding that changed.
    vec2 value = _value;
    // Starts below any magnitude, so a binding at rest can still decide and its value of 0 brings
    // the action back to rest. On a tie the earlier binding keeps the decision.
    float strongest = -1;
    const Binding* decider = nullptr;
    bool anyChange = false;
    for (size_t i = 0; i < _bindings.size(); ++i) {
        Binding& b = _bindings[i];
        if (b.kind == Binding::Kind::Part) continue;
        bool active = b.active;
        if (b.kind == Binding::Kind::Composite) {
            active = false;
            for (size_t j = i + 1; j < _bindings.size() && _bindings[j].kind == Binding::Kind::Part; ++j)
                active |= _bindings[j].active;
        }
        if (!active) continue;
        const vec2 v = ApplyAll(b.processors, ReadBinding(i, devices, touches).value);
        const bool changed = v != b.last;
        b.last = v;
        const float m = b.kind == Binding::Kind::Composite || b.control.type == ControlType::Vector2
                            ? glm::length(v)
                            : std::abs(v.x);
        if (_type == ActionType::PassThrough) {
            if (changed && m > strongest) {
                strongest = m;
                value = v;
                decider = &b;
                anyChange = true;
            }
        } else if (m > strongest) {
            strongest = m;
            value = v;
            decider = &b;
        }
    }
    // With every binding masked out the action falls to rest, and the switch below cancels it if
    // it was in progress.
    if (_type != ActionType::PassThrough && !decider) value = vec2(0);
    value = ApplyAll(_processors, value);
    // Decides whether y counts towards the strength; for a scalar action a value of -0.8 has
    // strength 0.8.
    const bool vectorAction = _expectedControlType == "Vector2" ||
                              (decider && (decider->kind == Binding::Kind::Composite ||
                                           decider->control.type == ControlType::Vector2));
    const float magnitude = vectorAction ? glm::length(value) : std::abs(value.x);

    const vec2 old = _value;
    const bool wasPressed = _pressed;
    _value = value;
    _magnitude = magnitude;
    _pressed = magnitude >= PressPoint;
    const uint64_t frame = _map.Set().System().Frame();
    if (_pressed && !wasPressed) _pressedFrame = frame;
    if (!_pressed && wasPressed) _releasedFrame = frame;

    switch (_type) {
        case ActionType::PassThrough:
            if (anyChange && value != old) {
                _phase = ActionPhase::Performed;
                Fire(ActionPhase::Performed, decider);
            }
            break;
        case ActionType::Value:
            if (magnitude > 0) {
                // Leaving rest raises Started and Performed in the same update; after that,
                // Performed comes only when the value differs from the last update's.
                const bool starting = _phase == ActionPhase::Waiting;
                if (starting) {
                    _phase = ActionPhase::Started;
                    Fire(ActionPhase::Started, decider);
                }
                if (starting || value != old) {
                    _phase = ActionPhase::Performed;
                    Fire(ActionPhase::Performed, decider);
                }
            } else if (_phase == ActionPhase::Started || _phase == ActionPhase::Performed) {
                _phase = ActionPhase::Waiting;
                Fire(ActionPhase::Canceled, decider);
            }
            break;
        case ActionType::Button:
            // For a trigger going 0, 0.3, 0.6, 0.4, 0: Started at 0.3, Performed at 0.6, back to
            // the Started phase without a callback at 0.4, Canceled at 0. A jump from 0 to 1
            // raises Started and Performed in one update.
            if (magnitude > 0 && _phase == ActionPhase::Waiting) {
                _phase = ActionPhase::Started;
                Fire(ActionPhase::Started, decider);
            }
            if (_pressed && !wasPressed) {
                _phase = ActionPhase::Performed;
                Fire(ActionPhase::Performed, decider);
            } else if (!_pressed && _phase == ActionPhase::Performed && magnitude > 0) {
                _phase = ActionPhase::Started;
            }
            if (magnitude == 0 && (_phase == ActionPhase::Started || _phase == ActionPhase::Performed)) {
                _phase = ActionPhase::Waiting;
                Fire(ActionPhase::Canceled, decider);
            }
            break;
    }
}

}  // namespace ovelka::input
