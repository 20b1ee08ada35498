// TypeBuilder.h: fills a TypeInfo from a type's static Reflect(TypeBuilder<T>&).
//
//   void MovementController::Reflect(TypeBuilder<MovementController>& t) {
//       t.Field("m_WalkSpeed", &MovementController::m_WalkSpeed)         // configured: scene files set it
//           .Method("UpdateStaminaBar", &MovementController::UpdateStaminaBar)     // void ()
//           .Method("RespawnPlayer", &MovementController::RespawnPlayer)           // void (vec3)
//           .Method("TogglePlayerState", &MovementController::TogglePlayerState)   // void (vec3, bool, float)
//           .State("m_IsCrouching", &MovementController::m_IsCrouching)           // read-only: a member,
//           .State("IsPlayerHidden", &MovementController::IsPlayerHidden)         // a const getter,
//           .State("isInstance", [](const MovementController& m) { return ...; }); // or any function of const T&
//   }
//
// Method arguments: bool, int, float (or double), std::string, vec2, vec3, a named enumeration (by value name),
// Ref<GameObject> (an object); any other type is callable from code only (ArgKind::Native). A state's type needs
// FieldTraits, as a field's does.
#pragma once

#include <cassert>
#include <concepts>
#include <functional>
#include <optional>
#include <span>
#include <tuple>
#include <utility>
#include <type_traits>

#include "FieldTraits.h"

namespace ovelka {

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    // A configured field: its name in scene files and the member it fills.
    template <class M>
    TypeBuilder& Field(std::string name, M T::*member) {
        using Traits = FieldTraits<M>;
        FieldInfo f;
        f.name = std::move(name);
        f.kind = Traits::Kind;
        f.read = [member](Component& c, const Json& j, FieldReader& r) {
            Traits::Read(j, static_cast<T&>(c).*member, r);
        };
        f.write = [member](const Component& c) { return Traits::Write(static_cast<const T&>(c).*member); };
        f.copy = [member](const Component& from, Component& to) {
            static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
        };
        if constexpr (HasRemap<M>)
            f.remap = [member](Component& c, const RefRemap& map) { Traits::Remap(static_cast<T&>(c).*member, map); };
        assert(!_info.FindField(f.name) && !_info.FindState(f.name) &&
               "TypeBuilder: a field or state of this name is registered already");
        _info.fields.push_back(std::move(f));
        return *this;
    }

    // A number field with the range it accepts and its unit: [Limit: min..max] [Units: units].
    template <class M>
        requires std::same_as<M, float> || std::same_as<M, int>
    TypeBuilder& Field(std::string name, M T::*member, FieldLimits limits) {
        Field(std::move(name), member);
        FieldInfo& f = _info.fields.back();
        f.limits = limits;
        f.read = [member, limits](Component& c, const Json& j, FieldReader& r) {
            M value = static_cast<T&>(c).*member;
            FieldTraits<M>::Read(j, value, r);
            if (value >= limits.min && value <= limits.max) static_cast<T&>(c).*member = value;
            else r.Fail(LimitError(double(value), limits));
        };
        return *this;
    }

    // Read-only state: a member, a const getter or a function of const T&, read whenever it is watched.
    template <class F>
        requires std::invocable<const F&, const T&>
    TypeBuilder& State(std::string name, F get) {
        using S = std::remove_cvref_t<std::invoke_result_t<const F&, const T&>>;
        using Traits = FieldTraits<S>;
        StateInfo s;
        s.name = std::move(name);
        s.kind = Traits::Kind;
        s.read = [get](const Component& c) { return Traits::Write(S(std::invoke(get, static_cast<const T&>(c)))); };
        assert(!_info.FindField(s.name) && !_info.FindState(s.name) &&
               "TypeBuilder: a field or state of this name is registered already");
        _info.states.push_back(std::move(s));
        return *this;
    }

    // A method that configured events and input scripts may call, with arguments of the kinds above (or
    // std::optional of them); a static function of T is called the same way, whichever object it is called on. A
    // method of one argument of any other type is callable from code only (MethodInfo::invokeNative).
    template <class R, class... A>
    TypeBuilder& Method(std::string name, R (T::*fn)(A...)) {
        return AddMethod<A...>(std::move(name), [fn](Object& o, std::decay_t<A>... a) { (static_cast<T&>(o).*fn)(a...); });
    }
    template <class R, class... A>
    TypeBuilder& Method(std::string name, R (*fn)(A...)) {
        return AddMethod<A...>(std::move(name), [fn](Object&, std::decay_t<A>... a) { fn(a...); });
    }

    // Takes the fields and methods of a base class that has a table of its own.
    template <class B>
        requires std::derived_from<T, B>
    TypeBuilder& Base(const std::string& baseName) {
        const TypeInfo& base = TypeRegistry::Get().Register<B>(baseName);
        for (auto& f : base.fields) _info.fields.push_back(f);
        for (auto& m : base.methods) _info.methods.push_back(m);
        for (auto& s : base.states) _info.states.push_back(s);
        return *this;
    }

    // First frames (Start) of lower orders run before higher ones; the default is 0.
    TypeBuilder& ExecutionOrder(int order) {
        _info.executionOrder = order;
        return *this;
    }

private:
    template <class A>
    struct IsOptional : std::false_type {};
    template <class A>
    struct IsOptional<std::optional<A>> : std::true_type {};
    template <class A>
    static constexpr bool IsValueKind = std::is_same_v<A, bool> || std::is_same_v<A, int> ||
                                        std::is_same_v<A, float> || std::is_same_v<A, double> ||
                                        std::is_same_v<A, std::string> || std::is_same_v<A, vec2> ||
                                        std::is_same_v<A, vec3> || std::is_same_v<A, Ref<GameObject>> || NamedEnum<A>;
    template <class A>
    static constexpr bool IsArg = [] {
        if constexpr (IsOptional<A>::value) return IsValueKind<typename A::value_type>;
        else return IsValueKind<A>;
    }();

    template <class A>
    static ArgInfo ArgOf() {
        ArgInfo info;
        if constexpr (IsOptional<A>::value) {
            info = ArgOf<typename A::value_type>();
            info.optional = true;
        } else if constexpr (NamedEnum<A>) {
            info.kind = ArgKind::Enum;
            for (auto& [value, valueName] : EnumEntries(A{})) info.enumValues.emplace_back(int(value), std::string(valueName));
        } else {
            info.kind = std::is_same_v<A, bool>                               ? ArgKind::Bool
                        : std::is_same_v<A, int>                              ? ArgKind::Int
                        : std::is_same_v<A, float> || std::is_same_v<A, double> ? ArgKind::Float
                        : std::is_same_v<A, std::string>                      ? ArgKind::String
                        : std::is_same_v<A, vec2>                             ? ArgKind::Vec2
                        : std::is_same_v<A, vec3>                             ? ArgKind::Vec3
                                                                              : ArgKind::Object;
        }
        return info;
    }
    // A value that ArgInfo::Fits accepted, as the argument's type.
    template <class A>
    static A As(const Value& v) {
        if constexpr (IsOptional<A>::value) {
            if (std::holds_alternative<std::monostate>(v)) return std::nullopt;
            return As<typename A::value_type>(v);
        } else if constexpr (NamedEnum<A>) {
            return A(std::get<int>(v));
        } else if constexpr (std::is_same_v<A, double>) {
            return std::get<float>(v);
        } else {
            return std::get<A>(v);
        }
    }

    template <class... A, class F>
    TypeBuilder& AddMethod(std::string name, F call) {
        MethodInfo m;
        m.name = std::move(name);
        if constexpr (sizeof...(A) == 1 && !(IsArg<std::decay_t<A>> && ...)) {
            using Arg = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
            m.arg = ArgKind::Native;
            m.args.push_back({ArgKind::Native});
            m.invoke = [](Object&, const Value&) {};
            m.invokeArgs = [](Object&, std::span<const Value>) {};
            m.nativeArg = typeid(Arg);
            m.invokeNative = [call](Object& o, const void* arg) { call(o, *static_cast<const Arg*>(arg)); };
        } else {
            static_assert((IsArg<std::decay_t<A>> && ...),
                          "TypeBuilder::Method: an argument of a method of several is of no kind ArgKind names");
            (m.args.push_back(ArgOf<std::decay_t<A>>()), ...);
            m.arg = m.args.empty() ? ArgKind::None : m.args.size() == 1 ? m.args[0].kind : ArgKind::Several;
            m.invokeArgs = [call, args = m.args](Object& o, std::span<const Value> values) {
                if (values.size() != args.size()) return;
                for (size_t i = 0; i < args.size(); ++i)
                    if (!args[i].Fits(values[i])) return;
                InvokeWith<A...>(call, o, values, std::index_sequence_for<A...>{});
            };
            m.invoke = [invokeArgs = m.invokeArgs, n = m.args.size()](Object& o, const Value& v) {
                if (n == 0) invokeArgs(o, {});
                else if (n == 1) invokeArgs(o, std::span<const Value>(&v, 1));
            };
        }
        _info.methods.push_back(std::move(m));
        return *this;
    }
    template <class... A, class F, size_t... I>
    static void InvokeWith(const F& call, Object& o, [[maybe_unused]] std::span<const Value> values,
                           std::index_sequence<I...>) {
        call(o, As<std::decay_t<A>>(values[I])...);
    }

    TypeInfo& _info;
};

template <class T>
TypeInfo& TypeRegistry::Register(std::string name) {
    if (auto it = _byType.find(typeid(T)); it != _byType.end()) return *it->second;
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = typeid(T);
    if constexpr (std::derived_from<T, Component> && !std::is_abstract_v<T> && std::default_initializable<T>) {
        info->add = [ti = info.get()](GameObject& go) -> Component* {
            uint8_t hooks = 0;
            if constexpr (std::derived_from<T, Behaviour>) hooks = Behaviour::HooksOf<T>();
            return go.AttachReflected(std::make_unique<T>(), *ti, hooks, component_class::Of<T>());
        };
    }
    TypeInfo& ref = *info;
    _byType[typeid(T)] = info.get();
    _types.push_back(std::move(info));
    if constexpr (requires(TypeBuilder<T>& b) { T::Reflect(b); }) {
        TypeBuilder<T> b(ref);
        T::Reflect(b);
    }
    return ref;
}

}  // namespace ovelka
