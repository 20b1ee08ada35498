// The graphics quality: the drop-down's options, the stored choice restored and applied, picks, bad indexes, and
// the start-up apply.
#include <gtest/gtest.h>

#include <optional>

#include "game/GraphicsSettingsManager.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderConfig.h"
#include "platform/ui/Dropdown.h"
#include "support/World.h"

using namespace ovelka;
using namespace ovelka::test;

namespace {

// Each test sets or deletes the GraphicsQuality key, starts the manager or calls its start-up
// apply, and compares the default render config with what was stored. The Graphics fixture goes
// through a loaded scene, so its tests can also check the drop-down, the manager's index and the
// settings file. The last test calls ApplyStoredQuality on a world without a scene. The default
// render config outlives any one World, so it is set to null before and after use, or one test's
// quality would show up in the next.
std::string Scene(const std::string& assets) {
    return R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Quality", "id": "dropdown", "components": [{"type": "RectTransform"}, {"type": "Image"},
                {"type": "Dropdown"}]}]},
        {"name": "Graphics", "components": [{"type": "GraphicsSettingsManager", "_graphicsDropdown": {"ref": "dropdown"},
            "_zorvAssets": )" + assets + "}]}";
}
// Spliced into the scene as a bare JSON array. With kTwo the valid indexes are 0 and 1, so a pick
// of 2 falls just past the end.
constexpr const char* kThree = R"(["render/Low.json", "render/Medium.json", "render/High.json"])";
constexpr const char* kTwo = R"(["render/Low.json", "render/Medium.json"])";

struct Graphics {
    // stored: the value in the settings store before the scene starts, if any.
    Graphics(const char* assets, std::optional<int> stored) {
        // Null brings back the config named "Startup", which is how a test can tell that nothing
        // was applied. This and the stored key must be in place before Load, since the manager
        // takes its first choice from them.
        render::SetDefaultRenderConfig(nullptr);
        Settings& s = world.engine().settings();
        s.DeleteKey("GraphicsQuality");
        if (stored) s.SetInt("GraphicsQuality", *stored);
        // Written out because Stored() reads the file, not this object's memory.
        s.Save();
        EXPECT_TRUE(world.Load(Scene(assets)));
        world.Frames(1);
    }
    ~Graphics() { render::SetDefaultRenderConfig(nullptr); }
    GraphicsSettingsManager& Manager() { return world.Get<GraphicsSettingsManager>("Graphics"); }
    ui::Dropdown& Dropdown() { return world.Get<ui::Dropdown>("Canvas/Quality"); }
    std::string Applied() { return render::DefaultRenderConfig()->name; }
    // What a fresh read of the settings file holds.
    int Stored() { return Settings(world.engine().options().settingsDir, nullptr).GetInt("GraphicsQuality", -1); }

    World world;
};

}  // namespace

TEST(GraphicsSettingsManager, RestoresTheStoredChoice) {
    struct Case {
        std::optional<int> stored;
        int shown;
        const char* applied;
        int index;
    };
    // With nothing stored the first option is chosen and also written: Stored() would give -1 if
    // the key were still absent, but 0 is expected.
    for (const Case& c : {Case{std::nullopt, 0, "Low", 0}, Case{2, 2, "High", 2}, Case{1, 1, "Medium", 1}}) {
        SCOPED_TRACE(c.applied);
        Graphics g(kThree, c.stored);
        EXPECT_EQ(g.Dropdown().Options(), (std::vector<std::string>{"Low", "Medium", "High"}));
        EXPECT_EQ(g.Dropdown().Value(), c.shown);
        EXPECT_EQ(g.Applied(), c.applied);
        EXPECT_EQ(g.Manager().GetCurrentSettingIndex(), c.index);
        EXPECT_EQ(g.Stored(), c.index);
    }
}

TEST(GraphicsSettingsManager, APickIsAppliedAndStoredAtOnce) {
    Graphics g(kThree, std::nullopt);
    g.Dropdown().SetValue(2);
    EXPECT_EQ(g.Applied(), "High");
    EXPECT_EQ(g.Stored(), 2);
    g.Dropdown().SetValue(1);
    EXPECT_EQ(g.Applied(), "Medium");
    EXPECT_EQ(g.Stored(), 1);
}

TEST(GraphicsSettingsManager, AnIndexOutsideTheListWarnsAndChangesNothing) {
    {
        Graphics g(kTwo, 1);
        g.Dropdown().SetValue(2);  // "High", with two configurations
        g.world.ExpectLog(LogLevel::Warning, "Invalid graphics setting index!");
        EXPECT_EQ(g.Applied(), "Medium");
        EXPECT_EQ(g.Manager().GetCurrentSettingIndex(), 1);
        EXPECT_EQ(g.Stored(), 1);
    }
    {
        // Valid indexes here are 0 to 2. A stored 5 is not clamped to 2: no config is applied, the
        // index stays -1 and the file keeps the 5.
        Graphics g(kThree, 5);
        g.world.ExpectLog(LogLevel::Warning, "Invalid graphics setting index!");
        EXPECT_EQ(g.Applied(), "Startup");
        EXPECT_EQ(g.Manager().GetCurrentSettingIndex(), -1);
        EXPECT_EQ(g.Stored(), 5);
    }
}

// The order of the cases matters: 7 comes right after "Low" was applied, so "Startup" shows that a
// bad index puts the start-up config back instead of leaving the previous run's.
TEST(GraphicsSettingsManager, TheStoredQualityHoldsFromStartUpAndNoEarlierRunsDoes) {
    World w;
    render::SetDefaultRenderConfig(nullptr);
    // One after another, as runs in one process: each starts from what its own settings hold.
    const struct {
        std::optional<int> stored;
        const char* applied;
    } cases[] = {{2, "High"}, {std::nullopt, "Low"}, {7, "Startup"}, {1, "Medium"}, {0, "Low"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "nothing stored");
        if (c.stored) w.engine().settings().SetInt("GraphicsQuality", *c.stored);
        else w.engine().settings().DeleteKey("GraphicsQuality");
        GraphicsSettingsManager::ApplyStoredQuality(w.engine());
        EXPECT_EQ(render::DefaultRenderConfig()->name, c.applied);
    }
    // No fixture destructor does this here.
    render::SetDefaultRenderConfig(nullptr);
}
