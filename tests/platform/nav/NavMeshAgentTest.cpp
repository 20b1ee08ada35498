/*
 * Runs a NavMeshAgent frame by frame on small box-built floors and checks where it stands, how far
 * it still has to go and what it logs. Most tests build a Walker, which bakes the floor and puts
 * the agent on it, then set a destination and step the world until the remaining distance is zero
 * or a fixed number of frames has passed. The expected values come from plane geometry and from
 * constant acceleration at 60 frames per second. The order matters: the mesh exists only after the
 * surface's first frame, so a destination given earlier is kept but yields no path yet.
 */
#include <gtest/gtest.h>

#include <optional>

#include "NavFixtures.h"
#include "platform/core/SceneFile.h"

using namespace ovelka;
using namespace ovelka::test;

namespace {

constexpr float kMargin = 0.25f;  // the mesh keeps about the agent radius (0.35 m) from every edge

// Projects p onto the line through a and b and clamps the result to the segment, so that past an
// end the distance is to that end. For p (9, 3) and the edge from (8, 2) to (0, 2), t is -8 / 64,
// clamped to 0, and the answer is the 1.41 m to (8, 2). The ends must differ, or the division is
// by zero.
float FromSegment(vec2 p, vec2 a, vec2 b) {
    const vec2 ab = b - a;
    const float t = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::distance(p, a + t * ab);
}

// Inside the L-shaped corridor, at least kMargin from its edges.
bool InCorridor(vec3 p) {
    // The y of q is the world's z; heights play no part here.
    const vec2 q(p.x, p.z);
    // The two legs overlap in the square where they meet, x 8 to 10 and z 0 to 2, so no seam is
    // left between them.
    const bool inside = (q.x >= 0 && q.x <= 10 && q.y >= 0 && q.y <= 2) || (q.x >= 8 && q.x <= 10 && q.y >= 0 && q.y <= 10);
    // Corners in order round the L, with (8, 2) the inner one; the modulo below joins the last
    // corner to the first.
    const vec2 outline[] = {{0, 0}, {10, 0}, {10, 10}, {8, 10}, {8, 2}, {0, 2}};
    float nearest = 100;
    for (size_t i = 0; i < std::size(outline); ++i)
        nearest = glm::min(nearest, FromSegment(q, outline[i], outline[(i + 1) % std::size(outline)]));
    // The distance to the outline has no sign, so a point well outside would also pass the margin;
    // the inside test rules that out.
    return inside && nearest >= kMargin;
}

// Horizontal distance: the mesh lies up to one cell height (0.05 m) above the floor it was baked from.
float Flat(vec3 a, vec3 b) { return glm::distance(vec2(a.x, a.z), vec2(b.x, b.z)); }

// Chebyshev distance from the pillar's axis: 1 at its faces.
float FromPillar(vec3 p) { return glm::max(glm::abs(p.x - 5), glm::abs(p.z - 5)); }

// A world with one agent on a baked mesh. The agent belongs to the world's scene, so the pointer
// is good only as long as the Walker lives.
struct Walker {
    NavWorld world;
    NavMeshAgent* agent = nullptr;

    // The geometry and the surface come before the frame that bakes them. The start may lie off
    // the mesh, as some tests want, so whether the agent got onto it is left to the caller.
    Walker(void (*build)(NavWorld&), vec3 start) {
        build(world);
        world.Surface();
        agent = &world.Agent(start);
        world.Frames();  // the surface's first frame builds the mesh; the agent steps onto it
    }
    vec3 Position() const { return agent->transform().Position(); }
    // The remaining distance is 0 without a path too, so HasPath has to tell arrival from having
    // nowhere to go. The default limit of 1800 frames is 30 seconds of walking.
    bool Arrive(int maxFrames = 60 * 30) {
        return world.RunUntil([&] { return agent->HasPath() && agent->RemainingDistance() == 0; }, maxFrames);
    }
};

}  // namespace

TEST(NavMeshAgent, WalksRoundACornerWhileTheRemainingDistanceShrinksToZero) {
    Walker w(BuildCorridor, {1, 0, 1});
    NavMeshAgent& agent = *w.agent;
    ASSERT_TRUE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.RemainingDistance(), 0);

    const vec3 goal{9, 0, 9};
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_TRUE(agent.HasPath());
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    EXPECT_EQ(agent.Destination(), goal);
    // The straight line leaves the corridor; the path bends at the inner corner, near (8.4, 1.6).
    const float expected = glm::distance(vec3(1, 0, 1), vec3(8.4f, 0, 1.6f)) + glm::distance(vec3(8.4f, 0, 1.6f), goal);
    // Both legs are about 7.42 m, so the expected length is about 14.85 m, while the straight line
    // to the goal is only 11.3 m. A path that ignored the corner would miss the tolerance.
    EXPECT_NEAR(agent.RemainingDistance(), expected, 0.3f);

    // These start from the state before the walk. RunUntil asks its condition before it steps a
    // frame, so the first call compares the start with itself and adds nothing.
    float last = agent.RemainingDistance(), nearestToCorner = 100, worstShrink = 0;
    vec3 lastPosition = w.Position();
    int frames = 0, outside = 0, growing = 0;
    const bool arrived = w.world.RunUntil([&] {
        const vec3 p = w.Position();
        outside += !InCorridor(p);
        nearestToCorner = glm::min(nearestToCorner, glm::distance(vec2(p.x, p.z), vec2(8, 2)));
        // The small slack absorbs float rounding, so that only real growth of the distance counts.
        growing += agent.RemainingDistance() > last + 1e-4f;
        // Each frame the distance left shrinks by the way walked, past the corner too.
        worstShrink = glm::max(worstShrink, std::abs(last - agent.RemainingDistance() - glm::distance(lastPosition, p)));
        last = agent.RemainingDistance();
        lastPosition = p;
        ++frames;
        return agent.RemainingDistance() == 0;
    });
    ASSERT_TRUE(arrived);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(growing, 0);
    EXPECT_LT(worstShrink, 5e-3f);
    // With the mesh kept 0.4 m from both edges, the bend at (8.4, 1.6) is 0.57 m from the corner
    // at (8, 2). The limit of 0.8 m shows that the agent cuts the corner closely and does not
    // swing wide.
    EXPECT_LT(nearestToCorner, 0.8f);
    EXPECT_LT(Flat(w.Position(), goal), 0.05f);
    // Flat leaves height out, so it is checked here, with one cell height of 0.05 m allowed and a
    // little for rounding.
    EXPECT_NEAR(w.Position().y, 0, 0.051f);
    // Default speed 3.5 m/s, acceleration 8 m/s²: the walk takes about length / speed plus the ramps.
    EXPECT_NEAR(frames / 60.0, expected / 3.5 + 3.5 / 8, 0.25);
    // Arriving does not drop the path; Walker::Arrive relies on this.
    EXPECT_TRUE(agent.HasPath());

    // It stays there.
    w.world.Frames(30);
    EXPECT_LT(Flat(w.Position(), goal), 0.05f);
}

// The call returns false because there is nothing to plan on yet, but the agent keeps the goal and
// plans by itself once the mesh is there. Waiting for the mesh this way logs no warning.
TEST(NavMeshAgent, DestinationSetBeforeTheMeshExistsIsWalkedOnceItDoes) {
    NavWorld world;
    BuildCorridor(world);
    world.Surface();
    NavMeshAgent& agent = world.Agent({1, 0, 1});
    EXPECT_FALSE(agent.SetDestination({9, 0, 9}));  // the surface builds its mesh on its first frame
    EXPECT_EQ(agent.Destination(), vec3(9, 0, 9));
    world.Frames();
    EXPECT_TRUE(agent.HasPath());
    EXPECT_TRUE(world.RunUntil([&] { return agent.RemainingDistance() == 0; }));
    EXPECT_LT(Flat(agent.transform().Position(), {9, 0, 9}), 0.05f);
    EXPECT_EQ(world.WarningsAndErrors(), 0u);
}

// Start and goal face each other across the pillar, 8 m apart in a straight line.
TEST(NavMeshAgent, GoesRoundAPillarWithoutEnteringIt) {
    Walker w(BuildRoomWithPillar, {1, 0, 5});
    ASSERT_TRUE(w.agent->SetDestination({9, 0, 5}));
    // The shortest way round passes the corners of the pillar's 0.4 m rim: two slanted legs of
    // 2.95 m and 2.8 m alongside, 8.7 m in all. Anything near 8 m would lead through the pillar.
    EXPECT_GT(w.agent->RemainingDistance(), 8.5f);
    float closest = 100;
    ASSERT_TRUE(w.world.RunUntil([&] {
        closest = glm::min(closest, FromPillar(w.Position()));
        return w.agent->RemainingDistance() == 0 && w.agent->HasPath();
    }));
    // FromPillar is 1 at the faces, so the margin is added to 1.
    EXPECT_GT(closest, 1 + kMargin);
    EXPECT_LT(Flat(w.Position(), vec3(9, 0, 5)), 0.05f);
}

// The stopping distance is measured along the path, not through the air. For the goal round the
// corner, the last leg from (8.4, 1.6) to (9, 3) takes 1.52 m of the 4 m, so the agent halts on
// the first leg near (5.9, 1.4), only about 3.5 m from the goal in a straight line.
TEST(NavMeshAgent, StandsAtTheStoppingDistanceAlongThePath) {
    struct Case {
        float stopping;
        vec3 goal;
        std::optional<vec3> standsAt;  // on a straight path: the point stopping metres before the goal
    } cases[] = {
        {0, {7, 0, 1}, vec3{7, 0, 1}},
        {1, {7, 0, 1}, vec3{6, 0, 1}},
        {2.5f, {7, 0, 1}, vec3{4.5f, 0, 1}},
        {4, {9, 0, 3}, std::nullopt},  // round the corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stopping distance " << c.stopping);
        Walker w(BuildCorridor, {1, 0, 1});
        w.agent->SetStoppingDistance(c.stopping);
        ASSERT_TRUE(w.agent->SetDestination(c.goal));
        vec3 before = w.Position();
        int frames = 0;
        ASSERT_TRUE(w.world.RunUntil([&] {
            const vec3 now = w.Position();
            // The counter moves only on polls where the agent has not moved, and it takes eleven
            // of them to end the wait. The very first poll is one of these, since before was read
            // just ahead of it, so a single still poll must not be enough.
            const bool still = glm::distance(now, before) < 1e-5f && ++frames > 10;
            before = now;
            return still;
        }));
        const vec3 stood = w.Position();
        EXPECT_NEAR(w.agent->RemainingDistance(), c.stopping, 0.05f);
        EXPECT_TRUE(w.agent->HasPath());
        if (c.standsAt) {
            EXPECT_LT(Flat(stood, *c.standsAt), 0.1f);
        } else {
            // Measured along the bent path, which is longer than the straight line.
            EXPECT_LT(Flat(stood, c.goal), c.stopping - 0.2f);
        }
        w.world.Frames(30);
        // Exact equality on purpose: an agent that crept on or jittered about its halting point
        // would fail.
        EXPECT_EQ(w.Position(), stood);
    }
}

TEST(NavMeshAgent, AcceleratesToItsSpeedAndNeverExceedsIt) {
    struct Case {
        float speed, acceleration, seconds;
    } cases[] = {{2, 8, 0.5f}, {5, 2, 1.0f}, {3.5f, 100, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", acceleration " << c.acceleration);
        Walker w(BuildCorridor, {0.5f, 0, 1});
        w.agent->SetSpeed(c.speed);
        w.agent->SetAcceleration(c.acceleration);
        ASSERT_TRUE(w.agent->SetDestination({9.5f, 0, 1}));
        const vec3 start = w.Position();
        float fastest = 0;
        // Adding a half rounds to the nearest frame count, where a bare cast would cut a product
        // just under a whole number down by one.
        for (int i = 0; i < int(c.seconds * 60 + 0.5f); ++i) {
            const vec3 before = w.Position();
            w.world.Frames();
            // Metres per frame times 60 frames per second gives metres per second.
            fastest = glm::max(fastest, glm::distance(before, w.Position()) * 60);
        }
        const float ramp = c.speed / c.acceleration;
        // While still speeding up, the distance is half a t squared; later it is the ramp's
        // triangle plus the rest at full speed. Speed 2 with acceleration 8 ramps for 0.25 s, so
        // half a second gives 0.25 + 0.5 = 0.75 m. Speed 5 with acceleration 2 needs 2.5 s to
        // ramp, so one second gives 1 m.
        const float expected = c.seconds < ramp ? 0.5f * c.acceleration * c.seconds * c.seconds
                                                : 0.5f * c.speed * ramp + c.speed * (c.seconds - ramp);
        EXPECT_NEAR(glm::distance(start, w.Position()), expected, 0.1f);
        EXPECT_LE(fastest, c.speed + 1e-3f);
    }
}

TEST(NavMeshAgent, TurnsTowardItsWayAtTheAngularSpeed) {
    struct Case {
        float angularSpeed;
        bool updateRotation;
        float degreesLeftAfterOneSecond;  // between its facing and the walking direction
    } cases[] = {{90, true, 90}, {45, true, 135}, {360, true, 0}, {90, false, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angular speed " << c.angularSpeed << (c.updateRotation ? "" : ", fixed"));
        Walker w(BuildCorridor, {0.5f, 0, 1});
        // Turned directly away from its way, the agent has 180 degrees to make up. In one second
        // it covers 90 or 45 of them, or all at 360 degrees per second, where it must stop turning
        // on reaching its direction.
        w.agent->transform().SetEulerAngles({0, 270, 0});  // facing -x
        w.agent->SetAngularSpeed(c.angularSpeed);
        w.agent->SetUpdateRotation(c.updateRotation);
        // At 1 m/s the walk stays on the straight leg for the whole second, so the direction to
        // face does not change during the measurement.
        w.agent->SetSpeed(1);
        ASSERT_TRUE(w.agent->SetDestination({9.5f, 0, 1}));  // along +x
        w.world.Frames(60);
        // The tolerance of 2 degrees covers one frame of turning at 90 degrees per second, which
        // is 1.5 degrees.
        EXPECT_NEAR(AngleBetween(w.agent->transform().Rotation(), LookRotation(axis::Right)),
                    c.degreesLeftAfterOneSecond, 2);
    }
}

// Warp drops the path and the old goal, so the agent must not walk back to (9, 0, 9) in the frames
// that follow.
TEST(NavMeshAgent, WarpPlacesAgentAndTransformAtOnceWithoutAPath) {
    Walker w(BuildCorridor, {1, 0, 1});
    NavMeshAgent& agent = *w.agent;
    ASSERT_TRUE(agent.SetDestination({9, 0, 9}));
    w.world.Frames(20);

    ASSERT_TRUE(agent.Warp({9, 0, 8}));
    EXPECT_LT(Flat(w.Position(), vec3(9, 0, 8)), 0.05f);
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.RemainingDistance(), 0);
    // Without a path, the destination reads as the agent's own position.
    EXPECT_EQ(agent.Destination(), w.Position());
    w.world.Frames(30);
    EXPECT_LT(Flat(w.Position(), vec3(9, 0, 8)), 0.05f);

    // Sent to where it stands, it has a path of no length.
    ASSERT_TRUE(agent.SetDestination(w.Position()));
    // A path of length 0 and no path at all give the same remaining distance; only HasPath tells
    // them apart.
    EXPECT_TRUE(agent.HasPath());
    EXPECT_EQ(agent.RemainingDistance(), 0);

    // A new destination starts from the warped place.
    ASSERT_TRUE(agent.SetDestination({9, 0, 5}));
    EXPECT_NEAR(agent.RemainingDistance(), 3, 0.05f);
    EXPECT_TRUE(w.Arrive());

    // Off the mesh the transform still goes there, with one warning.
    EXPECT_FALSE(agent.Warp({40, 0, 40}));
    EXPECT_EQ(w.Position(), vec3(40, 0, 40));
    EXPECT_FALSE(agent.IsOnNavMesh());
    w.world.Frames(30);
    EXPECT_EQ(w.Position(), vec3(40, 0, 40));
    EXPECT_EQ(w.world.Logged(LogLevel::Warning, "NavMeshAgent 'Agent' was warped off the navigation mesh, to (40.00, 0.00, 40.00)"), 1u);
    w.world.ExpectLog(LogLevel::Warning, "NavMeshAgent 'Agent' was warped off the navigation mesh, to (40.00, 0.00, 40.00)");
    // Thirty frames off the mesh have added no further message: the warp's own warning stands in
    // for the one about not being on the mesh.
    EXPECT_EQ(w.world.WarningsAndErrors(), 1u);
    EXPECT_TRUE(agent.Warp({1, 0, 1}));
    EXPECT_TRUE(agent.IsOnNavMesh());
}

// The target is first moved to the nearest point of the mesh, and the status tells whether that
// point can be reached. Beyond the wall it is the room's own edge, 0.4 m in at x = 9.6, so the
// path is Complete. On an island the target has mesh of its own but no way to it, so the path is
// Partial and ends where the room comes closest.
TEST(NavMeshAgent, DestinationOffTheMeshGoesToTheNearestPointOnIt) {
    struct Case {
        const char* what;
        vec3 target;
        vec3 end;  // where the path ends
        NavPathStatus status;
    } cases[] = {
        {"beyond the room's wall", {13, 0, 7}, {9.6f, 0, 7}, NavPathStatus::Complete},
        // A closed box is hollow to the bake: its inside is an island that no path reaches.
        {"inside the pillar", {5, 0, 5.6f}, {5, 0, 6.4f}, NavPathStatus::Partial},
        {"on an island of its own", {20, 0, 7}, {9.6f, 0, 7}, NavPathStatus::Partial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lambda captures nothing, which lets it convert to the plain function pointer that
        // Walker takes.
        Walker w(
            [](NavWorld& world) {
                BuildRoomWithPillar(world);
                world.Floor(18, 5, 22, 9);  // an island that no path reaches
            },
            {1, 0, 1});
        ASSERT_TRUE(w.agent->SetDestination(c.target));
        // Destination gives back the point that was asked for, and PathEnd the point where the
        // walk really ends.
        EXPECT_EQ(w.agent->Destination(), c.target);
        EXPECT_EQ(w.agent->PathStatus(), c.status);
        EXPECT_LT(Flat(w.agent->PathEnd(), c.end), 0.15f);
        ASSERT_TRUE(w.Arrive());
        EXPECT_LT(Flat(w.Position(), w.agent->PathEnd()), 0.05f);
    }
}

TEST(NavMeshAgent, WarnsOnceWhileOffTheMesh) {
    Walker w(BuildCorridor, {30, 0, 30});
    NavMeshAgent& agent = *w.agent;
    w.world.Frames(30);
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_EQ(w.world.Logged(LogLevel::Warning, "NavMeshAgent 'Agent' is not on the navigation mesh; it stands still, at (30.00, "
                               "0.00, 30.00)"),
              1u);
    // Refused for now, but remembered: the goal is taken up below once the agent stands on the
    // mesh again.
    EXPECT_FALSE(agent.SetDestination({9, 0, 9}));
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.RemainingDistance(), 0);
    EXPECT_EQ(w.Position(), vec3(30, 0, 30));

    // Moved back onto the mesh, it walks to the destination it was given.
    agent.transform().SetPosition({1, 0, 1});
    w.world.Frames();
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_TRUE(agent.HasPath());
    ASSERT_TRUE(w.Arrive());
    EXPECT_LT(Flat(w.Position(), vec3(9, 0, 9)), 0.05f);

    // Each stay off the mesh warns once.
    agent.transform().SetPosition({30, 0, 31});
    w.world.Frames(30);
    // Coming back onto the mesh rearms the warning, so the count is one for each stay and not one
    // for each frame.
    EXPECT_EQ(w.world.Logged(LogLevel::Warning, "is not on the navigation mesh"), 2u);
    w.world.ExpectLog(LogLevel::Warning, "NavMeshAgent 'Agent' is not on the navigation mesh; it stands still", 2);
    EXPECT_EQ(w.world.WarningsAndErrors(), 2u);
}

// No surface is created here, so no mesh ever appears and the message differs from the one for an
// agent beside a mesh.
TEST(NavMeshAgent, WarnsOnceWithoutANavigationMesh) {
    NavWorld world;
    NavMeshAgent& agent = world.Agent({1, 0, 1});
    EXPECT_FALSE(agent.SetDestination({5, 0, 1}));
    world.Frames(30);
    EXPECT_EQ(world.Logged(LogLevel::Warning, "NavMeshAgent 'Agent' has no navigation mesh to walk on"), 1u);
    world.ExpectLog(LogLevel::Warning, "NavMeshAgent 'Agent' has no navigation mesh to walk on");
    EXPECT_EQ(world.WarningsAndErrors(), 1u);
    EXPECT_EQ(agent.RemainingDistance(), 0);
    EXPECT_EQ(agent.transform().Position(), vec3(1, 0, 1));
}

TEST(NavMeshAgent, DestinationFarFromAnyMeshIsRefusedWithOneWarning) {
    Walker w(BuildCorridor, {1, 0, 1});
    // Asking again every frame, as game code may do, must not fill the log.
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(w.agent->SetDestination({200, 0, 200}));
        w.world.Frames();
    }
    EXPECT_FALSE(w.agent->HasPath());
    EXPECT_EQ(w.agent->RemainingDistance(), 0);
    EXPECT_EQ(w.world.Logged(LogLevel::Warning, "NavMeshAgent 'Agent' has a destination too far from the navigation mesh: (200.00, "
                               "0.00, 200.00)"),
              1u);
    w.world.ExpectLog(LogLevel::Warning, "NavMeshAgent 'Agent' has a destination too far from the navigation mesh: (200.00, 0.00, 200.00)");
    // A refused goal does not lock the agent; the next one within reach is accepted.
    EXPECT_TRUE(w.agent->SetDestination({9, 0, 1}));
}

TEST(NavMeshAgent, StoppedAgentBrakesKeepsItsPathAndWalksOnWhenReleased) {
    Walker w(BuildCorridor, {0.5f, 0, 1});
    NavMeshAgent& agent = *w.agent;
    ASSERT_TRUE(agent.SetDestination({9.5f, 0, 1}));
    // Full speed comes after 3.5 / 8 = 0.44 s, so one second covers about 2.7 m of the 9 m and
    // leaves room to brake before the goal.
    w.world.Frames(60);  // at full speed by now
    agent.SetIsStopped(true);
    const vec3 stoppedAt = w.Position();
    w.world.Frames(60);
    // Braking from 3.5 m/s at 8 m/s² takes about 0.77 m.
    EXPECT_NEAR(Flat(stoppedAt, w.Position()), 3.5f * 3.5f / 16, 0.1f);
    const vec3 standing = w.Position();
    const float remaining = agent.RemainingDistance();
    w.world.Frames(30);
    EXPECT_EQ(w.Position(), standing);
    EXPECT_TRUE(agent.HasPath());
    EXPECT_GT(remaining, 3);
    // Standing still with its path kept, the agent neither walks nor changes its distance, which
    // is about 5.5 m here.
    EXPECT_EQ(agent.RemainingDistance(), remaining);

    agent.SetIsStopped(false);
    ASSERT_TRUE(w.Arrive());
    EXPECT_LT(Flat(w.Position(), vec3(9.5f, 0, 1)), 0.05f);
}

// Unlike SetIsStopped, which brakes over a stretch, ResetPath halts the agent at once: after half
// a second it is at full speed, yet its position must not change at all.
TEST(NavMeshAgent, ResetPathStandsStill) {
    Walker w(BuildCorridor, {0.5f, 0, 1});
    ASSERT_TRUE(w.agent->SetDestination({9.5f, 0, 1}));
    w.world.Frames(30);
    w.agent->ResetPath();
    EXPECT_FALSE(w.agent->HasPath());
    EXPECT_EQ(w.agent->RemainingDistance(), 0);
    const vec3 at = w.Position();
    EXPECT_EQ(w.agent->Destination(), at);
    w.world.Frames(30);
    EXPECT_EQ(w.Position(), at);
}

TEST(NavMeshAgent, TransformMovedFromOutsideIsFollowed) {
    Walker w(BuildCorridor, {1, 0, 1});
    ASSERT_TRUE(w.agent->SetDestination({9, 0, 1}));
    w.world.Frames(30);
    w.agent->transform().SetPosition({9, 0, 8});
    w.world.Frames();
    // Not pulled back: it walks from the new place, down the second leg, to its destination.
    EXPECT_LT(Flat(w.Position(), vec3(9, 0, 8)), 0.1f);
    // From (9, 8) to (9, 1) is 7 m; the tolerance covers the one frame already walked, at most
    // 0.06 m.
    EXPECT_NEAR(w.agent->RemainingDistance(), 7, 0.1f);
    ASSERT_TRUE(w.Arrive());
    EXPECT_LT(Flat(w.Position(), vec3(9, 0, 1)), 0.05f);
}

// Switching the object off must not lose the path or the goal, because no new destination is set
// after it is switched on again.
TEST(NavMeshAgent, InactiveAgentStandsAndResumesItsWalkWhenActiveAgain) {
    Walker w(BuildCorridor, {1, 0, 1});
    ASSERT_TRUE(w.agent->SetDestination({9, 0, 9}));
    w.world.Frames(20);
    w.agent->gameObject().SetActive(false);
    const vec3 at = w.Position();
    w.world.Frames(30);
    EXPECT_EQ(w.Position(), at);
    w.agent->gameObject().SetActive(true);
    ASSERT_TRUE(w.Arrive());
    EXPECT_LT(Flat(w.Position(), vec3(9, 0, 9)), 0.05f);
}

TEST(NavMeshAgent, ReadsItsSettingsFromASceneFile) {
    NavWorld world;
    const std::string scene = R"({"objects": [
        {"name": "Ghost", "components": [{"type": "NavMeshAgent", "_speed": 2, "_angularSpeed": 90,
          "_acceleration": 4, "_stoppingDistance": 0.5, "_radius": 0.4, "_height": 1.7, "_updateRotation": false}]},
        {"name": "Bad", "components": [{"type": "NavMeshAgent", "_speed": -1}]}]})";
    ASSERT_EQ(scenefile::ReadText(world.scene(), scene, "test.json", world.assetDir).Error(), "");
    world.scene().CommitBatch();
    auto* ghost = world.scene().Find("Ghost")->GetComponent<NavMeshAgent>();
    EXPECT_EQ(ghost->Speed(), 2);
    EXPECT_EQ(ghost->AngularSpeed(), 90);
    EXPECT_EQ(ghost->Acceleration(), 4);
    EXPECT_EQ(ghost->StoppingDistance(), 0.5f);
    EXPECT_EQ(ghost->Radius(), 0.4f);
    EXPECT_EQ(ghost->Height(), 1.7f);
    EXPECT_FALSE(ghost->UpdateRotation());
    // A negative speed does not make the scene fail to load: the value becomes 0 and one error
    // names the object and the field.
    EXPECT_EQ(world.scene().Find("Bad")->GetComponent<NavMeshAgent>()->Speed(), 0);
    EXPECT_EQ(world.Logged(LogLevel::Error, "NavMeshAgent 'Bad': _speed is -1; it must be 0 or more, using 0"), 1u);
    world.ExpectLog(LogLevel::Error, "NavMeshAgent 'Bad': _speed is -1; it must be 0 or more, using 0");
}

TEST(NavMeshAgent, DebugDrawShowsTheMeshAndThePathOnlyWhenEnabled) {
    Walker w(BuildRoomWithPillar, {1, 0, 5});
    ASSERT_TRUE(w.agent->SetDestination({9, 0, 5}));
    w.world.Frames();
    EXPECT_TRUE(w.world.engine().debugDraw().Triangles().empty());
    EXPECT_TRUE(w.world.engine().debugDraw().Lines().empty());

    w.world.engine().debugDraw().SetEnabled(true);
    // Enabling draws nothing by itself; the next frame fills the lists.
    w.world.Frames();
    const DebugDraw& draw = w.world.engine().debugDraw();
    float area = 0;
    // Half the length of the cross product of two edges is a triangle's area. The expected sum is
    // 84.64 - 7.84 + 1.44 = 78.24 square metres, with a wide tolerance since the bake works in
    // cells.
    for (auto& t : draw.Triangles()) area += 0.5f * glm::length(glm::cross(t.b - t.a, t.c - t.a));
    // The room less its 0.4 m eroded rim, less the pillar with its rim, and the pillar's eroded top.
    EXPECT_NEAR(area, 9.2f * 9.2f - 2.8f * 2.8f + 1.2f * 1.2f, 4);
    const Color pathColour{1, 0.8f, 0.1f, 1};
    size_t pathLines = 0;
    // The path's lines are known by their colour alone; the last check needs lines of other
    // colours as well.
    for (auto& l : draw.Lines()) pathLines += l.color == pathColour;
    EXPECT_GE(pathLines, 2u);  // round the pillar: at least two legs
    EXPECT_GT(draw.Lines().size(), pathLines);
}
