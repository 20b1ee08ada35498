// GlobalEvent.h: a process-wide list of listeners, each kept with its owner's handle.
//
//   static inline GlobalEvent<> AllWheelsAligned;          // declared as a class-wide field
//   AllWheelsAligned.Add(this, [this] { Open(); });       // on the owner's first frame
//   AllWheelsAligned.Raise();                              // calls live listeners now, in subscription order
#pragma once

#include <deque>
#include <functional>

#include "Ref.h"

namespace ovelka {

template <class... Args>
class GlobalEvent {
public:
    // owner: the listener is skipped (and later dropped) once the owner has been destroyed.
    void Add(Object* owner, std::function<void(Args...)> listener) {
        if (_raising == 0) std::erase_if(_listeners, [](const Listener& l) { return !l.owner; });
        _listeners.push_back({owner, std::move(listener)});
    }
    void Raise(Args... args) {
        ++_raising;
        // Listeners added by a listener join in at the end of this raise; a deque keeps the others in place.
        for (size_t i = 0; i < _listeners.size(); ++i)
            if (_listeners[i].owner) _listeners[i].fn(args...);
        --_raising;
    }
    size_t LiveListenerCount() const {
        size_t n = 0;
        for (auto& l : _listeners) n += bool(l.owner);
        return n;
    }

private:
    struct Listener {
        Ref<Object> owner;
        std::function<void(Args...)> fn;
    };
    std::deque<Listener> _listeners;
    int _raising = 0;
};

}  // namespace ovelka
