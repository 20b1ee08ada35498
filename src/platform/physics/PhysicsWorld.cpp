// PhysicsWorld.cpp: the Bullet world's set-up, registration of colliders and bodies, the step and its
// synchronisation with the transforms, and debug drawing. Contacts.cpp holds the callbacks, Queries.cpp the rays.
#include "PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <algorithm>
#include <cmath>

#include "BulletMath.h"
#include "CharacterController.h"
#include "Contacts.h"
#include "Rigidbody.h"

namespace ovelka {

using namespace physics;

namespace {

constexpr int kRebuildFixedAfter = 256;  // fixed colliders coming in at once that have their tree rebuilt
constexpr int kContactPool = 512;        // contact manifolds, and pair algorithms, kept ready in the world's pools

bool Finite(vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Wakes the dynamic bodies whose bounds a query box touches.
struct Waker final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        if (auto* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
            body && !body->isStaticOrKinematicObject())
            body->activate(true);
        return true;
    }
};

}  // namespace

// Which pairs the broadphase hands on: layers that collide, of two objects, at least one moving; solid pairs only
// with a dynamic body (a controller's touches come from its moves).
struct PhysicsWorld::PairFilter final : btOverlapFilterCallback {
    explicit PairFilter(const PhysicsWorld& world) : world(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ObjectInfo a = Inspect(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const ObjectInfo b = Inspect(static_cast<const btCollisionObject*>(p1->m_clientObject));
        // An owner is null when Inspect found no role on the object. Colliders of one game object
        // never pair, so a body does not meet the trigger that follows it.
        if (!a.owner || !b.owner || a.owner == b.owner || a.empty || b.empty) return false;
        if (!world.LayersCollide(a.layer, b.layer) || (!a.moving && !b.moving)) return false;
        // A controller and a static wall get past the line above, but neither is a trigger or
        // dynamic, so they make no pair; turn the wall into a trigger and they do. A kinematic
        // body against a solid wall is dropped in the same way.
        return a.trigger || b.trigger || a.dynamic || b.dynamic;
    }
    const PhysicsWorld& world;
};

// Bullet's shape drawing, into the engine's DebugDraw.
struct PhysicsWorld::Drawer final : btIDebugDraw {
    explicit Drawer(Log& log) : log(log) {}
    void drawLine(const btVector3& a, const btVector3& b, const btVector3& c) override {
        target->AddLine(ToGlm(a), ToGlm(b), {c.x(), c.y(), c.z(), 1});
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char* text) override { log.Warning(std::string("Bullet: ") + text); }
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int m) override { mode = m; }
    int getDebugMode() const override { return mode; }
    Log& log;
    DebugDraw* target = nullptr;
    int mode = DBG_DrawWireframe;
};

// Builds the Bullet parts in the order they need one another, since later ones take raw pointers
// to earlier ones. The members are declared in that order too, so the world is destroyed before
// the dispatcher, broadphase and solver it points to.
PhysicsWorld::PhysicsWorld(Engine& engine) : _engine(engine) {
    // Pools for a house's contacts: its few moving bodies and what they touch. Past them, Bullet takes the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = kContactPool;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = kContactPool;
    _config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _dynamics = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                          _config.get());
    _dynamics->setGravity(ToBt(_gravity));
    _dynamics->setForceUpdateAllAabbs(false);  // static objects update their bounds when they move
    _filter = std::make_unique<PairFilter>(*this);
    _broadphase->getOverlappingPairCache()->setOverlapFilterCallback(_filter.get());
    _drawer = std::make_unique<Drawer>(engine.log());
    _dynamics->setDebugDrawer(_drawer.get());
    _emptyShape = std::make_unique<btEmptyShape>();
    _contacts = std::make_unique<ContactTracker>();
    _collisionMasks.fill(AllLayers);
}

// Colliders leave first, so the bodies removed after them have no parts or followers left to put
// on _homeless. Each Remove shortens its list by one, which ends the loops.
PhysicsWorld::~PhysicsWorld() {
    while (!_colliders.empty()) Remove(*_colliders.back());
    while (!_bodies.empty()) Remove(*_bodies.back());
}

void PhysicsWorld::SetGravity(vec3 gravity) {
    if (!Finite(gravity)) {
        _engine.log().Error("PhysicsWorld: gravity must be finite; it stays as it was");
        return;
    }
    _gravity = gravity;
    _dynamics->setGravity(ToBt(gravity));
    // The bodies carry BT_DISABLE_WORLD_GRAVITY, so setGravity on the world passes them by; each
    // applies its settings again once the new value is stored.
    for (Rigidbody* rb : _bodies) rb->ApplySettings();
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= layer::Count || b < 0 || b >= layer::Count) {
        _engine.log().Error("IgnoreLayerCollision: layers are numbered 0 to 31, got " + std::to_string(a) +
                            " and " + std::to_string(b) + "; nothing changed");
        return;
    }
    if (ignore) {
        // Both rows change, because LayersCollide reads just the row of its first argument. With a
        // = 3 and b = 5, row 3 loses bit 5 (0x20) and row 5 loses bit 3 (0x08).
        _collisionMasks[a] &= ~(1u << b);
        _collisionMasks[b] &= ~(1u << a);
    } else {
        _collisionMasks[a] |= 1u << b;
        _collisionMasks[b] |= 1u << a;
    }
    // The broadphase asks the filter only about new pairs: put the objects of both layers in afresh.
    for (Collider* c : _colliders)
        if (c->_object && (c->_layer == a || c->_layer == b)) Readd(*c->_object);
    // Parts of a body have no object of their own, so the loop above skips them; they go in afresh
    // with the body's.
    for (Rigidbody* rb : _bodies)
        if (rb->_layer == a || rb->_layer == b) Readd(*rb->_rigid);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= layer::Count || b < 0 || b >= layer::Count) return false;
    return !LayersCollide(a, b);
}

// The user index tells what the user pointer is: a Rigidbody for Part, a Collider for the other
// roles. Whoever sets them must store exactly those pointer types, as the casts from void rely on
// it. An index below zero, Bullet's default, leaves the owner null.
PhysicsWorld::ObjectInfo PhysicsWorld::Inspect(const btCollisionObject* object) {
    ObjectInfo info;
    const int role = object->getUserIndex();
    if (role == int(Collider::Role::Part)) {
        const auto* rb = static_cast<const Rigidbody*>(object->getUserPointer());
        info.owner = &rb->gameObject();
        info.layer = rb->_layer;
        info.moving = true;
        info.dynamic = !rb->_isKinematic;
        info.empty = rb->_parts.empty();
    } else if (role >= 0) {
        const auto* c = static_cast<const Collider*>(object->getUserPointer());
        info.owner = &c->gameObject();
        info.layer = c->_layer;
        info.trigger = c->_isTrigger;
        info.moving = c->_role != Collider::Role::Static;
    }
    return info;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int part) {
    const int role = object->getUserIndex();
    if (role == int(Collider::Role::Part)) {
        const auto& parts = static_cast<const Rigidbody*>(object->getUserPointer())->_parts;
        // RebuildBody gives the compound one child for each part, in the order of _parts, so the
        // child index picks the collider. A body that uses its single part's shape directly has no
        // such index: -1 with one part gives that part, -1 with three gives null.
        if (part >= 0 && size_t(part) < parts.size()) return parts[size_t(part)];
        return parts.size() == 1 ? parts.front() : nullptr;
    }
    return role >= 0 ? static_cast<Collider*>(object->getUserPointer()) : nullptr;
}

vec3 PhysicsWorld::VelocityOf(const Collider& c) {
    // Covers parts and followers. FixedStep stored this value before stepping, so it is the speed
    // from before the step's contacts could change it.
    if (c._body) return c._body->_velocityBefore;
    if (c._role == Collider::Role::Controller) return static_cast<const CharacterController&>(c).Velocity();
    return vec3(0);
}

// Registration.

void PhysicsWorld::Add(Collider& c) {
    // The cached layer and scale are filled before Home, since the pair filter reads _layer as the
    // object goes in and RebuildShape uses _scale. SyncCollider later compares against these
    // values.
    c._world = this;
    c._layer = c.gameObject().GetLayer();
    c._scale = c.WorldScale();
    c._position = c.transform().Position();
    c._rotation = c.transform().Rotation();
    c._slot = _colliders.size();
    _colliders.push_back(&c);
    Home(c);
}

void PhysicsWorld::Remove(Collider& c) {
    Unhome(c);
    Collider* last = _colliders.back();  // in its place: no search, no shift
    _colliders[c._slot] = last;
    last->_slot = c._slot;
    _colliders.pop_back();
    std::erase_if(_hits, [&c](const Hit& h) { return h.controller == &c || h.other == &c; });
    _contacts->Forget(c);
    c._world = nullptr;
}

// Chooses the role, first match wins: a controller keeps its own object whatever Rigidbody is
// beside it; a solid collider beside an enabled body becomes a Part of that body's shape; a
// trigger there becomes a Follower with its own object; the rest are Static. The collider must be
// new or cleared by Unhome, as it is appended to lists without a search.
void PhysicsWorld::Home(Collider& c) {
    Rigidbody* rb = c.gameObject().GetComponent<Rigidbody>();
    if (rb && !rb->_world) rb = nullptr;  // not enabled yet: it takes its colliders when it is
    if (dynamic_cast<CharacterController*>(&c)) {
        if (rb) _engine.log().Warning(c.Describe() + " moves by itself; the Rigidbody of its object ignores it");
        c._role = Collider::Role::Controller;
        _controllers.push_back(static_cast<CharacterController*>(&c));
    } else if (rb && !c._isTrigger) {
        c._role = Collider::Role::Part;
        c._body = rb;
        rb->_parts.push_back(&c);
        RebuildBody(*rb);
        return;
    } else if (rb) {
        c._role = Collider::Role::Follower;
        c._body = rb;
        rb->_followers.push_back(&c);
    } else {
        c._role = Collider::Role::Static;
        // Asks again because rb was cleared above for a body that is not enabled yet; such a
        // collider is static just for now and needs no warning.
        if (!c.gameObject().GetComponent<Rigidbody>())
            if (Transform* parent = c.transform().Parent())
                if (auto* above = parent->gameObject().GetComponentInParent<Rigidbody>())
                    _engine.log().Warning(c.Describe() + " does not move with the Rigidbody on '" +
                                          above->gameObject().Name() +
                                          "': a body moves the colliders of its own object only");
    }
    RebuildShape(c);
}

void PhysicsWorld::Unhome(Collider& c) {
    // The collider may be waiting here after its body left; if it stayed, the next SyncTransforms
    // would home it again even after its removal.
    std::erase(_homeless, &c);
    if (c._role == Collider::Role::Controller) {
        std::erase(_controllers, static_cast<CharacterController*>(&c));
        std::erase(_resting, static_cast<CharacterController*>(&c));
    }
    if (c._role == Collider::Role::Part && c._body) {
        Rigidbody& rb = *c._body;
        std::erase(rb._parts, &c);
        c._body = nullptr;
        RebuildBody(rb);  // the compound lets go of the shape first
    }
    if (c._role == Collider::Role::Follower && c._body) std::erase(c._body->_followers, &c);
    if (c._object && c._object->getBroadphaseHandle()) {
        // Bodies asleep on this collider would hang in the air once it is gone. Finding them takes
        // its broadphase bounds, so this comes before Extract.
        if (c._role == Collider::Role::Static) WakeAround(*c._object);
        Disturb(*c._object);
        Extract(*c._object);
    }
    c._object.reset();
    c._shape.reset();
    c._body = nullptr;
    c._role = Collider::Role::Static;
}

void PhysicsWorld::Rehome(Collider& c) {
    Unhome(c);
    Home(c);
}

void PhysicsWorld::Add(Rigidbody& rb) {
    rb._world = this;
    rb._layer = rb.gameObject().GetLayer();
    rb._scale = glm::abs(rb.transform().LossyScale());
    rb._position = rb.transform().Position();
    rb._rotation = rb.transform().Rotation();
    rb._compound = std::make_unique<btCompoundShape>(false);  // no tree: a body has few parts, and queries stay
                                                               // free of allocations
    btRigidBody::btRigidBodyConstructionInfo info(rb._mass, nullptr, _emptyShape.get());
    rb._rigid = std::make_unique<btRigidBody>(info);
    rb._rigid->setUserPointer(&rb);
    rb._rigid->setUserIndex(int(Collider::Role::Part));
    rb._rigid->setFlags(rb._rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const btTransform pose = ToBt(rb._position, rb._rotation);
    rb._rigid->setWorldTransform(pose);
    rb._rigid->setInterpolationWorldTransform(pose);
    _bodies.push_back(&rb);
    // Colliders enabled before this body were homed as static. With _world set and the rigid body
    // and compound made, Home now takes them as parts or followers. The RebuildBody after the loop
    // puts the body in the world even when it has no solid collider.
    for (Collider* c : rb.gameObject().GetComponents<Collider>())
        if (c->_world == this && c->_role != Collider::Role::Controller) Rehome(*c);
    RebuildBody(rb);
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    if (rb._rigid->getBroadphaseHandle()) {
        Disturb(*rb._rigid);
        _dynamics->removeRigidBody(rb._rigid.get());
    }
    // The colliders stay registered, but have no shape or object until the next SyncTransforms
    // homes them. By then _world is null and Home makes them static, unless the body was enabled
    // again first: then Add rehomes them, and Unhome takes them off _homeless.
    for (auto* list : {&rb._parts, &rb._followers})
        for (Collider* c : *list) {
            if (c->_object && c->_object->getBroadphaseHandle()) {
                Disturb(*c->_object);
                Extract(*c->_object);
            }
            c->_object.reset();
            c->_shape.reset();
            c->_body = nullptr;
            c->_role = Collider::Role::Static;
            _homeless.push_back(c);
        }
    rb._parts.clear();
    rb._followers.clear();
    rb._rigid.reset();
    rb._compound.reset();
    rb._movePosition.reset();
    rb._moveRotation.reset();
    std::erase(_bodies, &rb);
    rb._world = nullptr;
}

void PhysicsWorld::RebuildShape(Collider& c) {
    if (c._role == Collider::Role::Part) {
        RebuildBody(*c._body);
        return;
    }
    // The object leaves the world before its shape changes, so that no cached contact refers to
    // the old shape, and its neighbours are told while its old bounds still exist.
    if (c._object && c._object->getBroadphaseHandle()) {
        if (c._role == Collider::Role::Static) WakeAround(*c._object);
        Disturb(*c._object);
        Extract(*c._object);
    }
    c._shape = c.MakeShape(c._scale, false);
    // Without a shape the collider stays registered but has no object, which is why other methods
    // test _object. SyncCollider compares the scale before that test, so a later change of scale
    // tries again.
    if (!c._shape) {
        c._object.reset();
        return;
    }
    if (!c._object) c._object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c._object;
    o.setCollisionShape(c._shape.get());
    o.setUserPointer(&c);
    o.setUserIndex(int(c._role));
    const bool fixed = c._role == Collider::Role::Static;
    o.setCollisionFlags((fixed ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT) |
                        (c._isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // Bullet skips a pair when both objects are inactive. A sleeping body on a fixed collider is
    // therefore not tested, while a moving collider, which never deactivates, still meets sleeping
    // bodies.
    o.forceActivationState(fixed ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    o.setWorldTransform(ObjectPose(c));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    if (fixed) AddFixed(o);
    else _dynamics->addCollisionObject(&o);
    Disturb(o);
}

// A fixed collider pairs with moving objects only. It goes into the broadphase alone, not into Bullet's list of
// objects, so that the step's passes over that list (bounds, islands, kinematic state) never visit what does not
// move; and without the search of every leaf it overlaps, fixed ones too, which made a pile of them quadratic to
// load. The next step pairs the moving objects with the fixed ones added meanwhile and wakes the sleeping bodies they
// touch (PairNewFixed).
void PhysicsWorld::AddFixed(btCollisionObject& object) {
    auto& broadphase = static_cast<btDbvtBroadphase&>(*_broadphase);
    btVector3 min, max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    // With this flag set, createProxy does not search for overlaps. The old value is put back so
    // that moving objects are still paired as they go in.
    const bool deferred = broadphase.m_deferedcollide;
    broadphase.m_deferedcollide = true;
    object.setBroadphaseHandle(broadphase.createProxy(min, max, object.getCollisionShape()->getShapeType(), &object,
                                                      btBroadphaseProxy::StaticFilter,
                                                      btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter,
                                                      _dispatcher.get()));
    broadphase.m_deferedcollide = deferred;
    ++_fixedAdded;
}

void PhysicsWorld::Extract(btCollisionObject& object) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    // AddFixed leaves the object out of Bullet's list, so its array index stays at -1; zero or
    // more means that Bullet added it and has to remove it.
    if (object.getWorldArrayIndex() >= 0 || !proxy) return _dynamics->removeCollisionObject(&object);
    _broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, _dispatcher.get());
    _broadphase->destroyProxy(proxy, _dispatcher.get());
    object.setBroadphaseHandle(nullptr);
}

void PhysicsWorld::PairNewFixed() {
    auto& broadphase = static_cast<btDbvtBroadphase&>(*_broadphase);
    if (_fixedAdded == 0) return;
    struct Pairer final : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* p) override {
            const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
            // Proxy ids count upwards, so this picks those made since the last pairing. If ids up
            // to 40 are paired and three colliders went in as 41 to 43, just those are tried, and
            // 43 is remembered afterwards. The pair cache still asks PairFilter, and does not
            // store a pair twice.
            if (p->m_uniqueId > after && p != moving && o->isStaticObject()) {
                pairs->addOverlappingPair(moving, const_cast<btBroadphaseProxy*>(p));
                touched = true;
            }
            return true;
        }
        btBroadphaseProxy* moving = nullptr;
        btOverlappingPairCache* pairs = nullptr;
        int after = 0;
        bool touched = false;
    };
    const btCollisionObjectArray& objects = _dynamics->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* o = objects[i];
        if (o->isStaticObject() || !o->getBroadphaseHandle()) continue;
        Pairer pairer;
        pairer.moving = o->getBroadphaseHandle();
        pairer.pairs = broadphase.getOverlappingPairCache();
        pairer.after = _pairedProxyId;
        broadphase.aabbTest(pairer.moving->m_aabbMin, pairer.moving->m_aabbMax, pairer);
        if (auto* body = btRigidBody::upcast(o); pairer.touched && body && !body->isStaticOrKinematicObject())
            body->activate(true);
    }
    _pairedProxyId = broadphase.m_gid;
    // Bullet moves them into its tree of fixed objects one by one within a few steps. After a load (many at once)
    // that tree is then rebuilt, so that queries skip whole regions of them; a few are left to Bullet's upkeep.
    if (_fixedAdded >= kRebuildFixedAfter) _rebuildFixedIn = btDbvtBroadphase::STAGECOUNT + 1;
    _fixedAdded = 0;
}

void PhysicsWorld::RebuildBody(Rigidbody& rb) {
    btRigidBody& body = *rb._rigid;
    if (body.getBroadphaseHandle()) {
        Disturb(body);
        _dynamics->removeRigidBody(&body);
    }
    btCompoundShape& compound = *rb._compound;
    while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    for (Collider* part : rb._parts) {
        part->_scale = rb._scale;
        part->_shape = part->MakeShape(rb._scale, true);
        btCollisionShape* shape = part->_shape ? part->_shape.get() : _emptyShape.get();  // keeps the child order
        // The centre is scaled with the body: (0, 1, 0) under scale (1, 2, 1) puts the child at
        // (0, 2, 0). It needs no rotation, because parts sit on the body's own object.
        compound.addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(part->_center * rb._scale)), shape);
    }
    compound.recalculateLocalAabb();
    // One part around the body's origin is the body's shape itself: no compound, whose pairs cost more.
    btCollisionShape* shape = &compound;
    if (rb._parts.empty()) shape = _emptyShape.get();
    if (rb._parts.size() == 1 && rb._parts.front()->_center == vec3(0)) shape = compound.getChildShape(0);
    body.setCollisionShape(shape);
    rb.ApplySettings();
    // Bullet files the body by the shape and flags it has at this moment, so both are settled
    // first.
    _dynamics->addRigidBody(&body);
    Disturb(body);
}

// Taking the object out drops its pairs, and putting it back makes the filter judge them by the
// current layers. Fixed objects wait for PairNewFixed in the next step. A dynamic body is woken,
// as what held it up may no longer collide with it.
void PhysicsWorld::Readd(btCollisionObject& object) {
    Disturb(object);
    if (auto* body = btRigidBody::upcast(&object)) {
        _dynamics->removeRigidBody(body);
        _dynamics->addRigidBody(body);
        if (!body->isStaticOrKinematicObject()) body->activate(true);
    } else {
        Extract(object);
        if (object.isStaticObject()) AddFixed(object);
        else _dynamics->addCollisionObject(&object);
    }
}

void PhysicsWorld::PlaceObject(Collider& c) {
    btCollisionObject& o = *c._object;
    const bool fixed = c._role == Collider::Role::Static;
    // Both ends of the move are woken and disturbed. For a shelf moved from x = 0 to x = 5, what
    // lay on it at 0 must fall and what it meets at 5 must react. These calls read the old bounds,
    // so they come before the new pose.
    if (fixed) WakeAround(o);
    Disturb(o);
    o.setWorldTransform(ObjectPose(c));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    _dynamics->updateSingleAabb(&o);
    if (fixed) WakeAround(o);
    Disturb(o);
}

btTransform PhysicsWorld::ObjectPose(const Collider& c) {
    const quat rotation = c._role == Collider::Role::Controller ? Identity() : c.transform().Rotation();
    return ToBt(c.WorldCenter(), rotation);
}

void PhysicsWorld::WakeAround(const btCollisionObject& object) {
    if (!object.getBroadphaseHandle()) return;
    Waker waker;
    _broadphase->aabbTest(object.getBroadphaseHandle()->m_aabbMin, object.getBroadphaseHandle()->m_aabbMax, waker);
}

void PhysicsWorld::Disturb(const btCollisionObject& object) {
    if (_resting.empty()) return;
    if (const btBroadphaseProxy* proxy = object.getBroadphaseHandle())
        Disturb(ToGlm(proxy->m_aabbMin), ToGlm(proxy->m_aabbMax));
    else
        Disturb(object, object.getWorldTransform());
}

void PhysicsWorld::Disturb(const btCollisionObject& object, const btTransform& pose) {
    if (_resting.empty()) return;
    btVector3 min, max;
    object.getCollisionShape()->getAabb(pose, min, max);
    Disturb(ToGlm(min), ToGlm(max));
}

void PhysicsWorld::Disturb(vec3 min, vec3 max) {
    // The predicate does two jobs: it ends the rest of a controller whose box meets this one on
    // all three axes, and drops those no longer at rest from the list. Touching counts: rest
    // bounds ending at x = 1 meet a box that starts there.
    std::erase_if(_resting, [&](CharacterController* c) {
        if (glm::all(glm::lessThanEqual(min, c->_restMax)) && glm::all(glm::lessThanEqual(c->_restMin, max)))
            c->_resting = false;
        return !c->_resting;
    });
}

// Its bounds as the sweeps of a move at rest reach them: the capsule grown by the skin (the sweeps' reach and the
// depenetration's) and the depth of the edge probe below it.
void PhysicsWorld::Rest(CharacterController& c) {
    btVector3 min, max;
    c._object->getCollisionShape()->getAabb(c._object->getWorldTransform(), min, max);
    // A skin of 0.08 grows the box by 0.18 on each side; a negative skin counts as zero, leaving
    // 0.1.
    const vec3 grow(std::max(0.0f, c._skinWidth) + 0.1f);
    c._restMin = ToGlm(min) - grow;
    c._restMax = ToGlm(max) + grow;
    c._resting = true;
    if (std::find(_resting.begin(), _resting.end(), &c) == _resting.end()) _resting.push_back(&c);
}

// The step.

void PhysicsWorld::SyncTransforms() {
    while (!_homeless.empty()) {
        Collider* c = _homeless.back();
        _homeless.pop_back();
        Home(*c);
    }
    // Bodies are all checked, since a requested move waits on the body without its transform
    // having changed.
    for (Rigidbody* rb : _bodies) SyncBody(*rb);
    // Only the colliders on transforms that changed, and below them: what stands still costs nothing.
    _engine.TakeChangedTransforms(_changed);
    for (const Transform* t : _changed) SyncSubtree(*t);
    _changed.clear();
}

// A transform can be reached twice, from the changed list and again below a changed parent; the
// second visit finds the cached values equal and does nothing. Parts are left out because they
// move with their body in SyncBody.
void PhysicsWorld::SyncSubtree(const Transform& t) {
    for (const auto& component : t.gameObject().Components())
        if (auto* c = component->As<Collider>(); c && c->_world == this && c->_role != Collider::Role::Part)
            SyncCollider(*c);
    for (const Transform* child : t.Children()) SyncSubtree(*child);
}

void PhysicsWorld::SyncCollider(Collider& c) {
    const Transform& t = c.transform();
    if (const vec3 scale = c.WorldScale(); scale != c._scale) {
        c._scale = scale;
        RebuildShape(c);
    }
    if (!c._object) return;
    if (const int l = c.gameObject().GetLayer(); l != c._layer) {
        // Stored before Readd, because the filter reads _layer while the object goes in.
        c._layer = l;
        Readd(*c._object);
    }
    const vec3 p = t.Position();
    const quat r = t.Rotation();
    if (p != c._position || r != c._rotation) {
        c._position = p;
        c._rotation = r;
        PlaceObject(c);
    }
}

void PhysicsWorld::SyncBody(Rigidbody& rb) {
    const Transform& t = rb.transform();
    if (const vec3 scale = glm::abs(t.LossyScale()); scale != rb._scale) {
        rb._scale = scale;
        RebuildBody(rb);
    }
    if (const int l = rb.gameObject().GetLayer(); l != rb._layer) {
        rb._layer = l;
        Readd(*rb._rigid);
    }
    const vec3 p = t.Position();
    const quat r = t.Rotation();
    // WriteBack stores the pose as read back from the transform, so this exact comparison is not
    // set off by the simulation's own moves.
    const bool moved = p != rb._position || r != rb._rotation;
    if (!moved && !rb._movePosition && !rb._moveRotation) return;
    Disturb(*rb._rigid);
    rb._position = p;
    rb._rotation = r;
    btRigidBody& body = *rb._rigid;
    const btTransform target = ToBt(rb._movePosition.value_or(p), rb._moveRotation.value_or(r));
    body.setWorldTransform(target);  // a kinematic body gets its velocity from this in the step
    // Bullet takes a kinematic body's velocity from the gap between its interpolation and world
    // transforms, so the former is left alone there: 0.1 units in a step of 0.02 s give 5 units
    // per second. A dynamic body is teleported, with both set alike.
    if (!rb._isKinematic) {
        body.setInterpolationWorldTransform(target);
        body.activate(true);
    }
    _dynamics->updateSingleAabb(&body);
    Disturb(body);
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* rb : _bodies) {
        btRigidBody& body = *rb->_rigid;
        // A kinematic body without a requested move already took its pose from the transform. A
        // dynamic body that fell asleep during this step has still moved, which _wasAwake catches.
        const bool moved = rb->_isKinematic ? (rb->_movePosition || rb->_moveRotation)
                                            : (body.isActive() || rb->_wasAwake);
        rb->_movePosition.reset();
        rb->_moveRotation.reset();
        if (!moved) continue;
        Disturb(body, ToBt(rb->_position, rb->_rotation));  // where it was, and where it is
        Disturb(body);
        Transform& t = rb->transform();
        t.SetPosition(ToGlm(body.getWorldTransform().getOrigin()));
        t.SetRotation(ToGlm(body.getWorldTransform().getRotation()));
        rb->_position = t.Position();
        rb->_rotation = t.Rotation();
        // Triggers carried by the body are placed at once, so queries after the step find them
        // where the body is, not a step behind.
        for (Collider* f : rb->_followers) SyncCollider(*f);
    }
}

// Syncing may add fixed colliders, so pairing comes after it. The state before the step is
// recorded after both, so that a body they woke counts as awake. Transforms are written before the
// contacts are dispatched, so callbacks see the new poses.
void PhysicsWorld::FixedStep(float dt) {
    SyncTransforms();
    PairNewFixed();
    for (Rigidbody* rb : _bodies) {
        rb->_wasAwake = rb->_rigid->isActive();
        rb->_velocityBefore = rb->Velocity();
    }
    // With zero substeps allowed, Bullet takes one step of exactly dt instead of dividing the time
    // into fixed pieces of its own.
    _dynamics->stepSimulation(dt, 0);
    // STAGECOUNT is 2, so the count starts at 3; lowered already in the step that set it, it
    // reaches zero two steps later. Set 1 is the broadphase's tree of fixed objects. Another large
    // load in between starts the count again.
    if (_rebuildFixedIn > 0 && --_rebuildFixedIn == 0)
        static_cast<btDbvtBroadphase&>(*_broadphase).m_sets[1].optimizeTopDown();
    WriteBack();
    DispatchContacts();
}

void PhysicsWorld::AfterLateUpdate() {
    DebugDraw& draw = _engine.debugDraw();
    const bool colliders = draw.Wants(DebugDraw::Layer::Colliders), triggers = draw.Wants(DebugDraw::Layer::Triggers);
    if (!colliders && !triggers) return;
    _drawer->target = &draw;
    auto draw1 = [this](const btCollisionObject& o, btVector3 colour) {
        _dynamics->debugDrawObject(o.getWorldTransform(), o.getCollisionShape(), colour);
    };
    for (Collider* c : _colliders) {
        // Parts have no object and are skipped here; the loop below draws them as their body's
        // whole shape.
        if (!c->_object || !(c->_isTrigger ? triggers : colliders)) continue;
        const btVector3 colour = c->_isTrigger                             ? btVector3(0.95f, 0.75f, 0.2f)
                                 : c->_role == Collider::Role::Controller ? btVector3(0.2f, 0.9f, 0.9f)
                                                                          : btVector3(0.3f, 0.85f, 0.3f);
        draw1(*c->_object, colour);
    }
    for (Rigidbody* rb : _bodies) {
        if (!colliders || rb->_parts.empty()) continue;
        const btVector3 colour = rb->_isKinematic  ? btVector3(0.7f, 0.4f, 0.95f)
                                 : rb->IsSleeping() ? btVector3(0.55f, 0.55f, 0.55f)
                                                    : btVector3(0.3f, 0.55f, 1.0f);
        draw1(*rb->_rigid, colour);
    }
}

}  // namespace ovelka
