/*
 * Walks an object over a Detour navigation mesh, using a corridor that holds the agent's position
 * and the polygons ahead of it. Place puts the corridor on the mesh, Repath fills it with a path,
 * and Step then moves along its corners and copies the result to the transform. A destination
 * outlives the path: losing the mesh or being moved drops only the path, and the next Step that
 * finds the mesh again searches anew. The corner buffer belongs to the mesh, so its contents last
 * only until the next FindCorners.
 */
#include "NavMeshAgent.h"

#include <DetourPathCorridor.h>

#include <cstdio>

#include "NavMesh.h"
#include "NavSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace ovelka {

namespace {

// Boxes searched, smallest first, for the mesh point nearest to a destination. [Units: m, half extents]
constexpr vec3 kDestinationSearch[] = {{1, 2, 1}, {5, 5, 5}, {25, 10, 25}};
constexpr float kMovedFromOutside = 1e-3f;  // a transform farther than this from where the agent put it was moved
constexpr float kBlocked = 1e-3f;           // a move that ends farther than this from its goal hit the mesh's edge
constexpr int kStepCorners = 3;  // corners a frame's walk looks at: the next, and those a short leg brings in reach

std::string Point(vec3 p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return buf;
}

}  // namespace

NavMeshAgent::NavMeshAgent() : _corridor(std::make_unique<dtPathCorridor>()) {
    _corridor->init(nav::NavMesh::kMaxPath);
}

// Defined here because the header only forward-declares dtPathCorridor, and unique_ptr needs the
// complete type to delete it.
NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
    // Only upper limits: a negative value is reported and read as 0 on the first frame.
    t.Field("_speed", &NavMeshAgent::_speed, {.max = kMaxSpeed, .units = "m/s"})
        .Field("_angularSpeed", &NavMeshAgent::_angularSpeed, {.max = 3600, .units = "deg/s"})
        .Field("_acceleration", &NavMeshAgent::_acceleration, {.max = 1000, .units = "m/s²"})
        .Field("_stoppingDistance", &NavMeshAgent::_stoppingDistance, {.max = kMaxDistance, .units = "m"})
        .Field("_radius", &NavMeshAgent::_radius, {.max = kMaxSize, .units = "m"})
        .Field("_height", &NavMeshAgent::_height, {.max = kMaxSize, .units = "m"})
        .Field("_updateRotation", &NavMeshAgent::_updateRotation);
}

void NavMeshAgent::Awake() {
    const std::pair<const char*, float*> fields[] = {{"_speed", &_speed},
                                                     {"_angularSpeed", &_angularSpeed},
                                                     {"_acceleration", &_acceleration},
                                                     {"_stoppingDistance", &_stoppingDistance},
                                                     {"_radius", &_radius},
                                                     {"_height", &_height}};
    // Written as a negated >= so that NaN, which fails every comparison, is also replaced by 0.
    for (auto [name, value] : fields)
        if (!(*value >= 0)) {
            char number[32];
            std::snprintf(number, sizeof number, "%g", *value);
            engine().log().Error("NavMeshAgent '" + gameObject().Name() + "': " + name + " is " + number +
                                 "; it must be 0 or more, using 0");
            *value = 0;
        }
}

void NavMeshAgent::OnEnable() {
    _system = engine().Get<NavSystem>();
    if (!_system) {
        engine().log().Error("NavMeshAgent '" + gameObject().Name() + "': no navigation service is installed");
        return;
    }
    _system->Add(*this);
}

// The destination survives disabling, so an agent enabled again is placed and searches its path on
// its next Step.
void NavMeshAgent::OnDisable() {
    if (_system) _system->Remove(*this);
    Unplace();
}

// Comparing generations takes agents off the mesh as soon as it is replaced, without telling each
// one; polygon references from the old mesh are then no longer followed.
bool NavMeshAgent::IsOnNavMesh() const { return _placedOn != 0 && _system && _placedOn == _system->MeshGeneration(); }

void NavMeshAgent::Unplace() {
    _placedOn = 0;
    _hasPath = false;
    _currentSpeed = 0;
}

// Half extents, so the default radius 0.35 and height 1.8 search 0.7 m sideways and 1.8 m up and
// down. The 0.1 m floor keeps the box from collapsing when a size is 0.
vec3 NavMeshAgent::PlacementExtents() const {
    const float r = glm::max(2 * _radius, 0.1f);
    return {r, glm::max(_height, 0.1f), r};
}

// Reads the position back because Step compares against what the transform returns, which may
// differ slightly from what it was given.
void NavMeshAgent::WriteTransform(vec3 position) {
    transform().SetPosition(position);
    _written = transform().Position();
}

void NavMeshAgent::WarnOnce(bool& flag, const std::string& what, vec3 at) {
    if (flag) return;
    flag = true;
    engine().log().Warning("NavMeshAgent '" + gameObject().Name() + "' " + what + " " + Point(at));
}

// Snaps the agent to the mesh and starts a corridor of one polygon there. Any old path is dropped
// but _wantsPath is left alone, so the caller decides whether to call Repath. On failure nothing
// is changed.
bool NavMeshAgent::Place(vec3 at) {
    nav::NavMesh* mesh = _system ? _system->Mesh() : nullptr;
    dtPolyRef ref = 0;
    vec3 onMesh;
    if (!mesh || !mesh->FindNearest(at, PlacementExtents(), ref, onMesh)) return false;
    _corridor->reset(ref, &onMesh.x);
    _placedOn = _system->MeshGeneration();
    _hasPath = false;
    _offMeshWarned = false;
    WriteTransform(onMesh);
    return true;
}

bool NavMeshAgent::SetDestination(vec3 target) {
    // Setting the same destination every frame costs no search while its path lasts, even a
    // partial one. After a failed search HasPath is false, so the same call tries again.
    if (_wantsPath && HasPath() && target == _destination) return true;
    _destination = target;
    _wantsPath = true;
    if (!IsOnNavMesh() && !Place(transform().Position())) {
        _hasPath = false;
        return false;
    }
    return Repath();
}

vec3 NavMeshAgent::Destination() const { return _wantsPath ? _destination : transform().Position(); }

vec3 NavMeshAgent::PathEnd() const { return HasPath() ? nav::ToVec(_corridor->getTarget()) : Destination(); }

void NavMeshAgent::ResetPath() {
    _wantsPath = false;
    _hasPath = false;
    // Shrinks the corridor to the polygon underfoot, so its target no longer lies at the old
    // path's end.
    if (IsOnNavMesh()) _corridor->reset(_corridor->getFirstPoly(), _corridor->getPos());
}

bool NavMeshAgent::Warp(vec3 position) {
    _wantsPath = false;
    _hasPath = false;
    _currentSpeed = 0;
    _placedOn = 0;
    if (Place(position)) return true;
    // Off the mesh the transform still gets the exact position; _placedOn stays 0, so each Step
    // tries to place the agent from there.
    WriteTransform(position);
    if (_system && _system->Mesh()) WarnOnce(_offMeshWarned, "was warped off the navigation mesh, to", position);
    return false;
}

// Needs an agent that is on the mesh: it uses the mesh without a null check and starts from the
// corridor's first polygon. _hasPath is cleared first, so any early return leaves the agent
// without a path.
bool NavMeshAgent::Repath() {
    nav::NavMesh& mesh = *_system->Mesh();
    _hasPath = false;
    dtPolyRef endRef = 0;
    vec3 end;
    bool found = false;
    // The boxes reach 1, 5 and then 25 m sideways. Stopping at the first hit keeps a wide search
    // from running when mesh lies close by.
    for (const vec3& box : kDestinationSearch)
        if ((found = mesh.FindNearest(_destination, box, endRef, end))) break;
    if (!found) {
        WarnOnce(_destinationWarned, "has a destination too far from the navigation mesh:", _destination);
        return false;
    }
    auto path = mesh.PathBuffer();
    int count = 0;
    const dtStatus status = mesh.Query().findPath(_corridor->getFirstPoly(), endRef, _corridor->getPos(), &end.x,
                                                  &mesh.Filter(), path.data(), &count, int(path.size()));
    if (dtStatusFailed(status) || count == 0) return false;
    // For an unreachable goal Detour returns the path to the closest polygon it found, so a last
    // polygon other than endRef marks a partial path. The end point is then pulled onto that
    // polygon, because the corridor's target must lie in its last one.
    const bool partial = path[size_t(count - 1)] != endRef;
    if (partial) mesh.Query().closestPointOnPoly(path[size_t(count - 1)], &end.x, &end.x, nullptr);
    _corridor->setCorridor(&end.x, path.data(), count);
    _hasPath = true;
    _destinationWarned = false;
    _status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    UpdateRemaining();
    return true;
}

int NavMeshAgent::FindCorners(int max) {
    nav::NavMesh& mesh = *_system->Mesh();
    auto& c = mesh.CornerBuffer();
    return _corridor->findCorners(c.verts, c.flags, c.polys, max, &mesh.Query(), &mesh.Filter());
}

// With corners 3 m and then 4 m further on, _remaining is 7 and _beyond is 4. After 1 m of walking
// Step gets 2 + 4 = 6 without going through the corners again.
void NavMeshAgent::UpdateRemaining() {
    const int n = FindCorners(nav::NavMesh::kMaxCorners);
    const auto& c = _system->Mesh()->CornerBuffer();
    const vec3 at = nav::ToVec(_corridor->getPos());
    vec3 from = at;
    float length = 0;
    for (int i = 0; i < n; ++i) {
        const vec3 corner = nav::ToVec(&c.verts[3 * i]);
        length += glm::distance(from, corner);
        from = corner;
    }
    // More corners than were looked at: the rest is counted as the straight line to the end.
    if (n == nav::NavMesh::kMaxCorners && !(c.flags[n - 1] & DT_STRAIGHTPATH_END))
        length += glm::distance(from, nav::ToVec(_corridor->getTarget()));
    _remaining = length;
    _nextCorner = n > 0 ? nav::ToVec(c.verts) : at;
    _beyond = length - glm::distance(at, _nextCorner);
}

int NavMeshAgent::MoveAlongPath(float distance, int n) {
    nav::NavMesh& mesh = *_system->Mesh();
    const auto& c = mesh.CornerBuffer();
    vec3 at = nav::ToVec(_corridor->getPos());
    int i = 0;
    for (; i < n && distance > 0; ++i) {
        const vec3 corner = nav::ToVec(&c.verts[3 * i]);
        const float length = glm::distance(at, corner);
        // Scaling happens only when length exceeds a positive distance, so the division never
        // meets a zero length.
        const vec3 goal = length > distance ? at + (corner - at) * (distance / length) : corner;
        _corridor->movePosition(&goal.x, &mesh.Query(), &mesh.Filter());
        const bool reached = length <= distance;
        distance -= glm::min(length, distance);
        at = nav::ToVec(_corridor->getPos());
        // Heights are left out because movePosition fits the point to the mesh surface. Leaving by
        // break skips ++i, so i still names the corner not reached. With 0.5 m to walk and corners
        // 0.2 m and then 1 m apart, the second pass goes 0.3 m and 1 is returned.
        if (glm::distance(vec2(at.x, at.z), vec2(goal.x, goal.z)) > kBlocked || !reached) break;
    }
    return i;
}

void NavMeshAgent::Step(float dt) {
    // Something else moved the object, so the corridor no longer matches it; the agent is placed
    // again from where it now stands.
    if (IsOnNavMesh() && glm::distance(transform().Position(), _written) > kMovedFromOutside) Unplace();
    if (!IsOnNavMesh()) {
        const vec3 at = transform().Position();
        if (!Place(at)) {
            WarnOnce(_offMeshWarned,
                     _system->Mesh() ? "is not on the navigation mesh; it stands still, at"
                                     : "has no navigation mesh to walk on; it stands still, at",
                     at);
            return;
        }
        if (_wantsPath) Repath();
    }
    // Placement and the path search above still happen in a frame without time; only walking is
    // skipped.
    if (dt <= 0) return;

    // Speed toward the set speed, braking so as to stand at the stopping distance.
    float wanted = 0;
    if (_hasPath && !_isStopped) {
        const float ahead = _remaining - _stoppingDistance;
        // From v² = 2·a·d: at 8 m/s² with 0.25 m left the limit is 2 m/s, while at 1 m it is 4 and
        // the default _speed of 3.5 applies.
        if (ahead > 0) wanted = glm::min(_speed, std::sqrt(2 * _acceleration * ahead));
    }
    _currentSpeed = _hasPath ? MoveTowards(_currentSpeed, wanted, _acceleration * dt) : 0;
    // Caps the step so that a long frame cannot overshoot: 3.5 m/s over 0.1 s is 0.35 m, but with
    // 0.2 m left the agent walks 0.2.
    const float travel = glm::min(_currentSpeed * dt, glm::max(_remaining - _stoppingDistance, 0.0f));
    if (travel <= 0) {
        _currentSpeed = 0;
        return;
    }

    const vec3 from = nav::ToVec(_corridor->getPos());
    // Corners once a frame, only those a frame's walk may reach; all of them again only when the next one changes.
    const int n = FindCorners(kStepCorners);
    const int ahead = MoveAlongPath(travel, n);
    const vec3 to = nav::ToVec(_corridor->getPos());
    const auto& c = _system->Mesh()->CornerBuffer();
    // ahead equals n when all the corners were passed, and that entry must not be read. The exact
    // comparison is enough, since a mismatch only costs a full UpdateRemaining.
    if (ahead < n && nav::ToVec(&c.verts[3 * ahead]) == _nextCorner)
        _remaining = glm::distance(to, _nextCorner) + _beyond;
    else
        UpdateRemaining();
    WriteTransform(to);
    const vec3 flat(to.x - from.x, 0, to.z - from.z);
    // The limit is on the squared length, about 0.01 mm of movement, and keeps normalize away from
    // a zero vector. Height is left out of the direction so that slopes do not tilt it.
    if (_updateRotation && glm::dot(flat, flat) > 1e-10f)
        transform().SetRotation(
            RotateTowards(transform().Rotation(), LookRotation(glm::normalize(flat)), _angularSpeed * dt));
}

void NavMeshAgent::DrawPath(DebugDraw& draw) {
    if (!HasPath()) return;
    const int n = FindCorners(nav::NavMesh::kMaxCorners);
    const auto& c = _system->Mesh()->CornerBuffer();
    vec3 from = nav::ToVec(_corridor->getPos());
    for (int i = 0; i < n; ++i) {
        const vec3 corner = nav::ToVec(&c.verts[3 * i]);
        draw.AddLine(from, corner, {1, 0.8f, 0.1f, 1});
        from = corner;
    }
}

}  // namespace ovelka
