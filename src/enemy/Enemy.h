// Enemy.h: a bare pursuer of the rigid-body player rig: walks toward it on the navigation mesh and turns its local
// +x axis toward it every physics step.
#pragma once

#include "platform/core/TypeBuilder.h"
#include "platform/nav/NavMeshAgent.h"

namespace ovelka {

class PhysicsFirstPersonController;

class Enemy : public Behaviour {
public:
    static void Reflect(TypeBuilder<Enemy>& t);
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void FacePlayer();

private:
    Ref<PhysicsFirstPersonController> _player;
    Ref<NavMeshAgent> _navMeshAgent;  // on the own object, taken on creation
};

}  // namespace ovelka
