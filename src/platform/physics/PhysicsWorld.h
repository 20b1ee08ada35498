// PhysicsWorld.h: the physics service: the Bullet world, its fixed step, the layer collision matrix, ray casts, and
// the trigger and collision callbacks.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "Collision.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btEmptyShape;
class btSequentialImpulseConstraintSolver;
class btTransform;

namespace ovelka {

class CharacterController;
class Collider;
class ContactTracker;
class Rigidbody;

// Each fixed step: the transforms that game code moved are carried into the world (static colliders move, dynamic
// bodies are teleported, kinematic bodies and controllers follow), the world steps, the transforms of moving bodies
// follow them, and then the behaviours of both objects of each pair hear of trigger exits, trigger enters and
// collision enters, in that order. Queries see the world as of the last step or SyncTransforms.
class PhysicsWorld : public System {
public:
    static constexpr float MaxRayDistance = 1e5f;  // an unbounded ray ends here

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world installed in engine, or null.
    static PhysicsWorld* Find(const Engine& engine) { return engine.Get<PhysicsWorld>(); }

    vec3 Gravity() const { return _gravity; }
    void SetGravity(vec3 gravity);
    // Whether queries that leave it to the world hit trigger volumes (true at start).
    bool QueriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }

    // The layer collision matrix: every layer collides with every layer until told otherwise. Bodies, controllers
    // and triggers on layers that ignore each other pass through each other without callbacks.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // The nearest hit of the ray within maxDistance on the layers of mask. False for no hit, a zero or non-finite
    // direction, or a distance that is not positive.
    bool Raycast(vec3 origin, vec3 direction, RaycastHit& hit, float maxDistance = MaxRayDistance,
                 LayerMask mask = DefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
    // Every collider the ray meets, one hit each, nearest first, into hits (cleared first); returns their number.
    size_t RaycastAll(vec3 origin, vec3 direction, std::vector<RaycastHit>& hits, float maxDistance = MaxRayDistance,
                      LayerMask mask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;

    // Carries moved transforms, scales and layers into the world now, as each step does first.
    void SyncTransforms();

    void FixedStep(float dt) override;
    void AfterLateUpdate() override;  // the colliders' shapes into DebugDraw, when it is enabled

    Engine& engine() const { return _engine; }
    // The Bullet world, for tools and benchmarks; objects in it belong to this service.
    btDiscreteDynamicsWorld& Native() { return *_dynamics; }

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;
    friend class ContactTracker;
    struct PairFilter;
    struct Drawer;
    struct Hit {
        CharacterController* controller;
        Collider* other;
        vec3 point, normal;
    };

    // Registration, called by the components when they are enabled and disabled.
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);
    // Puts a registered collider into the world as its object says (a body's part, a follower, static), or takes it
    // out again.
    void Home(Collider& c);
    void Unhome(Collider& c);
    void Rehome(Collider& c);
    void RebuildShape(Collider& c);
    void RebuildBody(Rigidbody& rb);
    void Readd(btCollisionObject& object);
    void PlaceObject(Collider& c);
    static btTransform ObjectPose(const Collider& c);  // a controller's capsule stays upright
    void WakeAround(const btCollisionObject& object);
    // Ends the rest of the controllers whose rest bounds the object's bounds touch (Bullet's, or its shape's at
    // pose), or those bounds; a controller at rest stays so only while nothing near it moves, comes or goes.
    void Disturb(const btCollisionObject& object);
    void Disturb(const btCollisionObject& object, const btTransform& pose);
    void Disturb(vec3 min, vec3 max);
    void Rest(CharacterController& c);
    void AddFixed(btCollisionObject& object);
    void Extract(btCollisionObject& object);  // out of the world, a fixed object out of the broadphase
    void PairNewFixed();
    void SyncCollider(Collider& c);
    void SyncSubtree(const Transform& t);
    void SyncBody(Rigidbody& rb);
    void WriteBack();
    void DispatchContacts();
    void RecordHit(CharacterController& controller, Collider& other, vec3 point, vec3 normal);
    // What a Bullet object of this world stands for.
    struct ObjectInfo {
        const GameObject* owner = nullptr;
        int layer = 0;  // as last synced
        bool trigger = false;
        bool moving = false;   // a body, a follower or a controller
        bool dynamic = false;  // a body that is not kinematic
        bool empty = false;    // a body without solid colliders
    };
    static ObjectInfo Inspect(const btCollisionObject* object);
    // The collider a Bullet object stands for (a body's part by its child index), or null.
    static Collider* ColliderOf(const btCollisionObject* object, int part);
    static vec3 VelocityOf(const Collider& c);  // as the last step began
    struct FilteredRay;  // the ray-cast callback both casts build on
    bool LayersCollide(int a, int b) const { return (_collisionMasks[a] >> b) & 1u; }

    Engine& _engine;
    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _dynamics;
    std::unique_ptr<PairFilter> _filter;
    std::unique_ptr<Drawer> _drawer;
    std::unique_ptr<btEmptyShape> _emptyShape;  // the shape of a body without solid colliders
    std::unique_ptr<ContactTracker> _contacts;

    vec3 _gravity{0, -9.81f, 0};
    bool _queriesHitTriggers = true;
    std::array<LayerMask, layer::Count> _collisionMasks;
    std::vector<Collider*> _colliders;  // registered; each knows its place (Collider::_slot)
    std::vector<CharacterController*> _controllers;
    std::vector<Rigidbody*> _bodies;
    std::vector<Collider*> _homeless;   // parts and followers of a body that left, rehomed at the next sync
    std::vector<Hit> _hits;             // what controllers touched since the last step
    std::vector<Transform*> _changed;   // scratch: the transforms changed since the last sync
    std::vector<CharacterController*> _resting;  // controllers at rest, until something near them changes
    int _fixedAdded = 0;                // fixed colliders that went in since the last step, not yet paired (AddFixed)
    int _pairedProxyId = 0;             // broadphase proxies up to this id have been paired
    int _rebuildFixedIn = 0;            // steps until the fixed objects' tree is rebuilt; 0: not due
};

}  // namespace ovelka
