/*
 * Checks the text overlay that DebugCanvas builds under a canvas, from the layout of its lines to
 * what they show. A test builds an OverlayWorld, which has already run a frame, then changes the
 * body, the look value or the queued touches, advances frames and reads the text back through
 * Line. Lines are addressed by child index, so the creation order checked in the first test is
 * what the other tests rest on.
 */
#include <gtest/gtest.h>

#include "PlayerWorld.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/DebugCanvas.h"

namespace ovelka::test {
namespace {

// The overlay on a canvas, watching a floating body at height 2; fields are more of the overlay's.
struct OverlayWorld : PlayerWorld {
    // The fields text is spliced into the DebugCanvas component right after _rb, so a non-empty
    // value has to begin with a comma. Once the frame run here is over, the lines exist and the
    // starting height of 2 is the one the jump lines are measured from.
    explicit OverlayWorld(const std::string& fields = "")
        : PlayerWorld(std::string(R"({"name": "Input", "components": [)") + kInputComponents + R"(]},
            {"name": "Body", "position": [0, 2, 0],
             "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "DebugCanvas", "_rb": {"ref": "Body"})" + fields + "}]}") {
        Frames();
    }
    Transform& Canvas() { return Object("Canvas").transform(); }
    // Index 0 is the speed, 1 the highest speed, 2 and 3 the jump heights, 4 the look value and 5
    // the touch. The child at i must have a Text, as the component is dereferenced directly.
    const std::string& Line(size_t i) { return Canvas().GetChild(i).GetComponent<ui::Text>()->GetText(); }
    Rigidbody& body() { return Get<Rigidbody>("Body"); }
};

TEST(DebugCanvas, CreatesSixLinesDownTheTopLeftCorner) {
    OverlayWorld w;
    // The object names, beside the texts expected after one frame. The look line is named Look
    // Value but shows Look Input; the jump and touch lines still show their bare label.
    const char* labels[] = {"Player Velocity: ", "Max Velocity: ", "Jump Height: ",
                            "Max Jump Height: ", "Look Value: ", "Touch zero: "};
    const char* texts[] = {"Player Velocity: 0", "Max Velocity: 0", "Jump Height: ",
                           "Max Jump Height: ", "Look Input: (1.00, 1.00, 0.00)", "Touch zero: "};
    ASSERT_EQ(w.Canvas().ChildCount(), 6u);
    w.ui.Layout();
    for (size_t i = 0; i < 6; ++i) {
        GameObject& line = w.Canvas().GetChild(i).gameObject();
        EXPECT_EQ(line.Name(), labels[i]);
        const auto* rect = line.GetComponent<ui::RectTransform>();
        const auto* text = line.GetComponent<ui::Text>();
        ASSERT_TRUE(rect && text) << i;
        EXPECT_EQ(rect->AnchorMin(), vec2(0, 1)) << i;
        EXPECT_EQ(rect->AnchorMax(), vec2(0, 1)) << i;
        EXPECT_EQ(rect->Pivot(), vec2(0, 1)) << i;
        EXPECT_EQ(rect->SizeDelta(), vec2(900, 400)) << i;
        EXPECT_EQ(rect->AnchoredPosition(), vec2(10, -10 - 70.0f * float(i))) << i;
        EXPECT_EQ(text->FontSize(), 50) << i;
        EXPECT_EQ(text->GetText(), texts[i]) << i;
        // On the reference screen: 10 pixels in from the left, 10 + 70 i down from the top.
        const ui::Rect& r = rect->ScreenRect();
        EXPECT_EQ(r.min, vec2(10, 1080 - 10 - 70.0f * float(i) - 400)) << i;
        EXPECT_EQ(r.size, vec2(900, 400)) << i;
    }
    EXPECT_EQ(w.ui.Raycast({100, 1000}), nullptr) << "the overlay takes no touches from the game";
}

TEST(DebugCanvas, ShowsTheSpeedAndKeepsTheHighestAfterStopping) {
    struct Case {
        vec3 velocity;
        const char *speed, *highest;
    };
    // The rows run in order in one world, so the highest speed carries over from row to row. (3,
    // 0, 4) has length 5, and falling at 1.5 shows as a positive 1.5 because the length counts the
    // vertical axis too.
    const Case cases[] = {
        {{0, 0, 4}, "Player Velocity: 4", "Max Velocity: 4"},
        {{3, 0, 4}, "Player Velocity: 5", "Max Velocity: 5"},
        {{0, 0, 0}, "Player Velocity: 0", "Max Velocity: 5"},
        {{0, -1.5f, 0}, "Player Velocity: 1.5", "Max Velocity: 5"},
    };
    OverlayWorld w;
    for (const Case& c : cases) {
        w.body().SetVelocity(c.velocity);
        w.Frames();
        EXPECT_EQ(w.Line(0), c.speed);
        EXPECT_EQ(w.Line(1), c.highest);
    }
    EXPECT_EQ(w.Line(2), "Jump Height: ") << "nothing writes the jump lines";
    EXPECT_EQ(w.Line(3), "Max Jump Height: ");
}

TEST(DebugCanvas, ShowsTheLookValueWithTwoDecimals) {
    struct Case {
        vec2 look;
        const char* line;
    };
    // The look value has two components, and the line prints a third that stays 0.00. The float
    // nearest to 12.345 lies slightly above it, hence 12.35.
    const Case cases[] = {
        {{-0.5f, 0.257f}, "Look Input: (-0.50, 0.26, 0.00)"},
        {{12.345f, -3}, "Look Input: (12.35, -3.00, 0.00)"},
        {{0, 0}, "Look Input: (0.00, 0.00, 0.00)"},
    };
    OverlayWorld w;
    for (const Case& c : cases) {
        w.Manager().SetLookInputValue(c.look);
        w.Frames();
        EXPECT_EQ(w.Line(4), c.line);
    }
}

TEST(DebugCanvas, ShowsTheFirstActiveTouchAndKeepsItsLastMovementWhenLifted) {
    using input::InputEvent;
    struct Step {
        std::vector<InputEvent> events;
        const char* line;
    };
    // The line shows the movement since the previous frame, not since the touch went down. In the
    // last step touch 1 goes from (505, 505) to (498, 507), which gives (-7, 2), although it went
    // down at (500, 500).
    const Step steps[] = {
        {{{InputEvent::Type::TouchDown, 0, 0, {100, 100}}}, "Touch zero: (0.00, 0.00)"},
        {{{InputEvent::Type::TouchMove, 0, 0, {130, 90}}}, "Touch zero: (30.00, -10.00)"},
        {{{InputEvent::Type::TouchUp, 0, 0, {200, 200}}}, "Touch zero: (30.00, -10.00)"},
        {{}, "Touch zero: (30.00, -10.00)"},
        {{{InputEvent::Type::TouchDown, 0, 0, {100, 100}}, {InputEvent::Type::TouchDown, 0, 1, {500, 500}}},
         "Touch zero: (0.00, 0.00)"},
        {{{InputEvent::Type::TouchMove, 0, 1, {505, 505}}}, "Touch zero: (0.00, 0.00)"},
        {{{InputEvent::Type::TouchUp, 0, 0, {100, 100}}, {InputEvent::Type::TouchMove, 0, 1, {498, 507}}},
         "Touch zero: (-7.00, 2.00)"},
    };
    OverlayWorld w;
    int i = 0;
    for (const Step& s : steps) {
        // All events of a step are queued before its single frame, so lifting touch 0 and moving
        // touch 1 reach the overlay together.
        for (const InputEvent& e : s.events) w.input.Queue(e);
        w.Frames();
        EXPECT_EQ(w.Line(5), s.line) << "step " << i++;
    }
}

TEST(DebugCanvas, JumpLinesAreWrittenOnlyWhenAsked) {
    OverlayWorld w;
    // Moved after the constructor's frame, so the starting height remains 2 and the jump height
    // becomes 3.5 - 2 = 1.5.
    w.Object("Body").transform().SetPosition({0, 3.5f, 0});
    w.Frames(3);
    EXPECT_EQ(w.Line(2), "Jump Height: ");
    EXPECT_EQ(w.Line(3), "Max Jump Height: ");
    w.Get<DebugCanvas>("Canvas").UpdateJumpTexts();
    EXPECT_EQ(w.Line(2), "Jump Height: 1.5");
    EXPECT_EQ(w.Line(3), "Max Jump Height: 2") << "the first frame's height, never updated";
}

TEST(DebugCanvas, ADeveloperOnlyCanvasIsDrawnOnlyWhileTheOverlayIsOn) {
    for (const bool developerOnly : {false, true}) {
        SCOPED_TRACE(developerOnly);
        OverlayWorld w(developerOnly ? R"(, "_onlyWithDeveloperOverlay": true)" : "");
        const auto& canvas = w.Get<ui::Canvas>("Canvas");
        w.Frames();
        EXPECT_EQ(canvas.IsActiveAndEnabled(), !developerOnly);
        // The canvas takes up the new state during a frame, so each switch is followed by Frames
        // before it is checked.
        w.engine().debugDraw().SetOverlayShown(true);  // F1
        w.Frames();
        EXPECT_TRUE(canvas.IsActiveAndEnabled());
        EXPECT_EQ(w.Line(0), "Player Velocity: 0") << "its lines are kept up to date";
        w.engine().debugDraw().SetOverlayShown(false);
        w.Frames();
        EXPECT_EQ(canvas.IsActiveAndEnabled(), !developerOnly);
    }
}

}  // namespace
}  // namespace ovelka::test
