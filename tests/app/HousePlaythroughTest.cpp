// The house played through on the game's own command line (scripts/playthrough/house*.txt, written by
// tools/make-house): from the title to the credits with every puzzle, one death, a hiding from her patrol and the
// ritual, once by each device (the keyboard and mouse, the gamepad, the touch controls); and three deaths and the
// game-over panel's restart. The probe answers on 127.0.0.1; the runs are seeded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "RunLog.h"
#include "app/Runner.h"
#include "services/LocalServer.h"
#include "support/SourceAssets.h"

namespace ovelka::app {
namespace {

using Line = test::LogLine;

// Runs a playthrough headless with seed 7 and reads its log. The only lines above info are the first frame's warnings
// of the watches whose objects only later scenes have.
std::vector<Line> Play(const std::string& script, const std::string& scene, double seconds,
                       std::vector<std::string> watches) {
    ovelka::test::LocalServer server;
    const std::string dir = ::testing::TempDir() + "house-" + std::to_string(getpid()) + "-";
    Options o;
    o.headless = true;
    o.scene = scene;  // none: the title, the first scene of the build list
    o.script = ovelka::test::SourceRoot() + "/scripts/playthrough/" + script;
    o.seconds = seconds;
    o.seed = 7;
    o.logFile = dir + script + ".log";
    o.settingsDir = dir + "settings";
    o.probeUrl = server.Url();
    o.reachability = "local";
    o.watches = std::move(watches);
    EXPECT_EQ(Run(o), 0);
    std::vector<Line> lines = test::ReadRunLog(o.logFile);
    for (const Line& l : lines) {
        if (l.level == "info") continue;
        EXPECT_TRUE(l.level == "warning" && l.t < 0.02 && l.text.rfind("[watch] ", 0) == 0 &&
                    l.text.find(": no object '") != std::string::npos)
            << l.level << ": " << l.text;
    }
    std::remove(o.logFile.c_str());
    return lines;
}

// The milestones that are not found in this order, each after the one before it.
std::vector<std::string> Missing(const std::vector<Line>& lines, const std::vector<std::string>& milestones) {
    std::vector<std::string> missing;
    size_t from = 0;
    for (const std::string& m : milestones) {
        size_t i = from;
        while (i < lines.size() && lines[i].text.find(m) == std::string::npos) ++i;
        if (i == lines.size()) missing.push_back(m);
        else from = i + 1;
    }
    return missing;
}

size_t Count(const std::vector<Line>& lines, const std::string& text) {
    size_t n = 0;
    for (const Line& l : lines) n += l.text.find(text) != std::string::npos;
    return n;
}

// The x and z of a watched position line ("[watch] PATH/Transform.position = [x, y, z]") at or before t.
bool PositionAt(const std::vector<Line>& lines, const std::string& path, double t, double& x, double& z) {
    const std::string watch = "[watch] " + path + "/Transform.position = [";
    bool found = false;
    for (const Line& l : lines) {
        if (l.t > t) break;
        if (l.text.rfind(watch, 0) != 0) continue;
        double y = 0;
        found = std::sscanf(l.text.c_str() + watch.size(), "%lf, %lf, %lf", &x, &y, &z) == 3;
    }
    return found;
}

const char* kScream = "Audio one-shot audio/effects/TesmiScream.ogg";

struct Device {
    const char* name;
    const char* script;
    double seconds;
    const char* crouchTip;  // the tip at the fallen beam, in the words of the device
};

void PrintTo(const Device& d, std::ostream* os) { *os << d.name; }

class HouseByDevice : public testing::TestWithParam<Device> {};

TEST_P(HouseByDevice, FromTheTitleThroughEveryPuzzleOneDeathAndAHidingToTheCredits) {
    const auto lines = Play(GetParam().script, "", GetParam().seconds,
                            {"Menu/Title/Text.text", "Car/GameObject.active", "Menu/Heading/Text.text",
                             "Ovelka/Ovelka.currentState", "Study Door/Door._isLocked", "Planks/GameObject.active",
                             "Double Door/DoubleDoor._isInteractable", "FlowCanvas/BlackPanel/GameObject.active",
                             "Magic Circle/MagicCircle._placedItemCount", "FlowCanvas/EndingPanel/Card/GameObject.active",
                             "Player/Transform.position", "Ovelka/Transform.position", "HUD/Control Tip 2/Text.text", "HUD/Tip 0/GameObject.active"});
    EXPECT_EQ(Missing(lines, {
                  "[watch] Menu/Title/Text.text = OVELKA",
                  "[watch] Car/GameObject.active = true",
                  "[watch] Ovelka/Ovelka.currentState = Idle",                     // in the house
                  "[watch] HUD/Tip 0/GameObject.active = true",                    // the first mission line
                  "Audio one-shot audio/effects/DoorHorrorOpen.ogg",                 // the front door
                  "Audio one-shot audio/effects/JumpScare_0.ogg",                    // the body drops
                  "Audio one-shot audio/effects/AlmirahMetalOpen_0.ogg on 'Drawer 1'",
                  "Audio one-shot audio/effects/ItemPickup.ogg",                     // the study key
                  "[watch] Study Door/Door._isLocked = false",
                  "Audio one-shot audio/effects/RockDragShort.ogg",                  // the wheels
                  "Audio one-shot audio/effects/RockDrag.ogg",                       // the secret door
                  "Audio one-shot audio/effects/ItemPickup.ogg",                     // the book
                  "Audio one-shot audio/effects/ItemPickup.ogg",                     // the crowbar
                  "[watch] Planks/GameObject.active = false",                 // pried off
                  "Audio one-shot audio/effects/PossessedLaugh.ogg",                 // slammed shut for good
                  "[watch] Double Door/DoubleDoor._isInteractable = false",
                  "[watch] Ovelka/Ovelka.currentState = Patrol",
                  "[watch] Ovelka/Ovelka.currentState = Attack",
                  kScream,
                  "[watch] FlowCanvas/BlackPanel/GameObject.active = true",
                  "[watch] FlowCanvas/BlackPanel/GameObject.active = false",
                  "Audio one-shot audio/effects/HideIn.ogg on 'Player'",   // into the bedroom's wardrobe
                  "Audio one-shot audio/effects/HideOut.ogg on 'Player'",
                  "Audio play audio/effects/RelicPlace.ogg on 'Circle Spot",
                  "[watch] Magic Circle/MagicCircle._placedItemCount = 5",
                  "The ritual is done: the ending begins",
                  "[watch] FlowCanvas/EndingPanel/Card/GameObject.active = true",
                  "Loading the credits",
                  "[watch] Menu/Heading/Text.text = CREDITS",
              }),
              std::vector<std::string>{});
    EXPECT_EQ(Count(lines, kScream), 1u) << "caught once";
    EXPECT_EQ(Count(lines, "Audio play audio/effects/RelicPlace.ogg on 'Circle Spot"), 5u) << "a sound per relic";
    EXPECT_EQ(Count(lines, std::string("[watch] HUD/Control Tip 2/Text.text = ") + GetParam().crouchTip), 1u)
        << "the crouch tip names the device's control";
    EXPECT_EQ(Count(lines, "[watch] FlowCanvas/BlackPanel/GameObject.active = true"), 1u);

    // Hidden in the bedroom's wardrobe while her patrol passes it: the player stands at its hiding point, and she
    // comes within a few metres of it, without a second chase.
    double closest = 1e9;
    for (const Line& l : lines) {
        double px = 0, pz = 0, gx = 0, gz = 0;
        if (l.text.rfind("[watch] Ovelka/Transform.position", 0) != 0) continue;
        if (!PositionAt(lines, "Player", l.t, px, pz) || !PositionAt(lines, "Ovelka", l.t, gx, gz)) continue;
        if (std::hypot(px - -6.3, pz - 24.45) < 0.05) closest = std::min(closest, std::hypot(gx - px, gz - pz));
    }
    EXPECT_LT(closest, 4.0) << "she passed the wardrobe with the player in it";
    // From the respawn to the ritual she never chases.
    size_t chases = 0;
    bool dark = false, afterRespawn = false;
    for (const Line& l : lines) {
        dark = dark || l.text == "[watch] FlowCanvas/BlackPanel/GameObject.active = true";
        afterRespawn = afterRespawn || (dark && l.text == "[watch] FlowCanvas/BlackPanel/GameObject.active = false");
        if (l.text == "The ritual is done: the ending begins") break;
        chases += afterRespawn && l.text == "[watch] Ovelka/Ovelka.currentState = Chase";
    }
    EXPECT_EQ(chases, 0u) << "she did not see the player after the respawn";
}

INSTANTIATE_TEST_SUITE_P(HousePlaythrough, HouseByDevice,
                         testing::Values(Device{"KeyboardAndMouse", "house.txt", 240,
                                                "Left Ctrl crouches under the beam, and again stands up"},
                                         Device{"Gamepad", "house-pad.txt", 270,
                                                "B crouches under the beam, and again stands up"},
                                         Device{"Touch", "house-touch.txt", 240,
                                                "CROUCH gets you under the beam, and again stands up"}),
                         [](const testing::TestParamInfo<Device>& i) { return std::string(i.param.name); });

TEST(HousePlaythrough, CaughtThreeTimesTheGameOverPanelRestartsTheHouse) {
    const auto lines = Play("house-game-over.txt", "ExperimentScene", 175,
                            {"Ovelka/Ovelka.currentState", "FlowCanvas/BlackPanel/GameObject.active",
                             "FlowCanvas/GameOverPanel/GameObject.active"});
    const char* black = "[watch] FlowCanvas/BlackPanel/GameObject.active = true";
    EXPECT_EQ(Missing(lines, {
                  "[watch] Ovelka/Ovelka.currentState = Idle",
                  kScream, black,
                  kScream, black,
                  kScream, "[watch] FlowCanvas/GameOverPanel/GameObject.active = true",
                  "Showing interstitial ad.",
                  "Interstitial ad full screen content closed.",
                  "[watch] Ovelka/Ovelka.currentState = Idle",  // the house afresh
                  "[watch] FlowCanvas/GameOverPanel/GameObject.active = false",
              }),
              std::vector<std::string>{});
    EXPECT_EQ(Count(lines, kScream), 3u);
    EXPECT_EQ(Count(lines, black), 2u) << "no black panel on the last death";
}

}  // namespace
}  // namespace ovelka::app
