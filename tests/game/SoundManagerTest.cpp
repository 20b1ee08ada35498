// The sound manager: one-shots of the catalogue's entries through its source, the warning for a missing effect,
// the singleton across duplicates and scene loads, where effects come from, and catalogue errors at scene load.
#include <gtest/gtest.h>

#include "SoundWorld.h"
#include "game/SoundManager.h"

using namespace ovelka;
using namespace ovelka::test;

namespace {

// Bounds for measured tone levels. They lie well apart, so a tone that falls between them
// satisfies neither check.
constexpr double kHeard = 0.02;
constexpr double kSilent = 1e-3;

// Type and clip go into the JSON unescaped, so they must not contain quotes or backslashes. The
// volume is written with six decimals, 2.5 as 2.500000.
std::string Entry(const std::string& type, const std::string& clip, float volume) {
    return R"({"SoundEffectType": ")" + type + R"(", "Clip": ")" + clip + R"(", "Volume": )" +
           std::to_string(volume) + "}";
}

// Joins the entries as they are, without checking that they are objects. That lets the error cases
// pass "7" as an entry; an empty vector gives an empty list.
std::string Catalogue(const std::vector<std::string>& entries) {
    std::string list;
    for (const std::string& e : entries) list += (list.empty() ? "" : ", ") + e;
    return R"({"SoundEffects": [)" + list + "]}";
}

// One object named name with a source (volume 0.5, not playing on awake) and a manager reading the catalogue.
std::string ManagerObject(const std::string& name, const std::string& catalogue, float spatialBlend = 0) {
    // The catalogue text is inserted without quotes, so a caller can pass a quoted path, null or a
    // bare number. Paths therefore have to go through Quoted first.
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "AudioSource", "playOnAwake": false, "volume": 0.5, "spatialBlend": )" +
           std::to_string(spatialBlend) + R"(},
        {"type": "SoundManager", "soundEffectData": )" + catalogue + "}]}";
}

std::string SceneOf(const std::vector<std::string>& objects) {
    std::string list;
    for (const std::string& o : objects) list += (list.empty() ? "" : ", ") + o;
    return R"({"objects": [)" + list + "]}";
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

TEST(SoundManager, PlaysTheLastEntryOfATypeOnceAtItsVolumeThroughItsSource) {
    SoundWorld w;
    // Different pitches let the recorded output show which of the two clips was played.
    const std::string first = w.Tone("first", 300, 1, 0.25), later = w.Tone("later", 600, 1, 0.25);
    // DoorOpen is listed twice with another type in between. The second entry must replace the
    // first completely, clip and volume, so the 1.5 has no effect.
    w.Write("effects.json", Catalogue({Entry("DoorOpen", first, 1.5f), Entry("DoorSlam", first, 1),
                                       Entry("DoorOpen", later, 0.8f)}));
    ASSERT_EQ(w.LoadScene(SceneOf({ManagerObject("Sounds", Quoted("effects.json"))})), "");
    ASSERT_NE(SoundManager::Instance(), nullptr);

    SoundManager::PlaySound(SoundEffectType::DoorOpen);
    w.Seconds(0.5);

    const auto& plays = w.audio().PlayLog();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].kind, PlayKind::OneShot);
    EXPECT_EQ(plays[0].objectName, "Sounds");
    EXPECT_EQ(plays[0].clip, later);
    // The source's own volume scales the entry's: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f * 0.8f);
    // The window leaves out the first and last 0.05 of the half second played, so the edges of the
    // sound don't disturb the measurement.
    EXPECT_GT(w.ToneOver(600, 0.05, 0.45), kHeard);
    EXPECT_LT(w.ToneOver(300, 0.05, 0.45), kSilent);
    EXPECT_TRUE(w.Warnings().empty());
}

TEST(SoundManager, PlaysInOneFrameOverlapAndScaleWithTheEntrysVolume) {
    SoundWorld w;
    // Three separate pitches allow each effect to be measured within the one mixed output.
    w.Write("effects.json", Catalogue({Entry("DoorOpen", w.Tone("once", 300, 1, 0.25), 1),
                                       Entry("DoorClose", w.Tone("twice", 700, 1, 0.25), 2),
                                       Entry("DoorSlam", w.Tone("mute", 1100, 1, 0.25), 0)}));
    ASSERT_EQ(w.LoadScene(SceneOf({ManagerObject("Sounds", Quoted("effects.json"))})), "");

    SoundManager::PlaySound(SoundEffectType::DoorOpen);
    SoundManager::PlaySound(SoundEffectType::DoorClose);
    SoundManager::PlaySound(SoundEffectType::DoorSlam);
    w.Seconds(0.5);

    // An entry with volume 0 is still played and recorded; it just can't be heard. A missing
    // effect, by contrast, leaves no record.
    ASSERT_EQ(w.audio().PlayLog().size(), 3u);
    const double once = w.ToneOver(300, 0.05, 0.45);
    ASSERT_GT(once, kHeard);
    EXPECT_NEAR(w.ToneOver(700, 0.05, 0.45), 2 * once, 0.03 * once);  // Volume 2: twice the source's volume
    EXPECT_LT(w.ToneOver(1100, 0.05, 0.45), kSilent);                 // Volume 0: silent
}

TEST(SoundManager, AMissingEffectWarnsWithItsNameOrNumberAndPlaysNothing) {
    SoundWorld w;
    w.Write("effects.json", Catalogue({Entry("DoorOpen", w.Tone("door", 440, 0.2), 1)}));
    ASSERT_EQ(w.LoadScene(SceneOf({ManagerObject("Sounds", Quoted("effects.json"))})), "");
    struct Case {
        SoundEffectType type;
        const char* line;
    };
    // The last two values lie outside the named range 0 to 20, so the warning has no name to show
    // and prints the number instead.
    const Case cases[] = {
        {SoundEffectType::DoorSlam, "Sound effect not found: DoorSlam"},
        {SoundEffectType::GlassBottle, "Sound effect not found: GlassBottle"},
        {SoundEffectType::OvelkaChase, "Sound effect not found: OvelkaChase"},
        {SoundEffectType(21), "Sound effect not found: 21"},
        {SoundEffectType(-3), "Sound effect not found: -3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Clearing first makes the comparison below exact: one play must give one warning and no
        // other.
        w.log().Clear();
        SoundManager::PlaySound(c.type);
        w.Seconds(1 / 60.0);
        EXPECT_EQ(w.Warnings(), std::vector<std::string>{c.line});
        EXPECT_TRUE(w.audio().PlayLog().empty());
    }
    w.ExpectLog(LogLevel::Warning, "Sound effect not found: -3");  // the last case's, still in the log
}

TEST(SoundManager, TheFirstManagerServesAndASecondRemovesItsWholeObject) {
    SoundWorld w;
    w.Write("a.json", Catalogue({Entry("DoorOpen", w.Tone("a", 300, 0.2), 1)}));
    w.Write("b.json", Catalogue({Entry("DoorOpen", w.Tone("b", 600, 0.2), 1)}));
    const std::string scene =
        SceneOf({ManagerObject("First", Quoted("a.json")), ManagerObject("Second", Quoted("b.json"))});
    ASSERT_EQ(w.LoadScene(scene), "");
    GameObject* second = w.scene().Find("Second");
    ASSERT_NE(second, nullptr);
    // These references compare equal to null once their target is destroyed, which a raw pointer
    // can't show. They are taken before the frame in which the second object disappears.
    const Ref<GameObject> secondObject = second;
    const Ref<AudioSource> secondSource = second->GetComponent<AudioSource>();
    ASSERT_NE(SoundManager::Instance(), nullptr);
    // The first manager already serves straight after the load, before any frame has run and while
    // the second object still exists.
    EXPECT_EQ(SoundManager::Instance()->gameObject().Name(), "First");

    w.Seconds(1 / 60.0);
    EXPECT_EQ(secondObject, nullptr);
    EXPECT_EQ(secondSource, nullptr);
    EXPECT_EQ(SoundManager::Instance()->gameObject().Name(), "First");
    SoundManager::PlaySound(SoundEffectType::DoorOpen);
    ASSERT_EQ(w.audio().PlayLog().size(), 1u);
    EXPECT_EQ(w.audio().PlayLog()[0].objectName, "First");
    // Both catalogues define DoorOpen, so the clip shows that the second manager's catalogue did
    // not replace the first one's.
    EXPECT_EQ(w.audio().PlayLog()[0].clip, "a.wav");
}

TEST(SoundManager, AfterASceneLoadTheNewScenesManagerAndCatalogueServe) {
    SoundWorld w;
    w.Write("a.json", Catalogue({Entry("DoorOpen", w.Tone("a", 300, 0.2), 1)}));
    w.Write("b.json", Catalogue({Entry("DoorOpen", w.Tone("b", 600, 0.2), 0.5f)}));
    w.Write("A.json", SceneOf({ManagerObject("Sounds A", Quoted("a.json"))}));
    w.Write("B.json", SceneOf({ManagerObject("Sounds B", Quoted("b.json"))}));
    w.Write("Quiet.json", SceneOf({R"({"name": "Nobody"})"}));
    // Goes through the engine's scene loading, which replaces the scene, whereas w.LoadScene reads
    // into the current one. The frame afterwards completes the change before anything is checked.
    auto load = [&](const std::string& file) {
        w.engine().scenes().LoadSceneFile(w.AssetDir() + "/" + file);
        w.Seconds(1 / 60.0);
    };

    load("A.json");
    // Held as a Ref so that the end of the first scene's manager can be seen as null after the
    // next load.
    const Ref<SoundManager> first = SoundManager::Instance();
    SoundManager::PlaySound(SoundEffectType::DoorOpen);
    load("B.json");
    EXPECT_EQ(first, nullptr);
    ASSERT_NE(SoundManager::Instance(), nullptr);
    SoundManager::PlaySound(SoundEffectType::DoorOpen);

    // The play log carries on across scene loads, and this reference stays in use: after the quiet
    // scene it must still hold two records.
    const auto& plays = w.audio().PlayLog();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "a.wav");
    EXPECT_EQ(plays[1].clip, "b.wav");
    EXPECT_EQ(plays[1].objectName, "Sounds B");
    // Source volume 0.5 times the entry's 0.5.
    EXPECT_FLOAT_EQ(plays[1].volume, 0.25f);

    // A scene without a manager: every play warns, and a move does nothing.
    load("Quiet.json");
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    w.log().Clear();
    // Without a manager the move has to return quietly. The exact list of warnings below would
    // reveal any line it logged.
    SoundManager::ChangePosition(vec3(1, 2, 3));
    SoundManager::PlaySound(SoundEffectType::DoorOpen);
    EXPECT_EQ(w.Warnings(), std::vector<std::string>{"Sound effect not found: DoorOpen"});
    w.ExpectLog(LogLevel::Warning, "Sound effect not found: DoorOpen");
    EXPECT_EQ(plays.size(), 2u);
}

TEST(SoundManager, ChangePositionMovesWhereEffectsComeFromEvenWhileTheySound) {
    SoundWorld w;
    w.Write("effects.json", Catalogue({Entry("RockDrag", w.Tone("drag", 440, 2), 1)}));
    // The manager hangs under a turned rig: a move sets its world position and nothing else.
    ASSERT_EQ(w.LoadScene(R"({"objects": [{"name": "Rig", "position": [0, 0, 10], "rotation": [0, 30, 0],
        "children": [)" + ManagerObject("Sounds", Quoted("effects.json"), 1) + "]}]}"),
              "");
    Transform& manager = SoundManager::Instance()->transform();
    Transform* rig = manager.Parent();
    ASSERT_NE(rig, nullptr);
    // Kept to show that the move leaves the manager's own rotation alone, although its parent is
    // turned by 30 degrees.
    const quat rotation = manager.LocalRotation();
    w.Seconds(1 / 60.0);  // the listener's pose is taken in the frame's audio step

    // The start time anchors the measuring windows below to the two halves of the sound.
    const double start = w.engine().time().RealTime();
    // The move comes before the play, so the one-shot starts on the left and its record holds that
    // position.
    SoundManager::ChangePosition(vec3(-3, 0, 0));
    SoundManager::PlaySound(SoundEffectType::RockDrag);
    w.Seconds(0.4);
    SoundManager::ChangePosition(vec3(3, 0, 0));
    w.Seconds(0.4);

    ASSERT_EQ(w.audio().PlayLog().size(), 1u);
    EXPECT_LT(glm::distance(w.audio().PlayLog()[0].position, vec3(-3, 0, 0)), 1e-5f);
    // The first window lies within the 0.4 seconds on the left, the second within the 0.4 on the
    // right. Each keeps 0.05 away from the move and from the ends.
    const Level left = w.LevelOver(start + 0.05, start + 0.35), right = w.LevelOver(start + 0.45, start + 0.75);
    ASSERT_GT(left.Both(), kHeard);
    EXPECT_GT(left.left, 3 * left.right);
    EXPECT_GT(right.right, 3 * right.left);  // the same one-shot, still sounding, now from the right
    // The rig stands at z 10 and is turned, so storing the vector as a local position would put
    // the manager somewhere else in the world.
    EXPECT_LT(glm::distance(manager.Position(), vec3(3, 0, 0)), 1e-5f);
    EXPECT_EQ(manager.Parent(), rig);
    EXPECT_EQ(manager.LocalRotation(), rotation);
}

TEST(SoundManager, ABrokenCatalogueFailsTheSceneLoadNamingFileObjectAndField) {
    struct Case {
        const char* what;
        std::string field;      // the manager's soundEffectData, as written in the scene
        std::string catalogue;  // written to bad.json
        std::string error;      // the end of the load's error
    };
    // The cases are built before any world exists, so the clip's name is written out here. It must
    // match the file that Tone("tone", ...) creates in each round.
    const std::string clip = "tone.wav";
    // Indices in the messages count from 0, so the second entry is SoundEffects[1]. The malformed
    // text is 18 characters long, which puts the error at column 19, just past its end.
    const Case cases[] = {
        {"not a path", "3", "", "expected the asset path of a sound effects catalogue, got an integer"},
        {"no such file", Quoted("missing.json"), "", "asset 'missing.json' does not exist"},
        {"outside the assets", Quoted("../bad.json"), "", "asset path '../bad.json' leaves the asset folder"},
        {"malformed", Quoted("bad.json"), R"({"SoundEffects": [)", "bad.json: line 1, column 19: malformed JSON: "},
        {"no list", Quoted("bad.json"), R"({"Effects": []})", "bad.json: expected {\"SoundEffects\": [...]}"},
        {"entry not an object", Quoted("bad.json"), Catalogue({"7"}), "bad.json: SoundEffects[0]: expected an entry"},
        {"unknown type", Quoted("bad.json"), Catalogue({Entry("DoorOpened", clip, 1)}),
         "bad.json: SoundEffects[0].SoundEffectType: unknown value 'DoorOpened'"},
        {"no clip", Quoted("bad.json"),
         Catalogue({Entry("DoorOpen", clip, 1), R"({"SoundEffectType": "DoorSlam", "Volume": 1})"}),
         "bad.json: SoundEffects[1].Clip: every entry needs a clip"},
        {"clip missing", Quoted("bad.json"), Catalogue({Entry("DoorOpen", "gone.ogg", 1)}),
         "bad.json: SoundEffects[0].Clip: asset 'gone.ogg' does not exist"},
        {"volume too high", Quoted("bad.json"), Catalogue({Entry("DoorOpen", clip, 2.5f)}),
         "bad.json: SoundEffects[0].Volume: expected 0 to 2, got 2.5"},
        {"volume negative", Quoted("bad.json"), Catalogue({Entry("DoorOpen", clip, -0.5f)}),
         "bad.json: SoundEffects[0].Volume: expected 0 to 2, got -0.5"},
        {"volume a word", Quoted("bad.json"),
         Catalogue({R"({"SoundEffectType": "DoorOpen", "Clip": "tone.wav", "Volume": "loud"})"}),
         "bad.json: SoundEffects[0].Volume: expected a number, got a string"},
        {"unknown field", Quoted("bad.json"),
         Catalogue({R"({"SoundEffectType": "DoorOpen", "Clip": "tone.wav", "Pitch": 2})"}),
         "bad.json: SoundEffects[0]: unknown field 'Pitch'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundWorld w;
        w.Tone("tone", 440, 0.1);
        w.Write("bad.json", c.catalogue);
        // Counted before the load to show that a failed one leaves no objects behind, not even the
        // one whose field was wrong.
        const size_t before = w.scene().Objects().size();
        const std::string error = w.LoadScene(SceneOf({ManagerObject("Sounds", c.field)}), "house.json");
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix: the label given to the load, then the object, then the field.
        EXPECT_EQ(error.rfind("house.json: object 'Sounds': field 'SoundManager.soundEffectData': ", 0), 0u) << error;
        // Searched for anywhere in the text, because the malformed case is followed by the
        // parser's own wording, which is not pinned here.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(w.scene().Objects().size(), before);
        EXPECT_EQ(SoundManager::Instance(), nullptr);
    }
}

TEST(SoundManager, AManagerWithoutSourceGetsOneAndOneWithoutCatalogueIsReported) {
    SoundWorld w;
    w.Write("effects.json", Catalogue({Entry("DoorOpen", w.Tone("door", 440, 0.2), 1)}));
    // Written by hand because ManagerObject puts an AudioSource in front of the manager, and this
    // case needs an object without one.
    ASSERT_EQ(w.LoadScene(R"({"objects": [{"name": "Mute", "components": [
        {"type": "SoundManager", "soundEffectData": "effects.json"}]}]})"),
              "");
    ASSERT_NE(SoundManager::Instance()->GetComponent<AudioSource>(), nullptr) << "added with the manager";
    SoundManager::PlaySound(SoundEffectType::DoorOpen);
    w.Seconds(0.1);
    ASSERT_EQ(w.audio().PlayLog().size(), 1u);
    EXPECT_EQ(w.audio().PlayLog()[0].objectName, "Mute");
    EXPECT_TRUE(w.Warnings().empty());
    // The old manager must be gone before the next load. Otherwise it would remain the instance,
    // and the new one would remove its own object as a duplicate.
    w.scene().Destroy(&SoundManager::Instance()->gameObject());
    w.Seconds(1 / 60.0);

    // This passes a JSON null, not a path. The load succeeds and the lack of a catalogue is only
    // logged, unlike the number 3 among the broken cases, which fails the load.
    ASSERT_EQ(w.LoadScene(SceneOf({ManagerObject("Empty", "null")})), "");
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "SoundManager on 'Empty' has no soundEffectData catalogue"));
    // A manager without a catalogue still becomes the instance, but it has no entries, so a play
    // ends in the same warning as an unknown effect.
    ASSERT_NE(SoundManager::Instance(), nullptr);
    w.log().Clear();
    SoundManager::PlaySound(SoundEffectType::DoorOpen);
    EXPECT_EQ(w.Warnings(), std::vector<std::string>{"Sound effect not found: DoorOpen"});
    w.ExpectLog(LogLevel::Warning, "Sound effect not found: DoorOpen");
    EXPECT_EQ(w.audio().PlayLog().size(), 1u) << "nothing more sounded";
}

// The catalogue's clips are decoded in the first frames after the scene loads, each once, so that no effect decodes
// while playing; a clip that cannot be decoded is named once, then, and its effect stays silent.
TEST(SoundManager, DecodesEveryEntrysClipInTheFramesAfterTheLoad) {
    SoundWorld w;
    const std::string a = w.Tone("a", 300, 0.2), b = w.Tone("b", 600, 0.2);
    w.Write("broken.wav", "not a sound, just words");
    // DoorOpen and DoorClose share a clip, so the four entries name three files, of which two can
    // be decoded. That is where the 2 loaded clips below come from.
    w.Write("effects.json", Catalogue({Entry("DoorOpen", a, 1), Entry("DoorSlam", b, 1), Entry("DoorClose", a, 1),
                                       Entry("GlassBottle", "broken.wav", 1)}));
    w.ExpectLog(LogLevel::Error, "Audio clip 'broken.wav' cannot be loaded");
    ASSERT_EQ(w.LoadScene(SceneOf({ManagerObject("Sounds", Quoted("effects.json"))})), "");
    EXPECT_GT(w.audio().ClipsToPrepare(), 0u) << "the load leaves the decoding to the frames after it";
    // No effect is requested during these frames, so whatever is decoded by their end was prepared
    // from the catalogue alone.
    w.Frames(6);
    EXPECT_EQ(w.audio().ClipsToPrepare(), 0u);
    EXPECT_EQ(w.audio().Clips().Loaded(), 2u) << "before any effect played";
    EXPECT_EQ(w.Logged(LogLevel::Error, "Audio clip 'broken.wav' cannot be loaded"), 1u) << "before any effect played";
    for (SoundEffectType e : {SoundEffectType::DoorOpen, SoundEffectType::DoorSlam, SoundEffectType::DoorClose,
                              SoundEffectType::GlassBottle})
        SoundManager::PlaySound(e);
    // Playing must not load anything further, so the count of loaded clips is compared again
    // afterwards.
    w.Seconds(0.1);
    EXPECT_EQ(w.audio().Clips().Loaded(), 2u);
    // Four plays were asked for. The shared clip accounts for two records and the other good clip
    // for one.
    EXPECT_EQ(w.audio().PlayLog().size(), 3u) << "the broken one is silent";
}
