/*
 * Builds sets of input actions from JSON text, hands each caller its own copy and passes device
 * state on to the actions of enabled maps. Load keeps the parsed set in the input system and
 * copies from it. Switching a map on or off reports to its set, which stays registered with the
 * system while at least one of its maps is on.
 */
#include "ActionSet.h"

#include "InputSystem.h"
#include "platform/core/JsonFile.h"

namespace ovelka::input {

bool ControlScheme::Uses(DeviceKind device) const {
    // A Pointer requirement is also met by a mouse or a touchscreen.
    for (const Requirement& r : devices)
        if (r.device == device || (r.device == DeviceKind::Pointer &&
                                   (device == DeviceKind::Mouse || device == DeviceKind::Touchscreen)))
            return true;
    return false;
}

void ActionMap::Enable() {
    if (_enabled) return;
    // Set before MapEnabledChanged, which reads this flag to decide on registration.
    _enabled = true;
    for (auto& a : _actions) a->SetEnabled(true);
    _set.MapEnabledChanged();
}

void ActionMap::Disable() {
    if (!_enabled) return;
    _enabled = false;
    for (auto& a : _actions) a->SetEnabled(false);
    _set.MapEnabledChanged();
}

InputAction* ActionMap::FindAction(std::string_view name) const {
    for (auto& a : _actions)
        if (a->Name() == name) return a.get();
    return nullptr;
}

Result<std::unique_ptr<ActionSet>> ActionSet::Load(InputSystem& system, const std::string& path) {
    Result<std::string> text = json::ReadText(path, path, "the action map");
    if (!text) return Failure{text.Error()};
    auto read = system._readSets.find(path);
    // The text is read on each call, so an edited file is parsed again while an unchanged one
    // costs only a copy. A failed parse leaves the earlier entry in place.
    if (read == system._readSets.end() || read->second.text != *text) {
        auto set = Parse(system, *text, path);
        if (!set) return set;
        read = system._readSets.insert_or_assign(path, InputSystem::ReadSet{std::move(*text), std::move(*set)}).first;
    }
    return read->second.set->Copy();
}

std::unique_ptr<ActionSet> ActionSet::Copy() const {
    std::unique_ptr<ActionSet> copy(new ActionSet(_system));
    copy->_name = _name;
    copy->_schemes = _schemes;
    copy->_bindingMask = _bindingMask;
    copy->_maps.reserve(_maps.size());
    // Maps and actions refer back to their owner, so they are built anew under the copy. Callbacks
    // and the enabled state are not carried over.
    for (const auto& m : _maps) {
        ActionMap& map = *copy->_maps.emplace_back(std::make_unique<ActionMap>(*copy, m->_name, m->_id));
        map._actions.reserve(m->_actions.size());
        for (const auto& a : m->_actions) {
            InputAction& action = *map._actions.emplace_back(
                std::make_unique<InputAction>(map, a->_name, a->_id, a->_type, a->_expectedControlType));
            action._bindings = a->_bindings;
            action._processors = a->_processors;
        }
    }
    return copy;
}

ActionSet::~ActionSet() {
    // Callbacks go first, so the rest of the teardown finds none to call.
    for (auto& m : _maps)
        for (auto& a : m->_actions) a->_callbacks.clear();
    if (_registered) _system.Unregister(this);
}

void ActionSet::Enable() {
    for (auto& m : _maps) m->Enable();
}

void ActionSet::Disable() {
    for (auto& m : _maps) m->Disable();
}

bool ActionSet::Enabled() const {
    for (auto& m : _maps)
        if (m->Enabled()) return true;
    return false;
}

void ActionSet::MapEnabledChanged() {
    const bool enabled = Enabled();
    // Only the first map on and the last map off get past here: with two maps on, disabling one
    // leaves Enabled() true.
    if (enabled == _registered) return;
    _registered = enabled;
    if (enabled) _system.Register(this);
    else _system.Unregister(this);
}

ActionMap* ActionSet::FindMap(std::string_view name) const {
    for (auto& m : _maps)
        if (m->Name() == name) return m.get();
    return nullptr;
}

InputAction* ActionSet::FindAction(std::string_view path) const {
    // Splits at the first slash: "a/b/c" looks for action "b/c" in map "a". Without a slash, the
    // first map that has the action wins.
    if (const size_t slash = path.find('/'); slash != std::string_view::npos) {
        ActionMap* map = FindMap(path.substr(0, slash));
        return map ? map->FindAction(path.substr(slash + 1)) : nullptr;
    }
    for (auto& m : _maps)
        if (InputAction* a = m->FindAction(path)) return a;
    return nullptr;
}

const Binding* ActionSet::FindBinding(std::string_view id) const {
    for (auto& m : _maps)
        for (auto& a : m->Actions())
            for (const Binding& b : a->Bindings())
                if (b.id == id) return &b;
    return nullptr;
}

// Compares addresses, so the matching action of another copy does not count.
bool ActionSet::Contains(const InputAction* action) const { return action && &action->Map().Set() == this; }

const ControlScheme* ActionSet::FindControlScheme(std::string_view name) const {
    for (const ControlScheme& s : _schemes)
        if (s.name == name) return &s;
    return nullptr;
}

void ActionSet::SetBindingMask(std::optional<std::string> group) {
    _bindingMask = std::move(group);
    // An empty optional makes every binding active again.
    for (auto& m : _maps)
        for (auto& a : m->_actions)
            for (Binding& b : a->_bindings) b.active = !_bindingMask || b.InGroup(*_bindingMask);
}

void ActionSet::Update(const Devices& devices, const Touches& touches) {
    // The flag is read as the loop reaches each map, so one switched on during the pass is still
    // updated if it comes later.
    for (auto& m : _maps)
        if (m->Enabled())
            for (auto& a : m->_actions) a->Update(devices, touches);
}

}  // namespace ovelka::input
