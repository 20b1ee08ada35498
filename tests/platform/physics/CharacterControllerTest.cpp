#include <cmath>
#include <functional>

#include "PhysicsFixture.h"

namespace ovelka::test {
namespace {

constexpr float kSkin = 0.08f;
constexpr float kStanding = 1 + kSkin;  // the height of a default controller's centre on the ground at 0

class CharacterControllerTest : public PhysicsTest {
protected:
    // Walks at velocity (units per second) for seconds at fps, pressed down as the movement controller does.
    void Walk(CharacterController& c, vec3 velocity, double seconds, double fps = 50) {
        const int frames = int(seconds * fps + 0.5);
        for (int i = 0; i < frames; ++i) {
            world.Step(1.0 / fps);
            c.Move((velocity + vec3(0, -1, 0)) * world.engine().time().DeltaTime());
        }
    }
    // A ramp rising along +x at angle degrees from x = 1.
    void Ramp(float angle) {
        const float h = 10 * std::tan(glm::radians(angle));
        auto* mesh = Object("Ramp", {1, 0, 0}).AddComponent<MeshCollider>();
        mesh->SetMesh({{0, 0, -3}, {0, 0, 3}, {10, h, 3}, {10, h, -3}}, {0, 1, 2, 0, 2, 3});
    }
};

TEST_F(CharacterControllerTest, FallsLandsAndStandsItsSkinAboveTheGround) {
    Floor();
    CharacterController& c = Controller("Player", {0, 3, 0});
    EXPECT_EQ(c.Move({0, -0.5f, 0}), CollisionFlags::None);
    EXPECT_FALSE(c.IsGrounded());
    EXPECT_NEAR(c.transform().Position().y, 2.5f, 1e-4f);
    EXPECT_EQ(c.Move({0, -5, 0}), CollisionFlags::Below);  // a fall far longer than the gap is stopped
    EXPECT_TRUE(c.IsGrounded());
    EXPECT_NEAR(c.transform().Position().y, kStanding, 2e-3f);
    Walk(c, {1, 0, 0}, 1);
    EXPECT_TRUE(c.IsGrounded());
    EXPECT_NEAR(c.Velocity().x, 1, 1e-3f);
    EXPECT_NEAR(c.Velocity().y, 0, 1e-3f);
    EXPECT_NEAR(c.transform().Position().x, 1, 1e-3f);
    EXPECT_NEAR(c.transform().Position().y, kStanding, 2e-3f);
    EXPECT_EQ(c.Move({0, 0, 0}), CollisionFlags::None);  // no move, no touch
}

TEST_F(CharacterControllerTest, ClimbsStepsUpToItsStepOffset) {
    struct Case {
        float stepOffset, height;
        bool climbs;
    };
    const Case cases[] = {{0.3f, 0.25f, true}, {0.3f, 0.6f, false}, {0, 0.25f, false}, {0.5f, 0.45f, true}};
    for (const Case& k : cases) {
        for (GameObject* r : world.scene().Roots()) world.scene().Destroy(r);
        world.Frames(1);
        Floor();
        Box("Step", {2.5f, k.height / 2, 0}, {3, k.height, 4});
        CharacterController& c = Controller("Player", {0, kStanding, 0});
        c.SetStepOffset(k.stepOffset);
        Walk(c, {1, 0, 0}, 2.5);
        const vec3 p = c.transform().Position();
        if (k.climbs) {
            EXPECT_GT(p.x, 2) << k.height;
            EXPECT_NEAR(p.y, k.height + kStanding, 5e-3f) << k.height;
        } else {
            EXPECT_LT(p.x, 1 - 0.3f) << k.height;  // short of the step, whose edge meets its round bottom
            EXPECT_GT(p.x, 1 - 0.5f - kSkin - 0.01f) << k.height;
            EXPECT_NEAR(p.y, kStanding, 5e-3f) << k.height;
            EXPECT_TRUE(HasFlag(c.Flags(), CollisionFlags::Sides)) << k.height;
        }
        EXPECT_TRUE(c.IsGrounded()) << k.height;
    }
}

TEST_F(CharacterControllerTest, WalksUpSlopesWithinTheLimitOnly) {
    struct Case {
        float angle;
        bool climbs;
    };
    const Case cases[] = {{20, true}, {40, true}, {50, false}, {65, false}};
    for (const Case& k : cases) {
        for (GameObject* r : world.scene().Roots()) world.scene().Destroy(r);
        world.Frames(1);
        Floor();
        Ramp(k.angle);
        CharacterController& c = Controller("Player", {0, kStanding, 0});
        c.SetSlopeLimit(45);
        Walk(c, {2, 0, 0}, 3);
        const vec3 p = c.transform().Position();
        if (k.climbs) {
            EXPECT_GT(p.y, kStanding + 1) << k.angle;
            EXPECT_TRUE(c.IsGrounded()) << k.angle;
        } else {
            EXPECT_LT(p.y, kStanding + 0.1f) << k.angle;
            EXPECT_LT(p.x, 1) << k.angle;
        }
    }
}

TEST_F(CharacterControllerTest, NeverPassesThroughAWall) {
    struct Case {
        double fps;
        float speed;    // units per second
        vec3 heading;   // along the ground; diagonal runs into the corner
        bool meshWall;  // one-sided triangles instead of boxes
        int buried = 0;  // pebbles inside the floor along the way: more than a move gathers makes it ask the world
    };
    const Case cases[] = {
        {10, 3, {1, 0, 0}, false},    {10, 20, {1, 0, 0}, false},  {60, 1000, {1, 0, 0}, false},
        {10, 1000, {1, 0, 0}, false}, {10, 1000, {1, 0, 1}, false}, {10, 1000, {1, 0, 0}, true},
        {60, 1000, {1, 0, 1}, true},  {10, 1000, {1, 0, 1}, true},  {10, 3, {1, 0, 0}, false, 40},
        {10, 3, {1, 0, 0}, false, 400}, {10, 3, {1, 0, 0}, true, 400},
    };
    for (const Case& k : cases) {
        for (GameObject* r : world.scene().Roots()) world.scene().Destroy(r);
        world.Frames(1);
        Floor();
        for (int i = 0; i < k.buried; ++i)
            Box("Pebble", {float(i % 20) * 0.25f, -0.3f, float(i / 20 % 20) * 0.1f - 1}, vec3(0.1f));
        // Two walls meeting in a corner at x = z = 5.
        if (k.meshWall) {
            Object("Wall", {5, 0, 5})
                .AddComponent<MeshCollider>()
                ->SetMesh({{0, 0, -25}, {0, 4, -25}, {0, 4, 0}, {0, 0, 0}, {-25, 0, 0}, {-25, 4, 0}},
                          {0, 1, 2, 0, 2, 3, 3, 2, 5, 3, 5, 4});
        } else {
            Box("Wall", {5, 2, -7.5f}, {0.1f, 4, 25});
            Box("Wall", {-7.5f, 2, 5}, {25, 4, 0.1f});
        }
        CharacterController& c = Controller("Player", {0, kStanding, 0});
        Walk(c, glm::normalize(k.heading) * k.speed, std::max(1.0f, 8 / k.speed), k.fps);
        const float face = k.meshWall ? 5 : 4.95f;
        const vec3 p = c.transform().Position();
        const std::string what = std::to_string(k.fps) + " fps, " + std::to_string(k.speed) + " u/s" +
                                 (k.heading.z != 0 ? ", into the corner" : "") + (k.meshWall ? ", mesh" : "") +
                                 (k.buried ? ", " + std::to_string(k.buried) + " buried" : "");
        EXPECT_LE(p.x, face - 0.5f + 1e-4f) << what;
        EXPECT_GT(p.x, face - 0.5f - kSkin - 0.02f) << what;
        if (k.heading.z != 0) {
            EXPECT_LE(p.z, face - 0.5f + 1e-4f) << what;
            EXPECT_GT(p.z, face - 0.5f - kSkin - 0.02f) << what;
        }
        EXPECT_NEAR(p.y, kStanding, 5e-3f) << what;
        EXPECT_TRUE(HasFlag(c.Flags(), CollisionFlags::Sides)) << what;
    }
}

TEST_F(CharacterControllerTest, ReportsTheCeilingAbove) {
    Floor();
    Box("Ceiling", {0, 3.5f, 0}, {4, 1, 4});
    CharacterController& c = Controller("Player", {0, kStanding, 0});
    EXPECT_EQ(c.Move({0, 0.5f, 0}), CollisionFlags::None);
    EXPECT_EQ(c.Move({0, 2, 0}), CollisionFlags::Above);  // exactly above, and nothing else
    EXPECT_NEAR(c.transform().Position().y, 3 - 1 - kSkin, 2e-3f);
    EXPECT_EQ(c.Move({0.5f, 0.01f, 0}), CollisionFlags::Above);  // still touching while moving along it
}

TEST_F(CharacterControllerTest, SettingThePositionTeleportsIt) {
    Floor();
    Box("Wall", {5, 2, 0}, {0.2f, 4, 10});
    CharacterController& c = Controller("Player", {0, kStanding, 0});
    c.Move({0, -0.01f, 0});
    c.transform().SetPosition({8, kStanding, 0});  // through the wall, as the respawn does
    c.Move({0, -0.01f, 0});
    EXPECT_NEAR(c.transform().Position().x, 8, 1e-4f);
    EXPECT_TRUE(c.IsGrounded());
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({20, 1, 0}, {-1, 0, 0}, hit));  // rays meet it where it is now
    EXPECT_EQ(hit.collider, &c);
    EXPECT_NEAR(hit.point.x, 8.5f, 1e-3f);
}

TEST_F(CharacterControllerTest, ItsScaleShapesTheCapsule) {
    Floor();
    Box("Beam", {3, 2, 0}, {1, 1, 6});  // its underside at 1.5
    CharacterController& standing = Controller("Standing", {0, kStanding, -1});
    CharacterController& crouched = Controller("Crouched", {0, kStanding, 1});
    crouched.transform().SetLocalScale({1, 0.5f, 1});  // height 1, around the same centre
    Walk(standing, {1, 0, 0}, 0.6);
    Walk(crouched, {1, 0, 0}, 0.6);
    EXPECT_NEAR(crouched.transform().Position().y, 0.5f + kSkin, 2e-3f);  // it sank to the floor
    Walk(standing, {1, 0, 0}, 4);
    Walk(crouched, {1, 0, 0}, 4);
    EXPECT_LT(standing.transform().Position().x, 2.5f - 0.5f);
    EXPECT_GT(crouched.transform().Position().x, 3.5f);
}

// A move of any finite length ends, and stops at what is in the way (the sweep once stalled when its float sum of
// pieces stopped growing); a move that is not finite is refused, with one warning.
TEST_F(CharacterControllerTest, AnAbsurdMoveEndsAtTheWallAndANonFiniteOneIsRefused) {
    Floor();
    Box("Wall", {5, 2, 0}, {0.1f, 4, 20});
    CharacterController& c = Controller("Player", {0, kStanding, 0});
    for (vec3 move : {vec3(1e8f, 0, 0), vec3(1e30f, 0, 0), vec3(3e38f, 0, 0), vec3(3e38f, -3e38f, 0)}) {
        c.transform().SetPosition({0, kStanding, 0});
        EXPECT_TRUE(HasFlag(c.Move(move), CollisionFlags::Sides)) << move.x;
        EXPECT_NEAR(c.transform().Position().x, 4.95f - 0.5f - kSkin, 0.03f) << move.x;
        EXPECT_NEAR(c.transform().Position().y, kStanding, 5e-3f) << move.x;
    }
    const vec3 before = c.transform().Position();
    const float nan = std::nanf("");
    const vec3 bad[] = {{nan, 0, 0}, {INFINITY, 0, 0}, {0, -INFINITY, 0}};
    for (const vec3& d : bad) EXPECT_EQ(c.Move(d), CollisionFlags::None);
    EXPECT_EQ(c.transform().Position(), before);
    world.ExpectLog(LogLevel::Warning,
                    "CharacterController on 'Player': Move by a displacement that is not finite does nothing");
}

TEST_F(CharacterControllerTest, AMoveOutsideTheWorldIsReportedOnce) {
    CharacterController& c = Controller("Player", {0, 0, 0});
    c.SetEnabled(false);
    EXPECT_EQ(c.Move({1, 0, 0}), CollisionFlags::None);
    c.Move({1, 0, 0});
    EXPECT_EQ(c.transform().Position(), vec3(0));
    world.ExpectLog(LogLevel::Warning,
                    "CharacterController on 'Player': Move while it is not in the physics world does nothing");
}

// A controller at rest on the ground is not swept again while nothing near it changes; whatever changes around it,
// the next move sees it, also on ground no wider than its foot, and while a body elsewhere keeps moving.
TEST_F(CharacterControllerTest, AtRestItStillFeelsTheGroundChange) {
    constexpr int kIgnored = 9;
    physics.IgnoreLayerCollision(layer::Default, kIgnored);
    struct Case {
        const char* name;
        vec3 ground;  // the size of the ground under it, its top at 0
        std::function<void(GameObject& floor)> change;
        float standing;  // the centre's height after a few more moves
    };
    const vec3 wide(100, 1, 100), tile(0.5f, 1, 0.5f);
    auto raise = [](GameObject& f) { f.transform().SetPosition({0, 0.5f - 0.5f, 0}); };
    const Case cases[] = {
        {"the floor raised", wide, raise, kStanding + 0.5f},
        {"the floor taken away", wide, [&](GameObject& f) { world.scene().Destroy(&f); }, -1},
        {"the floor's collider turned off", wide, [](GameObject& f) { f.GetComponent<BoxCollider>()->SetEnabled(false); },
         -1},
        {"the floor put on a layer it ignores", wide, [](GameObject& f) { f.SetLayer(kIgnored); }, -1},
        {"the tile under its foot raised", tile, raise, kStanding + 0.5f},
        {"the tile under its foot taken away", tile, [&](GameObject& f) { world.scene().Destroy(&f); }, -1},
    };
    for (const Case& c : cases) {
        GameObject& floor = Box("Floor", {0, -0.5f, 0}, c.ground);
        Floor(-20);  // far below, with a body rolling on it all along
        Rigidbody& ball = *Object("Ball", {30, -19, 0}).AddComponent<Rigidbody>();
        ball.gameObject().AddComponent<SphereCollider>();
        ball.SetVelocity({-3, 0, 0});
        CharacterController& player = Controller("Player", {0, kStanding + 0.2f, 0});
        for (int i = 0; i < 5; ++i) {
            world.Frames();
            player.Move({0, -0.1f, 0});  // lands, then rests
        }
        ASSERT_TRUE(player.IsGrounded()) << c.name;
        c.change(floor);
        world.Frames();
        for (int i = 0; i < 5; ++i) {
            player.Move({0, -0.5f, 0});
            world.Frames();
        }
        if (c.standing < 0) {
            EXPECT_LT(player.transform().Position().y, kStanding - 1) << c.name << ": it falls";
            EXPECT_FALSE(player.IsGrounded()) << c.name;
        } else {
            EXPECT_NEAR(player.transform().Position().y, c.standing, 2e-3f) << c.name;
        }
        EXPECT_GT(std::abs(ball.Velocity().x), 0.1f) << c.name << ": the ball rolls all along";
        for (GameObject* r : world.scene().Roots()) world.scene().Destroy(r);
        world.Frames();
    }
}

}  // namespace
}  // namespace ovelka::test
