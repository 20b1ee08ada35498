// NavSystem.h: the navigation service: the scene's active mesh and its agents, moved in frame step 6 (Animate).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/System.h"

namespace ovelka {

class Engine;
class NavMeshAgent;
class NavMeshSurface;
namespace nav {
class NavMesh;
}

class NavSystem : public System {
public:
    explicit NavSystem(Engine& engine) : _engine(engine) {}

    // The mesh agents walk on, owned by its surface; null when the scene has none. Every change starts a new
    // generation: agents placed on an earlier one step onto the new mesh afresh.
    void SetMesh(NavMeshSurface* owner, nav::NavMesh* mesh);
    nav::NavMesh* Mesh() const { return _mesh; }
    NavMeshSurface* MeshOwner() const { return _owner; }
    uint64_t MeshGeneration() const { return _generation; }

    // Called by agents when they are enabled and disabled.
    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);

    // Moves every agent along its path; draws the mesh and the paths when debug drawing is on.
    void Animate(float dt) override;

private:
    Engine& _engine;
    NavMeshSurface* _owner = nullptr;
    nav::NavMesh* _mesh = nullptr;
    uint64_t _generation = 1;
    std::vector<NavMeshAgent*> _agents;
};

}  // namespace ovelka
