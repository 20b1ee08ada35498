// Ref.h: a weak, generational handle to an Object. A destroyed target compares equal to none.
#pragma once

#include <cassert>
#include <cstddef>
#include <type_traits>

#include "Object.h"

namespace ovelka {

// Stores only an id and looks the target up in ObjectTable on each use, so it neither owns the
// target nor keeps it alive.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        // A null target leaves the default id, which resolves to null.
        if (target) _id = AsObject(target)->Id();
    }
    // Converts from a derived type's Ref by way of Get(), so a Ref whose target is gone becomes an
    // empty one.
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The target, or null once it has been destroyed.
    T* Get() const {
        Object* o = ObjectTable::Resolve(_id);
        // T must be a complete type wherever this is instantiated. A T outside the Object
        // hierarchy, such as an interface, needs the run-time cast.
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(o);
        } else {
            return dynamic_cast<T*>(o);
        }
    }
    T* operator->() const {
        T* p = Get();
        assert(p && "Ref: the target has been destroyed or was never set; test the Ref before using it");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Still the old id after the target is destroyed.
    ObjectId Id() const { return _id; }

    friend bool operator==(const Ref& r, std::nullptr_t) { return r.Get() == nullptr; }
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        // Compares live targets, not ids, so two Refs to different destroyed objects are equal.
        return static_cast<const void*>(a.Get()) == static_cast<const void*>(b.Get());
    }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    template <class U>
    static Object* AsObject(U* p) {
        if constexpr (std::is_base_of_v<Object, U>) {
            return p;
        } else {
            return dynamic_cast<Object*>(p);
        }
    }
    ObjectId _id;
};

}  // namespace ovelka
