/*
 * Checks what colliders give to the rest of the platform: triangles, ray hits, support for resting
 * bodies, settings read from scene files, debug lines and log messages. Most tests build objects
 * with the PhysicsTest helpers or through Load, run frames so that changes reach the physics step,
 * and then judge the result by raycasts, transforms or the log. A change to a transform needs at
 * least one frame before a ray can meet it. The last test uses a World of its own, because the
 * fixture's world comes with physics installed.
 */
#include "PhysicsFixture.h"
#include "platform/core/SceneFile.h"

namespace ovelka::test {
namespace {

class ColliderTest : public PhysicsTest {
protected:
    // Returns the reader's error text, empty on success, so that a test can compare it directly
    // and a failure prints the message. The name test.json reappears at the start of each expected
    // error.
    std::string Load(const std::string& json) {
        std::string error = scenefile::ReadText(world.scene(), json, "test.json", world.engine().AssetDir()).Error();
        // Commits only what was read without error. The bad-field cases depend on this, as they
        // expect to find no object afterwards.
        if (error.empty()) world.scene().CommitBatch();
        return error;
    }
};

TEST_F(ColliderTest, StaticCollidersGiveTheirTrianglesInWorldSpace) {
    GameObject& crate = Box("Crate", {1, 2, 3}, {2, 4, 6});
    crate.transform().SetLocalScale({2, 1, 1});
    crate.transform().SetEulerAngles({0, 90, 0});
    auto* box = crate.GetComponent<BoxCollider>();
    // The centre is in the object's own units: the x scale doubles (1, 0, 0) to 2, and the yaw
    // turns that into (0, 0, -2), which moves the world centre from z = 3 to z = 1.
    box->SetCenter({1, 0, 0});
    ASSERT_TRUE(box->IsStaticGeometry());
    std::vector<vec3> v;
    box->AppendTriangles(v);
    // Six faces of two triangles with three vertices each, shared corners repeated: 6 * 2 * 3 =
    // 36.
    ASSERT_EQ(v.size(), 36u);
    // Scaled to 4 x 4 x 6 around a centre 2 along the object's x, which the yaw turns onto -z.
    const vec3 centre(1, 2, 1);
    // The bounds start inside out, so the first point replaces both. The yaw swaps the x and z
    // sizes, 4 x 4 x 6 becoming 6 x 4 x 4 in the world, so lo should be (-2, 0, -1) and hi (4, 4,
    // 3).
    vec3 lo(1e9f), hi(-1e9f);
    for (vec3 p : v) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    EXPECT_NEAR(glm::distance(lo, centre - vec3(3, 2, 2)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(hi, centre + vec3(3, 2, 2)), 0, 1e-4f);

    GameObject& ball = Object("Ball", {0, 5, 0});
    auto* sphere = ball.AddComponent<SphereCollider>();
    sphere->SetRadius(0.5f);
    ball.transform().SetLocalScale({1, 3, 2});  // the largest scale counts
    // AppendTriangles adds to the list, so the box's points must go first or they would fail the
    // distance check.
    v.clear();
    sphere->AppendTriangles(v);
    ASSERT_FALSE(v.empty());
    for (vec3 p : v) EXPECT_NEAR(glm::distance(p, vec3(0, 5, 0)), 1.5f, 1e-4f);

    auto* pill = Object("Pill", {0, 0, 0}).AddComponent<CapsuleCollider>();
    pill->SetDirection(CapsuleDirection::Z);
    v.clear();
    pill->AppendTriangles(v);
    for (vec3 p : v) {
        // The default capsule reaches 1 each way along its axis, caps included, and 0.5 across it.
        // One still standing along y would break the second check.
        EXPECT_LE(std::abs(p.z), 1 + 1e-4f);
        EXPECT_LE(glm::length(vec2(p.x, p.y)), 0.5f + 1e-4f);
    }

    // Triggers, bodies, controllers and disabled colliders are not static geometry.
    EXPECT_FALSE(Box("Zone", {0, 0, 0}, vec3(1), true).GetComponent<Collider>()->IsStaticGeometry());
    EXPECT_FALSE(BoxBody("Body", {0, 0, 0}).GetComponent<Collider>()->IsStaticGeometry());
    EXPECT_FALSE(Controller("Player", {0, 0, 0}).IsStaticGeometry());
    box->SetEnabled(false);
    EXPECT_FALSE(box->IsStaticGeometry());
}

TEST_F(ColliderTest, ASleepingBodyWakesWhenWhatHoldsItGoes) {
    Floor(-5);
    GameObject& shelf = Box("Shelf", {0, -0.5f, 0}, {2, 1, 2});
    GameObject& lift = Box("Lift", {10, -0.5f, 0}, {2, 1, 2});
    Rigidbody& book = BoxBody("Book", {0, 0.25f, 0}, vec3(0.5f));
    Rigidbody& vase = BoxBody("Vase", {10, 0.25f, 0}, vec3(0.5f));
    world.Seconds(4);
    // Both must really be asleep here, since a body still awake would fall anyway and prove
    // nothing about waking.
    ASSERT_TRUE(book.IsSleeping());
    ASSERT_TRUE(vase.IsSleeping());
    shelf.SetActive(false);                   // as planks vanish
    lift.transform().SetPosition({10, -3, 0});  // as a door swings away
    world.Seconds(1.5);
    // The book lands on the floor, whose top is at -5, and rests half its height above it: -5 +
    // 0.25. The vase follows the lift, whose top is now at -3 + 0.5 = -2.5, and rests at -2.25.
    EXPECT_NEAR(book.transform().Position().y, -4.75f, 0.02f);
    EXPECT_NEAR(vase.transform().Position().y, -2.25f, 0.02f);
}

TEST_F(ColliderTest, TheObjectsScaleShapesItsColliders) {
    GameObject& ball = Object("Ball", {0, 0, 10});
    ball.AddComponent<SphereCollider>()->SetRadius(1);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9, 1e-3f);
    ball.transform().SetLocalScale(vec3(3));
    // The new scale reaches the physics world with the next step, so a frame must pass first. The
    // radius is then 3 and the near side lies at 10 - 3 = 7.
    world.Frames(1);
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7, 1e-3f);

    // A body's parts scale with it.
    Rigidbody& rb = BoxBody("Crate", {5, 0, 10});
    rb.SetUseGravity(false);
    rb.transform().SetLocalScale({1, 1, 4});
    world.Frames(1);
    ASSERT_TRUE(physics.Raycast({5, 0, 0}, {0, 0, 1}, hit));
    // A depth of 1 scaled by 4 puts the front face 2 before the centre: 10 - 2 = 8.
    EXPECT_NEAR(hit.distance, 8, 1e-3f);
    EXPECT_EQ(hit.rigidbody(), &rb);
}

TEST_F(ColliderTest, ABodyLeavesItsCollidersStaticWhenItGoes) {
    Rigidbody& rb = BoxBody("Crate", {0, 5, 0});
    world.Frames(5);
    world.scene().Destroy(&rb);
    world.Frames(1);  // gone at the end of this frame
    // Read only after the frame that removes the body, so that the exact comparison below starts
    // from its last position. The object is looked up by name, as rb no longer refers to a live
    // component.
    const float y = world.scene().Find("Crate")->transform().Position().y;
    EXPECT_LT(y, 5);
    world.Frames(5);
    EXPECT_EQ(world.scene().Find("Crate")->transform().Position().y, y);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 20, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject().Name(), "Crate");
    EXPECT_TRUE(hit.collider->IsStaticGeometry());
}

TEST_F(ColliderTest, CopiesMadeAtRunTimeCollideLikeTheOriginal) {
    Floor();
    GameObject& plank = Box("Plank", {0, 1, 0}, {2, 0.2f, 0.1f});
    plank.AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject& copy = world.scene().Instantiate(plank, {5, 1, 0}, Identity());
    EXPECT_EQ(copy.GetComponent<BoxCollider>()->Size(), vec3(2, 0.2f, 0.1f));
    EXPECT_TRUE(copy.GetComponent<Rigidbody>()->IsKinematic());
    world.Seconds(0.5);
    RaycastHit hit;
    // Passes at x = 5, clear of the original, which spans x from -1 to 1. The copy is 0.1 thick,
    // so its face is 5 - 0.05 = 4.95 away.
    ASSERT_TRUE(physics.Raycast({5, 1, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(&hit.gameObject(), &copy);
    EXPECT_NEAR(hit.distance, 4.95f, 1e-3f);
    EXPECT_EQ(copy.transform().Position(), vec3(5, 1, 0));  // kinematic: no fall
}

TEST_F(ColliderTest, SceneFilesConfigureEveryComponent) {
    ASSERT_EQ(Load(R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Zone", "layer": "Ignore Raycast", "components": [
            {"type": "SphereCollider", "isTrigger": true, "radius": 2, "center": [0, 1, 0]}]},
        {"name": "Log", "position": [5, 0.5, 0], "components": [
            {"type": "CapsuleCollider", "radius": 0.25, "height": 3, "direction": "X"},
            {"type": "Rigidbody", "mass": 4, "constraints": 122, "isKinematic": false, "drag": 0.5}]},
        {"name": "Ramp", "components": [
            {"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 2]}]},
        {"name": "Player", "position": [-5, 1.08, 0], "components": [
            {"type": "CharacterController", "radius": 0.4, "height": 1.8, "stepOffset": 0.2,
             "slopeLimit": 30, "skinWidth": 0.05, "center": [0, 0.1, 0]}]}
    ]})"),
              "");
    auto* log = world.scene().Find("Log")->GetComponent<Rigidbody>();
    // 122 = 2 + 8 + 16 + 32 + 64, which freezes position x and z and all three rotations. Only the
    // 4 for position y is left out, so the log can still fall.
    EXPECT_EQ(log->Constraints(), RigidbodyConstraints(122));
    EXPECT_EQ(log->Mass(), 4);
    EXPECT_EQ(world.scene().Find("Log")->GetComponent<CapsuleCollider>()->Direction(), CapsuleDirection::X);
    auto* player = world.scene().Find("Player")->GetComponent<CharacterController>();
    EXPECT_EQ(player->StepOffset(), 0.2f);
    EXPECT_EQ(player->SlopeLimit(), 30);
    EXPECT_EQ(player->Center(), vec3(0, 0.1f, 0));
    EXPECT_TRUE(world.scene().Find("Zone")->GetComponent<Collider>()->IsTrigger());

    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({3, 0.5f, 0}, {1, 0, 0}, hit));  // the log lies along x
    EXPECT_EQ(hit.gameObject().Name(), "Log");
    // The height of 3 includes the caps, so the log starts at 5 - 1.5 = 3.5, which is 0.5 from the
    // ray's origin.
    EXPECT_NEAR(hit.distance, 0.5f, 1e-3f);
    // The point (0.2, 0.2) is inside the triangle, as the two add up to less than 1, and it is
    // above the floor's top at 0. The mask leaves out the zone, which is on another layer.
    ASSERT_TRUE(physics.Raycast({0.2f, 0.2f, -1}, {0, 0, 1}, hit, 10, GetMask({"Default"})));
    EXPECT_EQ(hit.gameObject().Name(), "Ramp");
    // The constraints hold the log: it only falls.
    log->AddForce({3, 0, 3}, ForceMode::VelocityChange);
    world.Seconds(1);
    // Exactly 5, although the push asked for a velocity of 3 along x. In y the log comes to rest
    // one radius, 0.25, above the floor.
    EXPECT_EQ(log->transform().Position().x, 5);
    EXPECT_NEAR(log->transform().Position().y, 0.25f, 0.02f);
}

TEST_F(ColliderTest, BadFieldsAreReportedWithTheirPlace) {
    struct Case {
        const char* component;
        const char* error;
    };
    // 129 is 128 + 1, and neither is an accepted bit. The other cases are a wrong type, an unknown
    // name and a list of the wrong length.
    const Case cases[] = {
        {R"({"type": "Rigidbody", "constraints": 129})",
         "test.json: object 'Crate': field 'Rigidbody.constraints': constraints 129 is not a sum of 2, 4, 8 (freeze "
         "position x, y, z) and 16, 32, 64 (freeze rotation x, y, z)"},
        {R"({"type": "Rigidbody", "constraints": "all"})",
         "test.json: object 'Crate': field 'Rigidbody.constraints': expected an integer sum of constraint bits, got a "
         "string"},
        {R"({"type": "CapsuleCollider", "direction": "W"})",
         "test.json: object 'Crate': field 'CapsuleCollider.direction': unknown value 'W' (one of: X, Y, Z)"},
        {R"({"type": "BoxCollider", "size": [1, 2]})",
         "test.json: object 'Crate': field 'BoxCollider.size': expected a list of 3 numbers, got a list"},
    };
    for (const Case& c : cases) {
        const std::string json = std::string(R"({"objects": [{"name": "Crate", "components": [)") + c.component + "]}]}";
        EXPECT_EQ(Load(json), c.error);
        EXPECT_EQ(world.scene().Find("Crate"), nullptr);  // nothing of a bad file remains
    }

    // A mesh that names missing vertices collides with nothing, and says so.
    ASSERT_EQ(Load(R"({"objects": [{"name": "Ramp", "components": [
        {"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 3]}]}]})"),
              "");
    // The file itself can be read, so Load returns no error, and the message is in the log before
    // any frame runs. Three vertices allow the indices 0 to 2; the 3 stands at position 2 of the
    // list.
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "MeshCollider on 'Ramp': triangle index 3 (at 2) names none of the 3 "
                                               "vertices; it collides with nothing"));
    world.ExpectLog(LogLevel::Error, "MeshCollider on 'Ramp': triangle index 3 (at 2) names none of the 3 vertices; it collides with nothing");
    auto* mesh = world.scene().Find("Ramp")->GetComponent<MeshCollider>();
    // The call is refused as a whole: the single new vertex is not taken either, so the count
    // below stays 3.
    mesh->SetMesh({{0, 0, 0}}, {0, 0});
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "MeshCollider on 'Ramp': the triangle list has 2 indices, not a "
                                               "multiple of 3; the mesh is unchanged"));
    world.ExpectLog(LogLevel::Error, "MeshCollider on 'Ramp': the triangle list has 2 indices, not a multiple of 3; the mesh is unchanged");
    EXPECT_EQ(mesh->Vertices().size(), 3u);
}

TEST_F(ColliderTest, CollidersDrawTheirShapesWhenDebugDrawingIsOn) {
    Box("Wall", {0, 0, 0}, vec3(2));
    Box("Zone", {10, 0, 0}, vec3(2), true);
    BoxBody("Crate", {20, 0, 0}).SetUseGravity(false);
    world.Frames(1);
    EXPECT_TRUE(world.engine().debugDraw().Lines().empty());
    world.engine().debugDraw().SetEnabled(true);
    world.Frames(1);
    const auto& lines = world.engine().debugDraw().Lines();
    ASSERT_GE(lines.size(), 36u);  // twelve edges a box
    int near[3] = {0, 0, 0};
    for (const DebugDraw::Line& l : lines) {
        // The boxes stand 10 apart and reach at most 1 from their centres, so rounding names the
        // box: x from 9 to 11 gives 0.9 to 1.1, hence 1.
        const int which = int(std::round(l.a.x / 10));
        ASSERT_TRUE(which >= 0 && which <= 2);
        ++near[which];
        EXPECT_LE(glm::distance(l.a, vec3(10.0f * float(which), 0, 0)), std::sqrt(3.0f) + 1e-3f);
    }
    for (int n : near) EXPECT_GE(n, 12);
    // A static collider and a trigger differ in colour.
    auto colourAt = [&](float x) {
        // Takes the first line that starts within 2 of x, too near to belong to a neighbour 10
        // away. The default colour means that no line was found, which the counts above would
        // already have reported.
        for (const DebugDraw::Line& l : lines)
            if (std::abs(l.a.x - x) < 2) return l.color;
        return Color{};
    };
    EXPECT_FALSE(colourAt(0) == colourAt(10));
    EXPECT_FALSE(colourAt(0) == colourAt(20));
}

TEST(ColliderWithoutWorld, DoesNothingAndSaysSo) {
    World world({.services = app::service::None});
    GameObject& go = world.scene().CreateObject("Wall");
    go.AddComponent<BoxCollider>();
    go.AddComponent<Rigidbody>()->AddForce({1, 0, 0});
    world.Step(0.02);
    world.ExpectLog(LogLevel::Warning,
                    "BoxCollider on 'Wall': no physics world is installed; the collider does nothing");
    world.ExpectLog(LogLevel::Warning, "Rigidbody on 'Wall': no physics world is installed; the body does nothing");
    // Neither the push nor gravity may move the object when no physics world is there to step it.
    EXPECT_EQ(go.transform().Position(), vec3(0));
}

}  // namespace
}  // namespace ovelka::test
