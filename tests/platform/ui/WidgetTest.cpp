/*
 * Checks a drop-down, a slider and text opacity from three sides: the value a widget reports, the
 * change events it sends and what ends up on screen. Each test starts from a freshly loaded canvas
 * and acts either through setters or through scripted touches that pass through the event system.
 * Listeners collect the change events in a vector, so both their values and their order are
 * compared. The opacity tests read the vertex alpha of the last draw command, which relies on the
 * hint being the last child of the canvas.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "UiFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ovelka::ui::test {
namespace {

class Widgets : public UiFixture {
protected:
    void SetUp() override {
        // The anchors place Quality at (760..1160, 800..880) on a 1920 by 1080 screen, and the
        // touch positions in the tests are worked out from such rectangles. Changing a position or
        // size here means recalculating them. The "ref" entries tie each widget to its own child
        // by name.
        world.Load(R"({"name": "EventSystem", "components": [{"type": "EventSystem"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "Quality", "components": [)" + RectJson("[0.5, 0.5]", "[0.5, 0.5]", "[0.5, 0.5]", "[0, 300]", "[400, 80]") +
             R"(, {"type": "Image"}, {"type": "Dropdown", "captionText": {"ref": "Caption"}, "options": ["A", "B"]}],
               "children": [{"name": "Caption", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
              {"name": "Stamina", "components": [)" + RectJson("[0.5, 0]", "[0.5, 0]", "[0.5, 0]", "[0, 100]", "[1000, 40]") +
             R"(, {"type": "Image"}, {"type": "Slider", "fillRect": {"ref": "Fill"}, "value": 0.25}],
               "children": [{"name": "Fill", "components": [)" + RectJson("[0, 0]", "[1, 1]", "[0.5, 0.5]", "[0, 0]", "[0, 0]") + R"(]}]},
              {"name": "Hint", "components": [)" + RectJson("[0, 0]", "[1, 1]", "[0.5, 0.5]", "[0, 0]", "[0, 0]") +
             R"(, {"type": "CanvasGroup"}], "children": [
                {"name": "Line", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Find the key"}]}]}]})");
    }
};

TEST_F(Widgets, DropdownOptionsAndValueEvents) {
    auto& dropdown = world.Get<Dropdown>("Canvas/Quality");
    auto& caption = world.Get<Text>("Canvas/Quality/Caption");
    std::vector<int> changes;
    // std::get<int> throws when the event carries another type, so this also pins down that a
    // drop-down reports an int.
    dropdown.OnValueChanged().AddListener([&](const Value& v) { changes.push_back(std::get<int>(v)); });
    EXPECT_EQ(caption.GetText(), "A");

    dropdown.ClearOptions();
    dropdown.AddOptions({"Low", "Medium", "High"});
    // The value is still 0, so the caption takes the first of the new options. Replacing the
    // options sends no event either, as the list of changes below shows.
    EXPECT_EQ(caption.GetText(), "Low");
    dropdown.SetValue(2);
    dropdown.SetValue(2);   // unchanged: no event
    dropdown.SetValue(9);   // clamped to the last option: unchanged
    dropdown.SetValue(-3);  // clamped to the first
    // Moves the value from 0 to 1 and updates the caption, but adds nothing to the changes.
    dropdown.SetValueWithoutNotify(1);
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));
    EXPECT_EQ(dropdown.Value(), 1);
    EXPECT_EQ(caption.GetText(), "Medium");
}

TEST_F(Widgets, PickingADropdownItemWithAFinger) {
    auto& dropdown = world.Get<Dropdown>("Canvas/Quality");
    dropdown.ClearOptions();
    dropdown.AddOptions({"Low", "Medium", "High"});
    std::vector<int> changes;
    dropdown.OnValueChanged().AddListener([&](const Value& v) { changes.push_back(std::get<int>(v)); });
    world.Script("0 press Canvas/Quality\n");
    // The press goes down in one frame and comes up in the next; the click on release opens the
    // list.
    world.Frames(3);
    ASSERT_TRUE(dropdown.IsExpanded());
    // The list hangs under the drop-down (which ends at y = 800): items of 60 units, "High" at 620..680.
    ASSERT_TRUE(world.scene().Find("Canvas/Dropdown List/Item 2: High"));
    // Counting down from y = 800, "Low" takes 740..800, "Medium" 680..740 and "High" the next 60,
    // so y = 650 is the middle of "High".
    world.Script("0.1 touch 0 began 960 650\n0.15 touch 0 ended 960 650\n");
    world.Frames(10);
    EXPECT_EQ(changes, (std::vector<int>{2}));
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(world.Get<Text>("Canvas/Quality/Caption").GetText(), "High");
    // The drop-down reports itself closed at once, while the list object is given one more frame
    // to leave the scene.
    world.Frames();
    EXPECT_FALSE(world.scene().Find("Canvas/Dropdown List"));

    // Opened again and closed by a tap beside the list: nothing changes.
    world.Script("0.4 press Canvas/Quality\n0.5 touch 0 began 100 100\n0.55 touch 0 ended 100 100\n");
    // The test has now run 3 + 10 + 1 + 20 = 34 frames, about 0.57 s, which passes the release at
    // 0.55.
    world.Frames(20);
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(Widgets, SliderClampsMovesItsFillAndFollowsADrag) {
    auto& slider = world.Get<Slider>("Canvas/Stamina");
    auto& fill = world.Get<RectTransform>("Canvas/Stamina/Fill");
    EXPECT_EQ(fill.AnchorMax().x, 0.25f) << "the configured value shows from the start";
    std::vector<float> changes;
    slider.OnValueChanged().AddListener([&](const Value& v) { changes.push_back(std::get<float>(v)); });
    slider.SetValue(1.5f);
    EXPECT_EQ(slider.Value(), 1);
    EXPECT_EQ(fill.AnchorMax().x, 1);
    // Screen rectangles are worked out by the layout, so it has to run before the fill's new
    // anchor shows in its width.
    ui.Layout();
    EXPECT_FLOAT_EQ(ScreenRect("Canvas/Stamina/Fill").size.x, 1000);
    // The slider spans x 460..1460 at y 100..140.
    world.Script("0 touch 0 began 710 120\n0.1 touch 0 moved 1210 125\n0.2 touch 0 ended 1210 125\n");
    world.Frames(15);
    EXPECT_EQ(changes, (std::vector<float>{1, 0.25f, 0.75f}));
    // Comparisons with NaN are false, so an ordinary clamp can let it through, and it would then
    // reach the fill's anchor.
    slider.SetValue(std::nanf(""));
    EXPECT_EQ(slider.Value(), 0) << "a value that is not a number shows as the minimum (an empty bar)";
}

TEST_F(Widgets, OpacityIsTheColoursAlphaTimesTheEnclosingGroups) {
    auto& text = world.Get<Text>("Canvas/Hint/Line");
    auto& group = world.Get<CanvasGroup>("Canvas/Hint");
    auto alphaDrawn = [&]() -> float {
        // A new opacity reaches the draw list when a frame is drawn, so each reading runs one
        // first.
        world.Frames();
        const DrawList& list = ui.GetDrawList();
        // The hint paints last, after the stamina bar's image.
        const DrawCommand& last = list.commands.back();
        // The images here are drawn without a texture and the text with one, so a last command
        // without a texture is an image. The result -1 lies outside 0..1 and cannot be mistaken
        // for an alpha.
        if (!last.texture) return -1;  // nothing of the text painted
        return list.vertices[list.indices[last.firstIndex]].color.a;
    };
    EXPECT_FLOAT_EQ(alphaDrawn(), 1);
    text.SetOpacity(0.3f);
    EXPECT_FLOAT_EQ(text.Opacity(), 0.3f);
    EXPECT_FLOAT_EQ(alphaDrawn(), 0.3f);
    group.SetOpacity(0.5f);
    // 0.3 of the text times 0.5 of the group.
    EXPECT_FLOAT_EQ(alphaDrawn(), 0.15f);
    text.SetOpacity(0);
    EXPECT_FLOAT_EQ(alphaDrawn(), -1) << "a transparent text paints nothing";
    text.SetOpacity(4);
    EXPECT_FLOAT_EQ(text.Opacity(), 1) << "opacity stays in 0..1";
}

TEST_F(Widgets, AFadeStepsTheOpacityThroughItsGetterAndSetter) {
    // What a tween does to a text: read the start, write a value each frame.
    auto& text = world.Get<Text>("Canvas/Hint/Line");
    text.SetOpacity(0);
    world.Frames();
    const float from = text.Opacity(), to = 0.3f;
    std::vector<float> drawn;
    for (int frame = 1; frame <= 4; ++frame) {
        // With from at 0 the steps are 0.3 * frame / 4, giving 0.075, 0.15, 0.225 and 0.3. The
        // group keeps its full opacity, so these are also the alphas drawn.
        text.SetOpacity(from + (to - from) * float(frame) / 4);
        world.Frames();
        const DrawList& list = ui.GetDrawList();
        ASSERT_FALSE(list.commands.empty());
        drawn.push_back(list.vertices[list.indices[list.commands.back().firstIndex]].color.a);
    }
    EXPECT_THAT(drawn, testing::Pointwise(testing::FloatNear(1e-6f), std::vector<float>{0.075f, 0.15f, 0.225f, 0.3f}));
}

}  // namespace
}  // namespace ovelka::ui::test
