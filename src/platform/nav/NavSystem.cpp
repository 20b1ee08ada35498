/*
 * Holds plain pointers to the active mesh and the enabled agents, steps the agents each frame and
 * then draws the debug layers that are switched on.
 */
#include "NavSystem.h"

#include <algorithm>

#include "NavDebugDraw.h"
#include "NavMeshAgent.h"
#include "platform/core/Engine.h"

namespace ovelka {

void NavSystem::SetMesh(NavMeshSurface* owner, nav::NavMesh* mesh) {
    _owner = owner;
    _mesh = mesh;
    ++_generation;
}

void NavSystem::Add(NavMeshAgent& agent) {
    if (std::find(_agents.begin(), _agents.end(), &agent) == _agents.end()) _agents.push_back(&agent);
}

void NavSystem::Remove(NavMeshAgent& agent) { std::erase(_agents, &agent); }

void NavSystem::Animate(float dt) {
    // Agents are stepped even when there is no mesh; only the drawing below needs one.
    for (NavMeshAgent* a : _agents) a->Step(dt);
    DebugDraw& draw = _engine.debugDraw();
    if (!_mesh) return;
    if (draw.Wants(DebugDraw::Layer::NavMesh)) nav::DrawNavMesh(draw, *_mesh);
    if (draw.Wants(DebugDraw::Layer::AgentPaths))
        for (NavMeshAgent* a : _agents)
            if (a->IsOnNavMesh()) a->DrawPath(draw);
}

}  // namespace ovelka
