/*
 * Draws UI lists and debug lines through the renderer and compares pixels of the resulting frame
 * with expected colours. The UI tests hand the renderer a pointer to the fixture's list once and
 * then keep changing that list, so each frame shows what it holds at that moment. They run without
 * a camera, which leaves black behind the quads. The debug line test loads a camera instead and
 * counts red pixels along the middle rows.
 */
#include <gtest/gtest.h>

#include "GlSupport.h"

using namespace ovelka;
using namespace ovelka::render;
using test::Pixels;

namespace {

class UiDrawing : public test::RenderTest {
protected:
    // A rectangle of the list's pixels in one colour, textured or not, clipped to clip.
    void Quad(vec2 a, vec2 b, Color color, const ui::Image* texture = nullptr, vec4 clip = {0, 0, 1e9f, 1e9f}) {
        // Indices count from the start of the whole vertex list, so the base is read before the
        // four corners go in. A second quad has base 4 and uses the indices 4, 5, 6 and 4, 6, 7.
        const auto base = uint32_t(list.vertices.size());
        list.vertices.push_back({{a.x, a.y}, {0, 0}, color});
        list.vertices.push_back({{b.x, a.y}, {1, 0}, color});
        list.vertices.push_back({{b.x, b.y}, {1, 1}, color});
        list.vertices.push_back({{a.x, b.y}, {0, 1}, color});
        const auto first = uint32_t(list.indices.size());
        list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        // The clip is x, y, width and height in list pixels: {40, 0, 10, 64} lets x 40 to 49
        // through. The default is wide enough to cut nothing here.
        list.commands.push_back({texture, first, 6, clip});
    }
    // The size given is that of the list's own pixel grid, which may differ from the frame's; the
    // renderer scales one to the other.
    void UseList(int width, int height) {
        list.screenWidth = width;
        list.screenHeight = height;
        renderer->SetUiDrawList(&list);
        ASSERT_EQ(Load(R"({"objects": []})"), "");
        // The list alone, without a camera: said once, however many frames draw.
        world.ExpectLog(LogLevel::Warning, "Renderer: no enabled Camera on an object tagged MainCamera");
    }
    ui::DrawList list;
};

// Compares channel by channel on the 0 to 255 scale, with a difference equal to the tolerance
// still passing.
bool Near(vec3 a, vec3 b, float tolerance = 12) { return glm::all(glm::lessThanEqual(glm::abs(a - b), vec3(tolerance))); }

const vec3 kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kWhite(255), kBlack(0);

}  // namespace

TEST_F(UiDrawing, QuadsLandOnTheirPixelsFromTheTopLeft) {
    UseList(Width, Height);
    Quad({10, 10}, {30, 20}, {1, 0, 0, 1});
    Quad({35, 30}, {60, 40}, {0, 1, 0, 1}, nullptr, {40, 0, 10, 64});  // only x 40..49 shows
    Quad({10, 40}, {30, 60}, {0, 0, 1, 0.5f});                         // half over black
    const Pixels p = Frame();
    EXPECT_TRUE(Near(p.At(20, 15), kRed));
    EXPECT_TRUE(Near(p.At(10, 10), kRed)) << "top left corner included";
    EXPECT_TRUE(Near(p.At(9, 15), kBlack));
    // The quad ends at y 20, so row 19 is its last; row 21 is clearly below it.
    EXPECT_TRUE(Near(p.At(20, 21), kBlack));
    EXPECT_TRUE(Near(p.At(45, 35), kGreen));
    EXPECT_TRUE(Near(p.At(38, 35), kBlack)) << "clipped on the left";
    EXPECT_TRUE(Near(p.At(52, 35), kBlack)) << "clipped on the right";
    EXPECT_TRUE(Near(p.At(20, 50), vec3(0, 0, 128), 3)) << "blended by its opacity";
    EXPECT_EQ(renderer->Stats().drawCalls, 3) << "one per command, no 3D view without a camera";
    // Each quad is two triangles, and the clipped one still counts in full.
    EXPECT_EQ(renderer->Stats().triangles, 6);
}

TEST_F(UiDrawing, ListPixelsScaleToTheScreen) {
    // A list twice the frame's size halves its coordinates: the quad from (20, 20) to (60, 40)
    // covers x 10 to 29 and y 10 to 19 of the frame.
    UseList(Width * 2, Height * 2);
    Quad({20, 20}, {60, 40}, {1, 1, 1, 1});
    const Pixels p = Frame();
    EXPECT_TRUE(Near(p.At(11, 11), kWhite));
    EXPECT_TRUE(Near(p.At(29, 19), kWhite));
    EXPECT_TRUE(Near(p.At(31, 15), kBlack));
    EXPECT_TRUE(Near(p.At(20, 21), kBlack));
}

TEST_F(UiDrawing, TexturesFollowTheirImagesVersionAndGoWhenUnused) {
    UseList(Width, Height);
    ui::Image image;
    image.width = 2;
    image.height = 1;
    image.rgba = {0, 0, 255, 255, 255, 255, 255, 255};  // blue, white
    Quad({0, 0}, {40, 20}, {1, 1, 1, 1}, &image);
    Pixels p = Frame();
    // The two texels are centred at x 10 and x 30 of the stretched quad. Samples near the outer
    // edges stay far from the seam at x 20, and the wide tolerance leaves room for filtering.
    EXPECT_TRUE(Near(p.At(2, 10), kBlue, 40));
    EXPECT_TRUE(Near(p.At(37, 10), kWhite, 40));
    EXPECT_EQ(renderer->CachedUiTextures(), 1u);

    // The pixels change in place while the version stays, which alone must not cause a new upload.
    image.rgba = {255, 0, 0, 255, 255, 0, 0, 255};
    p = Frame();
    EXPECT_TRUE(Near(p.At(2, 10), kBlue, 40)) << "same version: the uploaded texture stays";
    ++image.version;
    p = Frame();
    EXPECT_TRUE(Near(p.At(2, 10), kRed, 40));
    EXPECT_TRUE(Near(p.At(37, 10), kRed, 40));

    list.Clear();
    Frame();
    EXPECT_EQ(renderer->CachedUiTextures(), 0u) << "an image no longer drawn lets its texture go";
}

TEST_F(UiDrawing, BadCommandsAreSkipped) {
    UseList(Width, Height);
    Quad({10, 10}, {30, 20}, {1, 0, 0, 1});
    // The list holds 6 indices at this point and 12 when it is drawn, while this command asks for
    // 600 from index 4.
    list.commands.push_back({nullptr, 4, 600, {0, 0, 1e9f, 1e9f}});  // past the end of the indices
    list.commands.push_back({nullptr, 0, 6, {50, 50, -5, 3}});       // an empty clip
    ui::Image empty;                                                // no pixels: drawn in its colour alone
    Quad({40, 10}, {60, 20}, {0, 1, 0, 1}, &empty);
    const Pixels p = Frame();
    EXPECT_TRUE(Near(p.At(20, 15), kRed));
    EXPECT_TRUE(Near(p.At(50, 15), kGreen));
    // Of the four commands only the two quads count as draw calls.
    EXPECT_EQ(renderer->Stats().drawCalls, 2);
}

namespace {
// Draws a red line across the view at the height of the eye, 3 m ahead, every frame.
struct LineMaker : Behaviour {
    void Update() override { engine().debugDraw().AddLine({-5, 0, 3}, {5, 0, 3}, {1, 0, 0, 1}); }
};

class DebugDrawing : public test::RenderTest {};

// Counts the clearly red pixels of one row; the bounds on red and green leave room for blended
// edges.
int RedAlong(const Pixels& p, int y) {
    int n = 0;
    for (int x = 0; x < p.width; ++x) n += p.At(x, y).r > 150 && p.At(x, y).g < 60;
    return n;
}
}  // namespace

TEST_F(DebugDrawing, LinesShowOnlyWhileDebugDrawingIsOn) {
    ASSERT_EQ(Load(R"({"objects": [{"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})"), "");
    // The line is added anew in each update, so it is there to be drawn as soon as drawing is
    // switched on.
    engine.scene().Find("Eye")->AddComponent<LineMaker>();
    // A line at eye height falls on the border between the two middle rows, and either may receive
    // it, so both are counted.
    EXPECT_EQ(RedAlong(Frame(), Height / 2) + RedAlong(Frame(), Height / 2 - 1), 0);
    engine.debugDraw().SetEnabled(true);
    const Pixels p = Frame();
    EXPECT_GT(RedAlong(p, Height / 2) + RedAlong(p, Height / 2 - 1), Width - 4) << "across the whole view";
    engine.debugDraw().SetEnabled(false);
}
