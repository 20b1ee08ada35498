// One table across the engine's file readers: a crafted file, the reader that gets it, and the one line it reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Install.h"
#include "game/SoundEffectsData.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"
#include "platform/input/ActionSet.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavMeshFile.h"
#include "platform/render/RenderConfig.h"

using namespace ovelka;
namespace fs = std::filesystem;

namespace {

// Picks the branch in ReaderErrors::Read. A new value needs a case there, or its rows get the
// empty string at the end of that function and fail the comparison.
enum class Reader { Scene, BuildList, ActionMap, Animator, RenderConfig, Catalogue, InputScript, NavMesh };

// The fields are filled by position, and Read looks at them in a fixed order: copy first, then a
// null content, then the text with its optional size.
struct BadFile {
    const char* what;
    Reader reader;
    const char* content;  // null: a directory stands where the file should be
    const char* error;    // the whole line; {file} stands for the name the reader gives the file
    // Works only together with a non-null content, because the file has to exist before it can be
    // resized. A row that needs copy has to write this 0 out to reach the field after it.
    size_t size = 0;      // when set, the file is made this long (sparse) instead
    // Takes precedence over content, so the null content in these rows does not ask for a
    // directory.
    const char* copy = nullptr;  // when set, the content is this file of the source tree
};

// GoogleTest finds this by argument-dependent lookup and prints the row's label in a failure;
// without it the report would show the raw bytes of the struct.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.what; }

// The brackets balance, so depth is the one thing wrong with the text: 200 levels against a limit
// of 128, reported at column 129, the first bracket too many. It has to be defined above the
// table, whose rows keep the pointer from c_str(), and must stay unchanged as long as they are
// used.
const std::string kDeep = std::string(200, '[') + std::string(200, ']');

// Two magnitudes test two stages. 1e600 is too large even for a double, so parsing itself fails
// and the error gives a line and a column, both counted from 1: in the first row the number starts
// at character 44. 1e300 fits a double, so it parses, and the later conversion to float fails with
// the name of the object and field instead. Changing the text in front of a bad number therefore
// moves the expected column.
const BadFile kBadFiles[] = {
    {"scene number overflow", Reader::Scene, R"({"objects": [{"name": "A", "position": [0, 1e600, 0]}]})",
     "{file}: line 1, column 44: number overflow parsing '1e600'"},
    {"scene position beyond a float", Reader::Scene, R"({"objects": [{"name": "A", "position": [0, 1e300, 0]}]})",
     "{file}: object 'A': field 'position': 1e+300 does not fit a float"},
    {"scene scale beyond a float", Reader::Scene, R"({"objects": [{"name": "A", "scale": [1, 1, -1e39]}]})",
     "{file}: object 'A': field 'scale': -1e+39 does not fit a float"},
    {"scene int field beyond an int", Reader::Scene,
     R"({"objects": [{"name": "D", "components": [{"type": "Dropdown", "value": 18446744073709551615}]}]})",
     "{file}: object 'D': field 'Dropdown.value': integer 18446744073709551615 is out of range (-2147483648 to "
     "2147483647)"},
    {"scene asset path leaving the asset folder", Reader::Scene,
     R"({"objects": [{"name": "S", "components": [{"type": "AudioSource", "clip": "../../secret.ogg"}]}]})",
     "{file}: object 'S': field 'AudioSource.clip': asset path '../../secret.ogg' leaves the asset folder"},
    {"scene asset path absolute", Reader::Scene,
     R"({"objects": [{"name": "S", "components": [{"type": "AudioSource", "clip": "/etc/passwd"}]}]})",
     "{file}: object 'S': field 'AudioSource.clip': asset path '/etc/passwd' must be relative to the asset folder"},
    {"scene asset a directory", Reader::Scene,
     R"({"objects": [{"name": "S", "components": [{"type": "AudioSource", "clip": "audio"}]}]})",
     "{file}: object 'S': field 'AudioSource.clip': asset 'audio' is a directory, not a file"},
    {"character controller radius beyond its limits", Reader::Scene,
     R"({"objects": [{"name": "P", "components": [{"type": "CharacterController", "radius": 3e38}]}]})",
     "{file}: object 'P': field 'CharacterController.radius': 3e+38 m is outside the field's limits, 0 to 100 m"},
    {"character controller step beyond its limits", Reader::Scene,
     R"({"objects": [{"name": "P", "components": [{"type": "CharacterController", "stepOffset": 1e30}]}]})",
     "{file}: object 'P': field 'CharacterController.stepOffset': 1e+30 m is outside the field's limits, 0 to 100 m"},
    {"character controller negative height", Reader::Scene,
     R"({"objects": [{"name": "P", "components": [{"type": "CharacterController", "height": -2}]}]})",
     "{file}: object 'P': field 'CharacterController.height': -2 m is outside the field's limits, 0 to 100 m"},
    {"walk speed beyond its limits", Reader::Scene,
     R"({"objects": [{"name": "P", "components": [{"type": "MovementController", "m_WalkSpeed": 1e30}]}]})",
     "{file}: object 'P': field 'MovementController.m_WalkSpeed': 1e+30 units/s is outside the field's limits, 0 to "
     "100 units/s"},
    {"run speed beyond its limits", Reader::Scene,
     R"({"objects": [{"name": "P", "components": [{"type": "MovementController", "m_RunSpeed": 1e30}]}]})",
     "{file}: object 'P': field 'MovementController.m_RunSpeed': 1e+30 units/s is outside the field's limits, 0 to "
     "100 units/s"},
    {"agent speed beyond its limits", Reader::Scene,
     R"({"objects": [{"name": "G", "components": [{"type": "NavMeshAgent", "_speed": 1e30}]}]})",
     "{file}: object 'G': field 'NavMeshAgent._speed': 1e+30 m/s is outside the field's limits, at most 100 m/s"},
    {"ghost's wake-up delay beyond its limits", Reader::Scene,
     R"({"objects": [{"name": "G", "components": [{"type": "Ovelka", "_activationDelay": 2147483647}]}]})",
     "{file}: object 'G': field 'Ovelka._activationDelay': 2.14748e+09 s is outside the field's limits, 0 to 3600 s"},
    {"ghost's chase speed below its limits", Reader::Scene,
     R"({"objects": [{"name": "G", "components": [{"type": "Ovelka", "_chaseSpeed": -5}]}]})",
     "{file}: object 'G': field 'Ovelka._chaseSpeed': -5 m/s is outside the field's limits, 0 to 100 m/s"},
    {"scene file a directory", Reader::Scene, nullptr, "{file}: the scene file is a directory, not a file"},
    {"scene file too large", Reader::Scene, "", "{file}: the scene file is larger than 64 MiB", (64u << 20) + 1},
    {"build list a directory", Reader::BuildList, nullptr, "{file}: the build list is a directory, not a file"},
    {"build list scene leaving the asset folder", Reader::BuildList,
     R"({"scenes": [{"name": "Evil", "path": "../../etc/passwd"}]})",
     "{file}: scene 'Evil': asset path '../../etc/passwd' leaves the asset folder"},
    {"build list scene path absolute", Reader::BuildList, R"({"scenes": [{"name": "Evil", "path": "/etc/passwd"}]})",
     "{file}: scene 'Evil': asset path '/etc/passwd' must be relative to the asset folder"},
    {"build list number overflow", Reader::BuildList, R"({"scenes": [], "n": 1e600})",
     "{file}: line 1, column 21: number overflow parsing '1e600'"},
    {"action map number overflow", Reader::ActionMap, "{\"name\": \"Player\",\n \"maps\": [1e600]}",
     "{file}: line 2, column 11: number overflow parsing '1e600'"},
    {"action map nested too deep", Reader::ActionMap, kDeep.c_str(),
     "{file}: line 1, column 129: nesting deeper than 128 levels"},
    {"action map a directory", Reader::ActionMap, nullptr, "{file}: the action map is a directory, not a file"},
    {"animator number overflow", Reader::Animator, R"({"layers": [{"name": "Base", "states": [{"name": "Idle", "duration": 1e600}]}]})",
     "{file}: line 1, column 70: number overflow parsing '1e600'"},
    {"animator key beyond a float", Reader::Animator,
     R"({"clips": {"Walk": {"tracks": [{"path": "Leg", "property": "position",
         "keys": [{"time": 0, "value": [0, 1e300, 0]}]}]}}, "layers": []})",
     "{file}: clip 'Walk': track 0: key 0: \"value\": 1e+300 does not fit a float"},
    {"animator time beyond a float", Reader::Animator,
     R"({"clips": {"Walk": {"tracks": [{"path": "Leg", "property": "position",
         "keys": [{"time": 1e300, "value": [0, 0, 0]}]}]}}, "layers": []})",
     "{file}: clip 'Walk': track 0: key 0: \"time\": 1e+300 does not fit a float"},
    {"animator file a directory", Reader::Animator, nullptr, "{file}: the controller is a directory, not a file"},
    {"render configuration number overflow", Reader::RenderConfig, R"({"name": "High", "resolutionScale": 1e600})",
     "{file}: line 1, column 37: number overflow parsing '1e600'"},
    {"render configuration nested too deep", Reader::RenderConfig, kDeep.c_str(),
     "{file}: line 1, column 129: nesting deeper than 128 levels"},
    {"render configuration int beyond an int", Reader::RenderConfig,
     R"({"name": "High", "shadowMapSize": 18446744073709551615})",
     "{file}: key 'shadowMapSize': integer 18446744073709551615 is out of range (-2147483648 to 2147483647)"},
    {"render configuration a directory", Reader::RenderConfig, nullptr,
     "{file}: the render configuration is a directory, not a file"},
    {"catalogue number overflow", Reader::Catalogue, R"({"SoundEffects": [{"Volume": -1e600}]})",
     "{file}: line 1, column 30: number overflow parsing '-1e600'"},
    {"catalogue volume beyond a float", Reader::Catalogue,
     R"({"SoundEffects": [{"Clip": "audio/effects/DoorOpen.ogg", "Volume": 1e300}]})",
     "{file}: SoundEffects[0].Volume: 1e+300 does not fit a float"},
    {"input script mouse move beyond its limit", Reader::InputScript, "0 mouse move 3e38 3e38\n",
     "{file}:1: 3e38 is outside -100000..100000 pixels"},
    {"input script a directory", Reader::InputScript, nullptr, "{file}: the input script is a directory, not a file"},
    {"navigation mesh tree node skipping past its end", Reader::NavMesh, nullptr,
     "{file}: bounding volume node 0 skips 1052 nodes, past the end of the tree", 0,
     "fuzz/regressions/nav_mesh/escape-past-end.navmesh"},
    {"navigation mesh tree node skipping the most negative int", Reader::NavMesh, nullptr,
     "{file}: bounding volume node 1 skips 2147483648 nodes, past the end of the tree", 0,
     "fuzz/regressions/nav_mesh/escape-int-min.navmesh"},
    {"navigation mesh a directory", Reader::NavMesh, nullptr, "{file}: the navigation mesh is a directory, not a file"},
};

// Each row of the table becomes a test of its own, with a fresh folder and a fresh engine, so one
// failing row does not hide the others.
class ReaderErrors : public ::testing::TestWithParam<BadFile> {
protected:
    // Runs once before the first row of the suite, not once per row. The scene rows refer to
    // components by type name, such as AudioSource or NavMeshAgent.
    static void SetUpTestSuite() { app::RegisterAllTypes(); }

    // Writes the row's file into a scratch asset folder (with the real audio/effects beside it) and reads it.
    std::string Read(const BadFile& c, std::string& label) {
        const fs::path dir = fs::path(::testing::TempDir()) / "reader-errors";
        // An earlier row may have left a directory called Bad.json, which could not be opened for
        // writing, and the link below cannot be created twice. Removing the tree deletes the link
        // itself and does not follow it into the real assets.
        fs::remove_all(dir);
        // This folder is also the asset that the row "scene asset a directory" names as its clip,
        // so it must exist for that row to get its error.
        fs::create_directories(dir / "audio");
        // Lets a clip path such as audio/effects/DoorOpen.ogg in a catalogue row lead to the real
        // effects folder without copying it.
        fs::create_directory_symlink(fs::path(OVELKA_ASSET_DIR) / "audio/effects", dir / "audio/effects");
        // The catalogue is read by a path relative to the asset folder, and its rows expect that
        // relative path in the error.
        const std::string relative = c.reader == Reader::Catalogue ? "audio/Bad.json" : "Bad.json";
        const std::string path = (dir / relative).string();
        // Must be tested before content, since the rows that copy a file leave content null as
        // well.
        if (c.copy) {
            fs::copy_file(fs::path(OVELKA_SOURCE_ROOT) / c.copy, path);
        } else if (!c.content) {
            // The path exists but cannot be read as a file, which is a different case from a
            // missing one.
            fs::create_directory(path);
        } else {
            // The stream is a temporary, so it is flushed and closed at the end of this statement,
            // before the resize and before a reader opens the file. Binary mode keeps the bytes as
            // written, line feeds included.
            std::ofstream(path, std::ios::binary) << c.content;
            // The size row writes an empty text first, which creates the file, then stretches it
            // to 67108865 bytes, one more than 64 MiB.
            if (c.size) fs::resize_file(path, c.size);
        }

        // Declared before the engine that uses it, and so destroyed after it.
        ManualClock clock;
        EngineOptions options;
        options.assetDir = dir.string();
        // Inside the scratch folder, so that settings stay apart from a user's own and go away
        // with the next row's clean-up.
        options.settingsDir = (dir / "settings").string();
        options.headless = true;
        Engine engine(clock, options);
        // The default for readers that report the path they were given; the animator and catalogue
        // branches replace it.
        label = path;
        switch (c.reader) {
            case Reader::Scene: return scenefile::Read(engine.scene(), path, dir.string()).Error();
            case Reader::BuildList: return engine.scenes().LoadBuildList(path).Error();
            case Reader::ActionMap: {
                // The action set is loaded against a live input system. The returned string is
                // complete before this local and the engine are destroyed.
                input::InputSystem input(engine, input::InputBackend::Headless);
                return input::ActionSet::Load(input, path).Error();
            }
            case Reader::Animator:
                // This reader takes the place to read from and the name to report as two
                // arguments. Here they differ, so the row fails if the error shows the path
                // instead of the name.
                label = "anim/Bad.json";
                return anim::AnimatorController::Load(path, label).Error();
            case Reader::RenderConfig: return render::ReadRenderConfig(path).Error();
            case Reader::Catalogue:
                // The folder and the relative path go in separately, and the error must show the
                // second alone.
                label = relative;
                return SoundEffectsData::Load(dir.string(), relative).Error();
            case Reader::NavMesh: {
                // This reader returns a status and a message without the file's name, so the name
                // is put in front here to give the same form as the others. A file that reads well
                // gives an empty string, which no row expects.
                const nav::NavMeshFile file = nav::ReadNavMeshFile(path);
                return file.status == nav::NavMeshFile::Status::Ok ? "" : path + ": " + file.error;
            }
            case Reader::InputScript: {
                input::InputSystem input(engine, input::InputBackend::Headless);
                // Returns the error text itself, unlike the loaders whose result is asked for
                // Error().
                return input.LoadScript(path);
            }
        }
        // Every enumerator returns inside the switch; this covers a value outside the enum and
        // gives the function a return on every path.
        return {};
    }
};

TEST_P(ReaderErrors, ReportOneLineNamingTheFile) {
    const BadFile& c = GetParam();
    std::string label;
    // Has to come before the expected line is built, because it fills in label.
    const std::string error = Read(c, label);
    std::string expected = c.error;
    // 6 is the length of "{file}", and only the first one is replaced. With the label
    // audio/Bad.json a row expects "audio/Bad.json: SoundEffects[0].Volume: ...". A row without
    // the placeholder would make replace throw std::out_of_range.
    expected.replace(expected.find("{file}"), 6, label);
    EXPECT_EQ(error, expected);
}

// GoogleTest wants test names that are unique and made of letters, digits and underscores.
// "ghost's wake-up delay beyond its limits" becomes ghost_s_wake_up_delay_beyond_its_limits, so
// two labels must differ in more than their punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, ReaderErrors, ::testing::ValuesIn(kBadFiles), [](const auto& info) {
    std::string n = info.param.what;
    // The cast below matters because isalnum is undefined for negative values, which a plain char
    // can hold.
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

}  // namespace
