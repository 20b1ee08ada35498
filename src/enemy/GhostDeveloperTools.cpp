/*
 * Shows the ghost's inner state to developers, as text in a panel and as lines in the world. Both
 * callbacks share one finder, which looks the ghost up when it holds none, and both read her
 * through const accessors, so they change nothing in her behaviour. SeesPlayer guards the sight
 * test for the panel and the drawing alike.
 */
#include "GhostDeveloperTools.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <memory>

#include "Ovelka.h"
#include "platform/core/Engine.h"
#include "platform/render/DeveloperTools.h"

namespace ovelka {

namespace {

constexpr Color kSight{0.3f, 0.6f, 1, 1}, kSeen{0.2f, 1, 0.2f, 1}, kAttack{1, 0.2f, 0.2f, 1};
constexpr Color kRing{0.8f, 0.8f, 0.8f, 1}, kNext{1, 0.9f, 0.1f, 1}, kNoise{1, 0.4f, 0.9f, 1};
constexpr int kArcSegments = 24;

// The ghost of the scene, found once and kept while she lives.
struct GhostFinder {
    Engine& engine;
    Ref<Ovelka> ghost;
    Ovelka* Get() {
        // Runs again on each call until a ghost is found, and once more after the kept one is
        // destroyed, for example on a scene change.
        if (!ghost) ghost = engine.scene().FindObjectOfType<Ovelka>(true);
        return ghost.Get();
    }
};

// A circle on the horizontal plane through centre.
void Circle(DebugDraw& draw, vec3 centre, float radius, Color color) {
    for (int i = 0; i < kArcSegments; ++i) {
        // Angle 0 points along +z, and each of the 24 segments spans 15 degrees. The last one ends
        // at a full turn, which closes the circle.
        const float a0 = glm::two_pi<float>() * float(i) / kArcSegments;
        const float a1 = glm::two_pi<float>() * float(i + 1) / kArcSegments;
        draw.AddLine(centre + radius * vec3(std::sin(a0), 0, std::cos(a0)),
                     centre + radius * vec3(std::sin(a1), 0, std::cos(a1)), color);
    }
}

// Two bars of 2 × size on the ground and a mast as high: size 0.5 gives 1 m each way.
void Cross(DebugDraw& draw, vec3 at, float size, Color color) {
    draw.AddLine(at - vec3(size, 0, 0), at + vec3(size, 0, 0), color);
    draw.AddLine(at - vec3(0, 0, size), at + vec3(0, 0, size), color);
    draw.AddLine(at, at + vec3(0, 2 * size, 0), color);
}

// Start fetches the agent together with the player's controller that the sight test uses, so
// without an agent the test must not run.
bool SeesPlayer(const Ovelka& ghost) { return ghost.Agent() && ghost.PlayerTransform() && ghost.IsPlayerInSight(); }

// The cone she sees in, at the height of her sight ray: its two edges and its arc at the chase distance.
void SightCone(DebugDraw& draw, const Ovelka& ghost) {
    const Transform& t = ghost.transform();
    const vec3 eye = t.Position() + vec3(0, 1, 0);
    // Half the angle lies on each side: 90 degrees gives 45 left and 45 right. The cap at 360
    // keeps the arc from overlapping itself.
    const float half = std::min(ghost.FieldOfViewAngle(), 360.0f) * 0.5f, range = ghost.ChaseDistance();
    const Color color = SeesPlayer(ghost) ? kSeen : kSight;
    const auto edge = [&](float degrees) {
        return eye + glm::angleAxis(glm::radians(degrees), axis::Up) * t.Forward() * range;
    };
    // At a half angle of 180 both edges would fall on the same line behind her, so only the closed
    // arc is drawn.
    if (half < 180) {
        draw.AddLine(eye, edge(-half), color);
        draw.AddLine(eye, edge(half), color);
    }
    for (int i = 0; i < kArcSegments; ++i)
        draw.AddLine(edge(-half + 2 * half * float(i) / kArcSegments),
                     edge(-half + 2 * half * float(i + 1) / kArcSegments), color);
    if (const Transform* player = ghost.PlayerTransform()) draw.AddLine(eye, player->Position(), color);
}

void DrawGhost(DebugDraw& draw, const Ovelka& ghost) {
    // An inactive ghost is not drawn, though the panel still lists her as inactive.
    if (!ghost.gameObject().ActiveInHierarchy()) return;
    const vec3 p = ghost.transform().Position();
    SightCone(draw, ghost);
    Circle(draw, p, ghost.AttackDistance(), kAttack);
    const auto& ring = ghost.Waypoints();
    for (size_t i = 0; i < ring.size(); ++i) {
        const Transform* a = ring[i].Get();
        // The modulo joins the last waypoint to the first: of four, index 3 connects to 0. A null
        // waypoint leaves out the lines on both its sides.
        const Transform* b = ring[(i + 1) % ring.size()].Get();
        if (a && b && ring.size() > 1) draw.AddLine(a->Position(), b->Position(), kRing);
    }
    // GoToNextWaypoint advances the index as soon as it sets a destination, so on patrol the cross
    // marks the waypoint after the one she is walking to.
    if (!ring.empty())
        if (const Transform* next = ring[size_t(ghost.CurrentWaypointIndex()) % ring.size()].Get())
            Cross(draw, next->Position(), 0.5f, kNext);
    if (const NavMeshAgent* agent = ghost.Agent(); agent && agent->HasPath()) {
        draw.AddLine(p, agent->PathEnd(), kNext);
        Cross(draw, agent->PathEnd(), 0.25f, kNext);
    }
    // The last noise location keeps its value after the search, so the cross appears only while it
    // matters.
    if (ghost.CurrentState() == Ovelka::State::Investigate || ghost.NoiseAlert())
        Cross(draw, ghost.LastNoiseLocation(), 0.4f, kNoise);
}

const char* YesNo(bool b) { return b ? "yes" : "no"; }

void FillPanel(render::DevPanel& panel, const Ovelka& ghost) {
    const GameObject& object = ghost.gameObject();
    const vec3 p = ghost.transform().Position();
    panel.Add("object", "%s%s", object.Name().c_str(), object.ActiveInHierarchy() ? "" : " (inactive)");
    const std::string_view state = EnumName(ghost.CurrentState());
    // A string_view need not end in a null character, so its length is passed as the precision.
    panel.Add("state", "%.*s", int(state.size()), state.data());
    panel.Add("position", "%.2f %.2f %.2f", p.x, p.y, p.z);
    if (const Transform* player = ghost.PlayerTransform())
        panel.Add("player", "%.2f m away, %s", glm::distance(p, player->Position()),
                  SeesPlayer(ghost) ? "in sight" : "not in sight");
    panel.Add("sight", "%.0f degrees, %.1f m; attack at %.1f m", ghost.FieldOfViewAngle(), ghost.ChaseDistance(),
              ghost.AttackDistance());
    const vec3 noise = ghost.LastNoiseLocation();
    panel.Add("noise alert", "%s, last noise at %.2f %.2f %.2f", YesNo(ghost.NoiseAlert()), noise.x, noise.y,
              noise.z);
    const auto& ring = ghost.Waypoints();
    if (!ring.empty()) {
        const int next = ghost.CurrentWaypointIndex();
        const Transform* t = ring[size_t(next) % ring.size()].Get();
        panel.Add("next waypoint", "%d of %zu: %s", next, ring.size(), t ? t->gameObject().Name().c_str() : "none");
    }
    if (const NavMeshAgent* agent = ghost.Agent(); agent && agent->HasPath()) {
        const vec3 end = agent->PathEnd();
        // Indexed by the numeric value of the path status, so the order must match that enum and a
        // new status needs an entry here.
        static constexpr const char* kStatus[] = {"complete", "partial", "invalid"};
        panel.Add("walking to", "%.2f %.2f %.2f, %.2f m left, %s path", end.x, end.y, end.z,
                  agent->RemainingDistance(), kStatus[int(agent->PathStatus())]);
        panel.Add("speed", "%.1f m/s", agent->Speed());
    } else {
        panel.Add("walking to", "nowhere");
    }
}

}  // namespace

void AddGhostDeveloperTools(Engine& engine, render::DeveloperTools& tools) {
    // Shared by both callbacks and kept alive by them after this function returns. It holds the
    // engine by reference, so the engine must outlive the tools.
    auto finder = std::make_shared<GhostFinder>(GhostFinder{engine, {}});
    tools.AddPanel("Ghost", [finder](render::DevPanel& panel) {
        if (const Ovelka* ghost = finder->Get()) FillPanel(panel, *ghost);
        else panel.Add("object", "no ghost in this scene");
    });
    tools.AddDrawing("ghost", [finder](DebugDraw& draw) {
        if (const Ovelka* ghost = finder->Get()) DrawGhost(draw, *ghost);
    });
}

}  // namespace ovelka
