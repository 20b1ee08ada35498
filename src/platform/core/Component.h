// Component.h: something attached to a GameObject. Behaviour adds the lifecycle hooks.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "Object.h"
#include "Ref.h"

namespace ovelka {

class Engine;
class GameObject;
class Transform;
struct TypeInfo;

// Component classes are numbered at their first attach, and a look-up as T keeps, per class number, whether that
// class is a T and where the T sits in it: a component is cast (dynamic_cast) once per class and look-up type, not
// at every look-up. Within one concrete class a base always sits at the same offset.
namespace component_class {
constexpr uint32_t kKept = 1024;  // class numbers from 1 up to this are kept; classes beyond it are cast each time
uint32_t Next();
// The number of the concrete class T.
template <class T>
uint32_t Of() {
    static const uint32_t number = Next();
    return number;
}
// Per class number: 0 not asked yet, kNotA not a T, else 1 + the T's offset in bytes from the Component. Main
// thread only.
constexpr int32_t kNotA = INT32_MIN;
template <class T>
inline int32_t placeOf[kKept];
}  // namespace component_class

class Component : public Object {
public:
    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    Engine& engine() const;
    // The reflected type, or null for a type that has no table.
    const TypeInfo* Type() const { return _type; }
    std::string TypeName() const;

    template <class T>
    T* GetComponent() const;

    // This component as a T (its class or a base of it, a component class or another), or null; dynamic_cast's
    // answer, kept per class.
    template <class T>
    T* As() {
        if constexpr (std::is_base_of_v<T, Component>) {
            return this;
        } else {
            if (_class == 0 || _class > component_class::kKept) return dynamic_cast<T*>(this);
            int32_t& place = component_class::placeOf<std::remove_cv_t<T>>[_class - 1];
            if (place == 0) {
                T* t = dynamic_cast<T*>(this);
                place = t ? 1 + int32_t(reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(this))
                          : component_class::kNotA;
            }
            if (place == component_class::kNotA) return nullptr;
            if constexpr (std::is_base_of_v<Component, T>) {
                return static_cast<T*>(this);
            } else {
                return reinterpret_cast<T*>(reinterpret_cast<char*>(this) + (place - 1));  // an interface
            }
        }
    }
    template <class T>
    const T* As() const {
        return const_cast<Component*>(this)->As<const T>();
    }

private:
    friend class GameObject;
    GameObject* _gameObject = nullptr;
    const TypeInfo* _type = nullptr;
    uint32_t _class = 0;  // component_class number of its concrete class; 0: not numbered
};

}  // namespace ovelka
