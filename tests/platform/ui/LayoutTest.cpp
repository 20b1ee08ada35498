/*
 * Checks where UI elements land on screen, which of them takes a pointer, and when a kept layout
 * is computed again. A test loads canvases from JSON, changes the screen, a canvas or an element,
 * lets a layout run, and then reads screen rectangles, control centres, raycasts or the draw list.
 * Most tests call the layout directly and need no frame; those that destroy objects or count
 * layouts run the world's frames. Screen positions are in pixels with y upwards from the bottom
 * left corner, so a layout must come between a change and the reading of its result.
 */
#include "UiFixture.h"
#include <functional>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ovelka::ui::test {
namespace {

// Compares to a hundredth of a pixel, since scaled rectangles come out of float arithmetic; the
// label tells which case and element failed.
void ExpectRect(const Rect& r, vec2 min, vec2 size, const std::string& what) {
    EXPECT_NEAR(r.min.x, min.x, 0.01f) << what;
    EXPECT_NEAR(r.min.y, min.y, 0.01f) << what;
    EXPECT_NEAR(r.size.x, size.x, 0.01f) << what;
    EXPECT_NEAR(r.size.y, size.y, 0.01f) << what;
}

// One canvas with elements held to two corners, to the centre and to all four sides. With anchors
// apart the size is added to the parent's: -40 on a 1920 x 1080 canvas gives Stretch 1880 x 1040.
// Inner hangs 5 units below the top of Stretch, so its bottom edge is at 1060 - 5 - 50 = 1005.
class Layout : public UiFixture {
protected:
    void SetUp() override {
        world.Load(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "TopLeft", "components": [)" + RectJson("[0, 1]", "[0, 1]", "[0, 1]", "[10, -10]", "[900, 400]") + R"(]},
            {"name": "BottomRight", "components": [)" + RectJson("[1, 0]", "[1, 0]", "[1, 0]", "[-20, 20]", "[200, 100]") + R"(]},
            {"name": "Stretch", "components": [)" + RectJson("[0, 0]", "[1, 1]", "[0.5, 0.5]", "[0, 0]", "[-40, -40]") + R"(],
             "children": [{"name": "Inner", "components": [)" + RectJson("[0.5, 1]", "[0.5, 1]", "[0.5, 1]", "[0, -5]", "[100, 50]") + R"(]}]},
            {"name": "Centre", "components": [)" + RectJson("[0.5, 0.5]", "[0.5, 0.5]", "[0.5, 0.5]", "[0, 0]", "[300, 100]") + R"(]}]})");
    }
};

struct AspectCase {
    const char* name;
    int width, height;
    // 0 scales the canvas by the screen's width against the reference, 1 by its height. At the
    // reference size both ratios are 1, so any value gives the same result.
    float match;
    // Pixels kept free at the screen's edges, the left one first; they move elements only when
    // fitSafeArea is set.
    vec4 insets;
    bool fitSafeArea;
    // Expected screen rectangles (min x, min y, width, height) in pixels.
    vec4 topLeft, bottomRight, stretch, centre, inner;
};

// The notch case shows what follows the safe area: with 100 pixels off the left, TopLeft starts at
// 100 + 10 = 110, Stretch narrows to 2300 - 40 = 2260, and Centre moves by half the inset, from
// 1050 to 1100, while BottomRight stays.
TEST_F(Layout, AnchorsHoldAtEveryAspect) {
    const AspectCase cases[] = {
        {"reference 1920x1080", 1920, 1080, 0.5f, vec4(0), false,
         {10, 670, 900, 400}, {1700, 20, 200, 100}, {20, 20, 1880, 1040}, {810, 490, 300, 100}, {910, 1005, 100, 50}},
        {"20:9 phone, match height", 2400, 1080, 1, vec4(0), false,
         {10, 670, 900, 400}, {2180, 20, 200, 100}, {20, 20, 2360, 1040}, {1050, 490, 300, 100}, {1150, 1005, 100, 50}},
        // Scale 1.25: the canvas is 1920 x 864 units.
        {"20:9 phone, match width", 2400, 1080, 0, vec4(0), false,
         {12.5f, 567.5f, 1125, 500}, {2125, 25, 250, 125}, {25, 25, 2350, 1030}, {1012.5f, 477.5f, 375, 125},
         {1137.5f, 986.25f, 125, 62.5f}},
        {"notch on the left, safe area", 2400, 1080, 1, vec4(100, 0, 0, 0), true,
         {110, 670, 900, 400}, {2180, 20, 200, 100}, {120, 20, 2260, 1040}, {1100, 490, 300, 100}, {1200, 1005, 100, 50}},
    };
    auto& canvas = world.Get<Canvas>("Canvas");
    for (const AspectCase& c : cases) {
        // All cases share one canvas and one input system, so each pass sets every value again, or
        // a case would inherit the insets or the match of the one before.
        input.SetScreenSize(c.width, c.height);
        input.SetScreenInsets(c.insets);
        canvas.SetMatchWidthOrHeight(c.match);
        canvas.SetFitSafeArea(c.fitSafeArea);
        ui.Layout();
        // The first pair gives the list its element type, which lets the others be written as
        // plain braces.
        for (auto [path, r] : {std::pair{"Canvas/TopLeft", c.topLeft}, {"Canvas/BottomRight", c.bottomRight},
                               {"Canvas/Stretch", c.stretch}, {"Canvas/Centre", c.centre},
                               {"Canvas/Stretch/Inner", c.inner}})
            ExpectRect(ScreenRect(path), vec2(r.x, r.y), vec2(r.z, r.w), std::string(c.name) + ": " + path);
    }
}

TEST_F(Layout, LocalScaleGrowsAnElementAboutItsPivotAndItsChildrenWithIt) {
    world.Object("Canvas/Stretch").transform().SetLocalScale(vec3(0.5f, 0.5f, 1));
    ui.Layout();
    // The stretch rectangle (20, 20, 1880, 1040) halves about its centre (960, 540).
    ExpectRect(ScreenRect("Canvas/Stretch"), {490, 280}, {940, 520}, "stretch");
    // Inner shrinks about the centre of Stretch, not its own: its corner (910, 1005) lies (-50,
    // 465) from (960, 540), and half of that leads to (935, 772.5).
    ExpectRect(ScreenRect("Canvas/Stretch/Inner"), {935, 772.5f}, {50, 25}, "inner");
    // The canvas scale is 1 at this screen size, so the 0.5 comes wholly from the parent's local
    // scale.
    EXPECT_EQ(world.Get<RectTransform>("Canvas/Stretch/Inner").PixelsPerUnit(), vec2(0.5f));
}

TEST_F(Layout, ElementsOfInactiveObjectsAreNotPlaced) {
    world.Object("Canvas/Stretch").SetActive(false);
    ui.Layout();
    EXPECT_FALSE(ui.ControlCenter("Canvas/Centre") == std::nullopt);
    // Inner is itself active; its parent being off is enough to leave it without a place. A path
    // that names no object gives the same empty result.
    EXPECT_EQ(ui.ControlCenter("Canvas/Stretch/Inner"), std::nullopt);
    EXPECT_EQ(ui.ControlCenter("Canvas/Nothing"), std::nullopt);
    EXPECT_EQ(*ui.ControlCenter("Canvas/Centre"), vec2(960, 540));
}

TEST_F(Layout, AHigherSortOrderPaintsOverAndTakesPointersFirst) {
    world.Load(R"({"name": "Popup", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
        {"name": "Panel", "components": [)" + RectJson("[0, 0]", "[1, 1]", "[0.5, 0.5]", "[0, 0]", "[0, 0]") +
         R"(, {"type": "Image"}]}]})");
    // A rectangle alone takes no pointers. Without this image Centre could not be hit even with
    // its canvas on top.
    world.Object("Canvas/Centre").AddComponent<UiImage>();
    ui.Layout();
    EXPECT_EQ(ui.Raycast(vec2(960, 540)), &world.Object("Popup/Panel"));
    // -1 puts the popup below the first canvas, whose sort order was left at its default. The new
    // order reaches raycasts through the layout that follows.
    world.Get<Canvas>("Popup").SetSortOrder(-1);
    ui.Layout();
    EXPECT_EQ(ui.Raycast(vec2(960, 540)), &world.Object("Canvas/Centre"));
    EXPECT_EQ(ui.Raycast(vec2(5, 5)), &world.Object("Popup/Panel")) << "nothing of the first canvas covers the corner";
}

// The elements are listed once and kept while the hierarchy keeps its shape: each change below must show at the
// next layout.
TEST_F(Layout, ChangesOfTheHierarchyShowAtTheNextLayout) {
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* path;
        bool placed;
    };
    // The cases capture this reference and build on one another: the second moves Inner out to the
    // root, and the third finds it there and brings it back. Their order must stay.
    Transform& canvas = world.Object("Canvas").transform();
    const Case cases[] = {
        {"an element made under the canvas",
         [&] { world.scene().CreateObject("Late", &canvas).AddComponent<RectTransform>(); }, "Canvas/Late", true},
        {"an element moved out of the canvas",
         [&] { world.Object("Canvas/Stretch/Inner").transform().SetParent(nullptr); }, "Inner", false},
        {"an element moved into the canvas", [&] { world.Object("Inner").transform().SetParent(&canvas); },
         "Canvas/Inner", true},
        {"a rectangle added to an object of the canvas",
         [&] {
             // Bare is laid out once without a rectangle, so that adding the component is the only
             // change left for the next layout to notice.
             world.scene().CreateObject("Bare", &canvas);
             ui.Layout();
             world.Object("Canvas/Bare").AddComponent<RectTransform>();
         },
         "Canvas/Bare", true},
    };
    for (const Case& c : cases) {
        // Brings the list up to date first, so the change meets a kept list and not one still
        // waiting to be built.
        ui.Layout();
        c.change();
        ui.Layout();
        EXPECT_EQ(ui.ControlCenter(c.path).has_value(), c.placed) << c.name;
    }
    // A group added later fades what lies under it; a destroyed element leaves the list.
    world.Object("Canvas/Stretch").AddComponent<CanvasGroup>()->SetOpacity(0.25f);
    // The count is taken with the group already added. Centre has no children, so destroying it
    // must remove exactly one element.
    const size_t before = ui.Elements().size();
    world.scene().Destroy(&world.Object("Canvas/Centre"));
    world.Frames();  // destroyed at its end
    ui.Layout();
    EXPECT_EQ(ui.Elements().size(), before - 1);
    // A group also fades the element on its own object, not just the children.
    EXPECT_FLOAT_EQ(world.Get<RectTransform>("Canvas/Stretch").GroupAlpha(), 0.25f);
}

// Moves a rectangle a little in every Update while enabled.
struct Mover : Behaviour {
    // Not owned, and Update uses it without a null check, so it must be set before the first frame
    // in which the mover is enabled.
    RectTransform* rect = nullptr;
    void Update() override { rect->SetAnchoredPosition(rect->AnchoredPosition() + vec2(1, 0)); }
};

// What a layout gave an element, to set a kept layout beside a fresh one.
struct Placement {
    // The pointers are compared by identity, which works because both sets are taken with no
    // object destroyed between them.
    RectTransform* rect;
    Rect screenRect;
    vec2 pixelsPerUnit;
    float groupAlpha;
    bool interactable, blocksRaycasts, onScreen;
    Canvas* canvas;
    Graphic* graphic;
    uint32_t paintIndex;
    // Floats are compared exactly, with no tolerance: a kept layout has to match a fresh one to
    // the last bit.
    friend bool operator==(const Placement&, const Placement&) = default;
};

// Each step lays out in its frames only the canvases it changed, once a frame at most, and what is kept equals a
// fresh layout of everything, as does the draw list kept.
TEST(LayoutPasses, OnlyTheCanvasesThatChangedAreLaidOutAndWhatIsKeptEqualsAFreshLayout) {
    ovelka::test::World world({.services = app::service::Input | app::service::Ui});
    auto& input = world.Service<input::InputSystem>();
    auto& ui = world.Service<UiSystem>();
    // The draw list is not filled by default without a window, and the comparison below needs one.
    ui.SetDrawListWanted(true);
    world.Load(R"({"name": "Lower", "components": [{"type": "Canvas"}], "children": [
            {"name": "Panel", "components": [)" + RectJson("[0, 0]", "[0.5, 1]", "[0.5, 0.5]", "[0, 0]", "[0, 0]") +
               R"(, {"type": "CanvasGroup"}, {"type": "Image"}], "children": [
                {"name": "Label", "components": [)" + RectJson("[0, 1]", "[1, 1]", "[0.5, 1]", "[0, -10]", "[0, 60]") +
               R"(, {"type": "Text", "text": "Volume"}]}]},
            {"name": "Knob", "components": [)" + RectJson("[0.5, 0.5]", "[0.5, 0.5]", "[0.5, 0.5]", "[0, 0]", "[80, 80]") +
               R"(, {"type": "Image", "shape": "Circle"}]}]},
        {"name": "Upper", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
            {"name": "Button", "components": [)" + RectJson("[1, 0]", "[1, 0]", "[1, 0]", "[-20, 20]", "[300, 100]") +
               R"(, {"type": "Image"}], "children": [
                {"name": "Caption", "components": [)" + RectJson("[0, 0]", "[1, 1]", "[0.5, 0.5]", "[0, 0]", "[0, 0]") +
               R"(, {"type": "Text", "text": "BACK"}]}]}]},
        {"name": "Prop"})");
    auto& lower = world.Get<Canvas>("Lower");
    auto& upper = world.Get<Canvas>("Upper");
    auto& knob = world.Get<RectTransform>("Lower/Knob");
    GameObject& prop = world.Object("Prop");
    Mover* mover = prop.AddComponent<Mover>();
    mover->rect = &knob;
    // Off from the start, so the knob rests until the step that turns the mover on. It sits on
    // Prop, outside both canvases, so switching that object must cost no layout.
    mover->SetEnabled(false);
    Transform& upperRoot = world.Object("Upper").transform();
    // Steps run in order on the same world, and each starts from what the last one left: "the same
    // place again" costs nothing only because the knob is already at (30, 0). A new element costs
    // both canvases a layout although it goes under the upper one, since a changed hierarchy has
    // everything listed again.
    const struct {
        const char* step;
        std::function<void()> change;
        uint64_t lower, upper;  // layouts in the step's frames
        int frames = 1;
    } steps[] = {
        {"idle", [] {}, 0, 0},
        {"a changed text (it places nothing)", [&] { world.Get<Text>("Lower/Panel/Label").SetText("Music"); }, 0, 0},
        {"a moved rect", [&] { knob.SetAnchoredPosition(vec2(30, 0)); }, 1, 0},
        {"the same place again", [&] { knob.SetAnchoredPosition(vec2(30, 0)); }, 0, 0},
        {"a hover scale", [&] { world.Object("Upper/Button").transform().SetLocalScale(vec3(1.1f)); }, 0, 1},
        {"a group's opacity", [&] { world.Get<CanvasGroup>("Lower/Panel").SetOpacity(0.5f); }, 1, 0},
        {"a group no longer interactable", [&] { world.Get<CanvasGroup>("Lower/Panel").SetInteractable(false); }, 1, 0},
        {"an element turned off (the upper canvas's paint order moves)", [&] { knob.gameObject().SetActive(false); },
         1, 0},
        {"and on", [&] { knob.gameObject().SetActive(true); }, 1, 0},
        {"a graphic disabled", [&] { world.Get<Text>("Upper/Button/Caption").SetEnabled(false); }, 0, 1},
        {"a rect disabled", [&] { world.Get<RectTransform>("Lower/Panel/Label").SetEnabled(false); }, 1, 0},
        {"and enabled", [&] { world.Get<RectTransform>("Lower/Panel/Label").SetEnabled(true); }, 1, 0},
        {"an object outside the UI turned off", [&] { prop.SetActive(false); }, 0, 0},
        {"and on", [&] { prop.SetActive(true); }, 0, 0},
        {"moved in every Update, three frames", [&] { mover->SetEnabled(true); }, 3, 0, 3},
        {"at rest again", [&] { mover->SetEnabled(false); }, 0, 0, 2},
        {"the canvas's scaling", [&] { upper.SetMatchWidthOrHeight(1); }, 0, 1},
        {"the sort order swapped", [&] { lower.SetSortOrder(2); }, 1, 1},
        {"an element made", [&] { world.scene().CreateObject("Late", &upperRoot).AddComponent<RectTransform>(); }, 1, 1},
        {"a resize", [&] { input.SetScreenSize(1280, 720); }, 1, 1},
        {"the safe area", [&] { input.SetScreenInsets(vec4(80, 0, 0, 0)); }, 1, 1},
        {"idle at the new size", [] {}, 0, 0, 3},
    };
    // Walks the elements in list order, so comparing two results also compares the order of the
    // elements.
    auto placements = [&] {
        std::vector<Placement> out;
        for (RectTransform* rt : ui.Elements())
            out.push_back({rt, rt->ScreenRect(), rt->PixelsPerUnit(), rt->GroupAlpha(), rt->Interactable(),
                           rt->BlocksRaycasts(), ui.OnScreen(*rt), rt->GetCanvas(), rt->GetGraphic(), rt->PaintIndex()});
        return out;
    };
    // Lets the layouts that follow loading happen before counting starts; otherwise the idle step
    // would not come out at zero.
    world.Frames(2);
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        // The counters run on through the whole test, so each step is judged by the difference.
        // With the mover on for three frames the lower canvas must gain exactly 3.
        const uint64_t lowerBefore = lower.Layouts(), upperBefore = upper.Layouts();
        s.change();
        world.Frames(s.frames);
        EXPECT_EQ(lower.Layouts() - lowerBefore, s.lower);
        EXPECT_EQ(upper.Layouts() - upperBefore, s.upper);
        const std::vector<Placement> kept = placements();
        // A copy, because the list is filled again below; a reference would end up being compared
        // with itself.
        const DrawList keptList = ui.GetDrawList();
        hierarchy::Changed();  // the elements are listed again and every canvas is laid out afresh
        ui.SetDrawListWanted(true);
        // Lays out and draws without running a frame, so no Update can move the knob between the
        // two sets being compared.
        ui.Present();
        // Exactly one layout more proves that a fresh one ran; without it the comparison could
        // pass by reading the kept values twice.
        EXPECT_EQ(lower.Layouts() - lowerBefore, s.lower + 1);
        EXPECT_TRUE(kept == placements());
        const DrawList& fresh = ui.GetDrawList();
        EXPECT_TRUE(keptList.vertices == fresh.vertices);
        EXPECT_TRUE(keptList.commands == fresh.commands);
    }
    // With every canvas gone nothing is left on screen (nor drawn from what was destroyed).
    world.scene().Destroy(&world.Object("Lower"));
    world.scene().Destroy(&world.Object("Upper"));
    // Destroyed objects go at the end of a frame, so the second frame is the first to run without
    // the canvases.
    world.Frames(2);
    EXPECT_TRUE(ui.Elements().empty());
    EXPECT_TRUE(ui.GetDrawList().commands.empty());
}

// Uses a world of its own with the default services, beside the fixture's. Pointers must still
// find their targets there, so placing elements cannot depend on the draw list.
TEST_F(Layout, HeadlessNoDrawListIsFilledButTheElementsArePlaced) {
    ovelka::test::World headless;  // the services as the app installs them without a window
    auto& service = headless.Service<UiSystem>();
    EXPECT_FALSE(service.DrawListWanted());
    headless.Load(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "components": [)" + RectJson("[0, 0]", "[1, 1]", "[0.5, 0.5]", "[0, 0]", "[0, 0]") +
                  R"(, {"type": "Image"}]}]})");
    headless.Frames(2);
    EXPECT_TRUE(service.GetDrawList().vertices.empty());
    EXPECT_EQ(service.Raycast(vec2(960, 540)), &headless.Object("Canvas/Panel"));
}

}  // namespace
}  // namespace ovelka::ui::test
