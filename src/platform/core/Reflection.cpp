#include "Reflection.h"

#include <cmath>
#include <cstdio>

#include "FieldTraits.h"
#include "JsonFile.h"

namespace ovelka {

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "no argument";
        case ArgKind::Bool: return "a bool";
        case ArgKind::Int: return "an int";
        case ArgKind::Float: return "a float";
        case ArgKind::String: return "a string";
        case ArgKind::Vec2: return "a 2D vector";
        case ArgKind::Vec3: return "a 3D vector";
        case ArgKind::Enum: return "a value name";
        case ArgKind::Object: return "an object";
        case ArgKind::Native: return "an argument only code can pass";
        case ArgKind::Several: return "several arguments";
    }
    return "?";
}

bool ArgInfo::Fits(const Value& v) const {
    if (optional && std::holds_alternative<std::monostate>(v)) return true;
    switch (kind) {
        case ArgKind::None: return true;
        case ArgKind::Bool: return std::holds_alternative<bool>(v);
        case ArgKind::Int: return std::holds_alternative<int>(v);
        case ArgKind::Float: return std::holds_alternative<float>(v);
        case ArgKind::String: return std::holds_alternative<std::string>(v);
        case ArgKind::Vec2: return std::holds_alternative<vec2>(v);
        case ArgKind::Vec3: return std::holds_alternative<vec3>(v);
        case ArgKind::Enum:
            if (auto* i = std::get_if<int>(&v))
                for (auto& [value, name] : enumValues)
                    if (value == *i) return true;
            return false;
        case ArgKind::Object: return std::holds_alternative<Ref<GameObject>>(v);
        case ArgKind::Native:
        case ArgKind::Several: return false;
    }
    return false;
}

std::string ArgInfo::FromJson(const Json& j, Value& out) const {
    const std::string got = ", got " + JsonTypeName(j);
    // The JSON reader's range checks, after the kind: ": 1e+39 does not fit a float".
    auto ranged = [](std::string error) { return error.empty() ? error : ": " + error; };
    if (optional && j.is_null()) return void(out = std::monostate{}), std::string();
    switch (kind) {
        case ArgKind::Bool:
            if (!j.is_boolean()) return got;
            out = j.get<bool>();
            return {};
        case ArgKind::Int: {
            int i = 0;
            if (!j.is_number_integer()) return got;
            if (std::string e = ranged(json::ToInt(j, i)); !e.empty()) return e;
            out = i;
            return {};
        }
        case ArgKind::Float: {
            float f = 0;
            if (!j.is_number()) return got;
            if (std::string e = ranged(json::ToFloat(j, f)); !e.empty()) return e;
            out = f;
            return {};
        }
        case ArgKind::String:
            if (!j.is_string()) return got;
            out = j.get<std::string>();
            return {};
        case ArgKind::Vec2:
        case ArgKind::Vec3: {
            const size_t n = kind == ArgKind::Vec2 ? 2 : 3;
            if (!j.is_array() || j.size() != n) return got;
            for (const Json& e : j)
                if (!e.is_number()) return ", got a list with " + JsonTypeName(e);
            vec3 v(0);
            if (std::string e = ranged(json::ToFloats(j, &v[0], n)); !e.empty()) return e;
            if (n == 2) out = vec2(v);
            else out = v;
            return {};
        }
        case ArgKind::Enum: {
            if (!j.is_string()) return got;
            std::string known;
            for (auto& [value, valueName] : enumValues) {
                if (j.get<std::string>() == valueName) {
                    out = value;
                    return {};
                }
                known += (known.empty() ? "" : ", ") + valueName;
            }
            return ": unknown value '" + j.get<std::string>() + "' (one of: " + known + ")";
        }
        case ArgKind::None:
        case ArgKind::Object:
        case ArgKind::Native:
        case ArgKind::Several: return "; it cannot be read here";
    }
    return got;
}

Json ArgInfo::ToJson(const Value& value) const {
    return std::visit(
        [&](const auto& v) -> Json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) return nullptr;
            else if constexpr (std::is_same_v<V, vec2>) return Json::array({v.x, v.y});
            else if constexpr (std::is_same_v<V, vec3>) return Json::array({v.x, v.y, v.z});
            else if constexpr (std::is_same_v<V, Ref<GameObject>>) return FieldTraits<Ref<GameObject>>::Write(v);
            else if constexpr (std::is_same_v<V, int>) {
                if (kind == ArgKind::Enum)
                    for (auto& [e, n] : enumValues)
                        if (e == v) return n;
                return v;
            } else return v;
        },
        value);
}

bool MethodInfo::Fits(const Value& v) const {
    if (args.empty()) return true;
    return args.size() == 1 && args[0].Fits(v);
}

bool MethodInfo::Fits(std::span<const Value> values) const {
    if (values.size() != args.size() || arg == ArgKind::Native) return false;
    for (size_t i = 0; i < args.size(); ++i)
        if (!args[i].Fits(values[i])) return false;
    return true;
}

size_t MethodInfo::RequiredArgs() const {
    size_t required = args.size();
    while (required > 0 && args[required - 1].optional) --required;
    return required;
}

std::string MethodInfo::ArgError(size_t index, const std::string& error) const {
    if (args.size() == 1) return Takes() + error;
    return "argument " + std::to_string(index + 1) + " of method '" + name + "' is " + ArgKindName(args[index].kind) +
           error;
}

std::string MethodInfo::Takes() const {
    std::string s = "method '" + name + "' takes ";
    if (args.empty()) return s + "no argument";
    for (size_t i = 0; i < args.size(); ++i)
        s += std::string(i == 0 ? "" : i + 1 == args.size() ? " and " : ", ") + ArgKindName(args[i].kind) +
             (args[i].optional ? " (optional)" : "");
    return s;
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (auto& m : methods)
        if (m.name == method) return &m;
    return nullptr;
}

const StateInfo* TypeInfo::FindState(std::string_view state) const {
    for (auto& s : states)
        if (s.name == state) return &s;
    return nullptr;
}

TypeRegistry::TypeRegistry() = default;

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    for (auto& t : _types)
        if (t->name == name) return t.get();
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

std::string LimitError(double value, const FieldLimits& limits) {
    const std::string unit = *limits.units ? std::string(" ") + limits.units : "";
    auto plain = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        return std::string(text);
    };
    auto number = [&](double v) { return plain(v) + unit; };
    const bool low = limits.min > -std::numeric_limits<double>::infinity(),
               high = limits.max < std::numeric_limits<double>::infinity();
    const std::string range = low && high ? plain(limits.min) + " to " + number(limits.max)
                              : low       ? "at least " + number(limits.min)
                                          : "at most " + number(limits.max);
    return number(value) + " is outside the field's limits, " + range;
}

std::string FormatValue(const Json& j, int decimals) {
    if (j.is_number_float()) {
        double v = j.get<double>();
        if (std::abs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0;
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
        std::string s = buf;
        if (s.find('.') != std::string::npos) {
            while (s.back() == '0') s.pop_back();
            if (s.back() == '.') s.pop_back();
        }
        return s;
    }
    if (j.is_array()) {
        std::string s = "[";
        for (size_t i = 0; i < j.size(); ++i) s += (i ? ", " : "") + FormatValue(j[i], decimals);
        return s + "]";
    }
    if (j.is_object()) {
        std::string s = "{";
        bool first = true;
        for (auto& [key, value] : j.items()) {
            s += (first ? "" : ", ") + key + ": " + FormatValue(value, decimals);
            first = false;
        }
        return s + "}";
    }
    if (j.is_string()) return j.get<std::string>();
    return j.dump();
}

void FieldTraits<LayerSet>::Read(const Json& j, LayerSet& out, FieldReader& r) {
    if (!j.is_array()) return r.Fail("expected a list of layer names, got " + JsonTypeName(j));
    LayerMask mask = 0;
    for (const Json& name : j) {
        if (!name.is_string()) return r.Fail("expected a list of layer names, got a list holding " + JsonTypeName(name));
        const int l = NameToLayer(name.get<std::string>());
        if (l < 0) return r.Fail("unknown layer '" + name.get<std::string>() + "'");
        mask |= 1u << l;
    }
    out.mask = mask;
}

Json FieldTraits<LayerSet>::Write(const LayerSet& v) {
    Json names = Json::array();
    for (int l = 0; l < layer::Count; ++l)
        if (v.Contains(l)) names.push_back(std::string(LayerToName(l)));
    return names;
}

void FieldTraits<Color>::Read(const Json& j, Color& out, FieldReader& r) {
    if (j.is_string()) {
        const auto s = j.get<std::string>();
        const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) return r.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
        auto byte = [&](size_t at) { return float(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
        out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return;
    }
    float c[4] = {1, 1, 1, 1};
    if (j.is_array() && j.size() == 3) {
        if (ReadNumbers(j, c, 3, r)) out = {c[0], c[1], c[2], 1};
        return;
    }
    if (ReadNumbers(j, c, 4, r)) out = {c[0], c[1], c[2], c[3]};
}

}  // namespace ovelka
