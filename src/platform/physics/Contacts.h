// Contacts.h: which pairs of colliders touch from step to step, and the enter and exit events between them.
// Internal to the physics module.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace ovelka {

class Collider;

class ContactTracker {
public:
    struct Event {
        enum class Kind : uint8_t { TriggerExit, TriggerEnter, CollisionEnter };
        Kind kind;
        Ref<Collider> first, second;  // a trigger pair's volume comes first
        vec3 point, normal;            // normal from second toward first
        vec3 relativeVelocity;         // second's velocity minus first's
    };

    // Each step: Begin, then Add for every contact seen, then End.
    void Begin() { _seen.clear(); }
    // A contact between two colliders; touching when its points are close enough for a new contact to begin (a
    // pair already touching stays so while it is seen at all). normal from b toward a; relativeVelocity b's minus a's.
    void Add(Collider& a, Collider& b, bool touching, vec3 point, vec3 normal, vec3 relativeVelocity);
    // Pairs not seen again end, unless both sides rest (a sleeping body, a static collider, a controller that did
    // not move); new pairs begin. Events() then holds the exits, then the enters, each in a fixed order of pairs.
    void End();
    const std::vector<Event>& Events() const { return _events; }
    // Drops the pairs of a collider that leaves the world, without events.
    void Forget(const Collider& c);
    size_t PairCount() const { return _pairs.size(); }

private:
    struct Pair {
        uint64_t lo, hi;  // the colliders' ids, lower first
        bool trigger;
        Collider* a;      // the collider of lo
        Collider* b;
        vec3 point, normal, relativeVelocity;
    };
    static bool Before(const Pair& x, const Pair& y);
    static bool Resting(const Collider& c, bool trigger);
    bool WasTouching(const Pair& p) const;
    static Event MakeEvent(Event::Kind kind, const Pair& p);

    std::vector<Pair> _pairs;  // touching as of the last step, sorted
    std::vector<Pair> _seen, _next;
    std::vector<Event> _events;
};

}  // namespace ovelka
