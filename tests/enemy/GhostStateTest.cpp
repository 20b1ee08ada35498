// The ghost's state machine: idling until woken but chasing on sight, the waypoint ring, chases given up by distance,
// hiding during a chase, the kill and the retreat on their timeline, god mode, and the handlers that ignore Scared.
#include "GhostRoom.h"

namespace ovelka::test {
namespace {

using S = Ovelka::State;
// Copies of WP0 and WP1 as GhostRoom::Load places them. The tests compare the agent's destination
// with them exactly, so a waypoint moved there has to be moved here too.
constexpr vec3 kWP0(6, 0, 6), kWP1(6, 0, -6);

// Measures along the floor and leaves height out, since the bodies' origins need not rest at the
// same height.
float Flat(vec3 a, vec3 b) { return glm::distance(vec2(a.x, a.z), vec2(b.x, b.z)); }

// The whole test takes little more than a second, well inside the 5 s delay, so the chase can only
// come from seeing the player and not from the activation running out.
TEST_F(GhostRoom, AGhostWaitingForHerActivationStandsWithoutADestinationAndChasesAtOnceOnSight) {
    GhostSetup s;
    s.ovelka = R"(, "_activationDelay": 5)";
    Load(s);
    EXPECT_EQ(State(), S::Idle);
    EXPECT_FALSE(Agent().HasPath());
    world.Seconds(1);
    EXPECT_TRUE(Anim().IsInState("Patrol")) << "the first frame set \"Patrol\"";
    EXPECT_EQ(State(), S::Idle);
    EXPECT_NEAR(Flat(GhostBody().Position(), vec3(0, 0, 8)), 0, 1e-3f) << "she does not move";

    // From (0, 0, 8) a half turn about Y points her at the player near the origin. The first frame
    // only changes the state; the destination follows in the second, which is why the frames are
    // run one by one.
    GhostBody().SetRotation(FromEuler(vec3(0, 180, 0)));
    world.Frames(1);
    EXPECT_EQ(State(), S::Chase);
    world.Frames(1);
    EXPECT_TRUE(Agent().HasPath()) << "the chase handler runs from the next frame";
    EXPECT_NEAR(Flat(Agent().Destination(), PlayerBody().Position()), 0, 1e-3f);
}

TEST_F(GhostRoom, TheFirstPatrolFrameHeadsForTheFirstWaypointAndTheRingGoesOnInOrder) {
    Load();
    // The floor reaches 20 m each way, so this corner is on it but about 32 m from her and behind
    // her back. With the player nearer or in view, a chase could replace the patrol.
    PlacePlayer(-18, -18);
    Ghost().ActivateOvelka();
    EXPECT_EQ(State(), S::Patrol) << "a delay of 0 patrols inside the call";
    EXPECT_TRUE(Anklet().isPlaying());
    world.Frames(1);
    EXPECT_EQ(Agent().Destination(), kWP0);
    // The index already names the waypoint after the one she is walking to: destination WP0, index
    // 1.
    EXPECT_EQ(Ghost().CurrentWaypointIndex(), 1);
    EXPECT_FLOAT_EQ(Agent().Speed(), 2);
    // She reaches WP0 after about 3.2 s. The next leg is 12 m, another 6 s, so at 5 s she is
    // between WP0 and WP1 and the index has moved on exactly once.
    world.Seconds(5);  // 6.3 m at 2 m/s
    EXPECT_EQ(Agent().Destination(), kWP1) << "on arrival the next waypoint";
    EXPECT_EQ(Ghost().CurrentWaypointIndex(), 2);
}

TEST_F(GhostRoom, ARingOfOneWaypointSendsHerToTheSamePointOnEveryArrival) {
    GhostSetup s;
    s.waypoints = R"([{"ref": "WP0"}])";
    Load(s);
    PlacePlayer(-18, -18);
    Ghost().ActivateOvelka();
    // The 6.3 m walk ends after about 3.2 s, so the rest of the time covers her arrival. With one
    // waypoint the next index wraps round to 0 again.
    world.Seconds(6);
    EXPECT_EQ(State(), S::Patrol);
    EXPECT_LT(Flat(GhostBody().Position(), kWP0), 0.5f);
    EXPECT_EQ(Agent().Destination(), kWP0);
    EXPECT_EQ(Ghost().CurrentWaypointIndex(), 0);
}

TEST_F(GhostRoom, WithoutWaypointsAPatrollingGhostStandsButStillSeesAndChases) {
    GhostSetup s;
    s.waypoints = "[]";
    Load(s);
    Ghost().ActivateOvelka();
    world.Seconds(1);
    EXPECT_EQ(State(), S::Patrol);
    EXPECT_FALSE(Agent().HasPath());
    GhostBody().SetRotation(FromEuler(vec3(0, 180, 0)));
    world.Frames(2);
    EXPECT_EQ(State(), S::Chase);
}

// One run of GiveUp: whether an alert is raised during the chase, and the state expected one frame
// after the player is out of range.
struct GiveUpCase {
    const char* name;
    bool noiseAlert;
    S after;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GiveUpCase. Without it, a failure would show the case as raw bytes.
void PrintTo(const GiveUpCase& c, std::ostream* os) { *os << c.name; }

class GiveUp : public GhostRoom, public testing::WithParamInterface<GiveUpCase> {};

TEST_P(GiveUp, AChasedPlayerBeyondTheChaseDistanceEndsTheChaseUnlessANoiseAlertIsSet) {
    GhostSetup s;
    s.ghostRotation = kFacingPlayer;
    Load(s);
    world.Seconds(0.5);  // chasing, the animator in "Chase"
    ASSERT_EQ(State(), S::Chase);
    ASSERT_TRUE(Anim().IsInState("Chase"));
    if (GetParam().noiseAlert) {
        // An alert seen while the animator is in "Chase" keeps _noiseAlert; the player in sight turns it into a chase.
        Ghost().OvelkaAlert();
        world.Frames(1);
        ASSERT_EQ(State(), S::Chase);
        ASSERT_TRUE(Ghost().NoiseAlert());
    }
    // Her position is read only now, because she has been moving since the load. The offset is
    // measured from her, not from the origin, and half a metre over the limit is more than she
    // covers in one frame at 5 m/s.
    const vec3 ghost = GhostBody().Position();
    PlacePlayer(ghost.x + 10.5f, ghost.z);  // beyond 10 m, off to her side
    world.Frames(1);
    EXPECT_EQ(State(), GetParam().after);
    // The frame that ends the chase also gives her a destination. It is WP0 because she went from
    // Idle straight to Chase and has used no waypoint yet.
    if (GetParam().after == S::Patrol) {
        EXPECT_EQ(Agent().Destination(), kWP0) << "the next waypoint";
    }
}

INSTANTIATE_TEST_SUITE_P(Ghost, GiveUp,
                         testing::Values(GiveUpCase{"WithoutNoiseAlert", false, S::Patrol},
                                         GiveUpCase{"WithNoiseAlert", true, S::Chase}));

TEST_F(GhostRoom, APlayerWhoHidesDuringTheChaseIsStillChasedAndKilled) {
    GhostSetup s;
    s.ghostRotation = kFacingPlayer;
    Load(s);
    world.Frames(2);
    ASSERT_EQ(State(), S::Chase);
    // Hides the player on the spot, so the distance stays the same and only the hidden state
    // differs from an ordinary chase.
    Player().TogglePlayerState(PlayerBody().Position(), false, 0);
    world.Frames(1);
    ASSERT_TRUE(Player().IsPlayerHidden());
    // At 5 m/s she closes from 8 m to the 2.5 m of an attack in about 1.1 s. Scared then lasts 2.9
    // s, until about 4 s, so at 2.5 s the kill is done and the flag is still set.
    world.Seconds(2.5);
    EXPECT_EQ(Played("TesmiScream"), 1u);
    EXPECT_TRUE(Scare().Scared());
}

// Kills with the ghost 3 m in front of the player; returns the time of the kill frame.
double KillNow(World& world, Jumpscare& scare) {
    // Stops on the very frame that sets Scared, so the returned time can serve as zero for the
    // timeline. The limit of 300 frames keeps a kill that never comes from hanging the test.
    for (int i = 0; i < 300 && !scare.Scared(); ++i) world.Frames(1);
    // An ASSERT macro needs a function returning void, so this one only records the failure and
    // the caller carries on.
    EXPECT_TRUE(scare.Scared());
    return world.engine().time().RealTime();
}

TEST_F(GhostRoom, TheKillShowsTheScareScreamsAndRaisesTheEventAtOnceAndTheGhostRetreatsOnTheTimeline) {
    GhostSetup s;
    s.ghostPosition = "[0, 0, 3]";
    s.ghostRotation = kFacingPlayer;
    Load(s);
    int raised = 0;
    // Starts as true so that a listener that never ran would fail the check below instead of
    // passing it by default.
    bool scaredWhenRaised = true;
    Jumpscare::JumpScareOccured.Add(&world.Object("Sound"), [&] {
        ++raised;
        scaredWhenRaised = Scare().Scared();
    });
    const double kill = KillNow(world, Scare());
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(scaredWhenRaised) << "the event's listeners see Scared still clear";
    EXPECT_TRUE(ScareObject().ActiveSelf());
    ASSERT_EQ(Played("TesmiScream"), 1u);
    // The respawn points lie about 21 m from the player, so a scream this close must have been
    // placed before the warp.
    EXPECT_LT(Flat(world.Plays().back().position, PlayerBody().Position()), 2.5f) << "screamed where she attacked";
    const vec3 at = GhostBody().Position();
    EXPECT_TRUE(Flat(at, vec3(15, 0, 15)) < 0.1f || Flat(at, vec3(-15, 0, 15)) < 0.1f) << "warped to a respawn point";
    EXPECT_EQ(State(), S::Chase) << "the player is far from the respawn point";
    EXPECT_FALSE(ChaseMusic().isPlaying());
    EXPECT_FALSE(Anklet().isPlaying());

    // Times count from the kill, not from the previous call, so calls must go in rising order; a
    // time already past runs no frame. The small tolerance keeps rounding from adding one frame
    // too many.
    auto until = [&](double t) {
        while (world.engine().time().RealTime() < kill + t - 1e-6) world.Frames(1);
    };
    // The checks come in pairs 20 ms either side of each due time. The scare shows for 900 ms and
    // the freeze adds 2000 ms, which gives the release at 2900 ms.
    until(0.88);
    EXPECT_TRUE(ScareObject().ActiveSelf());
    EXPECT_LT(Flat(GhostBody().Position(), at), 1e-3f) << "frozen while Scared";
    until(0.92);
    EXPECT_FALSE(ScareObject().ActiveSelf()) << "hidden at 900 ms";
    until(2.88);
    EXPECT_TRUE(Scare().Scared());
    until(2.92);
    EXPECT_FALSE(Scare().Scared()) << "released at 2900 ms";
    until(3.0);
    // The second return falls at 3000 + 5000 = 8000 ms, so a Patrol seen just after 5000 ms can
    // only come from the kill's own timer.
    Ghost().StopPatroling();  // Idle now, and a second return to Patrol at 8000 ms
    until(4.98);
    EXPECT_EQ(State(), S::Idle);
    until(5.02);
    EXPECT_EQ(State(), S::Patrol) << "the retreat ends in Patrol 5000 ms after the kill, whatever the state";
    EXPECT_EQ(raised, 1);
}

TEST_F(GhostRoom, AGodIsNeitherChasedWithMusicNorKilledButFollowed) {
    GhostSetup s;
    s.god = true;
    s.ghostRotation = kFacingPlayer;
    Load(s);
    // She needs about 1.1 s to come within 2.5 m, so the remaining time shows that standing in
    // Attack does not lead to a kill.
    world.Seconds(3);
    EXPECT_EQ(State(), S::Attack);
    EXPECT_LE(glm::distance(GhostBody().Position(), PlayerBody().Position()), 2.5f) << "she stands next to the player";
    EXPECT_EQ(Played("TesmiScream"), 0u);
    EXPECT_EQ(Played("ChaseMusic"), 0u);
    EXPECT_FALSE(Scare().Scared());

    const vec3 g = GhostBody().Position();
    // Three metres further along the way she faces: outside the 2.5 m of an attack, but well
    // inside the 10 m at which a chase is given up.
    PlacePlayer(g.x, g.z - 3);
    world.Frames(1);
    EXPECT_EQ(State(), S::Chase) << "more than 2.5 m away again";
}

struct ScaredCase {
    const char* name;
    bool investigate;  // else Idle, with the player in sight
};
void PrintTo(const ScaredCase& c, std::ostream* os) { *os << c.name; }

class WhileScared : public GhostRoom, public testing::WithParamInterface<ScaredCase> {};

TEST_P(WhileScared, IdleAndInvestigateStillAct) {
    Load();
    // Sets the flag directly, without playing a scare, so that it meets her in Idle or Investigate
    // rather than after a kill.
    Scare().SetScared(true);
    if (GetParam().investigate) {
        // The alert takes the player's position as the noise, hence the -18.00 in the log. The
        // distance also keeps her from seeing the player and dropping the investigation for a
        // chase.
        PlacePlayer(-18, -18);
        Ghost().OvelkaAlert();
        world.Frames(1);
        EXPECT_EQ(world.Logged(LogLevel::Info, "Ovelka is moving to noise location: (-18.00, "), 1u);
        EXPECT_FLOAT_EQ(Agent().Speed(), 15);
    } else {
        GhostBody().SetRotation(FromEuler(vec3(0, 180, 0)));
        world.Frames(1);
        EXPECT_EQ(State(), S::Chase);
    }
}

INSTANTIATE_TEST_SUITE_P(Ghost, WhileScared,
                         testing::Values(ScaredCase{"Idle", false}, ScaredCase{"Investigate", true}));

TEST_F(GhostRoom, WithoutRespawnPointsTheKillLeavesHerWhereSheStands) {
    GhostSetup s;
    s.ghostPosition = "[0, 0, 3]";
    s.ghostRotation = kFacingPlayer;
    s.respawnPoints = "[]";
    Load(s);
    KillNow(world, Scare());
    EXPECT_LT(Flat(GhostBody().Position(), PlayerBody().Position()), 2.5f);
    EXPECT_EQ(State(), S::Attack);
    // Runs past the 5000 ms at which a kill with respawn points would have put her back in Patrol.
    world.Seconds(6);
    EXPECT_NE(State(), S::Patrol) << "no return to Patrol is scheduled";
}

}  // namespace
}  // namespace ovelka::test
