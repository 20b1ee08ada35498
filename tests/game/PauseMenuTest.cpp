// The pause overlay: opened and closed by the pause keys and buttons, walked by keys, pad and mouse, the game (and a
// respawn's real-time wait) standing still behind it, the background coming back behind it, the way to the title,
// and the player's settings changed in it and kept.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "game/PauseMenu.h"
#include "game/PlayerSettings.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderConfig.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "support/World.h"

using namespace ovelka;
using namespace ovelka::test;

namespace {

// The fixture loads a scene with just an event system and a PauseMenu, and the tests drive it with
// scripted input lines, step frames, and check the menu, the focus and the engine's pause state.
// Respawn is a small behaviour whose coroutine waits in real time, used to see whether a pause
// holds such a wait. The settings tests compare the live input and audio services with a second
// Settings object opened on the same directory, which shows what reached the file. The last test
// needs no menu and checks PlayerSettings alone.
struct Respawn : Behaviour {
    bool done = false;
    RealtimeSequence Run() {
        // The object may be destroyed during the wait; the reference is tested afterwards so that
        // done is not written to a dead object.
        Ref<Respawn> self = this;
        co_await WaitMs(900);
        if (self) done = true;
    }
};

class PauseMenuTest : public ::testing::Test {
protected:
    PauseMenuTest() {
        Settings& s = world.engine().settings();
        // A test here leaves its changes in the settings file, so each one starts by clearing
        // them. The defaults, sensitivity 1 and volume 1, are what the slider steps below count
        // from.
        for (const char* key : {PlayerSettings::kLookSensitivityKey, PlayerSettings::kMasterVolumeKey,
                                PlayerSettings::kInvertLookKey, "GraphicsQuality"})
            s.DeleteKey(key);
        s.Save();
        // The MainMenu button loads the title by this name; an empty scene is enough to stand for
        // it.
        std::vector<BuildEntry> list{{"MenuScene", "scenes/Empty.json"}};
        world.engine().scenes().SetBuildList(list);
        world.Load(R"({"name": "EventSystem", "components": [{"type": "EventSystem"}]},
                      {"name": "Pause", "components": [{"type": "PauseMenu"}]})");
        // The pad has to exist before the "pad 0" lines mean anything. Adding it does not count as
        // using it, so the focus frame stays hidden.
        world.Input("pad 0 added");
        world.Frames(2);
    }
    ~PauseMenuTest() override { render::SetDefaultRenderConfig(nullptr); }  // the settings panel's quality
    PauseMenu& Menu() { return world.Get<PauseMenu>("Pause"); }
    std::string Focused() {
        GameObject* go = world.Get<ui::EventSystem>("EventSystem").Focused();
        // A name for "no focus" lets the tests compare strings without checking for null.
        return go ? go->Name() : "none";
    }
    // A press and release of a key or a pad button (a script line without its "down"/"up" word).
    void Tap(const std::string& control) {
        // The word goes in at the last space: "pad 0 start" becomes "pad 0 down start" and "pad 0
        // up start", "key escape" becomes "key down escape" and "key up escape". Each half gets
        // its own frame, so the press is seen before the release.
        const size_t space = control.rfind(' ');
        world.Input(control.substr(0, space) + " down " + control.substr(space + 1));
        world.Frames(1);
        world.Input(control.substr(0, space) + " up " + control.substr(space + 1));
        world.Frames(1);
    }
    bool OverlayShown() { return world.Exists(PauseMenu::kOverlay); }

    World world;
};

}  // namespace

TEST_F(PauseMenuTest, ThePauseKeysOpenItOverAStillGameAndCloseIt) {
    EXPECT_FALSE(OverlayShown()) << "hidden until paused";
    // Without this the later check that the frame appears at once would prove nothing.
    ASSERT_FALSE(world.Get<ui::EventSystem>("EventSystem").FocusVisible()) << "no keys or pad used yet";
    for (const char* key : {"pad 0 start", "key escape", "key back"}) {
        SCOPED_TRACE(key);
        Tap(key);
        ASSERT_TRUE(Menu().IsPaused());
        EXPECT_TRUE(world.engine().PausedFor(PauseReason::Menu));
        EXPECT_TRUE(OverlayShown());
        EXPECT_EQ(Focused(), "Resume") << "the first control has the focus";
        EXPECT_TRUE(world.Get<ui::EventSystem>("EventSystem").FocusVisible()) << "and shows it at once";
        const double game = world.engine().time().GameTime();
        world.Seconds(1);
        // Compared exactly: not even one frame's worth of game time may pass while paused.
        EXPECT_EQ(world.engine().time().GameTime(), game);
        Tap(key);
        EXPECT_FALSE(Menu().IsPaused());
        EXPECT_FALSE(world.engine().Paused());
        EXPECT_FALSE(OverlayShown());
        world.Seconds(0.5);
        EXPECT_GT(world.engine().time().GameTime(), game);
    }
    // One for each of the three keys. A menu that reacted to the release as well as the press
    // would log more.
    EXPECT_EQ(world.Logged("Game paused"), 3u);
    EXPECT_EQ(world.Logged("Game resumed"), 3u);
}

TEST_F(PauseMenuTest, KeysAndThePadWalkIntoTheSettingsAndBackOut) {
    Tap("key escape");
    // The rows build on each other: each starts from the focus and panel the row before left, so a
    // row added or moved changes what the following ones expect.
    const struct {
        const char* control;
        const char* focused;
        bool settings, paused;
    } steps[] = {
        {"key downArrow", "Settings", false, true},
        {"pad 0 buttonSouth", "Quality", true, true},  // the panel's first control
        {"pad 0 dpadDown", "Look Sensitivity", true, true},
        {"key escape", "Settings", false, true},       // back where the player went in
        {"pad 0 dpadDown", "MainMenu", false, true},
        {"pad 0 dpadDown", "Resume", false, true},     // around to the top
        {"pad 0 buttonEast", "none", false, false},    // Back on the main panel resumes
    };
    for (const auto& s : steps) {
        Tap(s.control);
        EXPECT_EQ(Menu().SettingsOpen(), s.settings) << s.control;
        EXPECT_EQ(Menu().IsPaused(), s.paused) << s.control;
        // There is no focus to compare once the game has resumed, so the last row's "none" is not
        // checked.
        if (s.paused) {
            EXPECT_EQ(Focused(), s.focused) << s.control;
        }
    }
}

TEST_F(PauseMenuTest, TheMouseWorksTheButtonsAndBackClosesAnOpenListFirst) {
    Tap("key escape");
    world.Input("press PauseOverlay/Main/Settings");
    world.Frames(2);
    ASSERT_TRUE(Menu().SettingsOpen());
    // Opening the panel put the focus on its first control, Quality, so Enter works that one even
    // though the mouse opened the panel.
    Tap("key enter");  // the quality list opens
    ASSERT_TRUE(world.Get<ui::Dropdown>("PauseOverlay/Settings/Quality").IsExpanded());
    Tap("key escape");
    EXPECT_FALSE(world.Get<ui::Dropdown>("PauseOverlay/Settings/Quality").IsExpanded());
    EXPECT_TRUE(Menu().SettingsOpen()) << "that Back was the list's";
    world.Input("press PauseOverlay/Settings/Back");
    world.Frames(2);
    EXPECT_FALSE(Menu().SettingsOpen());
    world.Input("press PauseOverlay/Main/Resume");
    world.Frames(2);
    EXPECT_FALSE(Menu().IsPaused());
}

TEST_F(PauseMenuTest, ARespawnsRealTimeWaitStandsStillBehindIt) {
    auto& respawn = *world.scene().CreateObject("Respawn").AddComponent<Respawn>();
    respawn.Run();
    // Of the 0.9 s, 0.3 s pass here and the 5 s behind the menu must not count. The checks after
    // resuming come at about 0.8 s and 1.0 s of unpaused time, which leaves 0.1 s on either side
    // for the frames the taps use.
    world.Seconds(0.3);
    Tap("key escape");
    world.Seconds(5);
    EXPECT_FALSE(respawn.done);
    Tap("key escape");
    world.Seconds(0.5);
    EXPECT_FALSE(respawn.done) << "0.6 s of the wait were left when the game paused";
    world.Seconds(0.2);
    EXPECT_TRUE(respawn.done);
}

TEST_F(PauseMenuTest, TheGameComesBackFromTheBackgroundBehindIt) {
    world.Input("app background");
    world.Frames(3);
    world.Input("app foreground");
    world.Frames(2);
    // Two separate reasons were holding the game: returning clears the background one, and the
    // menu's remains until the player resumes.
    EXPECT_FALSE(world.engine().PausedFor(PauseReason::Background));
    EXPECT_TRUE(Menu().IsPaused());
    EXPECT_TRUE(world.engine().Paused());
    EXPECT_EQ(Focused(), "Resume");
}

TEST_F(PauseMenuTest, MainMenuLoadsTheTitleAndLeavesNoPause) {
    Tap("key escape");
    world.Input("press PauseOverlay/Main/MainMenu");
    world.Frames(3);
    EXPECT_EQ(world.scene().Name(), "MenuScene");
    // A pause still held after the switch would leave the title standing still.
    EXPECT_FALSE(world.engine().Paused());
    EXPECT_FALSE(OverlayShown());
}

TEST_F(PauseMenuTest, TheSettingsChangedInItApplyAtOnceAndAreKept) {
    Tap("key escape");
    Tap("key downArrow");
    Tap("key enter");
    // The focus starts on Quality, so the first down reaches the sensitivity. One arrow press
    // moves a slider by a tenth of its range: 0.28 for 0.2 to 3, giving 1.56, and 0.1 for 0 to 1,
    // giving 0.7. Invert is a drop-down: Enter opens it, down moves to On, Enter picks it.
    for (const char* control : {"key downArrow", "key rightArrow", "key rightArrow",  // sensitivity 1 + 2 x 0.28
                                "key downArrow", "key leftArrow", "key leftArrow", "key leftArrow",  // volume 0.7
                                "key downArrow", "key enter", "key downArrow", "key enter"})       // invert: On
        Tap(control);
    EXPECT_EQ(Focused(), "Invert Look");
    auto& input = world.Service<input::InputSystem>();
    // Inverting flips the sign of the vertical gain only; both axes share the sensitivity.
    EXPECT_NEAR(input.LookGain().x, 1.56f, 1e-4);
    EXPECT_NEAR(input.LookGain().y, -1.56f, 1e-4);
    EXPECT_NEAR(world.Service<AudioSystem>().MasterVolume(), 0.7f, 1e-4);

    Settings stored(world.engine().options().settingsDir, nullptr);  // what the file holds now
    EXPECT_NEAR(stored.GetFloat(PlayerSettings::kLookSensitivityKey), 1.56f, 1e-4);
    EXPECT_NEAR(stored.GetFloat(PlayerSettings::kMasterVolumeKey), 0.7f, 1e-4);
    EXPECT_EQ(stored.GetInt(PlayerSettings::kInvertLookKey), 1);

    // The next run starts with them, and its panel shows them.
    World next;
    // Called before any scene is loaded, so the values reach the services from the file and not
    // through a menu.
    PlayerSettings::ApplyStored(next.engine());
    EXPECT_NEAR(next.Service<input::InputSystem>().LookGain().y, -1.56f, 1e-4);
    EXPECT_NEAR(next.Service<AudioSystem>().MasterVolume(), 0.7f, 1e-4);
    next.Load(R"({"name": "EventSystem", "components": [{"type": "EventSystem"}]},
                 {"name": "Pause", "components": [{"type": "PauseMenu"}]})");
    next.Frames(1);
    next.Get<PauseMenu>("Pause").Pause();
    next.Get<PauseMenu>("Pause").OpenSettings();
    next.Frames(1);
    EXPECT_NEAR(next.Get<ui::Slider>("PauseOverlay/Settings/Look Sensitivity").Value(), 1.56f, 1e-4);
    EXPECT_NEAR(next.Get<ui::Slider>("PauseOverlay/Settings/Master Volume").Value(), 0.7f, 1e-4);
    EXPECT_EQ(next.Get<ui::Dropdown>("PauseOverlay/Settings/Invert Look").Value(), 1);
}

// Every save writes a new file and renames it over the old one: the file's inode tells one save from the next.
static ino_t SettingsFile(const Settings& settings) {
    struct stat st {};
    // 0 stands for no file, so a file appearing for the first time also counts as a save.
    return ::stat(settings.Path().c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(PauseMenuTest, ASliderDragIsSavedOnceWhenItLetsGoAndGoingToTheBackgroundKeepsOneUnfinished) {
    Settings& settings = world.engine().settings();
    const float stored = PlayerSettings::MasterVolume(settings);
    Tap("key escape");
    Menu().OpenSettings();
    world.Frames(1);
    const ui::Rect& r = world.Get<ui::RectTransform>("PauseOverlay/Settings/Master Volume").ScreenRect();
    // A point on the slider at half its height, t of the way across. The volume runs from 0 to 1,
    // so t is also the value expected there.
    auto at = [&](float t) {
        return std::to_string(r.min.x + r.size.x * t) + " " + std::to_string(r.min.y + r.size.y / 2);
    };
    // Opens the directory afresh each time; the engine's own settings could already hold a value
    // that was never written.
    auto kept = [&] { return PlayerSettings::MasterVolume(Settings(world.engine().options().settingsDir, nullptr)); };
    const ino_t before = SettingsFile(settings);
    world.Input("mouse to " + at(0.9f));
    world.Input("mouse down left");
    world.Frames(1);
    for (float t : {0.8f, 0.6f, 0.4f, 0.3f}) {
        world.Input("mouse to " + at(t));
        world.Frames(1);
        EXPECT_NEAR(world.Service<AudioSystem>().MasterVolume(), t, 1e-3) << "applied while it moves";
    }
    EXPECT_EQ(SettingsFile(settings), before) << "nothing written during the drag";
    EXPECT_FLOAT_EQ(kept(), stored);
    world.Input("mouse up left");
    world.Frames(3);
    const ino_t released = SettingsFile(settings);
    EXPECT_NE(released, before) << "written when it let go";
    EXPECT_NEAR(kept(), 0.3f, 1e-3);
    // Further frames give a repeated save the chance to show itself as another inode.
    world.Frames(3);
    EXPECT_EQ(SettingsFile(settings), released) << "once";

    // Killed in the background in the middle of a drag: the file holds where the slider was.
    world.Input("mouse to " + at(0.5f));
    world.Input("mouse down left");
    world.Frames(1);
    world.Input("mouse to " + at(0.7f));
    world.Frames(1);
    // Still the first drag's value, so the 0.7 read below can only have been written by going to
    // the background: the button is not released in between.
    EXPECT_NEAR(kept(), 0.3f, 1e-3);
    world.Input("app background");
    world.Frames(1);
    EXPECT_NEAR(kept(), 0.7f, 1e-3);
    world.Input("app foreground");
    world.Frames(1);
}

TEST(PlayerSettings, StoredValuesAreKeptInTheirRanges) {
    World world;
    struct Case {
        const char* key;
        float stored;
        float sensitivity, volume;
    };
    // Out-of-range values are pulled to the nearest end when applied: sensitivity 9 becomes 3 and
    // -1 becomes 0.2, volume 4 becomes 1 and -0.5 becomes 0.
    const Case cases[] = {
        {nullptr, 0, 1, 1},  // nothing stored: the defaults
        {PlayerSettings::kLookSensitivityKey, 9, 3, 1},
        {PlayerSettings::kLookSensitivityKey, -1, 0.2f, 1},
        {PlayerSettings::kMasterVolumeKey, 4, 1, 1},
        {PlayerSettings::kMasterVolumeKey, -0.5f, 1, 0},
    };
    for (const Case& c : cases) {
        Settings& s = world.engine().settings();
        // Both keys go before each case, so the setting a row does not store is back at its
        // default of 1.
        s.DeleteKey(PlayerSettings::kLookSensitivityKey);
        s.DeleteKey(PlayerSettings::kMasterVolumeKey);
        if (c.key) s.SetFloat(c.key, c.stored);
        PlayerSettings::ApplyStored(world.engine());
        // The horizontal gain is used because look inversion, which is not reset here, does not
        // change its sign.
        EXPECT_FLOAT_EQ(world.Service<input::InputSystem>().LookGain().x, c.sensitivity) << c.stored;
        EXPECT_FLOAT_EQ(world.Service<AudioSystem>().MasterVolume(), c.volume) << c.stored;
    }
}
