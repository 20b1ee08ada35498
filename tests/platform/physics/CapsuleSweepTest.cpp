/*
 * Checks the engine's own capsule sweep against Bullet's cast and against fractions worked out by
 * hand. The first test runs one table of capsule, motion and triangles through both sweeps and
 * compares hit, normal, distance and, where it is unique, the touch point. The second calls
 * SweepMesh and SweepTriangle directly to pin down how a hit passed in limits the search.
 * Fractions are parts of the motion, from 0 at the start to 1 at its end, not distances.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/MeshSweeps.h"

namespace ovelka::test {
namespace {

using physics::ToBt;

// The distance from x to the segment a..b.
float ToSegment(vec3 x, vec3 a, vec3 b) {
    // Clamping s to 0..1 makes a point beyond an end measure to that end, which gives the capsule
    // its round caps. The ends must differ, or the division is 0 / 0.
    const float s = glm::clamp(glm::dot(x - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
    return glm::distance(x, a + s * (b - a));
}

const std::vector<vec3> kFloor = {{-4, 0, -4}, {-4, 0, 4}, {4, 0, 0}};
const std::vector<vec3> kWall = {{1, -2, -3}, {1, -2, 3}, {1, 4, 0}};  // the plane x = 1

TEST(CapsuleSweepTest, MeetsTrianglesWhereBulletsCastDoes) {
    // A negative exact means that no value was worked out, and the case then rests on the
    // comparison with Bullet alone.
    struct Case {
        const char* what;
        vec3 center, motion;
        std::vector<vec3> triangles;
        bool hits;
        float exact = -1;           // the fraction worked out by hand, where there is one
        bool onePoint = true;       // the touch is a single point (not along a line or an area)
        btQuaternion turn = btQuaternion::getIdentity();  // the mesh object's rotation
    };
    // The capsule reaches 0.9 from its centre, with a radius of 0.35, so the centre of each round
    // end is 0.55 away. Falling from 1.5 it starts at 0.95 over the edge and touches when it is
    // sqrt(0.0825) = 0.287 above it, after 0.663. The motion is 1 long, so that is also the
    // fraction.
    const float ledge = 0.95f - std::sqrt(0.35f * 0.35f - 0.2f * 0.2f);  // an end's fall onto the edge 0.2 aside
    // An end over the floor has 1.5 - 0.9 = 0.6 to fall, and a side has 1 - 0.35 = 0.65 to the
    // wall, also at a slant, since only the motion's x closes the gap. A capsule already touching
    // or overlapping hits at 0 when it presses in, and not at all when it moves along or out. In
    // the corner of walls, x = 1 is met at 0.65 / 2 = 0.325, before z = 1 at 0.65 / 1.6 = 0.406,
    // and the 0.1 drop never closes the 0.11 gap to the floor.
    const Case cases[] = {
        {"face: an end falls onto a floor", {0, 1.5f, 0}, {0, -1, 0}, kFloor, true, 0.6f},
        {"face: the floor's back face", {0, 1.5f, 0}, {0, -1, 0}, {kFloor[0], kFloor[2], kFloor[1]}, true, 0.6f},
        {"face: from below, onto the ceiling's underside", {0, -1.5f, 0}, {0, 1, 0}, kFloor, true, 0.6f},
        {"face: slanting onto a slope", {0, 2, 0}, {0.5f, -1.2f, 0.3f}, {{-4, -1, -4}, {-4, -1, 4}, {4, 2, 0}}, true},
        {"face: the side against a wall", {0, 1, 0}, {1, 0, 0}, kWall, true, 0.65f, false},
        {"face: the side against a small panel", {0, 1, 0}, {1, 0, 0},
         {{1, 0.9f, -0.1f}, {1, 0.9f, 0.1f}, {1, 1.1f, 0}}, true, 0.65f, false},
        {"face: a wall met at a slant", {0, 1, 0}, {1, 0, 0.8f}, kWall, true, 0.65f, false},
        {"edge: an end falls onto a ledge's edge", {1.2f, 1.5f, 0}, {0, -1, 0},
         {{1, 0, -4}, {1, 0, 4}, {-4, 0, 0}}, true, ledge},
        {"edge: the side against a shelf's edge", {0, 1, 0}, {1, 0, 0}, {{1, 1, -2}, {1, 1, 2}, {3, 1, 0}}, true,
         0.65f},
        {"edge: the side against a slanted edge", {0, 1, 0}, {1, 0, 0}, {{1, 0.5f, -1}, {1, 1.5f, 1}, {3, 1, 0}},
         true, 0.65f},
        {"edge: an end against an edge above", {0, 0, 0}, {0, 1, 0}, {{0.2f, 1.5f, -2}, {0.2f, 1.5f, 2}, {3, 1.5f, 0}},
         true, ledge},
        {"corner: the side against a corner", {0, 1, 0}, {1, 0, 0}, {{1, 1, 0}, {3, 0.5f, -1}, {3, 1.5f, 1}}, true,
         0.65f},
        {"corner: an end falls onto a corner", {0, 1.5f, 0}, {0, -1, 0}, {{0.1f, 0, 0.1f}, {2, -1, -1}, {2, -1, 1}},
         true, 0.95f - std::sqrt(0.35f * 0.35f - 0.02f)},
        {"corner: met diagonally", {0, 1, 0}, {1, 0.4f, 1}, {{0.8f, 1.9f, 0.8f}, {3, 2, 1}, {1, 2, 3}}, true},
        {"grazing: along a wall it touches", {0.65f, 1, 0}, {0, 0, 1}, kWall, false},
        {"grazing: past a wall just out of reach", {0.6f, 1, 0}, {0, 0.3f, 1}, kWall, false},
        {"touching: into a wall it touches", {0.65f, 1, 0}, {0.5f, 0, 0}, kWall, true, 0, false},
        {"overlapping: further into a wall", {0.8f, 1, 0}, {0.5f, 0, 0}, kWall, true, 0, false},
        {"overlapping: out of a wall", {0.8f, 1, 0}, {-0.5f, 0, 0}, kWall, false},
        {"overlapping: an end in the floor, lifted", {0, 0.8f, 0}, {0, 1, 0}, kFloor, false},
        {"parallel: above a floor", {0, 1.5f, 0}, {1, 0, 0.5f}, kFloor, false},
        {"parallel: an edge along the axis", {0, 1, 0}, {0, 0, 2}, {{0.3f, -1, 2}, {0.3f, 3, 2}, {2, 1, 2}}, true,
         (2 - std::sqrt(0.35f * 0.35f - 0.3f * 0.3f)) / 2, false},
        {"missing: beside it", {0, 1, 0}, {1, 0, 0}, {{1, 0, 5}, {1, 2, 5}, {1, 1, 7}}, false},
        {"missing: stopping short", {0, 1, 0}, {0.5f, 0, 0}, kWall, false},
        {"degenerate: a sliver, its points in a line", {0, 1, 0}, {1, 0, 0}, {{1, 0, -1}, {1, 1, 0}, {1, 2, 1}},
         true, 0.65f},
        {"degenerate: a point", {0, 1, 0}, {1, 0.2f, 0}, {{1, 1.5f, 0.1f}, {1, 1.5f, 0.1f}, {1, 1.5f, 0.1f}}, true},
        {"mesh: into a corner of walls on a floor", {0, 1.01f, 0}, {2, -0.1f, 1.6f},
         {kFloor[0], kFloor[1], kFloor[2], {1, 0, -3}, {1, 3, -3}, {1, 3, 1}, {1, 0, -3}, {1, 3, 1}, {1, 0, 1},
          {1, 0, 1}, {1, 3, 1}, {-3, 3, 1}, {1, 0, 1}, {-3, 3, 1}, {-3, 0, 1}},
         true, 0.325f, false},
        {"mesh: down onto a step's edge", {0.8f, 1.4f, 0}, {0.2f, -1, 0},
         {{1, 0.25f, -2}, {3, 0.25f, 2}, {3, 0.25f, -2}, {1, 0.25f, -2}, {1, 0.25f, 2}, {3, 0.25f, 2},
          {1, 0, -2}, {1, 0.25f, 2}, {1, 0.25f, -2}, {1, 0, -2}, {1, 0, 2}, {1, 0.25f, 2}},
         true},
        {"mesh: turned, an end onto a ledge's edge", {1.2f, 1.5f, 0}, {0, -1, 0},
         {{1, 0, -4}, {1, 0, 4}, {-4, 0, 0}}, true, ledge, true, btQuaternion(btVector3(0.3f, 1, 0.2f), 0.7f)},
    };
    for (const Case& k : cases) {
        // The expected values treat k.triangles as world positions whatever the object's transform
        // is. The shift, and the turn in the last case, therefore test the sweep's conversion
        // between object and world space.
        const PlacedMesh mesh(k.triangles, btTransform(k.turn, btVector3(0.5f, -0.2f, 0.3f)));
        const Upright capsule{k.center};
        const SweepResult own = OwnSweep(capsule, k.motion, mesh), bullet = BulletSweep(capsule, k.motion, mesh);
        SCOPED_TRACE(k.what);
        EXPECT_EQ(own.hit, k.hits);
        // Bullet is the referee for the table: if it disagrees, the expectation is at fault and
        // the test stops there.
        ASSERT_EQ(bullet.hit, k.hits) << "the case itself is wrong";
        if (!k.hits) continue;
        // The cosine between the motion and the line into the surface: 1 head on, near 0 when
        // grazing. A gap along the normal grows by 1 / pressing along the motion, so the distance
        // tolerance below is divided by it: 1.5e-3 becomes 3e-3 at 0.5, and the lower bound of 0.1
        // caps it at 1.5e-2.
        const float length = glm::length(k.motion), pressing = -glm::dot(own.normal, k.motion) / length;
        EXPECT_GT(pressing, 1e-4f);
        EXPECT_NEAR(glm::length(own.normal), 1, 1e-5f);
        EXPECT_GT(glm::dot(own.normal, bullet.normal), 0.999f);
        // Bullet stops within a millimetre of the surface; the sweep is exact.
        EXPECT_NEAR(own.fraction * length, bullet.fraction * length, 1.5e-3f / std::max(pressing, 0.1f));
        if (k.exact >= 0) {
            EXPECT_NEAR(own.fraction, k.exact, 1e-5f);
        }
        // Along a line or an area each sweep may pick a different, equally valid point, so only
        // single touches are compared.
        if (k.onePoint) {
            EXPECT_LT(glm::distance(own.point, bullet.point), 3e-3f);
        }
        // The touch is on the capsule's surface where it stops.
        const physics::Capsule at = Upright{k.center + own.fraction * k.motion}.Segment();
        // At fraction 0 the capsule may already overlap the surface, and the touch can then lie
        // inside it: 0.2 from the axis for the wall at x = 1 and a centre at 0.8.
        if (own.fraction > 0) {
            EXPECT_NEAR(ToSegment(own.point, at.a, at.b), at.radius, 1e-4f);
        }
    }
}

// Only a touch earlier than the one already found replaces it, and it names its triangle.
TEST(CapsuleSweepTest, KeepsTheEarliestTouchOfAMesh) {
    // The farther wall comes first, so its touch at 1.65 / 4 = 0.4125 has to give way to the
    // nearer one at 0.65 / 4 = 0.1625, which belongs to triangle 1.
    const std::vector<vec3> triangles = {{2, -1, -2}, {2, -1, 2}, {2, 3, 0},   // a wall at x = 2
                                         {1, -1, -2}, {1, -1, 2}, {1, 3, 0}};  // a nearer one at x = 1
    const PlacedMesh mesh(triangles, btTransform::getIdentity());
    const physics::Capsule c = Upright{{0, 1, 0}}.Segment();
    physics::SweepHit hit;
    ASSERT_TRUE(physics::SweepMesh(c, {4, 0, 0}, mesh.object, hit));
    EXPECT_EQ(hit.triangle, 1);
    EXPECT_NEAR(hit.fraction, 0.65f / 4, 1e-6f);
    // The fraction passed in is the limit to beat. The nearest wall is met at 0.1625, later than
    // 0.1, so the call reports no hit and leaves the fraction and the triangle's starting value of
    // -1 alone.
    physics::SweepHit earlier{.fraction = 0.1f};
    EXPECT_FALSE(physics::SweepMesh(c, {4, 0, 0}, mesh.object, earlier));
    EXPECT_EQ(earlier.fraction, 0.1f);
    EXPECT_EQ(earlier.triangle, -1);
    const vec3 single[3] = {triangles[3], triangles[4], triangles[5]};
    // With the limit at 0.5 the same wall at 0.1625 is earlier, so the single-triangle sweep
    // replaces it.
    physics::SweepHit later{.fraction = 0.5f};
    EXPECT_TRUE(physics::SweepTriangle(c, {4, 0, 0}, single, later));
    EXPECT_NEAR(later.fraction, 0.65f / 4, 1e-6f);
}

}  // namespace
}  // namespace ovelka::test
