// Reflection.h: the per-type table of configured fields and callable methods.
//
//   struct Door : Behaviour {
//       static void Reflect(TypeBuilder<Door>& t) {
//           t.Field("_isLocked", &Door::_isLocked).Field("_openAngles", &Door::_openAngles).Method("Open", &Door::Open);
//       }
//   };
//   TypeRegistry::Get().Register<Door>("Door");
//
// Field kinds come from FieldTraits<M> (FieldTraits.h): numbers, booleans, strings, vectors, colours, enumerations,
// lists, references to objects and components, asset paths and configured events.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "Math.h"
#include "Ref.h"

namespace ovelka {

using Json = nlohmann::json;
class Component;
class GameObject;
class Object;

// The argument of a callable method or configured event call.
using Value = std::variant<std::monostate, bool, int, float, std::string, vec2>;
// Native: an argument of another type (an input callback context), passed by code through MethodInfo::invokeNative;
// scene files cannot wire such a method.
enum class ArgKind { None, Bool, Int, Float, String, Vec2, Native };
const char* ArgKindName(ArgKind kind);

// Maps originals to copies while an object tree is cloned.
using RefRemap = std::unordered_map<uint64_t, Object*>;
inline uint64_t RemapKey(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }

// What a field's reader may ask of the scene file being read.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    // Records an error about the field being read; the load fails.
    virtual void Fail(std::string message) = 0;
    // Runs resolve once every object of the file exists, with the object the id names (the error is reported here
    // if the id names nothing).
    virtual void ResolveLater(std::string id, std::function<void(GameObject&, FieldReader&)> resolve) = 0;
    // A path under the asset folder, checked to exist and not to leave it.
    virtual bool CheckAsset(const std::string& path) = 0;
    // The asset folder that asset paths are relative to, for fields that read the asset itself.
    virtual const std::string& AssetDir() const = 0;
};

// The range a number field accepts, and its unit; a scene value outside it fails the load, naming the field.
struct FieldLimits {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    const char* units = "";  // "m", "m/s", "deg"; "" for a plain number
};

// "30 m/s is outside the field's limits, 0 to 20 m/s": the load error for a value outside limits.
std::string LimitError(double value, const FieldLimits& limits);

struct FieldInfo {
    std::string name;
    std::string kind;  // for messages and the developer overlay: "float", "vec3", "Ref<GameObject>", ...
    FieldLimits limits;  // numbers only; unbounded unless the table gives limits
    std::function<void(Component&, const Json&, FieldReader&)> read;
    std::function<Json(const Component&)> write;
    std::function<void(const Component& from, Component& to)> copy;
    std::function<void(Component&, const RefRemap&)> remap;  // null for fields without references
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Object&, const Value&)> invoke;
    std::type_index nativeArg = typeid(void);                  // ArgKind::Native only: the argument's type
    std::function<void(Object&, const void*)> invokeNative;    // ArgKind::Native only: called with its address
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    int executionOrder = 0;
    std::function<Component*(GameObject&)> add;  // null for types that cannot be added (GameObject itself)
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
};


class TypeRegistry {
public:
    static TypeRegistry& Get();

    // Registers T under name (once; a second call returns the first table). T::Reflect fills it if T has one.
    // Defined in TypeBuilder.h.
    template <class T>
    TypeInfo& Register(std::string name);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    const std::vector<std::unique_ptr<TypeInfo>>& Types() const { return _types; }

private:
    TypeRegistry();
    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
};

}  // namespace ovelka

