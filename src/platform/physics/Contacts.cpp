// Contacts.cpp: the pairs that touch, gathered after each step from Bullet's contact manifolds and the
// controllers' moves, and the trigger and collision callbacks that follow from them.
#include "Contacts.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "BulletMath.h"
#include "CharacterController.h"
#include "PhysicsWorld.h"
#include "Rigidbody.h"

namespace ovelka {

using namespace physics;

namespace {

constexpr float kTouchDistance = 0.002f;  // a contact begins once its points are this close

// Index in the high half, generation in the low: index 3, generation 2 gives 0x0000000300000002.
// Pairs therefore sort by index first, whatever the addresses of the colliders.
uint64_t Key(const Collider& c) {
    const ObjectId id = c.Id();
    return (uint64_t(id.index) << 32) | id.generation;
}

// Calls every enabled behaviour of the object, in component order; a callback may add components.
template <class F>
void Send(GameObject& object, F&& call) {
    const auto& components = object.Components();
    // Counting by index survives a callback that grows the list, where an iterator could be left
    // dangling.
    for (size_t i = 0; i < components.size(); ++i)
        if (auto* b = components[i]->As<Behaviour>(); b && b->IsActiveAndEnabled()) call(*b);
}

}  // namespace

// The one ordering behind every sort and binary search here. The trigger flag is part of it, so
// the same two colliders as a trigger pair and as a solid pair are two different pairs.
bool ContactTracker::Before(const Pair& x, const Pair& y) {
    if (x.lo != y.lo) return x.lo < y.lo;
    if (x.hi != y.hi) return x.hi < y.hi;
    return x.trigger < y.trigger;
}

// Says whether a side may go unseen without the pair ending. A follower never rests, and a
// controller never does in a trigger pair, so those pairs end at the first step that does not
// report them.
bool ContactTracker::Resting(const Collider& c, bool trigger) {
    switch (c._role) {
        case Collider::Role::Static: return true;
        case Collider::Role::Part: return c._body->IsSleeping();
        case Collider::Role::Follower: return false;
        case Collider::Role::Controller: return !trigger && !static_cast<const CharacterController&>(c)._moved;
    }
    return false;
}

bool ContactTracker::WasTouching(const Pair& p) const {
    return std::binary_search(_pairs.begin(), _pairs.end(), p, Before);
}

void ContactTracker::Add(Collider& a, Collider& b, bool touching, vec3 point, vec3 normal, vec3 relativeVelocity) {
    if (&a == &b) return;
    Pair p{Key(a), Key(b), a.IsTrigger() || b.IsTrigger(), &a, &b, point, normal, relativeVelocity};
    // Whichever order the contact names them in, a pair has one form. With keys 9 and 4, the
    // collider of 4 becomes a, and both vectors flip so that the normal still runs from b toward
    // a.
    if (p.lo > p.hi) {
        std::swap(p.lo, p.hi);
        std::swap(p.a, p.b);
        p.normal = -normal;
        p.relativeVelocity = -relativeVelocity;
    }
    // Starting takes a close contact, staying takes any contact: points 0.01 apart begin no pair,
    // but keep one from the last step alive. This stops a jittering contact from entering again
    // and again.
    if (touching || WasTouching(p)) _seen.push_back(p);
}

ContactTracker::Event ContactTracker::MakeEvent(Event::Kind kind, const Pair& p) {
    const bool swap = p.trigger && !p.a->IsTrigger();  // the volume first
    if (swap) return {kind, p.b, p.a, p.point, -p.normal, -p.relativeVelocity};
    return {kind, p.a, p.b, p.point, p.normal, p.relativeVelocity};
}

// Compares this step's pairs with the last step's. An old pair that was not seen is carried over
// if both sides rest; otherwise it is dropped, with an exit event for a trigger pair and silently
// for a solid one.
void ContactTracker::End() {
    std::vector<Event>& events = _events;
    events.clear();
    auto same = [](const Pair& x, const Pair& y) { return !Before(x, y) && !Before(y, x); };
    std::sort(_seen.begin(), _seen.end(), Before);
    // A manifold can add several points for one pair; one entry survives, and as the sort is not
    // stable, which point that is stays unspecified.
    _seen.erase(std::unique(_seen.begin(), _seen.end(), same), _seen.end());
    _next.clear();
    for (const Pair& old : _pairs) {
        if (std::binary_search(_seen.begin(), _seen.end(), old, Before)) continue;
        if (Resting(*old.a, old.trigger) && Resting(*old.b, old.trigger)) {
            _next.push_back(old);  // resting objects are not tested again, and stay in touch
        } else if (old.trigger) {
            events.push_back(MakeEvent(Event::Kind::TriggerExit, old));
        }
    }
    for (const Pair& p : _seen) {
        if (!WasTouching(p))
            events.push_back(MakeEvent(p.trigger ? Event::Kind::TriggerEnter : Event::Kind::CollisionEnter, p));
        _next.push_back(p);
    }
    // Carried-over and seen pairs were appended in two runs, so they are sorted again for the next
    // step's binary searches. The swap comes last because WasTouching above still needs the old
    // list.
    std::sort(_next.begin(), _next.end(), Before);
    std::swap(_pairs, _next);
}

// Pairs hold plain pointers, so a collider must be forgotten before it is destroyed. Erasing keeps
// the order of the rest, and _pairs stays sorted.
void ContactTracker::Forget(const Collider& c) {
    auto involves = [&c](const Pair& p) { return p.a == &c || p.b == &c; };
    std::erase_if(_pairs, involves);
    std::erase_if(_seen, involves);
}

void PhysicsWorld::RecordHit(CharacterController& controller, Collider& other, vec3 point, vec3 normal) {
    // The latest touch of each pair: moves while game time stands still add no more.
    for (Hit& h : _hits)
        if (h.controller == &controller && h.other == &other) {
            h.point = point;
            h.normal = normal;
            return;
        }
    _hits.push_back({&controller, &other, point, normal});
}

// Runs in two halves: first all contacts go to the tracker and its lists are settled, then the
// callbacks run from the finished events. The normal handed to Add must point from the second
// collider toward the first.
void PhysicsWorld::DispatchContacts() {
    ContactTracker& tracker = *_contacts;
    tracker.Begin();
    const int manifolds = _dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold& manifold = *_dispatcher->getManifoldByIndexInternal(m);
        for (int k = 0; k < manifold.getNumContacts(); ++k) {
            const btManifoldPoint& point = manifold.getContactPoint(k);
            Collider* a = ColliderOf(manifold.getBody0(), point.m_index0);
            Collider* b = ColliderOf(manifold.getBody1(), point.m_index1);
            if (!a || !b) continue;
            const vec3 middle = ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            tracker.Add(*a, *b, point.getDistance() < kTouchDistance, middle,
                        ToGlm(point.m_normalWorldOnB), VelocityOf(*b) - VelocityOf(*a));
        }
    }
    // A controller's hit counts as touching at any distance. Its velocity comes from its last
    // Move.
    for (const Hit& h : _hits)
        tracker.Add(*h.controller, *h.other, true, h.point, h.normal, VelocityOf(*h.other) - h.controller->Velocity());
    // Emptied before any callback runs, so a hit recorded during one is kept for the next
    // dispatch.
    _hits.clear();
    tracker.End();
    // Must follow End, which reads _moved to tell whether a controller rests.
    for (CharacterController* c : _controllers) c->_moved = false;
    using Kind = ContactTracker::Event::Kind;
    for (size_t i = 0; i < tracker.Events().size(); ++i) {
        const ContactTracker::Event e = tracker.Events()[i];
        Collider* first = e.first.Get();
        Collider* second = e.second.Get();
        // A callback may have taken either out of the world since the step.
        auto live = [&] { return first && second && first->InWorld() && second->InWorld(); };
        if (!live()) continue;
        switch (e.kind) {
            case Kind::TriggerEnter:
                Send(first->gameObject(), [&](Behaviour& b) { b.OnTriggerEnter(*second); });
                // Checked again because the first object's callbacks may have removed either
                // collider.
                if (live()) Send(second->gameObject(), [&](Behaviour& b) { b.OnTriggerEnter(*first); });
                break;
            case Kind::TriggerExit:
                Send(first->gameObject(), [&](Behaviour& b) { b.OnTriggerExit(*second); });
                if (live()) Send(second->gameObject(), [&](Behaviour& b) { b.OnTriggerExit(*first); });
                break;
            case Kind::CollisionEnter: {
                const Collision toFirst{second, e.point, e.normal, e.relativeVelocity};
                Send(first->gameObject(), [&](Behaviour& b) { b.OnCollisionEnter(toFirst); });
                // Each side gets the normal pointing toward itself: for a ball landing on a floor,
                // up for the ball and down for the floor.
                const Collision toSecond{first, e.point, -e.normal, -e.relativeVelocity};
                if (live()) Send(second->gameObject(), [&](Behaviour& b) { b.OnCollisionEnter(toSecond); });
                break;
            }
        }
    }
}

}  // namespace ovelka
