/*
 * Turns the calls wired in a scene file into a ConfiguredEvent, runs them, writes them back and
 * repoints them in copies. Read checks each call against the reflected method table and appends it
 * at once, but targets and object arguments are filled in later, when the file's objects exist.
 * Until then a call has a null target, and Invoke skips it. Calls are therefore addressed by their
 * index in the list, which must not be reordered between reading and resolving.
 */
#include "ConfiguredEvent.h"

namespace ovelka {

namespace {
// Reads argument `which` (-1: the one argument) of call `index`; an object resolves once the file's objects exist.
bool ReadArg(const Json& j, const MethodInfo& method, ConfiguredEvent& out, size_t index, int which,
             FieldReader& r) {
    const size_t argIndex = which < 0 ? 0 : size_t(which);
    const ArgInfo& arg = method.args[argIndex];
    // Looks the call up by index at each use, because appending later calls can reallocate the
    // list and would leave a stored reference dangling.
    auto slot = [&out, index, which]() -> Value& {
        auto& c = out.Calls()[index];
        return which < 0 ? c.arg : c.args[size_t(which)];
    };
    // A null given for an optional object argument is not a reference to resolve, so it goes on to
    // the plain conversion below.
    if (arg.kind == ArgKind::Object && !(arg.optional && j.is_null())) {
        if (!j.is_object() || j.size() != 1 || !j.contains("ref") || !j["ref"].is_string()) {
            r.Fail(method.ArgError(argIndex, " {\"ref\": \"id\"}, got " + JsonTypeName(j)));
            return false;
        }
        // The lambda holds a copy of slot, which refers to the event itself, so the event must
        // stay at its address until references are resolved.
        r.ResolveLater(j["ref"].get<std::string>(), [slot](GameObject& go, FieldReader&) { slot() = Ref<GameObject>(&go); });
        return true;
    }
    Value v;
    if (std::string error = arg.FromJson(j, v); !error.empty()) {
        r.Fail(method.ArgError(argIndex, error));
        return false;
    }
    slot() = std::move(v);
    return true;
}
}  // namespace


void ConfiguredEvent::Invoke(const Value& arg) const {
    for (const Call& c : _calls) {
        // The target is looked up at each raise, so a call whose object has been destroyed is
        // passed over while the others still run.
        Object* target = c.target.Get();
        if (!target || !c.method) continue;
        if (c.method->arg == ArgKind::Several) {
            c.method->invokeArgs(*target, c.args);
            continue;
        }
        // A wired argument wins over the raised one: with 1.5 in the scene file and 0.3 raised,
        // the method gets 1.5; with nothing wired it gets 0.3.
        const Value& v = std::holds_alternative<std::monostate>(c.arg) ? arg : c.arg;
        // A raised value of a kind the method does not take skips this call without an error.
        if (c.method->Fits(v)) c.method->invoke(*target, v);
    }
    // The size is read again on each turn, so a listener added by another one during the loop is
    // called in the same pass.
    for (size_t i = 0; i < _listeners.size(); ++i) _listeners[i](arg);
}

void FieldTraits<ConfiguredEvent>::Read(const Json& j, ConfiguredEvent& out, FieldReader& r) {
    if (!j.is_array()) return r.Fail("expected a list of calls, got " + JsonTypeName(j));
    // Drops earlier calls and listeners alike. A failure further down returns at once and leaves
    // the calls read so far in the event.
    out = ConfiguredEvent();
    for (const Json& call : j) {
        if (!call.is_object() || !call.contains("target") || !call["target"].is_string() || !call.contains("method") ||
            !call["method"].is_string())
            return r.Fail("each call needs \"target\" and \"method\" strings");
        for (auto& [key, _] : call.items())
            if (key != "target" && key != "component" && key != "method" && key != "arg" && key != "args")
                return r.Fail("unknown key '" + key + "' in a call");
        std::string component;
        if (call.contains("component")) {
            if (!call["component"].is_string()) return r.Fail("\"component\" must be a type name");
            component = call["component"].get<std::string>();
        }
        // Without a component name the method is sought in GameObject's own table.
        const TypeInfo* type = component.empty() ? &GameObjectType() : TypeRegistry::Get().Find(component);
        if (!type) return r.Fail("unknown component type '" + component + "' in a call");
        const std::string methodName = call["method"].get<std::string>();
        const MethodInfo* method = type->FindMethod(methodName);
        if (!method) return r.Fail("type '" + type->name + "' has no callable method '" + methodName + "'");
        if (method->arg == ArgKind::Native) return r.Fail(method->Takes() + "; a scene cannot wire it");
        if (method->args.empty() && (call.contains("arg") || call.contains("args")))
            return r.Fail(method->Takes() + ", got " + JsonTypeName(call.contains("arg") ? call["arg"] : call["args"]));
        const bool several = method->arg == ArgKind::Several;
        // The key must match the method's shape: "args" for one of several arguments, "arg" for
        // one of a single argument.
        if (call.contains(several ? "arg" : "args"))
            return r.Fail(method->Takes() + (several ? "; give them as \"args\": [...]" : "; give it as \"arg\""));
        const size_t index = out.Calls().size();
        // Added before its arguments are read, since ReadArg writes straight into the call at this
        // index.
        out.AddCall({nullptr, method, {}, {}});
        if (several) {
            const Json& list = call.contains("args") ? call["args"] : Json::array();
            if (!list.is_array() || list.size() < method->RequiredArgs() || list.size() > method->args.size())
                return r.Fail(method->Takes() + ", got " +
                              (list.is_array() ? std::to_string(list.size()) + " of them" : JsonTypeName(list)));
            out.Calls()[index].args.resize(method->args.size());  // left-out optional ones get no value
            for (size_t i = 0; i < list.size(); ++i)
                if (!ReadArg(list[i], *method, out, index, int(i), r)) return;
        } else if (call.contains("arg")) {
            if (!ReadArg(call["arg"], *method, out, index, -1, r)) return;
        }
        // Captures the event by reference and the call by index, for the same reason as the object
        // arguments.
        r.ResolveLater(call["target"].get<std::string>(), [&out, index, type, component](GameObject& go, FieldReader& rr) {
            auto& c = out.Calls()[index];
            if (component.empty()) {
                c.target = &go;
                return;
            }
            // Takes the first component whose reflected type is exactly the named one; a component
            // with another type table does not match, even if its class derives from it.
            for (auto& comp : go.Components())
                if (comp->Type() == type) {
                    c.target = comp.get();
                    return;
                }
            rr.Fail("object '" + go.Name() + "' has no component '" + component + "' for a call");
        });
    }
}

// Targets are written by object name. An argument left unset is omitted, so that reading the
// result back again passes on the raised value.
Json FieldTraits<ConfiguredEvent>::Write(const ConfiguredEvent& e) {
    Json a = Json::array();
    for (auto& c : e.Calls()) {
        Json call;
        Object* t = c.target.Get();
        if (auto* go = dynamic_cast<GameObject*>(t)) call["target"] = go->Name();
        if (auto* comp = dynamic_cast<Component*>(t)) {
            call["target"] = comp->gameObject().Name();
            call["component"] = comp->TypeName();
        }
        if (c.method) call["method"] = c.method->name;
        if (c.method && c.method->arg == ArgKind::Several) {
            call["args"] = Json::array();
            for (size_t i = 0; i < c.args.size() && i < c.method->args.size(); ++i)
                call["args"].push_back(c.method->args[i].ToJson(c.args[i]));
        } else if (c.method && !std::holds_alternative<std::monostate>(c.arg)) {
            call["arg"] = c.method->args[0].ToJson(c.arg);
        }
        a.push_back(call);
    }
    return a;
}

void FieldTraits<ConfiguredEvent>::Remap(ConfiguredEvent& e, const RefRemap& map) {
    for (auto& c : e.Calls()) {
        // Only targets found in the map are replaced; one that was not copied along keeps pointing
        // at the original object.
        auto it = map.find(RemapKey(c.target.Id()));
        if (it != map.end()) c.target = it->second;
        if (auto* object = std::get_if<Ref<GameObject>>(&c.arg)) FieldTraits<Ref<GameObject>>::Remap(*object, map);
        for (Value& a : c.args)
            if (auto* object = std::get_if<Ref<GameObject>>(&a)) FieldTraits<Ref<GameObject>>::Remap(*object, map);
    }
}

const TypeInfo& GameObjectType() {
    // Built at the first call and kept until the program ends, because wired calls hold pointers
    // to its methods.
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = "GameObject";
        t.type = typeid(GameObject);
        MethodInfo setActive;
        setActive.name = "SetActive";
        setActive.arg = ArgKind::Bool;
        setActive.args = {{ArgKind::Bool}};
        setActive.invoke = [](Object& o, const Value& v) {
            if (auto* b = std::get_if<bool>(&v)) static_cast<GameObject&>(o).SetActive(*b);
        };
        // Captures a copy of the single-argument function, so it stays valid after setActive is
        // moved into the list.
        setActive.invokeArgs = [invoke = setActive.invoke](Object& o, std::span<const Value> v) {
            if (v.size() == 1) invoke(o, v[0]);
        };
        t.methods.push_back(std::move(setActive));
        return t;
    }();
    return info;
}

}  // namespace ovelka
