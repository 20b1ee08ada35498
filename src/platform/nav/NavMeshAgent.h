// NavMeshAgent.h: a behaviour that walks its object along paths on the scene's navigation mesh.
//
// Paths are searched when the destination is set, so there is never a pending path: right after SetDestination
// the agent has its path (or knows it has none) and reports the remaining distance along it. The service
// (NavSystem) moves the transform each frame in step 6.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/TypeBuilder.h"

class dtPathCorridor;

namespace ovelka {

class DebugDraw;
class NavSystem;

enum class NavPathStatus { Complete, Partial, Invalid };  // Partial: the destination cannot be reached; the path
                                                           // ends at the reachable point nearest to it

class NavMeshAgent : public Behaviour {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;
    static void Reflect(TypeBuilder<NavMeshAgent>& t);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The largest values a scene may give (it fails to load beyond them); a negative one counts as 0.
    static constexpr float kMaxSpeed = 100, kMaxDistance = 1000, kMaxSize = 100;

    // Movement settings; negative values (and NaN) count as 0.
    float Speed() const { return _speed; }
    void SetSpeed(float metresPerSecond) { _speed = NonNegative(metresPerSecond); }
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float metresPerSecond2) { _acceleration = NonNegative(metresPerSecond2); }
    float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { _angularSpeed = NonNegative(degreesPerSecond); }
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float metres) { _stoppingDistance = NonNegative(metres); }
    float Radius() const { return _radius; }
    void SetRadius(float metres) { _radius = NonNegative(metres); }
    float Height() const { return _height; }
    void SetHeight(float metres) { _height = NonNegative(metres); }
    bool UpdateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool update) { _updateRotation = update; }
    // A stopped agent brakes and stands, keeping its path; clearing the flag walks on.
    bool IsStopped() const { return _isStopped; }
    void SetIsStopped(bool stopped) { _isStopped = stopped; }

    // Searches a path to target, or to the point of the mesh nearest to it. False when there is none (yet): an agent
    // that is not on the mesh keeps the destination and searches again once it is.
    bool SetDestination(vec3 target);
    // The destination as set; the agent's own position when it has none.
    vec3 Destination() const;
    // Where the path ends: the destination, or the reachable mesh point nearest to it.
    vec3 PathEnd() const;
    // Metres left along the path; 0 without a path.
    float RemainingDistance() const { return HasPath() ? _remaining : 0; }
    bool HasPath() const { return _hasPath && IsOnNavMesh(); }
    NavPathStatus PathStatus() const { return HasPath() ? _status : NavPathStatus::Invalid; }
    // Drops the path and the destination; the agent stands where it is.
    void ResetPath();
    // Puts the agent and its transform at the mesh point nearest to position at once, without a path. Off the
    // mesh the transform still goes there, the agent is off the mesh (one warning) and false is returned.
    bool Warp(vec3 position);
    bool IsOnNavMesh() const;

private:
    friend class NavSystem;
    static float NonNegative(float v) { return v >= 0 ? v : 0; }
    void Step(float dt);
    void DrawPath(DebugDraw& draw);
    void Unplace();
    bool Place(vec3 at);
    bool Repath();
    // Walks distance along the first n corners (in the mesh's corner buffer); returns the index of the first one it
    // did not reach.
    int MoveAlongPath(float distance, int n);
    void UpdateRemaining();
    int FindCorners(int max);
    void WriteTransform(vec3 position);
    void WarnOnce(bool& flag, const std::string& what, vec3 at);
    vec3 PlacementExtents() const;

    float _speed = 3.5f;             // [Limit: <= kMaxSpeed] [Units: m/s]
    float _angularSpeed = 120;       // turning toward the walking direction [Limit: <= 3600] [Units: deg/s]
    float _acceleration = 8;         // also the braking rate [Limit: <= 1000] [Units: m/s²]
    float _stoppingDistance = 0;     // stands this far short of the path's end [Limit: <= kMaxDistance] [Units: m]
    float _radius = 0.35f;           // [Limit: <= kMaxSize] [Units: m] with _height: how far from the mesh the agent
                                     // may stand
    float _height = 1.8f;            // [Limit: <= kMaxSize] [Units: m]
    bool _updateRotation = true;     // false: the agent leaves the transform's rotation alone

    NavSystem* _system = nullptr;
    std::unique_ptr<dtPathCorridor> _corridor;
    uint64_t _placedOn = 0;   // the mesh generation (NavSystem) the corridor is on; 0: none
    bool _wantsPath = false;  // a destination is set
    bool _hasPath = false;    // the corridor holds a path (on the mesh it is on)
    bool _isStopped = false;
    bool _offMeshWarned = false, _destinationWarned = false;
    NavPathStatus _status = NavPathStatus::Invalid;
    vec3 _destination{0};
    vec3 _written{0};  // the position last given to the transform; any other means it was moved from outside
    float _currentSpeed = 0;
    float _remaining = 0;
    // The corner the path turns at next, and the path's length from there on, as UpdateRemaining last found them:
    // while the next corner stays the same, the remaining distance needs no more corners.
    vec3 _nextCorner{0};
    float _beyond = 0;  // [Units: m]
};

}  // namespace ovelka
