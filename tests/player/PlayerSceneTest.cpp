/*
 * Checks how scene JSON becomes player components: which companions get added, how fields and
 * enumeration names are read, and how bad input is reported. Two tests pass bare component lists
 * to the scene reader and look at its error text, empty on success, and at the objects left in the
 * scene. The other loads the fixture's full player scene and runs it for a few frames. Reading and
 * committing are separate steps, so a successful read is committed before its object is looked up.
 */
#include <gmock/gmock.h>

#include "PlayerFixture.h"
#include "platform/core/SceneFile.h"

namespace ovelka::test {
namespace {

using testing::HasSubstr;

// Within this unnamed namespace the name hides the fixture header's struct PlayerScene. Load still
// takes that struct, so a braced list with .movement and .look builds it.
class PlayerScene : public PlayerTest {
protected:
    // Expects the entries of a component list, comma-separated and without the brackets.
    std::string Read(const std::string& components) {
        return scenefile::ReadText(world.scene(),
                                   R"({"objects": [{"name": "Player", "components": [)" + components + "]}]}",
                                   "scene.json", world.engine().AssetDir()).Error();
    }
};

// Listing the companions after the controller is the delicate case: adding them as soon as the
// controller is met would leave two of each. A companion that the scene does give is kept, and
// only the others are added.
TEST_F(PlayerScene, TheRequiredCompanionsAreAddedOnceWhereTheSceneLeftThemOut) {
    const std::pair<const char*, std::string> cases[] = {
        {"none given", R"({"type": "MovementController"})"},
        {"all given, after it",
         R"({"type": "MovementController"}, {"type": "CharacterController"}, {"type": "AudioSource"},
            {"type": "CameraLook"})"},
        {"one given", R"({"type": "AudioSource", "volume": 0.5}, {"type": "MovementController"})"},
    };
    for (const auto& [name, components] : cases) {
        SCOPED_TRACE(name);
        // Every case names its object "Player", so the previous one has to go before Find can
        // return the new one.
        world.scene().UnloadAllButSurvivors();
        ASSERT_EQ(Read(components), "");
        world.scene().CommitBatch();
        const GameObject& go = *world.scene().Find("Player");
        EXPECT_EQ(go.GetComponents<CharacterController>().size(), 1u);
        EXPECT_EQ(go.GetComponents<AudioSource>().size(), 1u);
        EXPECT_EQ(go.GetComponents<CameraLook>().size(), 1u);
    }
    // Goes through AddComponent without any scene text, so the requirement cannot rest on the
    // scene reader alone.
    GameObject& made = world.scene().CreateObject("Made");
    made.AddComponent<MovementController>();
    EXPECT_TRUE(made.GetComponent<CharacterController>() && made.GetComponent<AudioSource>() &&
                made.GetComponent<CameraLook>())
        << "also when added in code";
}

TEST_F(PlayerScene, ConfiguredFieldsAndEnumerationsLoadByName) {
    // The bob gets only its range, which shows that a nested object may be given in part. Both
    // strings start with a comma because Load appends them to a component that is already open.
    Load({.movement = R"(, "_playerState": "Hidden", "m_RunSpeed": 5, "m_WalkBob": {"range": [0.2, 0.3, 0]},
                        "m_FootStepSounds": ["audio/player/Footstep_1.ogg"])",
          .look = R"(, "m_TouchDetectMode": "All", "m_Sensitivity": [3, 4])"});
    EXPECT_TRUE(player->IsPlayerHidden());
    EXPECT_EQ(player->Run_Speed(), 5);
    EXPECT_EQ(player->WalkBob().range, vec3(0.2f, 0.3f, 0));
    EXPECT_EQ(player->IdleBob().range, vec3(0.1f)) << "the generator's defaults";
    EXPECT_EQ(look->GetTouchDetectMode(), TouchDetectMode::All);
    EXPECT_EQ(look->Sensitivity_X(), 3);
    EXPECT_EQ(look->Sensitivity_Y(), 4);
    const TypeInfo* type = TypeRegistry::Get().Find("MovementController");
    ASSERT_TRUE(type);
    std::vector<std::string> names;
    for (const FieldInfo& f : type->fields) names.push_back(f.name);
    // ElementsAre fixes the full list and its order, so adding, renaming or moving a registered
    // field means changing this list too.
    EXPECT_THAT(names, testing::ElementsAre("m_Joystick", "_canSprint", "_sprintDuration", "_sprintCooldown",
                                            "m_Acceleration", "m_WalkSpeed", "m_RunSpeed", "m_CrouchSpeed",
                                            "m_CrouchDelay", "m_CrouchHeight", "m_JumpForce", "m_Gravity",
                                            "m_LandMomentum", "m_FootStepSounds", "m_JumpSound", "m_LandSound",
                                            "m_WalkBob", "m_IdleBob", "_playerState", "External_Input_Movement",
                                            "_staminaBar"));
    // The comparison is exact: even a single frame of gravity would move the body off its start
    // height of 1.08.
    world.Frames(3);
    EXPECT_EQ(body->Position(), vec3(0, kStandY, 0)) << "hidden from the start: no fall, no move";
}

TEST_F(PlayerScene, BadFieldsFailTheLoadNamingTheFileTheObjectAndTheField) {
    struct Case {
        const char* type;
        const char* field;
        const char* value;  // JSON
        const char* message;
    };
    const Case cases[] = {
        {"MovementController", "_playerState", R"("Invisible")", "one of: Visible, Hidden"},
        {"MovementController", "_playerState", "1", "expected the name of a value"},
        {"MovementController", "m_WalkBob", R"({"speed": 2})", "unknown key 'speed'"},
        {"MovementController", "m_FootStepSounds", R"(["audio/player/Nothing.ogg"])", "does not exist"},
        {"CameraLook", "m_TouchDetectMode", R"("Middle")", "one of: FirstTouch, LastTouch, All"},
        {"CameraLook", "m_TouchLimit", "2.5", "expected an integer"},
    };
    for (const Case& c : cases) {
        const std::string field = std::string(c.type) + "." + c.field;
        // Builds, for example, {"type": "CameraLook", "m_TouchLimit": 2.5}. The value is inserted
        // as raw JSON, so text values bring their own quotes.
        const std::string component =
            std::string(R"({"type": ")") + c.type + R"(", ")" + c.field + "\": " + c.value + "}";
        SCOPED_TRACE(component);
        const std::string error = Read(component);
        // The field is reported together with its component type, as in 'CameraLook.m_TouchLimit'.
        EXPECT_THAT(error, HasSubstr("scene.json: object 'Player': field '" + field + "': "));
        EXPECT_THAT(error, HasSubstr(c.message));
        // This also lets the next case start from an empty scene without unloading anything.
        EXPECT_TRUE(world.scene().Objects().empty()) << "nothing of a failed file remains";
    }
}

}  // namespace
}  // namespace ovelka::test
