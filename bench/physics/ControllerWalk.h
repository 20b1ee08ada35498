// ControllerWalk.h: a benchmark's iterations as moves of a character controller on its own object, walking a wide
// circle (5 m) at running pace, pressed to the floor, at 60 moves a second, with a frame now and then that takes in
// the touches; the object is destroyed after. Counts the allocations per move. Beside it, the bare Bullet sweep of
// the same capsule that a move starts with.
#pragma once

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/AllocationCounter.h"

namespace ovelka::bench {

inline void WalkController(benchmark::State& state, Engine& engine, ManualClock& clock, CharacterController& c) {
    long moves = 0, allocations = 0;
    for (auto _ : state) {
        const float a = float(moves) * 0.01f;
        const vec3 step = vec3(std::cos(a) * 3, -1, std::sin(a) * 3) / 60.0f;
        const long before = test::Allocations();
        c.Move(step);
        allocations += test::Allocations() - before;
        if (++moves % 64 == 0) {
            state.PauseTiming();
            clock.Advance(0.02);
            engine.Frame();
            state.ResumeTiming();
        }
    }
    state.counters["allocs/move"] = double(allocations) / double(moves);
    engine.scene().Destroy(&c.gameObject());
    clock.Advance(0.02);
    engine.Frame();
}

// A benchmark's iterations as bare capsule sweeps (radius, cylinder height) from start, 5 cm along a turning
// heading, in the world's own Bullet world.
inline void SweepCapsule(benchmark::State& state, PhysicsWorld& world, float radius, float height, vec3 start) {
    btCapsuleShape capsule(radius, height);
    long sweeps = 0;
    for (auto _ : state) {
        const float a = float(sweeps++) * 0.01f;
        const btTransform from(btQuaternion::getIdentity(), btVector3(start.x, start.y, start.z));
        const btTransform to(btQuaternion::getIdentity(),
                             btVector3(start.x + std::cos(a) * 0.05f, start.y, start.z + std::sin(a) * 0.05f));
        btCollisionWorld::ClosestConvexResultCallback cb(from.getOrigin(), to.getOrigin());
        world.Native().convexSweepTest(&capsule, from, to, cb);
        benchmark::DoNotOptimize(cb.m_closestHitFraction);
    }
}

}  // namespace ovelka::bench
