/*
 * Checks what Raycast and RaycastAll report: which collider is hit, at what distance, in what
 * order, and which colliders a query passes over. Each test places a few shapes along a ray,
 * mostly on the z axis, so that expected distances follow from centre minus half size. Masks,
 * trigger settings and maximum distance are tried in tables of cases, with an empty name standing
 * for a miss. Colliders made by the helpers can be hit at once, but moving one afterwards needs a
 * frame before the rays see it.
 */
#include <cmath>

#include "PhysicsFixture.h"

namespace ovelka::test {
namespace {

// Turns a miss into an empty name, so one string comparison covers both outcomes. h is read only
// after a hit.
std::string NameOf(bool hit, const RaycastHit& h) { return hit ? h.gameObject().Name() : ""; }

class RaycastTest : public PhysicsTest {};

TEST_F(RaycastTest, NearestHitReportsPointNormalDistanceAndCollider) {
    Box("Far", {0, 0, 10}, vec3(1));
    GameObject& near = Box("Near", {0, 0, 5}, {2, 2, 1});
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0.5f, 0}, {0, 0, 2}, hit));  // the direction need not be a unit vector
    EXPECT_EQ(hit.collider, near.GetComponent<Collider>());
    // The near face is at 5 - 0.5 = 4.5. The distance is in world units and not in multiples of
    // the direction, whose length of 2 would give 2.25.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    EXPECT_EQ(&hit.transform(), &near.transform());
    EXPECT_EQ(hit.rigidbody(), nullptr);

    // Sideways onto a sphere: the normal points back at the ray's origin.
    GameObject& ball = Object("Ball", {5, 0, 0});
    ball.AddComponent<SphereCollider>()->SetRadius(1);
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.gameObject().Name(), "Ball");
    EXPECT_NEAR(hit.distance, 4, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
}

TEST_F(RaycastTest, MaxDistanceAndLayerMaskChooseTheHit) {
    Box("Ignored", {0, 0, 3}, vec3(1), false, layer::IgnoreRaycast);
    Box("Glass", {0, 0, 6}, vec3(1), false, layer::NotObstacle);
    Box("Wall", {0, 0, 9}, vec3(1));
    struct Case {
        float maxDistance;
        LayerMask mask;
        const char* expected;
    };
    // The front faces are at 2.5, 5.5 and 8.5. A limit of 5.6 therefore just reaches the glass,
    // while a limit of 2 stops before everything, and an empty mask matches no layer at any
    // distance.
    const Case cases[] = {
        {PhysicsWorld::MaxRayDistance, DefaultRaycastLayers, "Glass"},  // "Ignore Raycast" is left out by default
        {PhysicsWorld::MaxRayDistance, AllLayers, "Ignored"},
        {PhysicsWorld::MaxRayDistance, GetMask({"Default"}), "Wall"},
        {PhysicsWorld::MaxRayDistance, ~GetMask({"NotObstacle"}) & DefaultRaycastLayers, "Wall"},
        {5.6f, DefaultRaycastLayers, "Glass"},  // its face is at 5.5
        {5.4f, GetMask({"Default"}), ""},
        {2, AllLayers, ""},
        {PhysicsWorld::MaxRayDistance, 0, ""},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask);
        EXPECT_EQ(NameOf(found, hit), c.expected) << "max " << c.maxDistance << " mask " << c.mask;
        // Repeats the query with a hit that may already be filled, which must not change the
        // answer.
        EXPECT_EQ(found, physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask));
    }
}

TEST_F(RaycastTest, TriggersFollowTheWorldDefaultUnlessTheCallSays) {
    Box("Volume", {0, 0, 3}, vec3(2), true);
    Box("Wall", {0, 0, 8}, vec3(1));
    struct Case {
        bool hitTriggers;
        QueryTriggerInteraction triggers;
        const char* expected;
    };
    const Case cases[] = {
        {true, QueryTriggerInteraction::UseGlobal, "Volume"},
        {false, QueryTriggerInteraction::UseGlobal, "Wall"},
        {false, QueryTriggerInteraction::Collide, "Volume"},
        {true, QueryTriggerInteraction::Ignore, "Wall"},
    };
    std::vector<RaycastHit> hits;
    for (const Case& c : cases) {
        // The setting stays in the physics world between cases, so each case sets it again. Only
        // UseGlobal reads it; Collide and Ignore decide for themselves.
        physics.SetQueriesHitTriggers(c.hitTriggers);
        RaycastHit hit;
        const bool found = physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, AllLayers, c.triggers);
        EXPECT_EQ(NameOf(found, hit), c.expected);
        physics.RaycastAll({0, 0, 0}, {0, 0, 1}, hits, 100, AllLayers, c.triggers);
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front().gameObject().Name(), c.expected);
    }
}

TEST_F(RaycastTest, AllHitsComeNearestFirstOnePerCollider) {
    // Made far to near, so the order is the cast's and not the creation's.
    GameObject& pillar = Object("Pillar", {0, 0, 12});
    pillar.AddComponent<CapsuleCollider>()->SetRadius(0.5f);
    Object("Ball", {0, 0, 8}).AddComponent<SphereCollider>();
    // A closed cube mesh: the ray crosses two of its triangles, and reports it once, where it enters.
    auto* mesh = Object("Crate", {0, 0, 4}).AddComponent<MeshCollider>();
    std::vector<vec3> v;
    // The bits of i choose the signs of x, y and z, so vertex 5, binary 101, is (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i) v.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    // Two triangles a face, all wound in the same sense. The ray along the cube's middle runs
    // through the diagonal that both triangles of the front face share, and again at the back, so
    // several triangles are touched and still only one hit may come out.
    mesh->SetMesh(v, {0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 1, 3, 0, 3, 2,
                      4, 6, 7, 4, 7, 5});
    Box("Near", {0, 0, 2}, vec3(1));

    std::vector<RaycastHit> hits;
    ASSERT_EQ(physics.RaycastAll({0, 0, 0}, {0, 0, 1}, hits, 100), 4u);
    const char* order[] = {"Near", "Crate", "Ball", "Pillar"};
    const float distances[] = {1.5f, 3.5f, 7.5f, 11.5f};
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].gameObject().Name(), order[i]);
        EXPECT_NEAR(hits[i].distance, distances[i], 1e-3f);
    }
    // The list is refilled, not added to, and a shorter ray meets fewer.
    EXPECT_EQ(physics.RaycastAll({0, 0, 0}, {0, 0, 1}, hits, 5), 2u);
    // The entry points within 5 are 1.5 and 3.5, so the ball at 7.5 and the pillar at 11.5 drop
    // out of the refilled list.
    EXPECT_EQ(hits.back().gameObject().Name(), "Crate");
}

// The ghost's sight: the first hit is the player, or one "NotObstacle" object and then the player.
bool InSight(const PhysicsWorld& w, vec3 from, const GameObject& player, std::vector<RaycastHit>& hits) {
    const LayerMask obstacles = GetMask({"Default", "NotObstacle"});
    // The direction is the full offset to the player and needs no normalising. The 20 limits the
    // sight in world units, however long that offset is.
    w.RaycastAll(from, player.transform().Position() - from, hits, 20, obstacles);
    if (hits.empty()) return false;
    if (&hits[0].gameObject() == &player) return true;
    // Relies on the hits being sorted nearest first. The size is tested before hits[1] is read, as
    // a pane may be the only hit. With two panes hits[1] is the second pane, so the player stays
    // unseen.
    return hits[0].gameObject().GetLayer() == NameToLayer("NotObstacle") && hits.size() > 1 &&
           &hits[1].gameObject() == &player;
}

TEST_F(RaycastTest, SightSeesThroughOneNotObstacleOnly) {
    struct Case {
        int glassPanes;
        bool wall;
        bool seen;
    };
    const Case cases[] = {{0, false, true}, {1, false, true}, {2, false, false}, {0, true, false}, {1, true, false}};
    for (const Case& c : cases) {
        Scene& scene = world.scene();
        // Destroy takes effect at the end of a frame, so the frame below must run before the next
        // case is built. Without it, panes and walls of the previous case would still block the
        // ray.
        for (GameObject* r : scene.Roots()) scene.Destroy(r);
        world.Frames(1);
        GameObject& player = Controller("Player", {0, 1, 10}).gameObject();
        // Panes stand at z = 4 and 6, before the wall at 8 and the player at 10. With one pane and
        // a wall, the second hit is the wall and the sight fails.
        for (int i = 0; i < c.glassPanes; ++i) Box("Glass", {0, 1, 4.0f + 2 * i}, {2, 2, 0.2f}, false, layer::NotObstacle);
        if (c.wall) Box("Wall", {0, 1, 8}, {2, 2, 0.2f});
        std::vector<RaycastHit> hits;
        EXPECT_EQ(InSight(physics, {0, 1, 0}, player, hits), c.seen)
            << c.glassPanes << " panes, wall " << c.wall;
    }
}

TEST_F(RaycastTest, QueriesSeeTransformsAsOfTheLastStep) {
    GameObject& door = Box("Door", {0, 0, 5}, vec3(1));
    RaycastHit hit;
    door.transform().SetPosition({0, 0, 3});
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);  // not carried in yet
    world.Frames(1);
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);

    // Layers and the enabled flag count at once.
    door.SetLayer(layer::IgnoreRaycast);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    door.SetLayer(layer::Default);
    door.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // Enabled again first, so that the next miss can only come from the inactive object.
    door.GetComponent<BoxCollider>()->SetEnabled(true);
    door.SetActive(false);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST_F(RaycastTest, ABodysHitNamesThePartThatWasHit) {
    GameObject& chair = Object("Chair", {0, 0, 5});
    chair.AddComponent<Rigidbody>()->SetUseGravity(false);
    auto* left = chair.AddComponent<BoxCollider>();
    left->SetCenter({-2, 0, 0});
    auto* right = chair.AddComponent<BoxCollider>();
    right->SetCenter({2, 0, 0});
    auto* sensor = chair.AddComponent<SphereCollider>();
    sensor->SetIsTrigger(true);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({-2, 0, 0}, {0, 0, 1}, hit));
    // The hit names the box that was struck, while rigidbody() below gives the one body that both
    // boxes and the sensor share.
    EXPECT_EQ(hit.collider, left);
    EXPECT_EQ(hit.rigidbody(), chair.GetComponent<Rigidbody>());
    ASSERT_TRUE(physics.Raycast({2, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, right);
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, sensor);  // the trigger follows the body
    // With triggers ignored the same ray finds nothing, which shows that it passes between the two
    // boxes and that the hit above was the sensor's alone.
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, AllLayers, QueryTriggerInteraction::Ignore));
}

TEST_F(RaycastTest, ARayFromInsideAColliderDoesNotHitIt) {
    // The camera sits inside the player's capsule; its look ray must reach past it.
    CharacterController& player = Controller("Player", {0, 1, 0});
    Box("Crate", {0, 1, 0}, vec3(1));
    Object("Ball", {0, 1, 0}).AddComponent<SphereCollider>();
    Box("Door", {0, 1, 2}, vec3(1));
    RaycastHit hit;
    // The origin is 0.2 above the common centre of the capsule, the crate and the ball, so it is
    // inside all three. The door, from y = 0.5 to 1.5, is the first thing entered from outside.
    ASSERT_TRUE(physics.Raycast({0, 1.2f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject().Name(), "Door");
    std::vector<RaycastHit> hits;
    physics.RaycastAll({0, 1.2f, 0}, {0, 0, 1}, hits);
    // One hit also means that leaving the three surrounding shapes is not reported.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(&hits[0].gameObject(), world.scene().Find("Door"));
    ASSERT_TRUE(physics.Raycast({0, 1, -5}, {0, 0, 1}, hit));  // from outside it is hit
    EXPECT_EQ(hit.collider, &player);
}

TEST_F(RaycastTest, ADegenerateRayHitsNothing) {
    // Fills z from -5 to 5, in the path of a proper ray from z = -20, so each miss below comes
    // from the bad argument and not from the aim.
    Box("Wall", {0, 0, 0}, vec3(10));
    RaycastHit hit;
    const float nan = std::nanf("");
    EXPECT_FALSE(physics.Raycast({0, 0, -20}, {0, 0, 0}, hit));
    EXPECT_FALSE(physics.Raycast({nan, 0, -20}, {0, 0, 1}, hit));
    EXPECT_FALSE(physics.Raycast({0, 0, -20}, {0, nan, 1}, hit));
    EXPECT_FALSE(physics.Raycast({0, 0, -20}, {0, 0, 1}, hit, -1));
    // Starts with three entries to show that a ray with no direction still empties the list.
    std::vector<RaycastHit> hits(3);
    EXPECT_EQ(physics.RaycastAll({0, 0, -20}, {0, 0, 0}, hits), 0u);
    EXPECT_TRUE(hits.empty());
    // The same origin with valid arguments does hit, which confirms the setup.
    EXPECT_TRUE(physics.Raycast({0, 0, -20}, {0, 0, 1}, hit));
}

}  // namespace
}  // namespace ovelka::test
