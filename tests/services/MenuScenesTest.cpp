// The five menu scenes as a player meets them: each loads clean, every control leads where it says by the mouse, a
// finger, the keys and a gamepad, Back returns to the title and on the title asks to quit, the title shows its banner
// and its connectivity popup, and the quality shown on the settings page is the one rendering from start-up and, once
// picked, holds across a restart.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "LocalServer.h"
#include "game/GraphicsSettingsManager.h"
#include "game/MenuBackdrop.h"
#include "game/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Settings.h"
#include "platform/net/Net.h"
#include "platform/render/Light.h"
#include "platform/render/RenderConfig.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiSystem.h"
#include "support/World.h"

using namespace ovelka;
using namespace ovelka::test;

namespace {

struct Menus {
    explicit Menus(net::NetworkReachability reachability = net::NetworkReachability::ReachableViaLocalAreaNetwork)
        : online(reachability != net::NetworkReachability::NotReachable) {
        EXPECT_TRUE(world.engine().scenes().LoadBuildList(world.engine().AssetPath("scenes/build-list.json")));
        world.Service<net::Net>().ForceReachability(reachability);
        world.Service<net::Net>().SetProbeUrl(server.Url());
        world.Input("pad 1 added");
    }
    ~Menus() { render::SetDefaultRenderConfig(nullptr); }

    // Loads a scene and lets it settle; on the title, online, until the probe has answered (real time, at most 5 s).
    void Open(const std::string& scene) {
        const size_t before = world.Logged(LogLevel::Info, ":\n Can");
        world.engine().scenes().LoadScene(scene);
        world.Frames(2);
        ASSERT_EQ(Scene(), scene);
        if (scene != "MenuScene" || !online) return;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (world.Logged(LogLevel::Info, ":\n Can") == before && std::chrono::steady_clock::now() < end) {
            world.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        world.Frames(2);
    }
    std::string Scene() { return world.scene().Name(); }
    std::string Focused() {
        GameObject* go = world.scene().FindObjectOfType<ui::EventSystem>()->Focused();
        return go ? go->Name() : "none";
    }
    void Tap(const std::string& device, const std::string& control) {
        world.Input(device + " down " + control);
        world.Frames(1);
        world.Input(device + " up " + control);
        world.Frames(1);
    }
    // Moves the focus to the control by the keys or the pad, down a column and then left along a row; false when
    // it never gets there.
    bool FocusOn(const std::string& name, const std::string& device, const std::string& down,
                 const std::string& left) {
        for (int i = 0; i < 8 && Focused() != name; ++i) Tap(device, down);
        for (int i = 0; i < 4 && Focused() != name; ++i) Tap(device, left);
        return Focused() == name;
    }
    bool online;
    LocalServer server;
    World world;
};

enum class Way { Mouse, Touch, Keys, Pad };
const char* WayName(Way w) {
    switch (w) {
        case Way::Mouse: return "mouse";
        case Way::Touch: return "touch";
        case Way::Keys: return "keys";
        case Way::Pad: return "pad";
    }
    return "?";
}

// Presses the control at path in the way given; the scene switch takes effect at the next frame.
void Press(Menus& m, const std::string& path, Way way) {
    const std::string name = path.substr(path.rfind('/') + 1);
    switch (way) {
        case Way::Mouse: {
            const auto at = m.world.Service<ui::UiSystem>().ControlCenter(path);
            ASSERT_TRUE(at) << path;
            m.world.Input("mouse to " + std::to_string(at->x) + " " + std::to_string(at->y));
            m.world.Frames(1);
            m.Tap("mouse", "left");
            break;
        }
        case Way::Touch:
            m.world.Input("press " + path);
            m.world.Frames(2);
            break;
        case Way::Keys:
            ASSERT_TRUE(m.FocusOn(name, "key", "downArrow", "leftArrow")) << path << " is out of the keys' reach";
            m.Tap("key", "enter");
            break;
        case Way::Pad:
            ASSERT_TRUE(m.FocusOn(name, "pad 1", "dpadDown", "dpadLeft")) << path << " is out of the pad's reach";
            m.Tap("pad 1", "buttonSouth");
            break;
    }
    m.world.Frames(2);
}

}  // namespace

TEST(MenuScenes, EachLoadsCleanWithItsFirstControlFocused) {
    const struct {
        const char* scene;
        const char* first;
    } cases[] = {{"MenuScene", "Play"},     {"CarMenuScene", "Enter"}, {"SettingsScene", "Quality"},
                 {"AboutScene", "Back"},    {"CreditsScene", "Back"}};
    Menus m;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        m.Open(c.scene);
        m.world.Seconds(3);  // the backdrop moving: drifting light, lightning, rain, scrolling text
        EXPECT_EQ(m.Focused(), c.first);
        EXPECT_NE(m.world.scene().MainCamera(), nullptr);
    }
    // The surviving loader of the first scene is the only one.
    EXPECT_EQ(m.world.scene().FindObjectsOfType<SceneLoader>().size(), 1u);
}

TEST(MenuScenes, EveryControlLeadsWhereItSaysByMouseTouchKeysAndPad) {
    const struct {
        const char* scene;
        const char* control;
        const char* leadsTo;  // "quit": the application is asked to quit
    } cases[] = {
        {"MenuScene", "Menu/Play", "CarMenuScene"},      {"MenuScene", "Menu/Settings", "SettingsScene"},
        {"MenuScene", "Menu/About", "AboutScene"},       {"MenuScene", "Menu/Credits", "CreditsScene"},
        {"CarMenuScene", "Menu/Enter", "ExperimentScene"}, {"CarMenuScene", "Menu/Back", "MenuScene"},
        {"SettingsScene", "Menu/Back", "MenuScene"},     {"AboutScene", "Menu/Back", "MenuScene"},
        {"CreditsScene", "Menu/Back", "MenuScene"},      {"MenuScene", "Menu/Quit", "quit"},  // last: it stays asked
    };
    for (Way way : {Way::Mouse, Way::Touch, Way::Keys, Way::Pad}) {
        Menus m;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.scene) + " " + c.control + " by " + WayName(way));
            m.Open(c.scene);
            Press(m, c.control, way);
            if (std::string(c.leadsTo) == "quit") {
                EXPECT_TRUE(m.world.engine().QuitRequested());
                EXPECT_EQ(m.Scene(), c.scene);
            } else {
                EXPECT_EQ(m.Scene(), c.leadsTo);
            }
        }
    }
}

TEST(MenuScenes, BackByEscapeOrTheEastButtonReturnsToTheTitle) {
    Menus m;
    for (const char* scene : {"CarMenuScene", "SettingsScene", "AboutScene", "CreditsScene"})
        for (const auto& [device, key] : {std::pair{"key", "escape"}, std::pair{"pad 1", "buttonEast"}}) {
            SCOPED_TRACE(std::string(scene) + " " + key);
            m.Open(scene);
            m.Tap(device, key);
            m.world.Frames(2);
            EXPECT_EQ(m.Scene(), "MenuScene");
            EXPECT_FALSE(m.world.AnyObject("QuitPopUp").ActiveSelf()) << "that Back was the page's";
        }
}

TEST(MenuScenes, TheTitleShowsABannerAndBlocksWithThePopupWhileOffline) {
    {
        Menus m;
        m.Open("MenuScene");
        m.world.Seconds(2);  // the ads initialise and the banner loads in 0.3 to 1 s each
        EXPECT_TRUE(m.world.Exists("HouseAdBanner"));
        EXPECT_FALSE(m.world.AnyObject("NoConnectionPopUp").ActiveSelf());
        m.Tap("key", "enter");
        m.world.Frames(2);
        EXPECT_EQ(m.Scene(), "CarMenuScene");
        EXPECT_FALSE(m.world.Exists("HouseAdBanner")) << "the banner is the title's only";
    }
    Menus m(net::NetworkReachability::NotReachable);
    m.Open("MenuScene");
    m.world.Frames(2);
    ASSERT_TRUE(m.world.AnyObject("NoConnectionPopUp").ActiveSelf());
    EXPECT_EQ(m.Focused(), "Retry") << "the popup's first control, over the menu";
    m.Tap("key", "downArrow");
    EXPECT_EQ(m.Focused(), "Retry") << "the menu under the popup is out of reach";
    m.Tap("key", "rightArrow");
    EXPECT_EQ(m.Focused(), "Quit");
    m.Tap("key", "enter");
    EXPECT_TRUE(m.world.engine().QuitRequested());
}

TEST(MenuScenes, BackOnTheTitleAsksToQuitInAPopupThatKeysAndThePadWork) {
    for (const auto& [device, key] :
         {std::pair{"key", "escape"}, std::pair{"key", "back"}, std::pair{"pad 1", "buttonEast"}}) {
        SCOPED_TRACE(key);
        Menus m;
        m.Open("MenuScene");
        m.Tap("key", "downArrow");
        ASSERT_EQ(m.Focused(), "Settings");
        m.Tap(device, key);
        ASSERT_TRUE(m.world.AnyObject("QuitPopUp").ActiveSelf());
        EXPECT_EQ(m.Focused(), "Stay") << "the popup's first control";
        m.Tap("pad 1", "dpadDown");
        EXPECT_EQ(m.Focused(), "Stay") << "the menu under the popup is out of reach";
        m.Tap("pad 1", "dpadRight");
        EXPECT_EQ(m.Focused(), "Quit");
        m.Tap(device, key);
        EXPECT_FALSE(m.world.AnyObject("QuitPopUp").ActiveSelf()) << "Back again closes it";
        EXPECT_EQ(m.Focused(), "Settings") << "where the player was";
        m.world.Frames(3);
        EXPECT_FALSE(m.world.AnyObject("QuitPopUp").ActiveSelf()) << "and it stays closed";
        m.Tap(device, key);
        m.Tap("key", "enter");  // Stay
        EXPECT_FALSE(m.world.AnyObject("QuitPopUp").ActiveSelf());
        EXPECT_FALSE(m.world.engine().QuitRequested());
        m.Tap(device, key);
        Press(m, "Popups/QuitPopUp/Card/Quit", Way::Mouse);
        EXPECT_TRUE(m.world.engine().QuitRequested());
        EXPECT_EQ(m.Scene(), "MenuScene");
    }
}

TEST(MenuScenes, TheQualityPickedOnTheSettingsPageHoldsAcrossARestart) {
    const auto shown = [](Menus& m) { return m.world.Get<ui::Dropdown>("Menu/Quality").Value(); };
    {
        Menus m;
        m.world.engine().settings().DeleteKey(GraphicsSettingsManager::kSettingKey);
        m.world.engine().settings().Save();
        m.Open("SettingsScene");
        EXPECT_EQ(shown(m), 0);
        // By the pad: open the list, down twice to High, pick it; at once the renderer's configuration is High.
        m.Tap("pad 1", "buttonSouth");
        m.Tap("pad 1", "dpadDown");
        m.Tap("pad 1", "dpadDown");
        m.Tap("pad 1", "buttonSouth");
        EXPECT_EQ(shown(m), 2);
        EXPECT_EQ(render::DefaultRenderConfig()->name, "High");
    }
    render::SetDefaultRenderConfig(nullptr);
    Menus m;  // a new engine on the same settings folder: the application started again
    EXPECT_EQ(Settings(m.world.engine().options().settingsDir, nullptr).GetInt("GraphicsQuality", -1), 2);
    GraphicsSettingsManager::ApplyStoredQuality(m.world.engine());
    EXPECT_EQ(render::DefaultRenderConfig()->name, "High") << "applied at start, before any menu";
    m.Open("SettingsScene");
    EXPECT_EQ(shown(m), 2);
    // By the mouse this time, back to Low.
    const auto at = m.world.Service<ui::UiSystem>().ControlCenter("Menu/Quality");
    ASSERT_TRUE(at);
    m.world.Input("mouse to " + std::to_string(at->x) + " " + std::to_string(at->y));
    m.Tap("mouse", "left");
    const auto low = m.world.Service<ui::UiSystem>().ControlCenter("Menu/Dropdown List/Item 0: Low");
    ASSERT_TRUE(low);
    m.world.Input("mouse to " + std::to_string(low->x) + " " + std::to_string(low->y));
    m.Tap("mouse", "left");
    EXPECT_EQ(shown(m), 0);
    EXPECT_EQ(Settings(m.world.engine().options().settingsDir, nullptr).GetInt("GraphicsQuality", -1), 0);
}

// What renders from start-up is what the settings page then shows, and opening the page changes nothing.
TEST(MenuScenes, TheQualityShownOnTheSettingsPageIsTheOneRenderingFromStartUp) {
    const struct {
        std::optional<int> stored;
        const char* shown;
    } cases[] = {{std::nullopt, "Low"}, {2, "High"}, {1, "Medium"}, {0, "Low"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        Menus m;
        Settings& settings = m.world.engine().settings();
        settings.DeleteKey(GraphicsSettingsManager::kSettingKey);
        if (c.stored) settings.SetInt(GraphicsSettingsManager::kSettingKey, *c.stored);
        settings.Save();
        GraphicsSettingsManager::ApplyStoredQuality(m.world.engine());
        const render::RenderConfigRef atStart = render::DefaultRenderConfig();
        EXPECT_EQ(atStart->name, c.shown);
        m.Open("SettingsScene");
        const auto& dropdown = m.world.Get<ui::Dropdown>("Menu/Quality");
        EXPECT_EQ(dropdown.Options().at(size_t(dropdown.Value())), c.shown);
        EXPECT_EQ(render::DefaultRenderConfig(), atStart) << "the page applied another configuration";
        EXPECT_EQ(Settings(m.world.engine().options().settingsDir, nullptr).GetInt("GraphicsQuality", -1),
                  c.stored.value_or(0));
    }
}

// The draw list of a menu at rest is kept and its canvas not laid out; a control growing under the pointer and the
// focus frame refill it, and the growing lays the canvas out once a frame.
TEST(MenuScenes, AnIdleMenuKeepsItsDrawListAndAHoveredControlRefillsItWhileItGrows) {
    Menus m;
    auto& ui = m.world.Service<ui::UiSystem>();
    ui.SetDrawListWanted(true);  // as the window's renderer has it
    m.Open("SettingsScene");
    m.world.Seconds(1);
    const auto& canvas = m.world.Get<ui::Canvas>("Menu");
    uint64_t before = ui.DrawListRebuilds(), layouts = canvas.Layouts();
    m.world.Seconds(1);
    EXPECT_EQ(ui.DrawListRebuilds(), before) << "an idle second";
    EXPECT_EQ(canvas.Layouts(), layouts) << "an idle second";
    const Transform& back = m.world.Object("Menu/Back").transform();
    ASSERT_EQ(back.LocalScale().x, 1.0f);
    const auto at = ui.ControlCenter("Menu/Back");
    ASSERT_TRUE(at);
    m.world.Input("mouse to " + std::to_string(at->x) + " " + std::to_string(at->y));
    layouts = canvas.Layouts();
    m.world.Frames(10);
    ASSERT_GT(back.LocalScale().x, 1.0f);
    EXPECT_GE(ui.DrawListRebuilds() - before, 5u) << "growing, frame by frame";
    EXPECT_GE(canvas.Layouts() - layouts, 5u) << "growing, frame by frame";
    EXPECT_LE(canvas.Layouts() - layouts, 10u) << "once a frame at most";
    m.world.Seconds(2);
    before = ui.DrawListRebuilds();
    layouts = canvas.Layouts();
    m.world.Seconds(1);
    EXPECT_EQ(ui.DrawListRebuilds(), before) << "grown, and at rest again";
    EXPECT_EQ(canvas.Layouts(), layouts) << "grown, and at rest again";
    m.Tap("pad 1", "dpadDown");
    EXPECT_GT(ui.DrawListRebuilds(), before) << "the focus frame shown";
    m.world.Seconds(1);
    before = ui.DrawListRebuilds();
    m.world.Seconds(1);
    EXPECT_EQ(ui.DrawListRebuilds(), before) << "the frame at rest";
}

TEST(MenuScenes, InTheCarTheRainFallsAndEachFlashOfLightningIsFollowedByItsThunder) {
    Menus m;
    m.Open("CarMenuScene");
    const auto& lightning = m.world.Get<render::Light>("Lightning");
    GameObject& drop = m.world.Object("Rain/Drop 0");
    EXPECT_EQ(m.world.PlayedClips(),
              (std::vector<std::string>{"audio/ambient/HouseAmbience.ogg", "audio/ambient/Rain.ogg"}));
    std::vector<double> flashes, thunders;  // game times
    float lowest = 1e9f, highest = -1e9f, last = drop.transform().LocalPosition().y;
    bool fell = false;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        const bool dark = lightning.Intensity() == 0;
        m.world.Frames(1);
        const double now = m.world.engine().time().GameTime();
        if (dark && lightning.Intensity() > 0) flashes.push_back(now);
        const float y = drop.transform().LocalPosition().y;
        lowest = std::min(lowest, y), highest = std::max(highest, y);
        fell |= y < last;
        last = y;
    }
    for (const PlayRecord& p : m.world.Plays())
        if (p.clip == "audio/ambient/Thunder.ogg") thunders.push_back(p.gameTime);
    // Strikes 4 to 9 s apart: two to five in 20 s, each with its thunder 0.6 s later.
    EXPECT_GE(flashes.size(), 2u);
    EXPECT_LE(flashes.size(), 5u);
    ASSERT_EQ(thunders.size(), flashes.size());
    for (size_t i = 0; i < flashes.size(); ++i) EXPECT_NEAR(thunders[i] - flashes[i], 0.6, 0.02) << i;
    for (size_t i = 1; i < flashes.size(); ++i) {
        EXPECT_GE(flashes[i] - flashes[i - 1], 4.0);
        EXPECT_LE(flashes[i] - flashes[i - 1], 9.0 + Lightning::kStrikeLength + 0.05);
    }
    EXPECT_TRUE(fell);
    EXPECT_GE(lowest, 0.0f) << "a drop starts again at the top when it reaches the bottom";
    EXPECT_LE(highest, 6.0f);
}
