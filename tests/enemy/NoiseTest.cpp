// Noises: the alert's delay and location, overlapping alerts, a noise during a chase, a noise the ghost cannot reach,
// one look-around per arrival and the way back to the ring, and the noise maker itself.
#include "GhostRoom.h"
#include "enemy/NoiseMaker.h"

namespace ovelka::test {
namespace {

using S = Ovelka::State;

// Adds a record of the noises raised to the ghost's room, for tests that check the noise maker and
// not only her reaction.
class Noise : public GhostRoom {
protected:
    // Listens to NoiseMade for the rest of the test.
    void Listen() {
        // The listener is tied to the Sound object, so call this after Load, which creates it.
        NoiseMaker::NoiseMade.Add(&world.Object("Sound"), [this](vec3 p) { heard.push_back(p); });
    }
    // Positions in the order raised; the size is the number of noises since Listen.
    std::vector<vec3> heard;
};

// Counted from the first noise, the checks fall at 0.95, 1.05 and 1.55 s, around the alerts due at
// 1.0 and 1.5 s. Each noise overwrites the stored location at once, so even the first alert sends
// her to the second place.
TEST_F(Noise, TwoNoisesHalfASecondApartSendHerToTheSecondAndSoundTheAlertTwice) {
    Load();
    PlacePlayer(-18, -18);
    NoiseMaker::NoiseMade.Raise(vec3(4, 0.3f, -2));
    EXPECT_EQ(Ghost().LastNoiseLocation(), vec3(4, 0, -1)) << "stored at once: height 0, one unit along z";
    world.Seconds(0.5);
    NoiseMaker::NoiseMade.Raise(vec3(-3, 0.3f, -5));
    EXPECT_EQ(Ghost().LastNoiseLocation(), vec3(-3, 0, -4));
    world.Seconds(0.45);
    EXPECT_EQ(State(), S::Idle);
    EXPECT_EQ(Played("OvelkaAlert"), 0u);
    world.Seconds(0.1);
    EXPECT_EQ(State(), S::Investigate) << "1000 ms after the first noise";
    EXPECT_EQ(Played("OvelkaAlert"), 1u);
    EXPECT_TRUE(Ghost().NoiseAlert() || ChaseMusic().isPlaying());
    world.Seconds(0.5);
    EXPECT_EQ(Played("OvelkaAlert"), 2u) << "and 1000 ms after the second";
    EXPECT_EQ(Agent().Destination(), vec3(-3, 0, -4));
    // Both alerts lead to the same point, yet the move is logged once.
    EXPECT_EQ(world.Logged("Ovelka is moving to noise location: (-3.00, 0.00, -4.00)"), 1u);
}

TEST_F(Noise, ANoiseDuringAChaseIsInvestigatedAtTheInvestigateSpeed) {
    GhostSetup s;
    s.ghostRotation = kFacingPlayer;
    Load(s);
    world.Frames(2);
    ASSERT_EQ(State(), S::Chase);
    EXPECT_FLOAT_EQ(Agent().Speed(), 5);
    // Hidden, the player is still chased but out of sight, so the investigation is not cut short.
    Player().TogglePlayerState(PlayerBody().Position(), false, 0);
    // Stored as (10, 0, -9). In the second before the alert she runs about 5 of the 8 m to the
    // player, which leaves her just outside the 2.5 m of an attack, so no kill gets in first.
    NoiseMaker::NoiseMade.Raise(vec3(10, 0, -10));
    world.Seconds(0.95);
    EXPECT_NE(State(), S::Investigate);
    world.Seconds(0.1);
    EXPECT_EQ(State(), S::Investigate);
    EXPECT_FLOAT_EQ(Agent().Speed(), 15);
    EXPECT_EQ(Agent().Destination(), vec3(10, 0, -9));
}

TEST_F(Noise, SheLooksAroundOnceOnArrivalAndGoesBackToHerRingThreeSecondsLater) {
    Load();
    PlacePlayer(-18, -18);
    NoiseMaker::NoiseMade.Raise(vec3(2, 0, 2));
    world.Seconds(1.1);
    ASSERT_EQ(State(), S::Investigate);
    EXPECT_TRUE(ChaseMusic().isPlaying()) << "she runs to the noise with the chase music";
    int arrived = 0;
    // The stored point is (2, 0, 3), about 5.4 m away, or under half a second at 15 m/s. Stepping
    // frame by frame finds the arrival itself, from which the three seconds below are counted.
    for (int i = 0; i < 180 && world.Logged("looking around") == 0; ++i, ++arrived) world.Frames(1);
    ASSERT_EQ(world.Logged("looking around"), 1u);
    EXPECT_LT(glm::distance(GhostBody().Position(), vec3(2, 0, 3)), 0.5f);
    world.Seconds(2.9);
    EXPECT_EQ(State(), S::Investigate);
    EXPECT_EQ(world.Logged("looking around"), 1u) << "one look-around per arrival, not one per frame";
    world.Seconds(0.2);
    EXPECT_EQ(State(), S::Patrol);
    EXPECT_EQ(Agent().Destination(), vec3(6, 0, 6)) << "back to the ring";
    EXPECT_EQ(Ghost().CurrentWaypointIndex(), 1);
    // WP0 is 5 m from the noise, 2.5 s at 2 m/s, so she is still on her way there and a repeated
    // look-around would show in the log.
    world.Seconds(2);
    EXPECT_EQ(world.Logged("looking around"), 1u);
    EXPECT_EQ(State(), S::Patrol);
}

// The platform's top is at height 2, so the stored point (3, 0, -3) lies 2 m under her feet. She
// comes to stand over it but never close enough to count as arrived.
TEST_F(Noise, ANoiseAboveTheFloorIsStoredAtHeightZeroSoAGhostUpThereNeverLooksAround) {
    GhostSetup s;
    s.ghostPosition = "[0, 2, 8]";
    s.objects = R"(, {"name": "Platform", "position": [0, 1.5, 0], "scale": [40, 1, 40],
                      "components": [{"type": "BoxCollider"}]})";
    Load(s);
    // PlacePlayer would keep the present height, which is below the platform's top, so the height
    // is set here as well.
    PlayerBody().SetPosition(vec3(-18, 2.1f, -18));
    NoiseMaker::NoiseMade.Raise(vec3(3, 2, -4));
    // One second of delay and about 11.4 m at 15 m/s take less than 2 s; the rest gives a
    // look-around time to appear.
    world.Seconds(4);
    EXPECT_EQ(State(), S::Investigate);
    EXPECT_LT(glm::distance(vec2(GhostBody().Position().x, GhostBody().Position().z), vec2(3, -3)), 0.3f)
        << "she stands above the stored point";
    EXPECT_EQ(world.Logged("looking around"), 0u);
    EXPECT_EQ(world.Logged("Ovelka is moving to noise location: (3.00, 0.00, -3.00)"), 1u)
        << "the destination reads back as set, so it is set once";
}

// Unlike a raised noise, this alert stores the player's position unchanged, with its height and
// without the unit along z. No frame runs between the call and the checks, so all of it happens
// inside the call.
TEST_F(Noise, TheArgumentlessAlertGoesAtOnceToWhereThePlayerStands) {
    Load();
    PlacePlayer(-18, -18);
    const vec3 player = PlayerBody().Position();
    Ghost().OvelkaAlert();
    EXPECT_EQ(State(), S::Investigate);
    EXPECT_EQ(Ghost().LastNoiseLocation(), player);
    EXPECT_EQ(Played("OvelkaAlert"), 1u) << "no wait";
}

TEST_F(Noise, ANoiseMakerTouchedByThePlayerSoundsAtItselfRaisesOnceAndIsGone) {
    GhostSetup s;
    s.objects = R"(,
        {"name": "Bottle", "position": [0, 0.5, -4], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [0.5, 1, 0.5]}, {"type": "NoiseMaker"}]},
        {"name": "Pot", "position": [5, 0.5, -18], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]}, {"type": "NoiseMaker", "_sound": "PotDrop"}]},
        {"name": "Ball", "position": [5, 3, -18], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]})";
    Load(s);
    Listen();
    // The ball starts straight above the pot and needs well under a second to fall into its
    // trigger, so the contact has happened by now.
    world.Seconds(1.5);
    EXPECT_TRUE(heard.empty()) << "a ball falling through the pot is no player";
    // Puts the player inside the bottle's trigger. The contact is reported by a later frame, so
    // the loop allows up to ten.
    PlacePlayer(0, -4);
    for (int i = 0; i < 10 && heard.empty(); ++i) world.Frames(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], vec3(0, 0.5f, -4)) << "the noise maker's position";
    EXPECT_FALSE(world.Exists("Bottle")) << "gone at the end of the frame";
    EXPECT_TRUE(world.Exists("Pot"));
    EXPECT_EQ(Played("GlassBottle"), 1u);
    EXPECT_EQ(Played("PotDrop"), 0u);
    // The count of 1 above guarantees that this loop meets a matching sound; without it the
    // position check could be skipped unnoticed.
    for (const PlayRecord& r : world.Plays())
        if (r.clip.find("GlassBottle") != std::string::npos) {
            EXPECT_EQ(r.position, vec3(0, 0.5f, -4));
        }
    EXPECT_EQ(heard.size(), 1u);
}

}  // namespace
}  // namespace ovelka::test
