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
// class is a T: a component is cast (dynamic_cast) once per class and look-up type, not at every look-up.
namespace component_class {
constexpr uint32_t kKept = 1024;  // class numbers from 1 up to this are kept; classes beyond it are cast each time
uint32_t Next();
// The number of the concrete class T.
template <class T>
uint32_t Of() {
    static const uint32_t number = Next();
    return number;
}
// Per class number: 0 not asked yet, 1 not a T, 2 a T. Main thread only.
template <class T>
inline uint8_t isA[kKept];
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
            uint8_t& known = component_class::isA<std::remove_cv_t<T>>[_class - 1];
            if (known == 0) known = dynamic_cast<T*>(this) ? 2 : 1;
            if (known == 1) return nullptr;
            if constexpr (std::is_base_of_v<Component, T>) {
                return static_cast<T*>(this);
            } else {
                return dynamic_cast<T*>(this);  // an interface: the cast finds where it sits in the object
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
