// TypeBuilder.h: fills a TypeInfo from a type's static Reflect(TypeBuilder<T>&).
#pragma once

#include <cassert>
#include <concepts>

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
        assert(!_info.FindField(f.name) && "TypeBuilder: a field of this name is registered already");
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

    // A method that configured events may call: no argument, or one bool, int, float, string or vec2.
    template <class R>
    TypeBuilder& Method(std::string name, R (T::*fn)()) {
        return AddMethod(std::move(name), ArgKind::None, [fn](Object& o, const Value&) { (static_cast<T&>(o).*fn)(); });
    }
    // A method with an argument of any other type is callable from code only (MethodInfo::invokeNative).
    template <class R, class A>
    TypeBuilder& Method(std::string name, R (T::*fn)(A)) {
        using Arg = std::decay_t<A>;
        if constexpr (IsValueKind<Arg>) {
            return AddMethod(std::move(name), KindOf<Arg>(), [fn](Object& o, const Value& v) {
                if (auto* a = std::get_if<Stored<Arg>>(&v)) (static_cast<T&>(o).*fn)(Arg(*a));
            });
        } else {
            AddMethod(std::move(name), ArgKind::Native, [](Object&, const Value&) {});
            MethodInfo& m = _info.methods.back();
            m.nativeArg = typeid(Arg);
            m.invokeNative = [fn](Object& o, const void* arg) { (static_cast<T&>(o).*fn)(*static_cast<const Arg*>(arg)); };
            return *this;
        }
    }

    // Takes the fields and methods of a base class that has a table of its own.
    template <class B>
        requires std::derived_from<T, B>
    TypeBuilder& Base(const std::string& baseName) {
        const TypeInfo& base = TypeRegistry::Get().Register<B>(baseName);
        for (auto& f : base.fields) _info.fields.push_back(f);
        for (auto& m : base.methods) _info.methods.push_back(m);
        return *this;
    }

    // First frames (Start) of lower orders run before higher ones; the default is 0.
    TypeBuilder& ExecutionOrder(int order) {
        _info.executionOrder = order;
        return *this;
    }

private:
    TypeBuilder& AddMethod(std::string name, ArgKind arg, std::function<void(Object&, const Value&)> invoke) {
        MethodInfo m;
        m.name = std::move(name);
        m.arg = arg;
        m.invoke = std::move(invoke);
        _info.methods.push_back(std::move(m));
        return *this;
    }
    template <class A>
    using Stored = std::conditional_t<std::is_same_v<A, double>, float, A>;
    template <class A>
    static constexpr bool IsValueKind = std::is_same_v<A, bool> || std::is_same_v<A, int> ||
                                        std::is_same_v<A, float> || std::is_same_v<A, double> ||
                                        std::is_same_v<A, std::string> || std::is_same_v<A, vec2>;
    template <class A>
    static constexpr ArgKind KindOf() {
        if constexpr (std::is_same_v<A, bool>) return ArgKind::Bool;
        else if constexpr (std::is_same_v<A, int>) return ArgKind::Int;
        else if constexpr (std::is_same_v<A, float> || std::is_same_v<A, double>) return ArgKind::Float;
        else if constexpr (std::is_same_v<A, std::string>) return ArgKind::String;
        else return ArgKind::Vec2;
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
            return go.AttachReflected(std::make_unique<T>(), *ti, hooks);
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
