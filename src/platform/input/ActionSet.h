// ActionSet.h: a set of action maps built from a JSON description (docs/input.md), with its control schemes.
//
//   auto set = *ActionSet::Load(input, engine.AssetPath("input/PlayerInputActions.json"));  // or its Error()
//   InputAction* move = set->FindAction("Move");
//   set->Enable();
//   ... move->ReadValue<vec2>()
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "InputAction.h"
#include "platform/core/Result.h"

namespace ovelka::input {

class ActionSet;
class InputSystem;

class ActionMap {
public:
    ActionMap(ActionSet& set, std::string name, std::string id) : _set(set), _name(std::move(name)), _id(std::move(id)) {}
    const std::string& Name() const { return _name; }
    const std::string& Id() const { return _id; }
    ActionSet& Set() const { return _set; }

    void Enable();
    void Disable();
    bool Enabled() const { return _enabled; }

    InputAction* FindAction(std::string_view name) const;
    const std::vector<std::unique_ptr<InputAction>>& Actions() const { return _actions; }

private:
    friend class ActionSet;
    friend class ActionSetReader;
    ActionSet& _set;
    std::string _name, _id;
    bool _enabled = false;
    std::vector<std::unique_ptr<InputAction>> _actions;
};

struct ControlScheme {
    struct Requirement {
        DeviceKind device;
        bool optional = false;
    };
    std::string name;
    std::string bindingGroup;
    std::vector<Requirement> devices;
    bool Uses(DeviceKind device) const;
};

class ActionSet {
public:
    // Reads a description file or text; the error names the file and the entry at fault. The file is read at every
    // load and parsed only when its text differs from the last load's of the same path and system: the set is then
    // a copy of the one made before.
    static Result<std::unique_ptr<ActionSet>> Load(InputSystem& system, const std::string& path);
    static Result<std::unique_ptr<ActionSet>> Parse(InputSystem& system, const std::string& text,
                                                    const std::string& label);
    ~ActionSet();
    ActionSet(const ActionSet&) = delete;
    ActionSet& operator=(const ActionSet&) = delete;

    const std::string& Name() const { return _name; }
    InputSystem& System() const { return _system; }

    void Enable();
    void Disable();
    bool Enabled() const;

    ActionMap* FindMap(std::string_view name) const;
    // An action by "Map/Action" or by its name in any map.
    InputAction* FindAction(std::string_view path) const;
    // A binding by its identifier.
    const Binding* FindBinding(std::string_view id) const;
    bool Contains(const InputAction* action) const;
    const std::vector<std::unique_ptr<ActionMap>>& Maps() const { return _maps; }

    const std::vector<ControlScheme>& ControlSchemes() const { return _schemes; }
    const ControlScheme* FindControlScheme(std::string_view name) const;
    // Only bindings of this group take part; nullopt: every binding.
    void SetBindingMask(std::optional<std::string> group);
    const std::optional<std::string>& BindingMask() const { return _bindingMask; }

    // Called by the input system once per event batch (and after each button-like event).
    void Update(const Devices& devices, const Touches& touches);

private:
    friend class ActionMap;
    friend class ActionSetReader;
    friend class InputSystem;
    explicit ActionSet(InputSystem& system) : _system(system) {}
    // A set of its own with the same maps, actions, bindings, schemes and mask; none of its maps enabled, no callbacks.
    std::unique_ptr<ActionSet> Copy() const;
    void MapEnabledChanged();

    InputSystem& _system;
    std::string _name;
    std::vector<std::unique_ptr<ActionMap>> _maps;
    std::vector<ControlScheme> _schemes;
    std::optional<std::string> _bindingMask;
    bool _registered = false;
};

}  // namespace ovelka::input
