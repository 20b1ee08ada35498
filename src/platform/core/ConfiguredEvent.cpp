#include "ConfiguredEvent.h"

namespace ovelka {

namespace {
bool Accepts(ArgKind kind, const Value& v) {
    switch (kind) {
        case ArgKind::None: return true;
        case ArgKind::Bool: return std::holds_alternative<bool>(v);
        case ArgKind::Int: return std::holds_alternative<int>(v);
        case ArgKind::Float: return std::holds_alternative<float>(v);
        case ArgKind::String: return std::holds_alternative<std::string>(v);
        case ArgKind::Vec2: return std::holds_alternative<vec2>(v);
        case ArgKind::Native: return false;
    }
    return false;
}

// A JSON argument as the method's kind of value; monostate and a failure when it does not fit.
bool ToValue(const Json& j, ArgKind kind, Value& out) {
    switch (kind) {
        case ArgKind::None: return false;
        case ArgKind::Bool:
            if (!j.is_boolean()) return false;
            out = j.get<bool>();
            return true;
        case ArgKind::Int: {
            int i = 0;
            if (!j.is_number_integer() || !json::ToInt(j, i).empty()) return false;
            out = i;
            return true;
        }
        case ArgKind::Float: {
            float f = 0;
            if (!json::ToFloat(j, f).empty()) return false;
            out = f;
            return true;
        }
        case ArgKind::String:
            if (!j.is_string()) return false;
            out = j.get<std::string>();
            return true;
        case ArgKind::Vec2: {
            vec2 v;
            if (!json::ToFloats(j, &v[0], 2).empty()) return false;
            out = v;
            return true;
        }
        case ArgKind::Native: return false;
    }
    return false;
}
}  // namespace

void ConfiguredEvent::Invoke(const Value& arg) const {
    for (const Call& c : _calls) {
        Object* target = c.target.Get();
        if (!target || !c.method) continue;
        const Value& v = std::holds_alternative<std::monostate>(c.arg) ? arg : c.arg;
        if (Accepts(c.method->arg, v)) c.method->invoke(*target, v);
    }
    for (size_t i = 0; i < _listeners.size(); ++i) _listeners[i](arg);
}

void FieldTraits<ConfiguredEvent>::Read(const Json& j, ConfiguredEvent& out, FieldReader& r) {
    if (!j.is_array()) return r.Fail("expected a list of calls, got " + JsonTypeName(j));
    out = ConfiguredEvent();
    for (const Json& call : j) {
        if (!call.is_object() || !call.contains("target") || !call["target"].is_string() || !call.contains("method") ||
            !call["method"].is_string())
            return r.Fail("each call needs \"target\" and \"method\" strings");
        for (auto& [key, _] : call.items())
            if (key != "target" && key != "component" && key != "method" && key != "arg")
                return r.Fail("unknown key '" + key + "' in a call");
        std::string component;
        if (call.contains("component")) {
            if (!call["component"].is_string()) return r.Fail("\"component\" must be a type name");
            component = call["component"].get<std::string>();
        }
        const TypeInfo* type = component.empty() ? &GameObjectType() : TypeRegistry::Get().Find(component);
        if (!type) return r.Fail("unknown component type '" + component + "' in a call");
        const std::string methodName = call["method"].get<std::string>();
        const MethodInfo* method = type->FindMethod(methodName);
        if (!method) return r.Fail("type '" + type->name + "' has no callable method '" + methodName + "'");
        if (method->arg == ArgKind::Native)
            return r.Fail("method '" + methodName + "' takes " + ArgKindName(method->arg) + "; a scene cannot wire it");
        Value arg;
        if (call.contains("arg") && !ToValue(call["arg"], method->arg, arg))
            return r.Fail("method '" + methodName + "' takes " + ArgKindName(method->arg) + ", got " +
                          JsonTypeName(call["arg"]));
        const size_t index = out.Calls().size();
        out.AddCall({nullptr, method, arg});
        r.ResolveLater(call["target"].get<std::string>(), [&out, index, type, component](GameObject& go, FieldReader& rr) {
            auto& c = out.Calls()[index];
            if (component.empty()) {
                c.target = &go;
                return;
            }
            for (auto& comp : go.Components())
                if (comp->Type() == type) {
                    c.target = comp.get();
                    return;
                }
            rr.Fail("object '" + go.Name() + "' has no component '" + component + "' for a call");
        });
    }
}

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
        std::visit(
            [&](auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, vec2>) call["arg"] = Json::array({v.x, v.y});
                else if constexpr (!std::is_same_v<V, std::monostate>) call["arg"] = v;
            },
            c.arg);
        a.push_back(call);
    }
    return a;
}

void FieldTraits<ConfiguredEvent>::Remap(ConfiguredEvent& e, const RefRemap& map) {
    for (auto& c : e.Calls()) {
        auto it = map.find(RemapKey(c.target.Id()));
        if (it != map.end()) c.target = it->second;
    }
}

const TypeInfo& GameObjectType() {
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = "GameObject";
        t.type = typeid(GameObject);
        MethodInfo setActive;
        setActive.name = "SetActive";
        setActive.arg = ArgKind::Bool;
        setActive.invoke = [](Object& o, const Value& v) {
            if (auto* b = std::get_if<bool>(&v)) static_cast<GameObject&>(o).SetActive(*b);
        };
        t.methods.push_back(std::move(setActive));
        return t;
    }();
    return info;
}

}  // namespace ovelka
