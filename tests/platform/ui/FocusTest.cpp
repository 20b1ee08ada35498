// The focus that the keys and the gamepads move: its order through a column of controls, presses by Enter and the
// south button, Back, a panel opening over the controls and closing again, a drop-down by keys, a slider by keys,
// and the mouse.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace ovelka::ui::test {
namespace {

std::string ButtonJson(const std::string& name, const std::string& position, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "components": [)" +
           RectJson("[0.5, 0.5]", "[0.5, 0.5]", "[0.5, 0.5]", position, "[400, 100]") +
           R"(, {"type": "Image"}, {"type": "Button")" + extra + "}]}";
}

// A column A, B, Quality, Back (the cancel button) down the middle of the screen, and a popup with Yes and No side
// by side that covers the whole screen when it is active.
class Focus : public UiFixture {
protected:
    void SetUp() override {
        world.Load(R"({"name": "EventSystem", "components": [{"type": "EventSystem"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
                   ButtonJson("A", "[0, 300]") + ", " + ButtonJson("B", "[0, 150]") + R"(,
              {"name": "Quality", "components": [)" +
                   RectJson("[0.5, 0.5]", "[0.5, 0.5]", "[0.5, 0.5]", "[0, 0]", "[400, 100]") +
                   R"(, {"type": "Image"}, {"type": "Dropdown", "options": ["Low", "Medium", "High"], "value": 1}]},
              )" + ButtonJson("Back", "[0, -300]", R"(, "cancel": true)") + R"(,
              {"name": "Popup", "active": false, "components": [)" +
                   RectJson("[0, 0]", "[1, 1]", "[0.5, 0.5]", "[0, 0]", "[0, 0]") + R"(, {"type": "Image"}],
               "children": [)" + ButtonJson("Yes", "[-250, 0]") + ", " + ButtonJson("No", "[250, 0]") + "]}]}");
        for (const char* name : {"A", "B", "Back", "Yes", "No"})
            world.AnyObject(name).GetComponent<Button>()->OnClick().AddListener(
                [this, name](const Value&) { clicks.push_back(name); });
        world.Frames(2);
    }
    EventSystem& Events() { return world.Get<EventSystem>("EventSystem"); }
    std::string Focused() {
        GameObject* go = Events().Focused();
        return go ? go->Name() : "none";
    }
    // A press and release of a key or a pad button (a script line without its "down"/"up" word).
    void Tap(const std::string& control) {
        const size_t space = control.rfind(' ');
        const std::string device = control.substr(0, space), name = control.substr(space + 1);
        world.Input(device + " down " + name);
        world.Frames(1);
        world.Input(device + " up " + name);
        world.Frames(1);
    }
    std::vector<std::string> clicks;
};

TEST_F(Focus, AMenuReachedByThePadOrTheKeysShowsTheFrameAtOnceOneReachedByAFingerDoesNot) {
    world.Input("pad 1 added");
    const struct {
        const char* press;  // on the menu before
        bool framed;
    } cases[] = {{"pad 1 buttonSouth", true}, {"touch", false}, {"key enter", true}, {"touch", false}};
    std::string current = "EventSystem";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press);
        if (std::string(c.press) == "touch") {
            world.Input("touch 0 began 960 840");
            world.Frames(1);
            world.Input("touch 0 ended 960 840");
            world.Frames(1);
        } else {
            Tap(c.press);
        }
        // The next menu's own event system wakes, as a scene switch brings it.
        const std::string next = current + "+";
        ASSERT_TRUE(world.Load(R"({"name": ")" + next + R"(", "active": false, "components": [{"type": "EventSystem"}]})"));
        world.AnyObject(current).SetActive(false);
        world.AnyObject(next).SetActive(true);
        world.Frames(1);
        EXPECT_EQ(world.Get<EventSystem>(next).FocusVisible(), c.framed);
        current = next;
    }
}

TEST_F(Focus, TheFirstControlHasItAndKeysPadAndStickMoveItInScreenOrder) {
    EXPECT_EQ(Focused(), "A");
    EXPECT_FALSE(Events().FocusVisible()) << "no frame until the keys or a pad are used";
    world.Input("pad 1 added");
    struct Step {
        const char* control;
        const char* focused;
    };
    const Step steps[] = {
        {"key downArrow", "B"},        {"pad 1 dpadDown", "Quality"}, {"key downArrow", "Back"},
        {"key downArrow", "A"},  // past the last, around to the first
        {"pad 1 dpadUp", "Back"},      {"key upArrow", "Quality"},    {"key leftArrow", "Quality"},  // none to the side
    };
    for (const Step& s : steps) {
        Tap(s.control);
        EXPECT_EQ(Focused(), s.focused) << s.control;
    }
    EXPECT_TRUE(Events().FocusVisible());

    // The left stick pushed past half-way moves once, then repeats while held.
    world.Input("pad 1 axis leftY 0.3");
    world.Frames(2);
    EXPECT_EQ(Focused(), "Quality") << "a slight tilt is no push";
    world.Input("pad 1 axis leftY 0.9");
    world.Frames(1);
    EXPECT_EQ(Focused(), "B");
    world.Input("pad 1 axis leftY 0");
    world.Frames(1);
    EXPECT_EQ(Focused(), "B");
    EXPECT_TRUE(clicks.empty());
}

// The focusable controls are listed again only when the UI changes; each change that leaves the hierarchy as it is
// still takes the focus from a control that can no longer have it: it stops being interactable, it moves under a
// panel, an image over it starts taking pointers, a canvas group above it stops being interactable.
class FocusFollowsTheUi : public UiFixture,
                          public testing::WithParamInterface<std::pair<const char*, void (*)(ovelka::test::World&)>> {
};

TEST_P(FocusFollowsTheUi, AControlThatCannotHaveItAnyMoreLosesIt) {
    world.Load(R"({"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Group", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"}], "children": [)" +
               ButtonJson("A", "[0, 150]") + R"(]},
          )" + ButtonJson("B", "[0, -150]") + R"(,
          {"name": "Cover", "components": [)" + RectJson("[0.5, 0.5]", "[0.5, 0.5]", "[0.5, 0.5]", "[0, 150]", "[500, 200]") +
               R"(, {"type": "Image", "enabled": false}]},
          {"name": "Panel", "components": [)" + RectJson("[0.5, 0.5]", "[0.5, 0.5]", "[0.5, 0.5]", "[0, -400]", "[500, 200]") +
               R"(, {"type": "Image"}]}]})");
    world.Frames(3);
    EventSystem& events = world.Get<EventSystem>("EventSystem");
    ASSERT_EQ(events.Focused(), &world.Object("Canvas/Group/A"));
    GetParam().second(world);
    world.Frames(1);
    EXPECT_EQ(events.Focused(), &world.Object("Canvas/B")) << GetParam().first;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FocusFollowsTheUi,
    testing::Values(
        std::pair{"not interactable",
                  +[](ovelka::test::World& w) { w.Get<Button>("Canvas/Group/A").SetInteractable(false); }},
        std::pair{"moved under a panel",
                  +[](ovelka::test::World& w) { w.Get<RectTransform>("Canvas/Group/A").SetAnchoredPosition(vec2(0, -400)); }},
        std::pair{"covered", +[](ovelka::test::World& w) { w.Get<UiImage>("Canvas/Cover").SetEnabled(true); }},
        std::pair{"in a group turned off",
                  +[](ovelka::test::World& w) { w.Get<CanvasGroup>("Canvas/Group").SetInteractable(false); }}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(Focus, HoldingADirectionRepeatsAfterADelay) {
    const input::Navigation& nav = input.GetNavigation();
    int moves = 0;
    world.Input("key down downArrow");
    for (int frame = 0; frame < 60; ++frame) {
        world.Frames(1);
        moves += nav.Move() == input::NavDirection::Down;
    }
    // The press, then after the 0.45 s delay and every 0.12 s, each at the first frame past its time: frames 0, 28,
    // 36, 44 and 52 of the 60 that make one second.
    EXPECT_EQ(moves, 5);
    world.Input("key up downArrow");
    world.Frames(30);
    EXPECT_EQ(nav.Move(), input::NavDirection::None);

    // A tap inside one frame still counts, once.
    world.Input("key down upArrow");
    world.Input("key up upArrow");
    world.Frames(1);
    EXPECT_EQ(nav.Move(), input::NavDirection::Up);
    world.Frames(1);
    EXPECT_EQ(nav.Move(), input::NavDirection::None);
}

TEST_F(Focus, EnterAndTheSouthButtonPressTheFocusedControlBackPressesTheCancelButton) {
    world.Input("pad 1 added");
    const struct {
        const char* moves;
        const char* press;
        const char* clicked;
    } cases[] = {
        {"", "key enter", "A"},
        {"key downArrow", "pad 1 buttonSouth", "B"},
        {"", "key escape", "Back"},
        {"", "key backspace", "Back"},
        {"", "pad 1 buttonEast", "Back"},
    };
    for (const auto& c : cases) {
        clicks.clear();
        if (*c.moves) Tap(c.moves);
        Tap(c.press);
        EXPECT_EQ(clicks, std::vector<std::string>{c.clicked}) << c.press;
    }
}

TEST_F(Focus, APanelOverTheControlsTakesTheFocusAndGivesItBackWhenItCloses) {
    Tap("key downArrow");
    ASSERT_EQ(Focused(), "B");
    world.AnyObject("Popup").SetActive(true);
    world.Frames(1);
    EXPECT_EQ(Focused(), "Yes") << "the panel's first control, not one under the panel";
    for (const char* key : {"key upArrow", "key downArrow"}) {
        Tap(key);
        EXPECT_EQ(Focused(), "Yes") << key << " reaches nothing under the panel";
    }
    Tap("key rightArrow");
    EXPECT_EQ(Focused(), "No");
    Tap("key enter");
    EXPECT_EQ(clicks, std::vector<std::string>{"No"});
    clicks.clear();
    Tap("key escape");
    EXPECT_TRUE(clicks.empty()) << "the Back button is under the panel";

    world.Object("Canvas/Popup").SetActive(false);
    world.Frames(1);
    EXPECT_EQ(Focused(), "B");
}

TEST_F(Focus, ADropdownOpensOnTheSelectedItemPicksByEnterAndClosesByBack) {
    auto& dropdown = world.Get<Dropdown>("Canvas/Quality");
    std::vector<int> changes;
    dropdown.OnValueChanged().AddListener([&](const Value& v) { changes.push_back(std::get<int>(v)); });
    Tap("key downArrow");
    Tap("key downArrow");
    ASSERT_EQ(Focused(), "Quality");

    Tap("key enter");
    ASSERT_TRUE(dropdown.IsExpanded());
    EXPECT_EQ(Focused(), "Item 1: Medium");
    Tap("key downArrow");
    EXPECT_EQ(Focused(), "Item 2: High");
    Tap("key enter");
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(changes, std::vector<int>{2});
    world.Frames(1);
    EXPECT_EQ(Focused(), "Quality") << "back on the drop-down once its list has gone";

    Tap("key enter");
    ASSERT_TRUE(dropdown.IsExpanded());
    Tap("key upArrow");
    Tap("key escape");
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(changes, std::vector<int>{2}) << "Back picks nothing";
    EXPECT_TRUE(clicks.empty()) << "Back closed the list; the page's Back button stays unpressed";
    world.Frames(1);
    EXPECT_EQ(Focused(), "Quality");
}

TEST_F(Focus, TheMouseMovingOntoAControlFocusesItAndHidesTheFrame) {
    Tap("key downArrow");
    ASSERT_TRUE(Events().FocusVisible());
    // The screen is 1920 x 1080: Back sits 300 units below the centre.
    world.Input("mouse to 960 240");
    world.Frames(1);
    EXPECT_EQ(Focused(), "Back");
    EXPECT_FALSE(Events().FocusVisible());
    Tap("key upArrow");
    EXPECT_EQ(Focused(), "Quality") << "the keys go on from where the mouse left the focus";

    // A disabled control is passed over.
    world.Get<Button>("Canvas/B").SetInteractable(false);
    Tap("key upArrow");
    EXPECT_EQ(Focused(), "A");
}

TEST_F(Focus, ASliderTakesLeftAndRightAndUpAndDownMoveOn) {
    world.Load(R"({"name": "Sliders", "components": [{"type": "Canvas"}], "children": [
        {"name": "Volume", "components": [)" +
               RectJson("[0.5, 0.5]", "[0.5, 0.5]", "[0.5, 0.5]", "[0, -150]", "[400, 60]") +
               R"(, {"type": "Image"}, {"type": "Slider", "minValue": 0, "maxValue": 2, "value": 1}]},
        {"name": "Count", "components": [)" +
               RectJson("[0.5, 0.5]", "[0.5, 0.5]", "[0.5, 0.5]", "[500, -150]", "[400, 60]") +
               R"(, {"type": "Image"}, {"type": "Slider", "minValue": 0, "maxValue": 5, "value": 5,
                    "wholeNumbers": true}]}]})");
    world.Frames(1);
    auto& volume = world.Get<Slider>("Sliders/Volume");
    auto& count = world.Get<Slider>("Sliders/Count");
    std::vector<float> changes;
    volume.OnValueChanged().AddListener([&](const Value& v) { changes.push_back(std::get<float>(v)); });
    Tap("key downArrow");
    Tap("key downArrow");
    Tap("key downArrow");
    ASSERT_EQ(Focused(), "Volume");
    const struct {
        const char* control;
        float volume, count;
        const char* focused;
    } steps[] = {
        {"key rightArrow", 1.2f, 5, "Volume"},  // a tenth of the range
        {"key rightArrow", 1.4f, 5, "Volume"},
        {"key leftArrow", 1.2f, 5, "Volume"},
        {"key downArrow", 1.2f, 5, "Back"},     // up and down leave the slider
        {"key upArrow", 1.2f, 5, "Volume"},
    };
    for (const auto& s : steps) {
        Tap(s.control);
        EXPECT_NEAR(volume.Value(), s.volume, 1e-5) << s.control;
        EXPECT_EQ(Focused(), s.focused) << s.control;
    }
    EXPECT_EQ(changes.size(), 3u);
    // A whole-number slider steps by one, and stops at its end.
    Events().SetFocus(&count.gameObject());
    Tap("key rightArrow");
    EXPECT_EQ(count.Value(), 5);
    Tap("key leftArrow");
    Tap("key leftArrow");
    EXPECT_EQ(count.Value(), 3);
    EXPECT_TRUE(clicks.empty());
}

}  // namespace
}  // namespace ovelka::ui::test
