/*
 * Holds the lookups behind the reflected type tables, the text forms of values and limits, and the
 * JSON readers for layer sets and colours. TypeRegistry finds a table by scanning names or by
 * hashed C++ type, and a table's fields and methods are then found by scanning. The readers report
 * trouble through FieldReader::Fail and assign the output only once the whole value has been
 * accepted, so a failed read leaves the field as it was.
 */
#include "Reflection.h"

#include <cmath>
#include <cstdio>

#include "FieldTraits.h"

namespace ovelka {

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "no argument";
        case ArgKind::Bool: return "a bool";
        case ArgKind::Int: return "an int";
        case ArgKind::Float: return "a float";
        case ArgKind::String: return "a string";
        case ArgKind::Vec2: return "a 2D vector";
        case ArgKind::Native: return "an argument only code can pass";
    }
    return "?";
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

TypeRegistry::TypeRegistry() = default;

TypeRegistry& TypeRegistry::Get() {
    // Built on first use, so types can also be registered during static initialisation.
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

// Expects at least one finite bound: without a lower one the text falls through to "at most".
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
    // In a two-sided range the unit follows only the upper bound. A value of -1 with a minimum of
    // 0 and unit "deg" reads "-1 deg is outside the field's limits, at least 0 deg".
    const std::string range = low && high ? plain(limits.min) + " to " + number(limits.max)
                              : low       ? "at least " + number(limits.min)
                                          : "at most " + number(limits.max);
    return number(value) + " is outside the field's limits, " + range;
}

// Makes short text for people, not JSON to be parsed back: floats are rounded, and strings and
// keys lose their quotes. Lists and objects recurse with the same number of decimals.
std::string FormatValue(const Json& j, int decimals) {
    if (j.is_number_float()) {
        double v = j.get<double>();
        // Anything that would round to zero becomes plain zero, which avoids a stray sign: at two
        // decimals -0.004 is below 0.005 and prints "0", not "-0".
        if (std::abs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0;
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
        std::string s = buf;
        // Without a point, as with zero decimals, the trailing zeros are significant and 100 must
        // not become 1. Otherwise "2.50" becomes "2.5" and "2.00" becomes "2".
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
    // Collected apart from out, so an unknown name halfway through changes nothing. An empty list
    // is valid and gives an empty mask.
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
        // The length is tested first, so s[0] exists, and the digit check keeps std::stoi below
        // from throwing.
        const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) return r.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
        // "#FF8000" gives 1, 128/255 (about 0.502) and 0, with alpha 1 because there is no fourth
        // pair.
        auto byte = [&](size_t at) { return float(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
        out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return;
    }
    float c[4] = {1, 1, 1, 1};
    if (j.is_array() && j.size() == 3) {
        if (ReadNumbers(j, c, 3, r)) out = {c[0], c[1], c[2], 1};
        return;
    }
    // Whatever is neither a string nor a list of three is held to the four-number form.
    if (ReadNumbers(j, c, 4, r)) out = {c[0], c[1], c[2], c[3]};
}

}  // namespace ovelka
