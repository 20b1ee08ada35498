// Scripted scares: the bodies that rise and drop, once each and for the player only; the cut scene's time and what
// it leaves on; the random spawner.
#include "enemy/CutSceneManager.h"
#include "enemy/DeadBody.h"
#include "enemy/RandomLocationSpawner.h"
#include "GhostRoom.h"

namespace ovelka::test {
namespace {

// Objects shared by the body scares. The text ends in a comma, so each test must append at least
// one object of its own. The player starts ten metres from the triggers at the origin, while the
// ball hangs above them and falls in first, to show that a body other than the player sets nothing
// off.
const char* kSound = R"({"name": "Sound", "components": [{"type": "AudioSource", "playOnAwake": false},
    {"type": "SoundManager", "soundEffectData": "audio/SoundEffectsData.json"}]},
    {"name": "Floor", "position": [0, -0.1, 0], "scale": [40, 0.2, 40], "components": [{"type": "BoxCollider"}]},
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"name": "Player", "position": [-10, 1.08, 0], "components": [{"type": "CharacterController"},
        {"type": "MovementController"}], "children": [{"name": "Camera", "tag": "MainCamera",
        "components": [{"type": "Camera"}, {"type": "AudioListener"}]}]},
    {"name": "Ball", "position": [0, 6, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}]}, )";

// Real times of the plays whose clip name contains the given text, in the order they were
// recorded. A clip that never played gives an empty list, so tests assert the size before they
// index it.
std::vector<double> TimesOf(World& world, const std::string& clip) {
    std::vector<double> t;
    for (const PlayRecord& r : world.Plays())
        if (r.clip.find(clip) != std::string::npos) t.push_back(r.realTime);
    return t;
}

// Moves the player in and out of a trigger by setting the position directly. The trigger volumes
// reach 1.5 m from the origin on each side, so x = -10 is well outside them.
class Scares : public testing::Test {
protected:
    void Enter() {
        world.Object("Player").transform().SetPosition(vec3(0, 1.08f, 0));
        // The time lets the simulation notice the new overlap; the position alone raises no event
        // before the world runs.
        world.Seconds(0.1);
    }
    void Leave() {
        world.Object("Player").transform().SetPosition(vec3(-10, 1.08f, 0));
        world.Seconds(0.1);
    }
    World world;
};

TEST_F(Scares, ADeadBodyGetsUpOnceForThePlayerOnlyWithTheScreamAndTheHeartbeat300msLater) {
    ASSERT_TRUE(world.Load(std::string(kSound) + R"(
        {"name": "Body", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]},
            {"type": "Animator", "controller": "anim/DeadBody.json"}, {"type": "DeadBody"}],
         "children": [{"name": "Torso", "children": [{"name": "Head"}, {"name": "ArmL"}, {"name": "ArmR"}]}]})"));
    world.Seconds(1);  // the ball has fallen through the volume
    EXPECT_FALSE(world.Get<DeadBody>("Body").IsUp()) << "a ball is no player and does not use up the scare";
    Enter();
    EXPECT_TRUE(world.Get<DeadBody>("Body").IsUp());
    world.Seconds(0.5);
    // Half a second in, the animator may still be rising or may already have gone on to standing,
    // so both states pass.
    EXPECT_TRUE(world.Get<anim::Animator>("Body").IsInState("GetUp") ||
                world.Get<anim::Animator>("Body").IsInState("Standing"));
    const auto scream = TimesOf(world, "JumpScare_0"), beat = TimesOf(world, "HeartBeat");
    ASSERT_EQ(scream.size(), 1u);
    ASSERT_EQ(beat.size(), 1u);
    EXPECT_NEAR(beat[0] - scream[0], 0.3, 0.02);
    // Going out and in again makes a second entry into the same volume, which must not add a
    // second scream.
    Leave();
    Enter();
    EXPECT_EQ(TimesOf(world, "JumpScare_0").size(), 1u) << "never again";
    // The steps since the body rose add up to about 0.8 s, so this check comes just short of 60 s
    // and the next one, 1.5 s later, just past it.
    world.Seconds(59);
    EXPECT_TRUE(world.Exists("Body"));
    world.Seconds(1.5);
    EXPECT_FALSE(world.Exists("Body")) << "gone 60 s after it rose";
}

TEST_F(Scares, AHiddenBodyDropsOnceToItsHeightAndTheTriggerGoesAfterAMinute) {
    ASSERT_TRUE(world.Load(std::string(kSound) + R"(
        {"name": "Hanging", "position": [2, 2.5, 1]},
        {"name": "Trap", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true,
            "size": [3, 3, 3]}, {"type": "DeadBodyDrop", "_deadBody": {"ref": "Hanging"}, "_dropDuration": 0.5,
            "_dropHeightValue": 0.2}]})"));
    world.Frames(1);
    // The reference is kept from here on, since the same object is looked at while hidden, after
    // it appears and after it has dropped.
    GameObject& body = world.AnyObject("Hanging");
    EXPECT_FALSE(body.ActiveSelf()) << "hidden from the first frame";
    world.Seconds(1);
    EXPECT_FALSE(world.Get<DeadBodyDrop>("Trap").Dropped());
    Enter();
    EXPECT_TRUE(body.ActiveSelf());
    world.Seconds(0.6);
    // The drop takes 0.5 s and 0.6 s have passed. The comparison is exact: the height must end on
    // 0.2 itself, and x and z must still be 2 and 1.
    EXPECT_EQ(body.transform().Position(), vec3(2, 0.2f, 1)) << "dropped straight down";
    const auto scream = TimesOf(world, "JumpScare_0");
    // This also guards the loop below, which would pass without checking anything if no scream had
    // been recorded.
    ASSERT_EQ(scream.size(), 1u);
    for (const PlayRecord& r : world.Plays())
        if (r.clip.find("JumpScare_0") != std::string::npos) {
            EXPECT_EQ(r.position, vec3(0, 1, 0)) << "at the trigger";
        }
    ASSERT_EQ(TimesOf(world, "HeartBeat").size(), 1u);
    EXPECT_NEAR(TimesOf(world, "HeartBeat")[0] - scream[0], 0.3, 0.02);
    Leave();
    Enter();
    EXPECT_EQ(TimesOf(world, "JumpScare_0").size(), 1u);
    // Longer by itself than the minute the trigger lasts, so the time spent leaving and entering
    // does not matter.
    world.Seconds(61);
    EXPECT_FALSE(world.Exists("Trap"));
    EXPECT_TRUE(world.Exists("Hanging")) << "the body stays";
}

TEST(CutSceneManager, PlaysForItsDurationAndGivesBackOnlyTheCamera) {
    World world;
    ASSERT_TRUE(world.Load(R"(
        {"name": "Camera"}, {"name": "Canvas"}, {"name": "Torch"}, {"name": "Ghost"},
        {"name": "CutScene", "active": false},
        {"name": "Director", "components": [{"type": "CutSceneManager", "_playerCamera": {"ref": "Camera"},
            "_playerCanvas": {"ref": "Canvas"}, "_torch": {"ref": "Torch"}, "_ovelka": {"ref": "Ghost"},
            "_cutScene": {"ref": "CutScene"}, "_cutSceneDuration": 3}]})"));
    world.Frames(1);
    // Reads the object's own active flag, and works for objects that are switched off.
    auto active = [&](const char* name) { return world.AnyObject(name).ActiveSelf(); };
    // No frame runs between this call and the checks after it, so the switch has to happen inside
    // the call.
    world.Get<CutSceneManager>("Director").PlayCutScene();
    EXPECT_TRUE(active("CutScene"));
    for (const char* off : {"Camera", "Canvas", "Torch", "Ghost"}) EXPECT_FALSE(active(off)) << off;
    // Checks at 2.95 s and 3.05 s bracket the configured duration of 3 s.
    world.Seconds(2.95);
    EXPECT_TRUE(active("CutScene"));
    world.Seconds(0.1);
    EXPECT_FALSE(active("CutScene"));
    EXPECT_TRUE(active("Camera"));
    for (const char* off : {"Canvas", "Torch", "Ghost"}) EXPECT_FALSE(active(off)) << off << " stays off";
}

TEST(RandomLocationSpawner, PutsItsObjectAtOneSpotAndMovesWithIt) {
    World world;
    ASSERT_TRUE(world.Load(R"(
        {"name": "A", "position": [1, 0, 0]}, {"name": "B", "position": [0, 2, 0]}, {"name": "C", "position": [0, 0, 3]},
        {"name": "Key", "position": [9, 9, 9], "components": [{"type": "RandomLocationSpawner",
            "_spawnPoints": [{"ref": "A"}, {"ref": "B"}, {"ref": "C"}]}]},
        {"name": "Stays", "position": [9, 9, 9], "components": [{"type": "RandomLocationSpawner"}]})"));
    world.Frames(1);
    // The choice is random, so the test asks which spot was taken instead of expecting a certain
    // one.
    Transform* spot = world.Get<RandomLocationSpawner>("Key").RandomPoint();
    ASSERT_NE(spot, nullptr);
    // The path finds the object only if it has become a child of the spot. Its world position must
    // equal the spot's, so nothing of its old offset at (9, 9, 9) may remain.
    EXPECT_EQ(world.Object(spot->gameObject().Name() + "/Key").transform().Position(), spot->Position());
    // Moving the spot afterwards tells a real child from an object that was merely placed there
    // once.
    spot->SetPosition(spot->Position() + vec3(0, 0, 1));
    EXPECT_EQ(world.Object(spot->gameObject().Name() + "/Key").transform().Position(), spot->Position());
    EXPECT_EQ(world.Object("Stays").transform().Position(), vec3(9)) << "no spots: left where it was";
}

}  // namespace
}  // namespace ovelka::test
