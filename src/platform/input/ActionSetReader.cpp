// ActionSetReader.cpp: builds an ActionSet from its JSON description; the first fault found is reported with the
// file, the map, the action or binding, and what is wrong.
#include <initializer_list>
#include <map>

#include "ActionSet.h"
#include "platform/core/FieldTraits.h"

namespace ovelka::input {

namespace {
// ReadBinding stores a part's index in this list as Binding::part, so "left" becomes 2. Reordering
// the names changes what that number means; the match is case-sensitive.
constexpr std::string_view kPartNames[] = {"up", "down", "left", "right"};
}

// A failed step returns false straight up through its callers, so reading stops at the first
// fault. The set is filled in place, which leaves it half built after a failure; Parse then drops
// it. One reader serves one set, since the identifiers seen and the current place carry over
// between its methods.
class ActionSetReader {
public:
    ActionSetReader(ActionSet& set, std::string label) : _set(set), _label(std::move(label)) {}

    // Schemes are read before maps whatever their order in the text, because CheckGroups compares
    // each binding's groups with the schemes already in the set. "controlSchemes" may be missing,
    // but "maps" must be there, even if it is an empty list.
    bool Read(const Json& root) {
        if (!root.is_object()) return Fail("expected an object with \"name\" and \"maps\"");
        if (!Keys(root, {"name", "maps", "controlSchemes"})) return false;
        if (!String(root, "name", _set._name, true)) return false;
        if (root.contains("controlSchemes") && !ReadSchemes(root["controlSchemes"])) return false;
        if (!root.contains("maps") || !root["maps"].is_array()) return Fail("expected a list \"maps\"");
        for (const Json& m : root["maps"])
            if (!ReadMap(m)) return false;
        return true;
    }

    const std::string& Error() const { return _error; }

private:
    // Returns false so that callers can write return Fail(...). The first message is kept: once
    // Keys has reported an unknown key, the later "bad device entry" changes nothing. A full
    // message reads like: input.json: map 'Player': action 'Move': missing "type".
    bool Fail(const std::string& message) {
        if (_error.empty()) _error = _label + ": " + (_where.empty() ? "" : _where + ": ") + message;
        return false;
    }
    // Refusing unknown keys turns a misspelt optional key into an error instead of a setting that
    // is silently ignored. Callers check first that j is an object.
    bool Keys(const Json& j, std::initializer_list<std::string_view> allowed) {
        for (auto& [key, _] : j.items()) {
            bool known = false;
            for (auto a : allowed) known |= a == key;
            if (!known) return Fail("unknown key '" + key + "'");
        }
        return true;
    }
    // A missing optional key leaves out as it was, so the caller's initial value serves as the
    // default. A required string must also be non-empty; an optional one may be present and empty.
    bool String(const Json& j, const char* key, std::string& out, bool required) {
        if (!j.contains(key)) return required ? Fail(std::string("missing \"") + key + "\"") : true;
        if (!j[key].is_string()) return Fail(std::string("\"") + key + "\" must be a string");
        out = j[key].get<std::string>();
        if (required && out.empty()) return Fail(std::string("\"") + key + "\" is empty");
        return true;
    }
    bool Bool(const Json& j, const char* key, bool& out) {
        if (!j.contains(key)) return true;
        if (!j[key].is_boolean()) return Fail(std::string("\"") + key + "\" must be true or false");
        out = j[key].get<bool>();
        return true;
    }
    // Maps, actions and bindings of the whole description share one set of identifiers. emplace
    // leaves an existing entry alone, so it->second names the first owner.
    bool Id(const std::string& id, const std::string& owner) {
        if (auto [it, fresh] = _ids.emplace(id, owner); !fresh)
            return Fail("duplicate identifier '" + id + "' (also used by " + it->second + ")");
        return true;
    }
    // The key is accepted while its list is empty; any name in it is an error, so an interaction
    // is refused rather than ignored.
    bool NoInteractions(const Json& j) {
        std::string interactions;
        if (!String(j, "interactions", interactions, false)) return false;
        std::vector<NameWithParams> list;
        std::string error;
        if (!ParseNameList(interactions, list, error)) return Fail(error);
        if (!list.empty()) return Fail("unknown interaction '" + list.front().name + "'");
        return true;
    }

    bool ReadSchemes(const Json& list) {
        if (!list.is_array()) return Fail("\"controlSchemes\" must be a list");
        for (const Json& s : list) {
            _where = "control scheme";
            if (!s.is_object()) return Fail("expected an object");
            ControlScheme scheme;
            if (!Keys(s, {"name", "bindingGroup", "devices"}) || !String(s, "name", scheme.name, true)) return false;
            _where = "control scheme '" + scheme.name + "'";
            if (_set.FindControlScheme(scheme.name)) return Fail("a second control scheme of this name");
            // The group defaults to the scheme's name, and String replaces it only if
            // "bindingGroup" is present.
            scheme.bindingGroup = scheme.name;
            if (!String(s, "bindingGroup", scheme.bindingGroup, false)) return false;
            if (s.contains("devices")) {
                if (!s["devices"].is_array()) return Fail("\"devices\" must be a list");
                for (const Json& d : s["devices"]) {
                    if (!d.is_object() || !Keys(d, {"devicePath", "isOptional"})) return Fail("bad device entry");
                    std::string path;
                    ControlScheme::Requirement r{DeviceKind::Keyboard, false};
                    if (!String(d, "devicePath", path, true) || !Bool(d, "isOptional", r.optional)) return false;
                    if (!DeviceFromPath(path, r.device)) return Fail("unknown device '" + path + "'");
                    scheme.devices.push_back(r);
                }
            }
            _set._schemes.push_back(std::move(scheme));
        }
        // Without this, a fault in "maps" itself would be reported as lying in the last control
        // scheme.
        _where.clear();
        return true;
    }

    // Matches the bare device in angle brackets, spelt exactly as DeviceKindName gives it, and
    // leaves out alone when nothing matches.
    static bool DeviceFromPath(const std::string& path, DeviceKind& out) {
        for (DeviceKind k : {DeviceKind::Keyboard, DeviceKind::Mouse, DeviceKind::Pointer, DeviceKind::Gamepad,
                             DeviceKind::Touchscreen})
            if (path == std::string("<") + DeviceKindName(k) + ">") return out = k, true;
        return false;
    }

    bool ReadMap(const Json& j) {
        _where = "map";
        if (!j.is_object()) return Fail("expected an object");
        std::string name, id;
        if (!Keys(j, {"name", "id", "actions", "bindings"}) || !String(j, "name", name, true)) return false;
        _where = "map '" + name + "'";
        if (!String(j, "id", id, true) || !Id(id, _where)) return false;
        // Has to come before the map is added below, or the map would find itself.
        if (_set.FindMap(name)) return Fail("a second map of this name");
        auto map = std::make_unique<ActionMap>(_set, name, id);
        // The reference stays valid after the move and when the list of maps grows, because the
        // map itself lives on the heap.
        ActionMap& m = *map;
        _set._maps.push_back(std::move(map));
        // ReadAction and ReadBinding append their own place to _where, so it is put back to the
        // map's before each entry; otherwise the names would pile up from one entry to the next.
        const std::string mapWhere = _where;
        if (j.contains("actions")) {
            if (!j["actions"].is_array()) return Fail("\"actions\" must be a list");
            for (const Json& a : j["actions"]) {
                _where = mapWhere;
                if (!ReadAction(m, a)) return false;
            }
        }
        // Bindings come after the actions, since ReadBinding looks up its action by name in the
        // map.
        if (j.contains("bindings")) {
            if (!j["bindings"].is_array()) return Fail("\"bindings\" must be a list");
            for (const Json& b : j["bindings"]) {
                _where = mapWhere;
                if (!ReadBinding(m, b)) return false;
            }
        }
        _where.clear();
        return true;
    }

    bool ReadAction(ActionMap& m, const Json& j) {
        if (!j.is_object()) return Fail("expected an action object");
        std::string name, id, type, expected, processors;
        if (!Keys(j, {"name", "id", "type", "expectedControlType", "processors", "interactions"}) ||
            !String(j, "name", name, true))
            return false;
        _where += ": action '" + name + "'";
        if (!String(j, "id", id, true) || !Id(id, "action '" + name + "'") || !String(j, "type", type, true) ||
            !String(j, "expectedControlType", expected, false) || !String(j, "processors", processors, false) ||
            !NoInteractions(j))
            return false;
        if (m.FindAction(name)) return Fail("a second action of this name in the map");
        ActionType t;
        if (type == "Value") t = ActionType::Value;
        else if (type == "Button") t = ActionType::Button;
        else if (type == "PassThrough") t = ActionType::PassThrough;
        else return Fail("unknown action type '" + type + "' (Value, Button or PassThrough)");
        if (!expected.empty() && expected != "Button" && expected != "Axis" && expected != "Vector2")
            return Fail("unknown expected control type '" + expected + "' (Button, Axis or Vector2)");
        auto action = std::make_unique<InputAction>(m, name, id, t, expected);
        std::string error;
        // Processors are checked against the kind of value the action declares. Anything but
        // "Vector2", an empty type included, counts as Button here.
        const ControlType input = expected == "Vector2" ? ControlType::Vector2 : ControlType::Button;
        if (!ParseProcessors(processors, input, action->Processors(), error)) return Fail(error);
        m._actions.push_back(std::move(action));
        return true;
    }

    // Handles three shapes: a single control, a 2DVector composite, and a part that supplies one
    // direction of a composite. The name and id are read first so that later messages can point to
    // the binding.
    bool ReadBinding(ActionMap& m, const Json& j) {
        if (!j.is_object()) return Fail("expected a binding object");
        Binding b;
        std::string actionName;
        bool composite = false, part = false;
        if (!Keys(j, {"name", "id", "path", "action", "interactions", "processors", "groups", "isComposite",
                      "isPartOfComposite"}) ||
            !String(j, "name", b.name, false) || !String(j, "id", b.id, true))
            return false;
        _where += ": binding " + (b.name.empty() ? std::string() : "'" + b.name + "' ") + "(id " + b.id + ")";
        std::string processors;
        if (!Id(b.id, "a binding") || !String(j, "path", b.path, true) || !String(j, "action", actionName, true) ||
            !String(j, "processors", processors, false) || !String(j, "groups", b.groups, false) ||
            !Bool(j, "isComposite", composite) || !Bool(j, "isPartOfComposite", part) || !NoInteractions(j))
            return false;
        if (composite && part) return Fail("a binding cannot be a composite and a part of one");
        InputAction* action = m.FindAction(actionName);
        if (!action) return Fail("unknown action '" + actionName + "'");
        if (!CheckGroups(b.groups)) return false;
        std::string error;
        const std::string& expected = action->ExpectedControlType();
        if (composite) {
            b.kind = Binding::Kind::Composite;
            std::vector<NameWithParams> list;
            if (!ParseNameList(b.path, list, error)) return Fail(error);
            if (list.size() != 1 || list[0].name != "2DVector")
                return Fail("unknown composite '" + (list.empty() ? b.path : list[0].name) + "'");
            for (auto& [key, value] : list[0].params) {
                if (key != "mode") return Fail("composite '2DVector' has no parameter '" + key + "'");
                if (value != 0 && value != 1 && value != 2) return Fail("composite '2DVector' has modes 0, 1 and 2");
                b.mode = uint8_t(value);
            }
            if (!expected.empty() && expected != "Vector2")
                return Fail("a 2DVector composite gives a Vector2, action '" + actionName + "' expects " + expected);
            if (!ParseProcessors(processors, ControlType::Vector2, b.processors, error)) return Fail(error);
        } else {
            if (!ControlPath::Parse(b.path, b.control, error)) return Fail(error);
            if (part) {
                b.kind = Binding::Kind::Part;
                // A part is tied to its composite by position alone: the last binding added to
                // this action must be a composite or another part. Bindings of other actions may
                // stand in between, but a single binding of the same action ends the run.
                const auto& bindings = action->Bindings();
                if (bindings.empty() || bindings.back().kind == Binding::Kind::Single)
                    return Fail("part '" + b.name + "' follows no composite of action '" + actionName + "'");
                size_t index = 0;
                while (index < std::size(kPartNames) && kPartNames[index] != b.name) ++index;
                if (index == std::size(kPartNames))
                    return Fail("composite '2DVector' has no part '" + b.name + "' (up, down, left, right)");
                b.part = uint8_t(index);
                if (b.control.type == ControlType::Vector2)
                    return Fail("part '" + b.name + "' needs a button or axis, '" + b.path + "' is a Vector2");
            } else {
                // An empty expected type takes any control. Button and Axis are interchangeable
                // here, so "<Mouse>/scroll/y", an Axis, fits an action that expects a Button,
                // while the whole "<Mouse>/scroll" does not.
                const bool vector = b.control.type == ControlType::Vector2;
                if ((expected == "Vector2" && !vector) || ((expected == "Button" || expected == "Axis") && vector))
                    return Fail("'" + b.path + "' gives a " + ControlTypeName(b.control.type) + ", action '" +
                                actionName + "' expects " + expected);
            }
            if (!ParseProcessors(processors, b.control.type, b.processors, error)) return Fail(error);
        }
        action->_bindings.push_back(std::move(b));
        return true;
    }

    // Splits at ';' and skips empty pieces, so ";Keyboard;Touch" checks "Keyboard" and "Touch",
    // and an empty string passes. Each piece must equal some scheme's bindingGroup, case included;
    // the scheme's name alone does not count.
    bool CheckGroups(std::string_view groups) {
        while (!groups.empty()) {
            const size_t semi = groups.find(';');
            const std::string_view g = groups.substr(0, semi);
            bool known = false;
            for (const ControlScheme& s : _set._schemes) known |= s.bindingGroup == g;
            if (!g.empty() && !known) return Fail("binding group '" + std::string(g) + "' belongs to no control scheme");
            // npos + 1 wraps to 0, so without the test the last piece would be taken again and the
            // loop would not end.
            groups = semi == std::string_view::npos ? std::string_view() : groups.substr(semi + 1);
        }
        return true;
    }

    ActionSet& _set;
    std::string _label, _error, _where;
    std::map<std::string, std::string> _ids;
};

// A JSON syntax error is passed on as it is; a fault in the content comes from the reader. In the
// second case the half-built set is destroyed on return, so the caller gets a complete set or an
// error.
Result<std::unique_ptr<ActionSet>> ActionSet::Parse(InputSystem& system, const std::string& text,
                                                    const std::string& label) {
    Result<Json> root = json::Parse(text, label);
    if (!root) return Failure{root.Error()};
    // The constructor is private, which rules out make_unique.
    std::unique_ptr<ActionSet> set(new ActionSet(system));
    ActionSetReader reader(*set, label);
    if (!reader.Read(*root)) return Failure{reader.Error()};
    return set;
}

}  // namespace ovelka::input
