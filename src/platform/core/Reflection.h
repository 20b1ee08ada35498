// Reflection.h: the per-type table of configured fields, callable methods and read-only state.
//
//   struct Door : Behaviour {
//       static void Reflect(TypeBuilder<Door>& t) {
//           t.Field("_isLocked", &Door::_isLocked)           // set by scene files, read by --watch
//               .Field("_openAngles", &Door::_openAngles)
//               .Method("Open", &Door::Open)                  // void Open(): configured events, script 'call' steps
//               .Method("PlaySound", &Door::PlaySound)        // void PlaySound(SoundEffectType): an enum by name
//               .Method("MoveTo", &Door::MoveTo)              // void MoveTo(vec3)
//               .Method("Unlock", &Door::Unlock)              // void Unlock(Ref<GameObject>): an object
//               .State("_isOpen", &Door::_isOpen)             // read-only: --watch reads it, scene files cannot set it
//               .State("IsMoving", &Door::IsMoving)           // a const getter
//               .State("isInstance", [](const Door& d) { return Door::Instance() == &d; });
//       }
//   };
//   TypeRegistry::Get().Register<Door>("Door");
//
// Field and state kinds come from FieldTraits<M> (FieldTraits.h): numbers, booleans, strings, vectors, colours,
// enumerations, lists, references to objects and components, asset paths and configured events. A method takes no
// argument or one of the kinds of ArgKind.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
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

// The argument of a callable method or configured event call. An enumeration travels as its value's int.
using Value = std::variant<std::monostate, bool, int, float, std::string, vec2, vec3, Ref<GameObject>>;
// Enum: a named enumeration (OVELKA_ENUM), written by value name. Object: a scene object, written {"ref": "id"} in
// scene files and by name or path in input scripts. Native: an argument of another type (an input callback context),
// passed by code through MethodInfo::invokeNative; scene files and scripts cannot call such a method. Several: a
// method of more than one argument (MethodInfo::args).
enum class ArgKind { None, Bool, Int, Float, String, Vec2, Vec3, Enum, Object, Native, Several };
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
    // An asset the value refers to that it checked itself (a catalogue's clips): the services prepare it with the
    // file's other assets when the file has been read.
    virtual void UsesAsset(const std::string& path) {}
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

// One argument of a callable method.
struct ArgInfo {
    ArgKind kind = ArgKind::None;
    bool optional = false;                                   // std::optional<A>: may be left out (no value)
    std::vector<std::pair<int, std::string>> enumValues;     // ArgKind::Enum only: each value and its name

    // Whether value is one this argument takes.
    bool Fits(const Value& value) const;
    // Reads a JSON value (a scene's "arg", a script's call argument) into out. Returns "" or the end of a message
    // that says what the argument takes (", got a string", ": unknown value 'X' (one of: A, B)"; see
    // MethodInfo::ArgError). Objects are looked up by their readers (a scene's references resolve late), so
    // ArgKind::Object is refused here.
    std::string FromJson(const Json& j, Value& out) const;
    // The value as JSON, the way FromJson reads it.
    Json ToJson(const Value& value) const;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;  // the kind of its one argument; None without one; Several for more (see args)
    std::vector<ArgInfo> args;    // every argument, in order
    // A method of no or one argument; does nothing unless Fits(value).
    std::function<void(Object&, const Value&)> invoke;
    // Any method but Native ones: one value per argument (monostate for a left-out optional one); does nothing
    // unless every value fits.
    std::function<void(Object&, std::span<const Value>)> invokeArgs;
    std::type_index nativeArg = typeid(void);                  // ArgKind::Native only: the argument's type
    std::function<void(Object&, const void*)> invokeNative;    // ArgKind::Native only: called with its address

    // Whether invoke passes value on: any value for a method without arguments.
    bool Fits(const Value& value) const;
    bool Fits(std::span<const Value> values) const;
    // How many arguments a call must give: all but the trailing optional ones.
    size_t RequiredArgs() const;
    // "method 'NAME' takes ...", for messages.
    std::string Takes() const;
    // A message about argument index: "method 'M' takes a bool" (or "argument 2 of method 'M' is a bool") + error,
    // the end that ArgInfo::FromJson returned.
    std::string ArgError(size_t index, const std::string& error) const;
};

// Read-only state of a behaviour that is not a configured field (a timer, a flag, a singleton's identity): --watch
// and the developer overlay read it; scene files cannot set it.
struct StateInfo {
    std::string name;
    std::string kind;  // as FieldInfo::kind
    std::function<Json(const Component&)> read;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    int executionOrder = 0;
    std::function<Component*(GameObject&)> add;  // null for types that cannot be added (GameObject itself)
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<StateInfo> states;

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
    const StateInfo* FindState(std::string_view state) const;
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

