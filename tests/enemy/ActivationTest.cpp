// Waking the ghost: the delay, a second activation, the murmur loop and its suppression, and the audio distance
// controller.
#include "GhostRoom.h"
#include "enemy/AudioDistanceController.h"
#include "interaction/DoorAutoClose.h"

namespace ovelka::test {
namespace {

using S = Ovelka::State;

TEST_F(GhostRoom, ActivationAfterItsDelayPlaysTheAnkletStartsTheMurmursAndPatrols) {
    GhostSetup s;
    s.ovelka = R"(, "_activationDelay": 1)";
    Load(s);
    PlacePlayer(-18, -18);
    world.Frames(1);
    DoorAutoClose::PlayerEntered.Raise();  // the double door's trigger wakes her
    // Just short of the one-second delay. The next step brings the total to 1.05 s, so the wake-up
    // is pinned to within a tenth of a second.
    world.Seconds(0.95);
    EXPECT_EQ(State(), S::Idle);
    EXPECT_FALSE(Anklet().isPlaying());
    world.Seconds(0.1);
    EXPECT_EQ(State(), S::Patrol);
    EXPECT_TRUE(Anklet().isPlaying());

    // A second activation while she investigates: Patrol again after the delay, and a second murmur loop.
    Ghost().OvelkaAlert();
    Ghost().ActivateOvelka();
    // The direct call waits out the same delay as the trigger: she is still investigating at 0.9 s
    // and back on patrol by 1.1 s.
    world.Seconds(0.9);
    EXPECT_EQ(State(), S::Investigate);
    world.Seconds(0.2);
    EXPECT_EQ(State(), S::Patrol);
}

struct MurmurCase {
    const char* name;
    const char* clip;
    // Both counts run from the activation, so the second includes the first.
    size_t inFirst7s, inFirst14s;
};
void PrintTo(const MurmurCase& c, std::ostream* os) { *os << c.name; }

// GhostRoom is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class Murmurs : public GhostRoom, public testing::WithParamInterface<MurmurCase> {};

TEST_P(Murmurs, ComeEveryFiveToSevenSecondsUnlessOneIsStillPlaying) {
    GhostSetup s;
    // With a single sound in the list the random pick is settled, and only the interval stays
    // random.
    s.ovelka = std::string(R"(, "_randomSounds": [")") + GetParam().clip + R"("])";
    Load(s);
    PlacePlayer(-18, -18);
    Ghost().ActivateOvelka();
    world.Seconds(4.95);
    EXPECT_EQ(Played(GetParam().clip), 0u) << "never at once";
    // Now 7.05 s in, just past the longest interval, so the first turn has come whatever was
    // drawn.
    world.Seconds(2.1);
    EXPECT_EQ(Played(GetParam().clip), GetParam().inFirst7s);
    // At 14.05 s the second turn, due between 10 and 14 s, has passed, and the third cannot come
    // before 15 s. The long clip, started between 5 and 7 s, plays until at least 17.6 s and so
    // covers the second turn.
    world.Seconds(7);
    EXPECT_EQ(Played(GetParam().clip), GetParam().inFirst14s);
}

// A murmur of 4.7 s ends before the next turn; a 12.6 s one is still playing at the second turn, which is skipped.
INSTANTIATE_TEST_SUITE_P(Ghost, Murmurs,
                         testing::Values(MurmurCase{"Short", "audio/ghost/Murmur_0.ogg", 1, 2},
                                         MurmurCase{"LongerThanTheInterval", "audio/music/ChaseMusic.ogg", 1, 1}));

TEST(AudioDistanceController, PausesBeyondMaxDistanceAndPlaysAgainWithin) {
    World world;
    ASSERT_TRUE(world.Load(R"(
        {"name": "Player", "position": [0, 0, 0], "tag": "MainCamera", "components": [{"type": "AudioListener"}]},
        {"name": "Clock", "position": [0, 0, 5], "components": [
            {"type": "AudioSource", "clip": "audio/ambient/HouseAmbience.ogg", "loop": true},
            {"type": "AudioDistanceController", "Player": {"ref": "Player"}, "MaxDistance": 10}]})"));
    world.Frames(1);
    auto& source = world.Get<AudioSource>("Clock");
    Transform& player = world.Object("Player").transform();
    ASSERT_TRUE(source.isPlaying());
    player.SetPosition(vec3(0, 0, 15));  // exactly 10 m: still within
    world.Frames(1);
    EXPECT_TRUE(source.isPlaying());
    // The clock stands at z = 5, so this is 10.1 m away, just over the limit of 10.
    player.SetPosition(vec3(0, 0, 15.1f));
    world.Frames(1);
    EXPECT_FALSE(source.isPlaying()) << "paused at the first frame beyond";
    world.Frames(10);
    EXPECT_FALSE(source.isPlaying());
    player.SetPosition(vec3(0, 0, 6));
    world.Frames(1);
    EXPECT_TRUE(source.isPlaying()) << "plays again at the first frame within";
}

TEST(AudioDistanceController, WithoutAPlayerSaysSoAndDoesNothing) {
    World world;
    // Announced before the scene loads, so the error is already expected whenever the controller
    // reports it.
    world.ExpectLog(LogLevel::Error, "Player transform not assigned in the inspector.");
    ASSERT_TRUE(world.Load(R"(
        {"name": "Listener", "tag": "MainCamera", "components": [{"type": "AudioListener"}]},
        {"name": "Clock", "position": [0, 0, 50], "components": [
            {"type": "AudioSource", "clip": "audio/ambient/HouseAmbience.ogg", "loop": true},
            {"type": "AudioDistanceController"}]})"));
    world.Frames(3);
    EXPECT_TRUE(world.Get<AudioSource>("Clock").isPlaying());
}

}  // namespace
}  // namespace ovelka::test
