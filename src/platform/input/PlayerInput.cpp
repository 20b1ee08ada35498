/*
 * Turns the actions of one input set into method calls on the other behaviours of the same object.
 * Awake loads the set, hooks Notify to its actions and picks the starting map and control scheme;
 * OnEnable and OnDisable then turn the map and the device listener on and off. When an action
 * fires, Notify finds the method by name and converts the argument. Device use arrives in
 * OnDeviceUsed, which may move the set's binding mask to another scheme.
 */
#include "PlayerInput.h"

#include "InputSystem.h"
#include "platform/core/Engine.h"

namespace ovelka::input {

void PlayerInput::Reflect(TypeBuilder<PlayerInput>& t) {
    t.Field("_actions", &PlayerInput::_actions)
        .Field("_defaultMap", &PlayerInput::_defaultMap)
        .Field("_defaultControlScheme", &PlayerInput::_defaultControlScheme)
        .Field("_neverAutoSwitchControlSchemes", &PlayerInput::_neverAutoSwitchControlSchemes)
        .Field("_callMethods", &PlayerInput::_callMethods);
}

void PlayerInput::Awake() {
    Log& log = engine().log();
    const std::string who = "PlayerInput on '" + gameObject().Name() + "'";
    _system = engine().Get<InputSystem>();
    if (!_system) return log.Error(who + ": the engine has no input system");
    if (_actions.Empty()) return log.Error(who + ": no action set (_actions) is configured");
    auto set = ActionSet::Load(*_system, engine().AssetPath(_actions.path));
    // A failed load leaves _set and _map null, which the later methods test before they use them.
    if (!set) {
        if (_system->FirstReportOf(set.Error())) log.Error(who + ": " + set.Error());
        return;
    }
    _set = std::move(*set);

    for (auto& map : _set->Maps())
        for (auto& action : map->Actions()) {
            // An action "Move" gives "OnMove". The lambdas refer to this stored string, so entries
            // must stay in place as long as the set can call back.
            const std::string& method = _methodNames.emplace_back("On" + action->Name());
            action->AddPerformed([this, &method](const CallbackContext& c) { Notify(c, method); });
            if (action->Type() == ActionType::Value)
                action->AddCanceled([this, &method](const CallbackContext& c) { Notify(c, method); });
        }
    _map = _defaultMap.empty() ? (_set->Maps().empty() ? nullptr : _set->Maps().front().get())
                               : _set->FindMap(_defaultMap);
    if (!_map && !_defaultMap.empty()) log.Error(who + ": the action set has no map '" + _defaultMap + "'");
    if (!_set->ControlSchemes().empty()) {
        const std::string first = _set->ControlSchemes().front().name;
        // An unknown default scheme leaves _scheme empty and sets no binding mask; while _scheme
        // is empty, OnDeviceUsed does nothing.
        if (!SwitchCurrentControlScheme(_defaultControlScheme.empty() ? first : _defaultControlScheme))
            log.Error(who + ": the action set has no control scheme '" + _defaultControlScheme + "'");
    }
}

void PlayerInput::OnEnable() {
    if (_map) _map->Enable();
    if (_system && !_deviceListener)
        _deviceListener = _system->AddDeviceListener([this](DeviceKind d) { OnDeviceUsed(d); });
}

void PlayerInput::OnDisable() {
    if (_set) _set->Disable();
    if (_system && _deviceListener) _system->RemoveDeviceListener(_deviceListener);
    // Zero marks "not registered", so the next OnEnable adds the listener again.
    _deviceListener = 0;
}

void PlayerInput::OnDestroy() { _set.reset(); }

void PlayerInput::SwitchCurrentActionMap(std::string_view name) {
    if (!_set) return;
    ActionMap* map = _set->FindMap(name);
    if (!map) return engine().log().Error("PlayerInput on '" + gameObject().Name() + "': no action map '" +
                                          std::string(name) + "'");
    // The old map goes off before the new one comes on. On an inactive component only _map
    // changes, and OnEnable enables it later.
    if (_map) _map->Disable();
    _map = map;
    if (IsActiveAndEnabled()) _map->Enable();
}

bool PlayerInput::SwitchCurrentControlScheme(std::string_view name) {
    if (!_set) return false;
    const ControlScheme* scheme = _set->FindControlScheme(name);
    if (!scheme) return false;
    _scheme = scheme->name;
    _set->SetBindingMask(scheme->bindingGroup);
    return true;
}

void PlayerInput::OnDeviceUsed(DeviceKind device) {
    if (_neverAutoSwitchControlSchemes || !_set || _scheme.empty()) return;
    // The lookup finds a scheme because _scheme is only ever set from one found in this set.
    if (_set->FindControlScheme(_scheme)->Uses(device)) return;
    // The first scheme in the set's order that uses the device wins; if none does, the current one
    // stays.
    for (const ControlScheme& s : _set->ControlSchemes())
        if (s.Uses(device)) {
            SwitchCurrentControlScheme(s.name);
            return;
        }
}

void PlayerInput::Notify(const CallbackContext& ctx, const std::string& method) {
    if (!_callMethods || !IsActiveAndEnabled()) return;
    const InputAction& action = *ctx.action;
    for (auto& c : gameObject().Components()) {
        auto* b = c->As<Behaviour>();
        // Skips this component itself, inactive behaviours and those without reflection data.
        if (!b || b == this || !b->IsActiveAndEnabled() || !c->Type()) continue;
        const MethodInfo* m = c->Type()->FindMethod(method);
        if (!m) continue;
        switch (m->arg) {
            case ArgKind::None: m->invoke(*c, {}); break;
            case ArgKind::Float: m->invoke(*c, Value(action.ReadValue<float>())); break;
            case ArgKind::Bool: m->invoke(*c, Value(action.IsPressed())); break;
            case ArgKind::Vec2: m->invoke(*c, Value(action.ReadValue<vec2>())); break;
            case ArgKind::Native:
                if (m->nativeArg == typeid(CallbackContext)) {
                    m->invokeNative(*c, &ctx);
                } else if (m->nativeArg == typeid(InputValue)) {
                    // The InputValue lives on the stack and points at the action, so a receiver
                    // must not keep its address after the call.
                    const InputValue v{&action};
                    m->invokeNative(*c, &v);
                }
                break;
            default: break;  // int and string arguments mean nothing for an action
        }
    }
}

}  // namespace ovelka::input
