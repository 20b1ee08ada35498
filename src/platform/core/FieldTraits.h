// FieldTraits.h: how each kind of configured field is read from a scene file, written back, copied and remapped.
// A module can teach the loader a kind of its own by specialising FieldTraits<M>.
#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "GameObject.h"
#include "JsonFile.h"
#include "Math.h"
#include "Reflection.h"

namespace ovelka {

// A file under the asset folder, by its path relative to it ("audio/scream.ogg").
struct AssetPath {
    std::string path;
    bool Empty() const { return path.empty(); }
    friend bool operator==(const AssetPath&, const AssetPath&) = default;
};

// Declares the names of an enumeration's values, for scene files: OVELKA_ENUM(Mode, {Mode::A, "A"}, {Mode::B, "B"})
#define OVELKA_ENUM(E, ...)                                                              \
    inline std::span<const std::pair<E, std::string_view>> EnumEntries(E) {              \
        static constexpr std::pair<E, std::string_view> kEntries[] = {__VA_ARGS__};      \
        return kEntries;                                                                 \
    }

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { EnumEntries(e); };

template <class E>
    requires NamedEnum<E>
std::string_view EnumName(E value) {
    for (auto& [v, n] : EnumEntries(E{}))
        if (v == value) return n;
    return {};
}

// A configured value as people read it (watch lines, the developer overlay): numbers with up to `decimals` decimals
// and no trailing zeros, lists in brackets, objects in braces, strings without quotes.
std::string FormatValue(const Json& j, int decimals);

template <class M, class Enable = void>
struct FieldTraits;  // a member of a type with no FieldTraits cannot be a configured field

template <>
struct FieldTraits<bool> {
    static constexpr const char* Kind = "bool";
    static void Read(const Json& j, bool& out, FieldReader& r) {
        if (std::string e = json::ToBool(j, out); !e.empty()) r.Fail(std::move(e));
    }
    static Json Write(const bool& v) { return v; }
};

template <>
struct FieldTraits<int> {
    static constexpr const char* Kind = "int";
    static void Read(const Json& j, int& out, FieldReader& r) {
        if (std::string e = json::ToInt(j, out); !e.empty()) r.Fail(std::move(e));
    }
    static Json Write(const int& v) { return v; }
};

template <>
struct FieldTraits<float> {
    static constexpr const char* Kind = "float";
    static void Read(const Json& j, float& out, FieldReader& r) {
        if (std::string e = json::ToFloat(j, out); !e.empty()) r.Fail(std::move(e));
    }
    static Json Write(const float& v) { return v; }
};

template <>
struct FieldTraits<std::string> {
    static constexpr const char* Kind = "string";
    static void Read(const Json& j, std::string& out, FieldReader& r) {
        if (std::string e = json::ToString(j, out); !e.empty()) r.Fail(std::move(e));
    }
    static Json Write(const std::string& v) { return v; }
};

// Reads an array of exactly n numbers into out; false (and the field failed) when it is not one.
inline bool ReadNumbers(const Json& j, float* out, size_t n, FieldReader& r) {
    std::string e = json::ToFloats(j, out, n);
    const bool ok = e.empty();
    if (!ok) r.Fail(std::move(e));
    return ok;
}

template <glm::length_t N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static constexpr const char* Kind = N == 2 ? "vec2" : N == 3 ? "vec3" : "vec4";
    static void Read(const Json& j, V& out, FieldReader& r) {
        V v;
        if (ReadNumbers(j, &v[0], N, r)) out = v;
    }
    static Json Write(const V& v) {
        Json a = Json::array();
        for (glm::length_t i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};

// A colour: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldTraits<Color> {
    static constexpr const char* Kind = "colour";
    static void Read(const Json& j, Color& out, FieldReader& r);
    static Json Write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<NamedEnum<E>>> {
    static constexpr const char* Kind = "enum";
    static void Read(const Json& j, E& out, FieldReader& r) {
        if (!j.is_string()) return r.Fail("expected the name of a value, got " + JsonTypeName(j));
        const auto name = j.get<std::string>();
        for (auto& [v, n] : EnumEntries(E{}))
            if (n == name) {
                out = v;
                return;
            }
        std::string known;
        for (auto& [v, n] : EnumEntries(E{})) known += (known.empty() ? "" : ", ") + std::string(n);
        r.Fail("unknown value '" + name + "' (one of: " + known + ")");
    }
    static Json Write(const E& v) { return std::string(EnumName(v)); }
};

template <>
struct FieldTraits<LayerSet> {
    static constexpr const char* Kind = "layers";
    static void Read(const Json& j, LayerSet& out, FieldReader& r);
    static Json Write(const LayerSet& v);
};

template <>
struct FieldTraits<AssetPath> {
    static constexpr const char* Kind = "asset";
    static void Read(const Json& j, AssetPath& out, FieldReader& r) {
        if (j.is_null()) return void(out = {});
        if (!j.is_string()) return r.Fail("expected an asset path, got " + JsonTypeName(j));
        const auto path = j.get<std::string>();
        if (r.CheckAsset(path)) out.path = path;
    }
    static Json Write(const AssetPath& a) { return a.path.empty() ? Json() : Json(a.path); }
};

// A reference: {"ref": "objectId"} or null. For a component type, the first such component of that object.
template <class T>
struct FieldTraits<Ref<T>> {
    static constexpr const char* Kind = "ref";
    static void Read(const Json& j, Ref<T>& out, FieldReader& r) {
        if (j.is_null()) return void(out = nullptr);
        if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string() || j.size() != 1)
            return r.Fail("expected a reference {\"ref\": \"id\"} or null, got " + JsonTypeName(j));
        r.ResolveLater(j["ref"].get<std::string>(), [&out](GameObject& go, FieldReader& rr) {
            if constexpr (std::is_same_v<T, GameObject>) {
                out = &go;
            } else if constexpr (std::is_same_v<T, Transform>) {
                out = &go.transform();
            } else {
                T* c = go.GetComponent<T>();
                if (!c) return rr.Fail("object '" + go.Name() + "' has no component of the referenced type");
                out = c;
            }
        });
    }
    static Json Write(const Ref<T>& ref) {
        if (!ref) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return Json{{"ref", ref->Name()}};
        } else {
            return Json{{"ref", ref->gameObject().Name()}};
        }
    }
    static void Remap(Ref<T>& ref, const RefRemap& map) {
        auto it = map.find(RemapKey(ref.Id()));
        if (it != map.end()) ref = dynamic_cast<T*>(it->second);
    }
};

template <class M>
struct FieldTraits<std::vector<M>> {
    static constexpr const char* Kind = "list";
    static void Read(const Json& j, std::vector<M>& out, FieldReader& r) {
        if (!j.is_array()) return r.Fail("expected a list, got " + JsonTypeName(j));
        out.clear();
        out.resize(j.size());  // sized up front: references resolve into the elements later
        for (size_t i = 0; i < j.size(); ++i) FieldTraits<M>::Read(j[i], out[i], r);
    }
    static Json Write(const std::vector<M>& v) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(FieldTraits<M>::Write(e));
        return a;
    }
    static void Remap(std::vector<M>& v, const RefRemap& map) {
        if constexpr (requires(M& m) { FieldTraits<M>::Remap(m, map); })
            for (auto& e : v) FieldTraits<M>::Remap(e, map);
    }
};

template <class M>
concept HasRemap = requires(M& m, const RefRemap& map) { FieldTraits<M>::Remap(m, map); };

}  // namespace ovelka
