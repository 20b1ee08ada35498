// The headless playthrough of the interaction lab (scripts/playthrough/interaction-lab.txt): it solves everything in
// the lab, and the log shows each step in order. The lab's first steps by each kind of device alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "RunLog.h"
#include "app/Runner.h"
#include "support/SourceAssets.h"

namespace ovelka::app {
namespace {

using test::LogLine;

// Plays a script in the lab headless for seconds and reads its log.
std::vector<LogLine> PlayLab(const std::string& script, double seconds, std::vector<std::string> watches = {}) {
    const std::string dir = ::testing::TempDir() + "lab-" + std::to_string(getpid()) + "-";
    Options o;
    o.headless = true;
    o.scene = "InteractionLab";
    o.script = script;
    o.seconds = seconds;
    o.logFile = dir + "lab-playthrough.log";
    o.settingsDir = dir + "lab-settings";
    o.probeUrl = "http://127.0.0.1:9/";
    o.watches = std::move(watches);
    EXPECT_EQ(ovelka::app::Run(o), 0);
    std::vector<LogLine> lines = test::ReadRunLog(o.logFile);
    std::remove(o.logFile.c_str());
    return lines;
}

// Fails unless each step's line starts a log line after the one before.
void ExpectInOrder(const std::vector<LogLine>& lines, const std::vector<std::string>& steps) {
    size_t at = 0;
    for (const std::string& step : steps) {
        while (at < lines.size() && lines[at].text.rfind(step, 0) != 0) ++at;
        ASSERT_LT(at, lines.size()) << "not found after the step before: " << step;
        ++at;
    }
}

class InteractionLabPlaythrough : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        lines = PlayLab(ovelka::test::SourceRoot() + "/scripts/playthrough/interaction-lab.txt", 70,
                        {"Player/MovementController._playerState", "Circle/MagicCircle._placedItemCount",
                         "Secret Door/Transform.position", "Bookshelf/Transform.position"});
    }
    static inline std::vector<LogLine> lines;
};

TEST_F(InteractionLabPlaythrough, SolvesEveryPuzzleInOrder) {
    // Each step's line, in the order the lab is solved; each is searched for after the one before.
    const std::vector<std::string> steps = {
        "Audio one-shot audio/effects/AlmirahMetalOpen_0.ogg on 'Drawer'",           // the drawer
        "Audio one-shot audio/effects/ItemPickup.ogg",                               // the key
        "Audio one-shot audio/effects/DoorOpen.ogg",                                 // the study door
        "[watch] Player/MovementController._playerState = Hidden",                   // the wardrobe
        "[watch] Player/MovementController._playerState = Visible",
        "Audio one-shot audio/effects/DoorHorrorOpen.ogg on 'SoundManager' volume 1.00 at (-0.45, 0.00, 8.00)",  // locked door
        "Audio one-shot audio/effects/ItemPickup.ogg",                               // the crowbar
        "Audio one-shot audio/effects/DoorHorrorOpen.ogg",                           // planks gone, chapel doors open
        "Audio one-shot audio/effects/DoorSlam.ogg on 'SoundManager' volume 1.20 at (0.00, 0.00, 13.00)",
        "Audio one-shot audio/effects/PossessedLaugh.ogg",
        "placed",                                                                    // the book on the lectern
        "[watch] Bookshelf/Transform.position",                                      // the shelf slides
        "Audio one-shot audio/effects/RockDragShort.ogg",                            // the wheels
        "Audio one-shot audio/effects/RockDrag.ogg",                                 // the secret door
        "[watch] Secret Door/Transform.position",
        "[watch] Circle/MagicCircle._placedItemCount = 1",
        "[watch] Circle/MagicCircle._placedItemCount = 5",
    };
    ExpectInOrder(lines, steps);
}

TEST_F(InteractionLabPlaythrough, TheSecretDoorEndsOpenAndNothingWarns) {
    std::string door;
    for (const LogLine& l : lines) {
        EXPECT_EQ(l.level, "info") << l.text;
        if (l.text.rfind("[watch] Secret Door/Transform.position = ", 0) == 0) door = l.text;
    }
    EXPECT_EQ(door, "[watch] Secret Door/Transform.position = [0.5, 1.2, 21.9]");
}

// The playthrough's first steps (walk to the chest, turn to it, look down at the drawer, open it, take the key, look up,
// turn back, open the study door) with one kind of device each: the same turns by the locked mouse, by the gamepad's
// right stick (180 degrees a second at full tilt) and by finger drags on the look area. The mouse and the stick look
// down when pulled down, a finger when dragged up.
struct DeviceCase {
    const char* name;
    const char* script;
};

const DeviceCase kDevices[] = {
    {"KeyboardAndMouse", R"(
0.5   key down w
1.438 key up w
1.6   mouse down right
1.65  mouse up right
1.738 mouse move 600 0
1.988 mouse move 0 -245
2.237 key down e
2.287 key up e
2.887 mouse move 0 -35
3.137 key down e
3.187 key up e
3.587 mouse move 0 281
3.837 mouse move -600 0
4.087 key down e
4.137 key up e)"},
    {"Gamepad", R"(
0.1    pad 0 added
0.5    pad 0 axis leftY 1
1.4333 pad 0 axis leftY 0
1.75   pad 0 axis rightX 1
2.25   pad 0 axis rightX 0
2.3    pad 0 axis rightY -1
2.5    pad 0 axis rightY 0
2.6    pad 0 down buttonSouth
2.65   pad 0 up buttonSouth
3.25   pad 0 axis rightY -1
3.2833 pad 0 axis rightY 0
3.4    pad 0 down buttonSouth
3.45   pad 0 up buttonSouth
3.8    pad 0 axis rightY 1
4.0333 pad 0 axis rightY 0
4.1    pad 0 axis rightX -1
4.6    pad 0 axis rightX 0
4.7    pad 0 down buttonSouth
4.75   pad 0 up buttonSouth)"},
    {"Touch", R"(
0.5   touch 1 began 260 240
0.55  touch 1 moved 260 390
1.45  touch 1 moved 260 240
1.5   touch 1 ended 260 240
1.738 touch 0 began 960 700
1.788 touch 0 moved 1560 700
1.838 touch 0 ended 1560 700
1.988 touch 0 began 960 700
2.038 touch 0 moved 960 945
2.087 touch 0 ended 960 945
2.237 press HUD/UseButton
2.887 touch 0 began 960 700
2.937 touch 0 moved 960 735
2.987 touch 0 ended 960 735
3.137 press HUD/UseButton
3.587 touch 0 began 960 700
3.637 touch 0 moved 960 419
3.687 touch 0 ended 960 419
3.837 touch 0 began 960 700
3.887 touch 0 moved 360 700
3.937 touch 0 ended 360 700
4.087 press HUD/UseButton)"},
};

class InteractionLabDevices : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(InteractionLabDevices, OpenTheDrawerTakeTheKeyAndOpenTheStudyDoor) {
    const std::string script = ::testing::TempDir() + "lab-" + std::to_string(getpid()) + "-" + GetParam().name + ".txt";
    std::ofstream(script) << GetParam().script << "\n";
    const auto lines = PlayLab(script, 5.5);
    std::remove(script.c_str());
    ExpectInOrder(lines, {"Audio one-shot audio/effects/AlmirahMetalOpen_0.ogg on 'Drawer'",
                          "Audio one-shot audio/effects/ItemPickup.ogg",
                          "Audio one-shot audio/effects/DoorOpen.ogg on 'SoundManager' volume 0.80 at (-0.45, 0.00, 4.00)"});
    for (const LogLine& l : lines) EXPECT_EQ(l.level, "info") << l.text;
}

INSTANTIATE_TEST_SUITE_P(EveryDevice, InteractionLabDevices, ::testing::ValuesIn(kDevices),
                         [](const ::testing::TestParamInfo<DeviceCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace ovelka::app
