// PlayerInput.h: the player-input component. It owns an instance of an action set, enables one of its maps, keeps
// the current control scheme, and calls the method named "On" + action name on the behaviours of its object.
//
// A method is called when its action performs, and for Value actions also when they cancel (back at rest). It is
// looked up in the behaviour's reflection table and may take nothing, the CallbackContext, an InputValue, or the
// value itself (float, bool for the held state, vec2):
//   t.Method("OnMove", &InputManager::OnMove);   // void OnMove(const input::InputValue&)
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "ActionSet.h"
#include "platform/core/Behaviour.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka::input {

class InputSystem;

class PlayerInput : public Behaviour {
public:
    static void Reflect(TypeBuilder<PlayerInput>& t);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The component's own action set; null until it woke, or when its file failed to load.
    ActionSet* Actions() const { return _set.get(); }
    ActionMap* CurrentActionMap() const { return _map; }
    void SwitchCurrentActionMap(std::string_view name);

    // The name of the current control scheme; empty when the set defines none.
    const std::string& CurrentControlScheme() const { return _scheme; }
    bool SwitchCurrentControlScheme(std::string_view name);
    // While set, input from a device of another scheme does not change the current scheme.
    bool NeverAutoSwitchControlSchemes() const { return _neverAutoSwitchControlSchemes; }
    void SetNeverAutoSwitchControlSchemes(bool never) { _neverAutoSwitchControlSchemes = never; }

private:
    void Notify(const CallbackContext& ctx, const std::string& method);
    void OnDeviceUsed(DeviceKind device);

    AssetPath _actions;               // the action set's description, e.g. "input/PlayerInputActions.json"
    std::string _defaultMap;          // the map enabled on start; empty: the first
    std::string _defaultControlScheme;  // empty: the first scheme, if any
    bool _neverAutoSwitchControlSchemes = false;
    bool _callMethods = true;         // call the "On" + action name methods

    InputSystem* _system = nullptr;
    std::unique_ptr<ActionSet> _set;
    ActionMap* _map = nullptr;
    std::string _scheme;
    std::deque<std::string> _methodNames;  // "On" + name per action; a deque, as callbacks hold references
    int _deviceListener = 0;
};

}  // namespace ovelka::input
