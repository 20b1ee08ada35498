// The ending: after the ritual it waits out the cut scene, fades to black, shows the card and loads the credits; a
// ritual without a cut scene ends at once, and a second ritual starts nothing more.
#include <gtest/gtest.h>

#include "enemy/CutSceneManager.h"
#include "game/EndingSequence.h"
#include "interaction/MagicCircle.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "support/World.h"

using namespace ovelka;
using namespace ovelka::test;

namespace {

// A cut scene of two seconds, a black panel, the card, the ending (a 1 s fade, the card for 3 s) and the loader.
std::string Scene(const std::string& cutScene) {
    return R"({"name": "Loader", "components": [{"type": "SceneLoader"}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Camera", "id": "camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "CutScene", "id": "cut", "active": false},
        {"name": "CutSceneManager", "components": [{"type": "CutSceneManager", "_playerCamera": {"ref": "camera"},
            "_cutScene": {"ref": "cut"}, "_cutSceneDuration": 2}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Fade", "id": "fade", "components": [{"type": "RectTransform"},
                {"type": "Image", "color": [0, 0, 0, 1]}]},
            {"name": "Card", "id": "card", "components": [{"type": "RectTransform"}]}]},
        {"name": "Ending", "components": [{"type": "EndingSequence", )" + cutScene + R"(
            "_fadePanel": {"ref": "fade"}, "_endingCard": {"ref": "card"}, "_fadeDuration": 1,
            "_cardDuration": 3000}]})";
}

struct Ending {
    explicit Ending(const std::string& cutScene = R"("_cutScene": {"ref": "cut"},)") {
        world.engine().scenes().SetBuildList({{"ExperimentScene", "scenes/Empty.json"},
                                              {"CreditsScene", "scenes/Empty.json"}});
        EXPECT_TRUE(world.Load(Scene(cutScene)));
        world.Frames(1);
    }
    // The ritual as the magic circle performs it, with the cut scene shown by its manager.
    void Ritual() {
        MagicCircle::MagicPerformed.Raise();
        world.Get<CutSceneManager>("CutSceneManager").PlayCutScene();
    }
    bool Active(std::string_view name) { return world.AnyObject(name).ActiveInHierarchy(); }
    float FadeOpacity() { return world.Get<ui::UiImage>("Fade").GetColor().a; }

    World world;
};

}  // namespace

TEST(EndingSequence, WaitsOutTheCutSceneThenFadesShowsTheCardAndLoadsTheCredits) {
    Ending e;
    EXPECT_FALSE(e.Active("Fade"));
    EXPECT_FALSE(e.Active("Card"));
    e.Ritual();
    e.world.Seconds(1.9);
    EXPECT_TRUE(e.Active("CutScene"));
    EXPECT_FALSE(e.Active("Fade")) << "nothing over the cut scene";
    e.world.Seconds(0.2);
    EXPECT_FALSE(e.Active("CutScene"));
    ASSERT_TRUE(e.Active("Fade"));
    EXPECT_LT(e.FadeOpacity(), 0.3f) << "fading in";
    e.world.Seconds(0.8);
    EXPECT_NEAR(e.FadeOpacity(), 1, 0.05f);
    EXPECT_FALSE(e.Active("Card"));
    e.world.Seconds(0.2);
    EXPECT_TRUE(e.Active("Card")) << "the card on black";
    e.world.Seconds(2.8);
    EXPECT_NE(e.world.scene().Name(), "CreditsScene") << "the card stays for its time";
    e.world.Seconds(0.3);
    EXPECT_EQ(e.world.scene().Name(), "CreditsScene");
    EXPECT_EQ(e.world.Logged("Loading the credits"), 1u);
}

TEST(EndingSequence, WithoutACutSceneItBeginsAtOnceAndASecondRitualChangesNothing) {
    Ending e("");
    MagicCircle::MagicPerformed.Raise();
    e.world.Frames(2);
    EXPECT_TRUE(e.Active("Fade"));
    e.world.Seconds(2);
    MagicCircle::MagicPerformed.Raise();
    e.world.Seconds(2.2);
    EXPECT_EQ(e.world.scene().Name(), "CreditsScene");
    EXPECT_EQ(e.world.Logged("The ritual is done: the ending begins"), 1u);
    EXPECT_EQ(e.world.Logged("Loading the credits"), 1u);
}
