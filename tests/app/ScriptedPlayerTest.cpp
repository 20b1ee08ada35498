// Input-script calls reach the behaviours' operations (the player's, the sound manager's, the ghost's), and watches
// read their state.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "support/SourceAssets.h"

namespace ovelka::app {
namespace {

// Matches by plain substring and returns whole lines in file order, so the caller's part must be
// specific enough to pick out one watch. A file that cannot be opened gives an empty list, just as
// a file without a match does.
std::vector<std::string> LinesWith(const std::string& path, const std::string& part) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (line.find(part) != std::string::npos) out.push_back(line);
    return out;
}

TEST(ScriptedPlayer, CallsHideRespawnShakeAndPlayAndTheWatchesSeeIt) {
    // A prefix and not a directory: the files land directly in the temporary directory as
    // scripted-player-script.txt and so on, which keeps them apart from the other tests' files.
    const std::string dir = ::testing::TempDir() + "scripted-player-";
    const std::string script = dir + "script.txt";
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before Run opens it. A "+0" line runs at the time of the line before it, so both PlaySound
    // calls happen at 2.0 s, after the sound manager has moved.
    std::ofstream(script) << "0.5 call Player/MovementController.TogglePlayerState [0, 1, 0] false 90\n"
                             "1.0 call Player/MovementController.TogglePlayerState [0, 1, 0] false 0\n"
                             "1.5 call Player/MovementController.RespawnPlayer [1, 1.2, 1]\n"
                             "2.0 call SoundManager/SoundManager.ChangePosition [2, 1, -1]\n"
                             "+0   call SoundManager/SoundManager.PlaySound DoorSlam\n"
                             "+0   call SoundManager/SoundManager.PlaySound Slam\n"
                             "2.5 call Player/MovementController.Walk_Speed 2.5\n";
    Options o;
    o.headless = true;
    o.scene = "Sandbox";
    o.script = script;
    // Half a second more than the last command at 2.5 s needs, so its effect still reaches the
    // log.
    o.seconds = 3;
    o.logFile = dir + "run.log";
    o.settingsDir = dir + "settings";
    o.probeUrl = "http://127.0.0.1:9/";
    o.watches = {"Player/MovementController.IsPlayerHidden", "Player/MovementController._respawning",
                 "Player/MovementController.m_WalkSpeed", "InputManager/InputManager.isInstance",
                 "SoundManager/Transform.position"};
    ASSERT_EQ(ovelka::app::Run(o), 0);

    // A watch logs its value on the first frame and after that only when it changes, so the full
    // list can be compared. At 60 frames a second, the call at 0.5 s shows on frame 30 and the one
    // at 1.0 s on frame 60.
    EXPECT_EQ(LinesWith(o.logFile, "IsPlayerHidden"),
              (std::vector<std::string>{
                  "t=0.017 frame=1 [info] [watch] Player/MovementController.IsPlayerHidden = false",
                  "t=0.500 frame=30 [info] [watch] Player/MovementController.IsPlayerHidden = true",
                  "t=1.000 frame=60 [info] [watch] Player/MovementController.IsPlayerHidden = false"}));
    // Entry 0 is the first frame's reading and entry 1 the change made by the call at 1.5 s. A
    // third entry can only be the flag changing back, so the respawn also finished within the run.
    const auto respawning = LinesWith(o.logFile, "_respawning");
    ASSERT_GE(respawning.size(), 3u);
    EXPECT_EQ(respawning[1], "t=1.500 frame=90 [info] [watch] Player/MovementController._respawning = true");
    // The script sets the speed through Walk_Speed and the watch reads it back from m_WalkSpeed,
    // so this covers both names.
    EXPECT_EQ(LinesWith(o.logFile, "m_WalkSpeed").back(),
              "t=2.500 frame=150 [info] [watch] Player/MovementController.m_WalkSpeed = 2.5");
    EXPECT_EQ(LinesWith(o.logFile, "isInstance"),
              (std::vector<std::string>{"t=0.017 frame=1 [info] [watch] InputManager/InputManager.isInstance = true"}));
    EXPECT_EQ(LinesWith(o.logFile, "SoundManager/Transform.position").back(),
              "t=2.000 frame=120 [info] [watch] SoundManager/Transform.position = [2, 1, -1]");
    // The last sound of the run has to be DoorSlam's: the rejected Slam plays nothing, and any
    // later sound from another object would fail these checks. The position is the one set by
    // ChangePosition just before, printed here with two decimals.
    const auto plays = LinesWith(o.logFile, "Audio ");
    ASSERT_FALSE(plays.empty());
    EXPECT_NE(plays.back().find("on 'SoundManager' volume"), std::string::npos) << plays.back();
    EXPECT_NE(plays.back().find("at (2.00, 1.00, -1.00)"), std::string::npos) << plays.back();
    EXPECT_EQ(LinesWith(o.logFile, "[error]"),
              (std::vector<std::string>{"t=2.000 frame=120 [error] " + script +
                                        ":6: method 'PlaySound' takes a value name: unknown value 'Slam' (one of: "
                                        "GlassBottle, DoorOpen, DoorClose, DoorHorrorOpen, DoorSlam, JumpScare_0, "
                                        "JumpScare_1, HeartBeat, AlmirahMetalOpen_0, AlmirahMetalOpen_1, "
                                        "AlmirahMetalOpen_2, AlmirahMetalClose, TesmiScream, PotDrop, PossessedLaugh, "
                                        "ReSpawnMantra, RockDrag, ItemPickup, RockDragShort, OvelkaAlert, OvelkaChase)"}));
}

TEST(ScriptedPlayer, CallsReachTheGhostAndTheWatchesReadItsState) {
    const std::string dir = ::testing::TempDir() + "scripted-ghost-";
    const std::string script = dir + "script.txt";
    std::ofstream(script) << "1.0 call Ovelka/Ovelka.OvelkaAlert\n"
                             "2.0 call Ovelka/Ovelka.StopPatroling\n";
    Options o;
    o.headless = true;
    o.scene = "GhostLab";
    o.script = script;
    o.seconds = 2.5;
    o.logFile = dir + "run.log";
    o.settingsDir = dir + "settings";
    o.probeUrl = "http://127.0.0.1:9/";
    o.watches = {"Ovelka/Ovelka.currentState", "Ovelka/Ovelka._noiseAlert", "Ovelka/Jumpscare._scared",
                 "DeadBody/DeadBody._isUp", "BodyDropTrigger/DeadBodyDrop._dropped"};
    ASSERT_EQ(ovelka::app::Run(o), 0);

    const auto states = LinesWith(o.logFile, "Ovelka.currentState");
    // Only the first two states and the last are fixed, so she may pass through others between the
    // alert at 1 s and the stop at 2 s.
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states[0], "t=0.017 frame=1 [info] [watch] Ovelka/Ovelka.currentState = Idle");
    EXPECT_EQ(states[1], "t=1.000 frame=60 [info] [watch] Ovelka/Ovelka.currentState = Investigate") << "alerted";
    EXPECT_EQ(states.back(), "t=2.000 frame=120 [info] [watch] Ovelka/Ovelka.currentState = Idle") << "stopped";
    // Each flag logs false once, on the first frame. One that turned true and went back would log
    // a second false line and fail here.
    for (const char* state : {"Ovelka._noiseAlert = false", "Jumpscare._scared = false", "DeadBody._isUp = false",
                              "DeadBodyDrop._dropped = false"})
        EXPECT_EQ(LinesWith(o.logFile, state).size(), 1u) << state << " is read from the first frame";
    EXPECT_EQ(LinesWith(o.logFile, "[warning]"), std::vector<std::string>{});
    EXPECT_EQ(LinesWith(o.logFile, "[error]"), std::vector<std::string>{});
}

// Keeps every character, line ends included, because the text is searched for as one block in the
// documentation. A file that cannot be read gives an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ScriptedPlayer, TheDocumentedTourRunsWithoutAnErrorAndEndsInTheTestRoom) {
    const std::string tour = ovelka::test::SourceRoot() + "/scripts/examples/sandbox-tour.txt";
    const std::string docs = Slurp(ovelka::test::SourceRoot() + "/docs/headless.md");
    // The closing fence follows the script's text directly, so the script has to end with a line
    // break for the fence to stand on its own line. Any edit to the tour must be made in the
    // documentation too.
    EXPECT_NE(docs.find("```ovelka-script\n" + Slurp(tour) + "```"), std::string::npos) << "docs/headless.md shows the tour as it is";
    Options o;
    o.headless = true;
    o.scene = "Sandbox";
    o.script = tour;
    o.seconds = 6;
    o.logFile = ::testing::TempDir() + "tour.log";
    o.settingsDir = ::testing::TempDir() + "tour-settings";
    o.probeUrl = "http://127.0.0.1:9/";
    o.watches = {"Player/MovementController._currentSprintTime", "Player/MovementController.IsPlayerHidden",
                 "Player/GameObject.exists"};
    ASSERT_EQ(ovelka::app::Run(o), 0);
    EXPECT_EQ(LinesWith(o.logFile, "[error]"), std::vector<std::string>{});
    EXPECT_EQ(LinesWith(o.logFile, "[warning]"), std::vector<std::string>{});
    EXPECT_EQ(LinesWith(o.logFile, "IsPlayerHidden = true").size(), 1u);
    EXPECT_FALSE(LinesWith(o.logFile, "Audio one-shot").empty());
    // The watch outlives its object: once the player is gone at 5 s it reads false, and as this is
    // the last line, no Player comes back in the remaining second.
    EXPECT_EQ(LinesWith(o.logFile, "Player/GameObject.exists").back(),
              "t=5.000 frame=300 [info] [watch] Player/GameObject.exists = false");
    // The player exists for about 300 frames, so a line per frame would go well past 200.
    EXPECT_LT(LinesWith(o.logFile, "_currentSprintTime").size(), 200u) << "only changes are logged";
}

}  // namespace
}  // namespace ovelka::app
