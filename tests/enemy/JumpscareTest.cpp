// The jump scare on its own: what happens inside the call, how long the scare object shows and Scared lasts, and
// delays too short to return control before the release.
#include "GhostRoom.h"

namespace ovelka::test {
namespace {

struct ScareCase {
    const char* name;
    int shownMs, frozenMs;  // as configured
    int shownAtLeast, frozenAtLeast;  // as they play, in frames of 10 ms
};
void PrintTo(const ScareCase& c, std::ostream* os) { *os << c.name; }

class Scare : public testing::TestWithParam<ScareCase> {};

TEST_P(Scare, ScreamsAndRaisesAtOnceShowsTheScareForItsTimeAndReleasesAfterTheFreeze) {
    const ScareCase& c = GetParam();
    WorldOptions o;
    o.fps = 100;
    World world(o);
    ASSERT_TRUE(world.Load(R"(
        {"name": "Sound", "components": [{"type": "AudioSource", "playOnAwake": false},
            {"type": "SoundManager", "soundEffectData": "audio/SoundEffectsData.json"}]},
        {"name": "Listener", "tag": "MainCamera", "components": [{"type": "AudioListener"}]},
        {"name": "Face", "active": false},
        {"name": "Ghost", "position": [1, 0, 2], "components": [{"type": "Jumpscare", "_jumpScare": {"ref": "Face"},
            "_jumpScareActivationDelay": )" + std::to_string(c.shownMs) + R"(, "_jumpScareDeactivationDelay": )" +
                           std::to_string(c.frozenMs) + "}]}"));
    world.Frames(1);
    auto& scare = world.Get<Jumpscare>("Ghost");
    GameObject& face = world.AnyObject("Face");
    int raised = 0;
    Jumpscare::JumpScareOccured.Add(&face, [&] {
        ++raised;
        EXPECT_TRUE(face.ActiveSelf()) << "the scare shows before the event";
        EXPECT_FALSE(scare.Scared());
    });
    scare.PlayJumpScare();
    scare.SetScared(true);  // as the ghost does, right after the call
    EXPECT_EQ(raised, 1) << "inside the call";
    EXPECT_TRUE(face.ActiveSelf());
    world.Frames(1);
    ASSERT_FALSE(world.Plays().empty());
    EXPECT_NE(world.Plays().back().clip.find("TesmiScream"), std::string::npos);
    EXPECT_EQ(world.Plays().back().position, vec3(1, 0, 2)) << "screamed at the ghost";

    int shown = 1, frozen = 1;
    while (face.ActiveSelf() && shown < 1000) world.Frames(1), ++shown;
    while (scare.Scared() && frozen < 1000) world.Frames(1), ++frozen;
    EXPECT_GE(shown, c.shownAtLeast);
    EXPECT_LE(shown, c.shownAtLeast + 1);
    EXPECT_GE(frozen, c.frozenAtLeast);
    EXPECT_LE(frozen, c.frozenAtLeast + 1);
    EXPECT_EQ(raised, 1);
}

INSTANTIATE_TEST_SUITE_P(Jumpscare, Scare, testing::Values(
    ScareCase{"Defaults", 900, 2000, 90, 200},
    ScareCase{"Shorter", 300, 500, 30, 50},
    ScareCase{"ZeroDelaysLastAFrameEach", 0, 0, 1, 1}));

}  // namespace
}  // namespace ovelka::test
