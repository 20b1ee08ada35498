// The ghost's sight test: the cone's edge, the range's edge, looking through one "NotObstacle" object but not two or
// a wall, and a hidden player in full view.
#include "GhostRoom.h"
#include "platform/physics/PhysicsWorld.h"

namespace ovelka::test {
namespace {

struct SightCase {
    const char* name;
    vec3 ghostFromPlayer;    // the ghost's position relative to the player's body
    float fieldOfView;
    float chaseDistance;
    std::string objects;     // between them, each starting with a comma
    bool hidden;
    bool seen;
};
void PrintTo(const SightCase& c, std::ostream* os) { *os << c.name; }

// A panel across the line of sight at z (the player stands at z = 0, the ghost at z = −6).
std::string Panel(const char* name, const char* layer, float z) {
    return std::string(R"(, {"name": ")") + name + R"(", "layer": ")" + layer + R"(", "position": [0, 1.5, )" +
           std::to_string(z) + R"(], "scale": [2, 3, 0.2], "components": [{"type": "BoxCollider"}]})";
}

// The player straight ahead, 6 m away.
const vec3 kAhead(0, 0, -6);

class Sight : public GhostRoom, public testing::WithParamInterface<SightCase> {};

TEST_P(Sight, SeesThePlayerOnlyInsideTheConeInRangeAndUnobstructed) {
    const SightCase& c = GetParam();
    GhostSetup s;
    s.ghostRotation = "[0, 0, 0]";  // facing +Z
    s.ovelka = ", \"fieldOfViewAngle\": " + std::to_string(c.fieldOfView) + ", \"_chaseDistance\": " +
               std::to_string(c.chaseDistance) + R"(, "obstacleMask": ["Default", "NotObstacle"])";
    s.objects = c.objects;
    Load(s);
    if (c.hidden) {
        Player().TogglePlayerState(PlayerBody().Position(), false, 0);
        world.Seconds(0.2);
    }
    GhostBody().SetPosition(PlayerBody().Position() + c.ghostFromPlayer);
    world.Service<PhysicsWorld>().SyncTransforms();
    EXPECT_EQ(Ghost().IsPlayerInSight(), c.seen);
    EXPECT_EQ(Ghost().IsPlayerInSight(), c.seen) << "asking again changes nothing";
}

// The player at the ghost's right is at exactly 90 degrees from her forward +Z, and kAhead exactly 6 m away.
INSTANTIATE_TEST_SUITE_P(Ghost, Sight, testing::Values(
    SightCase{"ExactlyHalfTheFieldOfViewIsNotSeen", {-6, 0, 0}, 180, 10, "", false, false},
    SightCase{"JustInsideTheConeIsSeen", {-6, 0, 0}, 181, 10, "", false, true},
    SightCase{"ExactlyTheChaseDistanceIsSeen", kAhead, 120, 6, "", false, true},
    SightCase{"JustBeyondTheChaseDistanceIsNotSeen", kAhead, 120, 5.99f, "", false, false},
    SightCase{"BehindTheGhostIsNotSeen", {0, 0, 6}, 120, 10, "", false, false},
    SightCase{"InFullView", kAhead, 120, 10, "", false, true},
    SightCase{"HiddenInFullViewIsNotSeen", kAhead, 120, 10, "", true, false},
    SightCase{"BehindOneNotObstacleIsSeen", kAhead, 120, 10, Panel("Curtain", "NotObstacle", -3), false, true},
    SightCase{"BehindTwoNotObstaclesIsNotSeen", kAhead, 120, 10,
              Panel("Curtain", "NotObstacle", -3) + Panel("Curtain2", "NotObstacle", -2), false, false},
    SightCase{"HiddenBehindOneNotObstacleIsNotSeen", kAhead, 120, 10, Panel("Curtain", "NotObstacle", -3), true,
              false},
    SightCase{"BehindAWallIsNotSeen", kAhead, 120, 10, Panel("Wall", "Default", -3), false, false}));

}  // namespace
}  // namespace ovelka::test
