/*
 * Sends the navigation agent after the player every frame and turns the object toward the player
 * every physics step. Both work on the horizontal plane.
 */
#include "Enemy.h"

#include "platform/core/Engine.h"
#include "player/PhysicsFirstPersonController.h"

namespace ovelka {

void Enemy::Reflect(TypeBuilder<Enemy>& t) { t.Field("_player", &Enemy::_player).Method("FacePlayer", &Enemy::FacePlayer); }

void Enemy::Awake() { _navMeshAgent = GetComponent<NavMeshAgent>(); }

void Enemy::Update() {
    if (!_navMeshAgent || !_player) return;
    const vec3 p = _player->transform().Position();
    // Keeps the enemy's own height: a player at (4, 3, 7) and an enemy at height 0 give (4, 0, 7).
    _navMeshAgent->SetDestination(vec3(p.x, transform().Position().y, p.z));
}

void Enemy::FixedUpdate() { FacePlayer(); }

void Enemy::FacePlayer() {
    if (!_player) return;
    const vec3 p = _player->transform().Position(), e = transform().Position();
    const vec3 direction(p.x - e.x, 0, p.z - e.z);
    engine().debugDraw().AddLine(e, e + direction, Color{0, 1, 0, 1});
    // Straight above or below: no horizontal direction to face; the rotation stays.
    if (glm::dot(direction, direction) < 1e-12f) return;
    // LookRotation aims +z at the player; the 270 degree yaw, applied first, brings local +x onto
    // +z.
    transform().SetRotation(LookRotation(direction, axis::Up) * FromEuler(vec3(0, 270, 0)));
}

}  // namespace ovelka
