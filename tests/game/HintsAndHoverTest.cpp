// Mission hints fading in and out as the player walks through their volume, and menu controls growing under the
// pointer.
#include <gtest/gtest.h>

#include <cstdio>

#include "game/MissionUITrigger.h"
#include "game/ScaleUpOnHover.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"
#include "support/World.h"

using namespace ovelka;
using namespace ovelka::test;

namespace {

std::string HintScene(const std::string& fields) {
    return R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Hint", "id": "hint", "components": [{"type": "RectTransform"},
                {"type": "Text", "text": "Find the key", "color": [1, 1, 1, 1]}]}]},
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]}, {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Floor", "position": [0, -0.1, 0], "scale": [40, 0.2, 40], "components": [{"type": "BoxCollider"}]},
        {"name": "Volume", "position": [0, 1, 0], "scale": [4, 4, 4], "components": [{"type": "BoxCollider", "isTrigger": true},
            {"type": "MissionUITrigger", "_uiText": {"ref": "hint"})" + fields + R"(}]},
        {"name": "Player", "position": [10, 0, 0], "components": [
            {"type": "CharacterController", "center": [0, 0.9, 0], "height": 1.8, "radius": 0.35},
            {"type": "MovementController"}]},
        {"name": "Crate", "position": [10, 0.5, 5], "components": [{"type": "BoxCollider"},
            {"type": "Rigidbody", "isKinematic": true}]})";
}

struct Hint {
    explicit Hint(const std::string& fields = "") {
        EXPECT_TRUE(world.Load(HintScene(fields)));
        world.Frames(1);
    }
    GameObject& Text() { return world.AnyObject("Hint"); }
    float Opacity() { return Text().GetComponent<ui::Text>()->Opacity(); }
    void Move(const char* name, vec3 to) {
        world.AnyObject(name).transform().SetPosition(to);
        world.Frames(2);
    }
    World world;
};

}  // namespace

TEST(MissionUITrigger, ThePlayerWalkingInAndOutFadesTheHint) {
    Hint h;
    EXPECT_FALSE(h.Text().ActiveSelf());
    EXPECT_EQ(h.Opacity(), 0);

    h.Move("Player", {0, 0, 0});
    EXPECT_TRUE(h.Text().ActiveSelf());
    h.world.Seconds(0.5);
    EXPECT_GT(h.Opacity(), 0.02f);
    EXPECT_LT(h.Opacity(), 0.3f);
    h.world.Seconds(0.55);
    EXPECT_NEAR(h.Opacity(), 0.3f, 1e-5f) << "translucent, not opaque";

    h.Move("Player", {10, 0, 0});
    h.world.Seconds(0.5);
    EXPECT_TRUE(h.Text().ActiveSelf());
    EXPECT_GT(h.Opacity(), 0);
    h.world.Seconds(0.55);
    EXPECT_NEAR(h.Opacity(), 0, 1e-5f);
    EXPECT_FALSE(h.Text().ActiveSelf());
}

TEST(MissionUITrigger, StaysWithoutHideOnExitAndIgnoresOtherObjects) {
    Hint h(R"(, "_hideOnExit": false)");
    h.Move("Crate", {0, 0.5f, 0});
    h.world.Seconds(1.2);
    EXPECT_FALSE(h.Text().ActiveSelf()) << "a thrown item is not the player";
    h.Move("Crate", {10, 0.5f, 5});

    h.Move("Player", {0, 0, 0});
    h.world.Seconds(1.1);
    h.Move("Player", {10, 0, 0});
    h.world.Seconds(1.5);
    EXPECT_TRUE(h.Text().ActiveSelf());
    EXPECT_NEAR(h.Opacity(), 0.3f, 1e-5f);
}

// A game scene loaded from a menu with the player standing in a hint's volume (the house's first mission line): the
// physics step of the switch's frame meets the player before the trigger's first frame, and the hint still shows,
// though the game manager's first frame kills every tween.
TEST(MissionUITrigger, APlayerWhoStartsInsideAfterASceneSwitchSeesTheHint) {
    std::string objects = HintScene("") + R"(, {"name": "Game", "components": [{"type": "GameManager"}]})";
    const std::string away = R"("name": "Player", "position": [10, 0, 0])";
    objects.replace(objects.find(away), away.size(), R"("name": "Player", "position": [0, 0, 0])");
    const std::string path = testing::TempDir() + "/hint-scene.json";
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs(("{\"objects\": [" + objects + "]}").c_str(), f);
    std::fclose(f);
    World w;
    ASSERT_TRUE(w.Load(R"({"name": "Menu"})"));
    w.Frames(2);
    w.engine().scenes().LoadSceneFile(path);
    w.Seconds(1.2);
    GameObject& hint = w.AnyObject("Hint");
    EXPECT_TRUE(hint.ActiveSelf());
    EXPECT_NEAR(hint.GetComponent<ui::Text>()->Opacity(), 0.3f, 1e-5f);
    std::remove(path.c_str());
}

TEST(ScaleUpOnHover, GrowsUnderThePointerAndReturnsOnAllAxes) {
    World w;
    ASSERT_TRUE(w.Load(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Play", "scale": [1, 2, 1], "components": [{"type": "RectTransform"}, {"type": "Image"},
            {"type": "ScaleUpOnHover"}]}]})"));
    w.Frames(1);
    auto& hover = w.Get<ScaleUpOnHover>("Canvas/Play");
    Transform& t = w.Object("Canvas/Play").transform();
    hover.OnPointerEnter({});
    w.Seconds(0.15);
    EXPECT_GT(t.LocalScale().x, 1.0f);
    EXPECT_LT(t.LocalScale().x, 1.2f);
    w.Seconds(0.2);
    EXPECT_LT(glm::distance(t.LocalScale(), vec3(1.2f)), 1e-5f);
    hover.OnPointerExit({});
    w.Seconds(0.35);
    EXPECT_LT(glm::distance(t.LocalScale(), vec3(1)), 1e-5f) << "every axis takes the x axis' first scale";
}

// A control tip names the keys, the buttons or the on-screen controls of whatever the player touched last, also when
// it was hidden meanwhile; a pad's stick resting off centre or a mouse that does not move changes nothing.
TEST(DeviceText, NamesTheControlsOfTheDeviceUsedLast) {
    World w;
    ASSERT_TRUE(w.Load(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Tip", "components": [{"type": "RectTransform"}, {"type": "Text", "text": ""},
            {"type": "DeviceText", "_keysAndMouse": "press E", "_gamepad": "press A", "_touch": "tap USE"}]}]})"));
    w.Frames(1);
    auto& text = w.Get<ui::Text>("Canvas/Tip");
    EXPECT_EQ(text.GetText(), "press E") << "the keys before anything was used";
    struct Step {
        const char* input;
        const char* shown;
    };
    const Step steps[] = {
        {"pad 0 added", "press E"},  // plugged in is not used
        {"pad 0 axis leftX 0.2", "press E"},
        {"pad 0 down buttonSouth", "press A"},
        {"touch 0 began 900 500", "tap USE"},
        {"touch 0 ended 900 500", "tap USE"},
        {"pad 0 axis rightY 0.9", "press A"},
        {"mouse move 0 0", "press A"},
        {"mouse down left", "press E"},
        {"touch 1 began 900 500", "tap USE"},
        {"key down e", "press E"},
    };
    for (const Step& s : steps) {
        w.Input(s.input);
        w.Frames(1);
        EXPECT_EQ(text.GetText(), s.shown) << "after " << s.input;
    }
    GameObject& tip = w.Object("Canvas/Tip");
    tip.SetActive(false);
    w.Input("pad 0 up buttonSouth");
    w.Input("pad 0 down buttonSouth");
    w.Frames(1);
    tip.SetActive(true);
    EXPECT_EQ(text.GetText(), "press A") << "shown again in the words of the device used while it was away";
}

TEST(DeviceText, WithoutATextOnItsObjectItSaysSo) {
    World w;
    w.ExpectLog(LogLevel::Error, "DeviceText on 'Tip' needs a Text on its object");
    ASSERT_TRUE(w.Load(R"({"name": "Tip", "components": [{"type": "DeviceText", "_touch": "tap USE"}]})"));
    w.Frames(1);
}

// A panel that wants a click during play frees a locked pointer while it is shown and locks it again when it hides;
// without a lock it leaves the pointer alone.
TEST(FreePointer, APanelShownFreesTheLockedPointerAndGivesItBackWhenItHides) {
    World w;
    ASSERT_TRUE(w.Load(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "GameOverPanel", "active": false, "components": [{"type": "RectTransform"}, {"type": "FreePointer"}]}]})"));
    auto& input = w.Service<input::InputSystem>();
    GameObject& panel = w.AnyObject("GameOverPanel");
    for (input::PointerLock before : {input::PointerLock::Locked, input::PointerLock::None}) {
        input.SetPointerLock(before);
        panel.SetActive(true);
        w.Frames(1);
        EXPECT_EQ(input.GetPointerLock(), input::PointerLock::None) << "shown";
        panel.SetActive(false);
        w.Frames(1);
        EXPECT_EQ(input.GetPointerLock(), before) << "hidden again";
    }
}
