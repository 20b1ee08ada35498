/*
 * Builds a small canvas from JSON, runs frames and inspects the draw list that the UI produces:
 * its vertices, indices and commands. A test changes a component, lets the world run a frame so
 * that layout and painting catch up, and only then reads the list. Text is the last thing painted,
 * so the last command is taken to be the label's. Layout offsets count upwards, while positions in
 * the list are pixels counted down from the top of the screen.
 */
#include <gmock/gmock.h>

#include <functional>

#include "UiFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ovelka::ui::test {
namespace {

// A canvas with three children: a back that fills it, a circle in its middle and a label held to
// the top left corner. At 1920 x 1080 the label's box runs from 10 to 910 across and from 10 to
// 410 down.
class Drawing : public UiFixture {
protected:
    void SetUp() override {
        // The last piece uses the delimiter R"x( because its text contains a closing bracket
        // followed by a quote, which would end a plain raw string early.
        world.Load(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Back", "components": [)" + RectJson("[0, 0]", "[1, 1]", "[0.5, 0.5]", "[0, 0]", "[0, 0]") +
             R"(, {"type": "Image", "color": "#102030"}]},
            {"name": "Knob", "components": [)" + RectJson("[0.5, 0.5]", "[0.5, 0.5]", "[0.5, 0.5]", "[0, 0]", "[200, 100]") +
             R"(, {"type": "Image", "shape": "Circle"}]},
            {"name": "Label", "components": [)" + RectJson("[0, 1]", "[0, 1]", "[0, 1]", "[10, -10]", "[900, 400]") +
             R"x(, {"type": "CanvasGroup"},
                {"type": "Text", "fontSize": 50, "text": "Look Input: (1.00, 1.00, 0.00)"}]}]})x");
    }
    // Returns a reference to the list that the UI keeps, so it has to be read after the frame
    // whose result is wanted.
    const DrawList& List() { return ui.GetDrawList(); }
};

TEST_F(Drawing, ShapesAndTextInPaintingOrderWithYDown) {
    world.Frames();
    const DrawList& list = List();
    EXPECT_EQ(list.screenWidth, 1920);
    ASSERT_EQ(list.commands.size(), 2u) << "back and knob share a command; the text has the atlas";
    EXPECT_EQ(list.commands[0].texture, nullptr);
    // A polygon of 48 points splits into 46 triangles, so the command has 6 + 138 = 144 indices.
    EXPECT_EQ(list.commands[0].indexCount, 6u + 46u * 3u) << "a rectangle, then a circle of 48 points";
    EXPECT_NE(list.commands[1].texture, nullptr);
    const DrawVertex& first = list.vertices[list.indices[0]];
    EXPECT_EQ(first.position, vec2(0, 1080)) << "the back's bottom left, in top-down pixels";
    // The blue part of #102030 is 0x30, that is 48 / 255.
    EXPECT_FLOAT_EQ(first.color.b, float(0x30) / 255);
    // The circle spans the knob's rectangle 860..1060 x 490..590.
    float minX = 1e9f, maxX = -1e9f;
    // Starts behind the back's six indices; its corners would stretch the range to the whole
    // screen.
    for (uint32_t i = 6; i < list.commands[0].indexCount; ++i) {
        minX = std::min(minX, list.vertices[list.indices[i]].position.x);
        maxX = std::max(maxX, list.vertices[list.indices[i]].position.x);
    }
    EXPECT_FLOAT_EQ(minX, 860);
    EXPECT_FLOAT_EQ(maxX, 1060);
}

TEST_F(Drawing, TextGlyphsComeFromTheAtlasInsideTheirBox) {
    world.Frames();
    const DrawList& list = List();
    const DrawCommand& text = list.commands.back();
    const Image& atlas = *text.texture;
    EXPECT_GT(atlas.width * atlas.height, 0);
    int inked = 0;
    // Every fourth byte from index 3 on is a pixel's alpha; the sum counts the pixels that are not
    // fully transparent.
    for (size_t i = 3; i < atlas.rgba.size(); i += 4) inked += atlas.rgba[i] > 0;
    EXPECT_GT(inked, 200) << "the glyphs were rasterised";
    // Glyph quads: 4 vertices each; within the label's box (10..910 from the left, 10..410 from the top).
    for (uint32_t i = 0; i < text.indexCount; ++i) {
        // Commands share one index list, so a command's own indices begin at firstIndex, and they
        // point into the vertex list as a whole.
        const vec2 p = list.vertices[list.indices[text.firstIndex + i]].position;
        EXPECT_GE(p.x, 10);
        EXPECT_LE(p.x, 910);
        EXPECT_GE(p.y, 10);
        EXPECT_LE(p.y, 10 + 60) << "one line of 50-pixel text near the top";
    }
    EXPECT_EQ(world.Get<Text>("Canvas/Label").LineCount(), 1);
    // Copied before the next frame, since the atlas is held by reference and a later change would
    // show through it. Painting the same text again must not touch the atlas.
    const uint64_t version = atlas.version;
    world.Frames();
    EXPECT_EQ(List().commands.back().texture->version, version) << "nothing new to rasterise";
}

TEST_F(Drawing, WrappingBreaksBetweenWordsAtTheBoxWidth) {
    // Words of four M's: w pixels each, s for a space, at 50 pixels.
    std::string error;
    auto font = Font::Open(Font::DefaultPath, error);
    ASSERT_TRUE(font) << error;
    // Measured from the font, so the expected line counts hold without fixed pixel widths. Size 50
    // matches the label's font size.
    const float w = 4 * font->GetGlyph('M', 50).advance, s = font->GetGlyph(' ', 50).advance;
    struct Case {
        const char* text;
        bool wrap;
        float width;
        int lines;
    };
    // Two words and the space between them need 2 * w + s. One pixel more gives two lines of two
    // words, one pixel less leaves one word to a line and so four lines. An empty line between two
    // breaks counts as a line.
    const Case cases[] = {
        {"MMMM MMMM MMMM MMMM", true, 2 * w + s + 1, 2},  // two words fit a line
        {"MMMM MMMM MMMM MMMM", true, 2 * w + s - 1, 4},  // one does
        {"MMMM MMMM MMMM MMMM", false, w, 1},
        {"MMMM MMMM\nMMMM", true, 4 * w, 2},
        {"one\ntwo\n\nfour", false, 900, 4},
        {"MMMMMMMMMMMM", true, w, 1},  // a word longer than the box stays whole
    };
    auto& text = world.Get<Text>("Canvas/Label");
    auto& rect = world.Get<RectTransform>("Canvas/Label");
    for (const Case& c : cases) {
        text.SetText(c.text);
        text.SetWrap(c.wrap);
        rect.SetSizeDelta({c.width, 400});
        world.Frames();
        EXPECT_EQ(text.LineCount(), c.lines) << c.text << " in " << c.width;
        // Leaves out the single long word, which is about three times as wide as its box and is
        // meant to stick out.
        if (c.wrap && c.lines > 1) {
            EXPECT_LE(text.LaidOutWidth(), c.width) << c.text;
        }
    }
}

TEST_F(Drawing, AlignmentPlacesTheLinesInTheBox) {
    auto& text = world.Get<Text>("Canvas/Label");
    text.SetText("Hint");
    // Runs a frame so that the new alignment takes effect, then returns the least and greatest
    // corner of the text's glyph quads.
    auto leftAndTop = [&]() {
        world.Frames();
        const DrawList& list = List();
        const DrawCommand& c = list.commands.back();
        // The bounds start inside out, so that the first vertex sets both of them.
        vec2 lo(1e9f);
        vec2 hi(-1e9f);
        for (uint32_t i = 0; i < c.indexCount; ++i) {
            lo = glm::min(lo, list.vertices[list.indices[c.firstIndex + i]].position);
            hi = glm::max(hi, list.vertices[list.indices[c.firstIndex + i]].position);
        }
        return std::pair{lo, hi};
    };
    // The scene names no alignment, so this measures the default, which the checks below expect to
    // be the upper left.
    auto [upperLeftLo, upperLeftHi] = leftAndTop();
    text.SetAlignment(TextAnchor::LowerRight);
    auto [lowerRightLo, lowerRightHi] = leftAndTop();
    text.SetAlignment(TextAnchor::MiddleCenter);
    auto [centreLo, centreHi] = leftAndTop();
    EXPECT_LT(upperLeftLo.x, 20);
    EXPECT_GT(lowerRightHi.x, 890);
    EXPECT_GT(lowerRightHi.y, 380) << "near the box's bottom (410 from the top)";
    // The box's middle is at (10 + 910) / 2 = 460 across and (10 + 410) / 2 = 210 down. The
    // letters of "Hint" do not fill their line evenly, so the height gets more leeway than the
    // width.
    EXPECT_NEAR((centreLo.x + centreHi.x) / 2, 460, 4);
    EXPECT_NEAR((centreLo.y + centreHi.y) / 2, 210, 12);
    EXPECT_LT(upperLeftHi.y, 75);
}

TEST_F(Drawing, TextSizeFollowsTheCanvasScale) {
    auto& text = world.Get<Text>("Canvas/Label");
    text.SetText("M");
    auto glyphHeight = [&]() {
        world.Frames();
        const DrawList& list = List();
        const DrawCommand& c = list.commands.back();
        float lo = 1e9f, hi = -1e9f;
        for (uint32_t i = 0; i < c.indexCount; ++i) {
            lo = std::min(lo, list.vertices[list.indices[c.firstIndex + i]].position.y);
            hi = std::max(hi, list.vertices[list.indices[c.firstIndex + i]].position.y);
        }
        return hi - lo;
    };
    // Measured before the resize, since the lambda reads whatever size the screen has when it is
    // called.
    const float atReference = glyphHeight();
    input.SetScreenSize(3840, 2160);
    // Twice the width and height doubles the canvas scale, and with it the letter; two pixels are
    // left for rounding.
    EXPECT_NEAR(glyphHeight(), 2 * atReference, 2);
}

// Each step's frame refills the list only when the step changed what it shows, recolours it in place when only
// colours or opacities changed, and the list kept is the one a fresh fill gives.
TEST_F(Drawing, TheListIsRefilledOnlyWhenWhatItShowsChanged) {
    GameObject& knob = world.Object("Knob");
    Text& label = world.Get<Text>("Label");
    auto& image = *knob.GetComponent<UiImage>();
    auto& group = world.Get<CanvasGroup>("Label");
    // Kept moves neither of the UI's two counters, Recoloured only the one for recolours and
    // Refilled only the one for rebuilds.
    enum Paint { Kept, Recoloured, Refilled };
    // The order matters: each step starts from what the earlier ones left behind. "The same
    // colour" is only a repeat because the step before the text, tint and group changes set that
    // red.
    const struct {
        const char* step;
        std::function<void()> change;
        Paint paint;
    } steps[] = {
        {"idle", [] {}, Kept},
        {"the same text again", [&] { label.SetText("Look Input: (1.00, 1.00, 0.00)"); }, Kept},
        {"a changed text", [&] { label.SetText("Look Input: (0.50, 1.00, 0.00)"); }, Refilled},
        {"a moved rect", [&] { knob.GetComponent<RectTransform>()->SetAnchoredPosition(vec2(30, 0)); }, Refilled},
        {"a hover scale", [&] { knob.transform().SetLocalScale(vec3(1.1f)); }, Refilled},
        {"idle after it", [] {}, Kept},
        {"a changed colour", [&] { image.SetColor(Color{1, 0, 0, 1}); }, Recoloured},
        {"the same colour", [&] { image.SetColor(Color{1, 0, 0, 1}); }, Kept},
        {"a text's opacity", [&] { label.SetOpacity(0.5f); }, Recoloured},
        {"a tint", [&] { image.SetTint(Color{0.5f, 0.5f, 0.5f, 1}); }, Recoloured},
        {"a group's opacity", [&] { group.SetOpacity(0.6f); }, Recoloured},
        {"colours of both",
         [&] {
             image.SetColor(Color{0, 1, 0, 0.8f});
             label.SetColor(Color{1, 1, 0, 0.7f});
         },
         Recoloured},
        {"a colour and a text in one frame",
         [&] {
             // When one frame brings both kinds of change, the refill covers the colours too, so
             // no recolour is counted.
             label.SetOpacity(0.9f);
             label.SetText("Look Input: (0.25, 1.00, 0.00)");
         },
         Refilled},
        {"a group's opacity and a moved rect",
         [&] {
             group.SetOpacity(0.3f);
             knob.GetComponent<RectTransform>()->SetAnchoredPosition(vec2(0, 40));
         },
         Refilled},
        {"a text turned transparent", [&] { label.SetOpacity(0); }, Refilled},
        {"a colour while it is transparent",
         [&] {
             // The label is transparent before and after this, so its new colour shows nothing;
             // only the image's opacity calls for painting, and that is a recolour.
             label.SetColor(Color{0, 0, 1, 0});
             image.SetOpacity(0.4f);
         },
         Recoloured},
        {"and visible again", [&] { label.SetOpacity(1); }, Refilled},
        {"a group turned transparent", [&] { group.SetOpacity(0); }, Refilled},
        {"and back", [&] { group.SetOpacity(1); }, Refilled},
        {"an object turned off", [&] { knob.SetActive(false); }, Refilled},
        {"and on", [&] { knob.SetActive(true); }, Refilled},
        {"a graphic disabled", [&] { label.SetEnabled(false); }, Refilled},
        {"and enabled", [&] { label.SetEnabled(true); }, Refilled},
        {"a resize", [&] { input.SetScreenSize(1280, 720); }, Refilled},
        {"a colour at the new size", [&] { image.SetColor(Color{1, 1, 1, 1}); }, Recoloured},
        {"idle at the new size", [] {}, Kept},
    };
    // Lets the first fill happen before the counting starts; otherwise the idle step would be
    // charged with it.
    world.Frames(2);
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        const uint64_t before = ui.DrawListRebuilds(), recolours = ui.DrawListRecolors();
        s.change();
        world.Frames(1);
        EXPECT_EQ(ui.DrawListRebuilds() - before, s.paint == Refilled ? 1u : 0u);
        EXPECT_EQ(ui.DrawListRecolors() - recolours, s.paint == Recoloured ? 1u : 0u);
        // A copy, because the forced refill below writes to the list that the UI keeps.
        const DrawList kept = ui.GetDrawList();
        ui.SetDrawListWanted(true);  // marks the list stale: the next present fills it afresh
        ui.Present();
        const DrawList& fresh = ui.GetDrawList();
        // The forced fill counts as a rebuild as well, so a step that refilled the list stands at
        // two and any other at one.
        EXPECT_EQ(ui.DrawListRebuilds() - before, s.paint == Refilled ? 2u : 1u);
        EXPECT_EQ(kept.screenWidth, fresh.screenWidth);
        EXPECT_EQ(kept.screenHeight, fresh.screenHeight);
        // Compared exactly: a list that was kept or recoloured in place must equal a newly filled
        // one down to its order and colours.
        EXPECT_TRUE(kept.vertices == fresh.vertices);
        EXPECT_TRUE(kept.indices == fresh.indices);
        EXPECT_TRUE(kept.commands == fresh.commands);
    }
}

}  // namespace
}  // namespace ovelka::ui::test
