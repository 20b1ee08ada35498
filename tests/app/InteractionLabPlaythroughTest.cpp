// The headless playthrough of the interaction lab (scripts/playthrough/interaction-lab.txt): it solves everything in
// the lab, and the log shows each step in order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <cstdio>

#include "RunLog.h"
#include "app/Runner.h"

namespace ovelka::app {
namespace {

class InteractionLabPlaythrough : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::string dir = ::testing::TempDir() + "lab-" + std::to_string(getpid()) + "-";
        Options o;
        o.headless = true;
        o.scene = "InteractionLab";
        o.script = std::string(OVELKA_SOURCE_ROOT) + "/scripts/playthrough/interaction-lab.txt";
        o.seconds = 70;
        o.logFile = dir + "lab-playthrough.log";
        o.settingsDir = dir + "lab-settings";
        o.probeUrl = "http://127.0.0.1:9/";
        o.watches = {"Player/MovementController._playerState", "Circle/MagicCircle._placedItemCount",
                     "Secret Door/Transform.position", "Bookshelf/Transform.position"};
        ASSERT_EQ(ovelka::app::Run(o), 0);
        lines = test::ReadRunLog(o.logFile);
        std::remove(o.logFile.c_str());
    }
    static inline std::vector<test::LogLine> lines;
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
    size_t at = 0;
    for (const std::string& step : steps) {
        while (at < lines.size() && lines[at].text.rfind(step, 0) != 0) ++at;
        ASSERT_LT(at, lines.size()) << "not found after the step before: " << step;
        ++at;
    }
}

TEST_F(InteractionLabPlaythrough, TheSecretDoorEndsOpenAndNothingWarns) {
    std::string door;
    for (const test::LogLine& l : lines) {
        EXPECT_EQ(l.level, "info") << l.text;
        if (l.text.rfind("[watch] Secret Door/Transform.position = ", 0) == 0) door = l.text;
    }
    EXPECT_EQ(door, "[watch] Secret Door/Transform.position = [0.5, 1.2, 21.9]");
}

}  // namespace
}  // namespace ovelka::app
