// The scene loader: which loads reset the time scale, loads by index, the first loader surviving every load, and a
// later scene's controls reaching it.
#include <gtest/gtest.h>

#include "game/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "support/World.h"

using namespace ovelka;
using namespace ovelka::test;

namespace {

// Every scene the loader names, each an empty scene.
void BuildList(World& w) {
    // The order matters: LoadSceneByIndex(0) is expected to open MenuScene, so that name has to
    // stay first. The entries share one empty file and differ only in name, which makes the scene
    // name the one thing that tells which load ran.
    std::vector<BuildEntry> list;
    for (const char* name : {"MenuScene", "CarMenuScene", "AboutScene", "CreditsScene", "SettingsScene"})
        list.push_back({name, "scenes/Empty.json"});
    list.push_back({"ExperimentScene", "scenes/Empty.json"});
    w.engine().scenes().SetBuildList(list);
}

constexpr const char* kLoader = R"({"name": "Loader", "components": [{"type": "SceneLoader"}]})";

}  // namespace

TEST(SceneLoader, OnlyTheGameAndCarMenuLoadsRestoreNormalSpeed) {
    struct Case {
        const char* scene;
        // A plain function pointer is enough because the lambdas capture nothing. They look up
        // Instance() when called, by which time the case's world has been loaded and its loader
        // exists.
        void (*load)();
        bool resets;
    };
    for (const Case& c : {
             Case{"ExperimentScene", [] { SceneLoader::LoadGameScene(); }, true},
             Case{"CarMenuScene", [] { SceneLoader::Instance()->LoadCarMenuScene(); }, true},
             Case{"AboutScene", [] { SceneLoader::Instance()->LoadAboutScene(); }, false},
             Case{"CreditsScene", [] { SceneLoader::Instance()->LoadCreditsScene(); }, false},
             Case{"SettingsScene", [] { SceneLoader::Instance()->LoadSettingsScene(); }, false},
             Case{"MenuScene", [] { SceneLoader::LoadMenuScene(); }, false},
             Case{"MenuScene", [] { SceneLoader::LoadSceneByIndex(0); }, false},
         }) {
        SCOPED_TRACE(c.scene);
        // A world per case keeps the stopped clock and the surviving loader of one case out of the
        // next.
        World w;
        BuildList(w);
        ASSERT_TRUE(w.Load(kLoader));
        // Starting from 0 separates the two outcomes: a load that resets leaves 1, one that
        // doesn't leaves 0.
        w.engine().time().SetTimeScale(0);
        c.load();
        w.Frames(1);
        EXPECT_EQ(w.scene().Name(), c.scene);
        EXPECT_EQ(w.engine().time().TimeScale(), c.resets ? 1 : 0);
        EXPECT_TRUE(w.Exists("Loader")) << "the loader survives the load";
    }
}

TEST(SceneLoader, TheFirstLoaderSurvivesAndALaterScenesControlsReachIt) {
    World w;
    BuildList(w);
    // kLoader is a bare object without surrounding brackets, so further objects can be appended
    // after a comma.
    ASSERT_TRUE(w.Load(std::string(kLoader) + R"(, {"name": "Second", "components": [{"type": "SceneLoader"}]})"));
    SceneLoader* first = SceneLoader::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->gameObject(), &w.Object("Loader"));
    w.Frames(1);
    EXPECT_FALSE(w.Exists("Second")) << "a second loader removes its own object";

    // Later objects bring a loader of their own and a button bound to it.
    ASSERT_TRUE(w.Load(R"({"name": "MenuLoader", "id": "own", "components": [{"type": "SceneLoader"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Credits", "components": [{"type": "RectTransform"}, {"type": "Image"},
                {"type": "Button", "onClick": [{"target": "own", "component": "SceneLoader",
                                                "method": "LoadCreditsScene"}]}]}]})"));
    w.Frames(1);
    EXPECT_EQ(SceneLoader::Instance(), first);
    EXPECT_FALSE(w.Exists("MenuLoader"));
    // The button was bound to the loader with id "own", whose object is already gone. The click
    // still has to open CreditsScene, so it must end up at the first loader.
    w.Get<ui::Button>("Canvas/Credits").Click();
    w.Frames(1);
    EXPECT_EQ(w.scene().Name(), "CreditsScene");
    EXPECT_EQ(SceneLoader::Instance(), first);
}

TEST(SceneLoader, QuitAsksThePlatformToEndTheApplication) {
    World w;
    ASSERT_TRUE(w.Load(kLoader));
    // The quit is only a request recorded on the engine, so the test can go on and read it.
    SceneLoader::Instance()->QuitGame();
    EXPECT_TRUE(w.engine().QuitRequested());
}
