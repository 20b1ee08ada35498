/*
 * Draws small scenes offscreen and judges the renderer by pixels read back and by its frame
 * statistics. A test loads a scene from JSON, draws a frame through the fixture and samples a few
 * places of the 96 x 64 view, mostly by brightness and with wide limits. To study a setting it
 * replaces the process-wide default configuration, which the renderer follows at the next frame;
 * the fixture resets that default afterwards.
 */
#include <gtest/gtest.h>

#include "GlSupport.h"
#include "platform/core/Layers.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"

using namespace ovelka;
using namespace ovelka::render;
using test::Pixels;

namespace {

// The eye at the origin looking along +Z at a white wall 4 m away that fills the view; no fog.
std::string WallScene(const std::string& extra) {
    // The extra text follows the last object directly, so it must be empty or begin with a comma.
    // With no ambient light, what no lamp reaches stays black. The wall reaches 10 m each way,
    // while half of a 60 degree view spans about 2.3 m at this distance.
    return R"({"objects": [
        {"name": "Environment", "components": [{"type": "Environment", "ambientIntensity": 0, "fogDensity": 0}]},
        {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60}]},
        {"name": "Wall", "position": [0, 0, 4], "scale": [20, 20, 0.2],
         "components": [{"type": "MeshRenderer", "material": {"color": "#ffffff", "roughness": 1}}]})" +
           extra + "]}";
}

class Rendering : public test::RenderTest {};

}  // namespace

struct LightCase {
    const char* name;
    // JSON objects handed to WallScene as its extra text, hence the leading comma in each case
    // that has a light.
    const char* lights;
    bool centreLit, cornerLit;
};

class RendererLights : public test::RenderTest, public testing::WithParamInterface<LightCase> {};

TEST_P(RendererLights, LightWhatTheyReach) {
    ASSERT_EQ(Load(WallScene(GetParam().lights)), "");
    const Pixels p = Frame();
    const float centre = p.Luma(Width / 2, Height / 2), corner = p.Luma(2, 2);
    // Compares two truth values, so a bright pixel where darkness is expected fails just like the
    // reverse.
    EXPECT_EQ(centre > 40, GetParam().centreLit) << "centre " << centre;
    EXPECT_EQ(corner > 40, GetParam().cornerLit) << "corner " << corner;
    // A stricter limit for the dark cases: a centre of 30 would pass as "not over 40" though some
    // light had leaked in.
    if (!GetParam().centreLit) {
        EXPECT_LT(centre, 8);
    }
}

// The wall's face is at z = 4 - 0.1 = 3.9, so the point light at z = 2 is 1.9 m away: a range of
// 20 reaches it, 1.5 does not. The spots stand at the eye, and the narrow cone leaves the corner
// dark; turned by 180 degrees, it points away from the wall.
INSTANTIATE_TEST_SUITE_P(
    Render, RendererLights,
    testing::Values(
        LightCase{"Dark", "", false, false},
        LightCase{"PointNearTheWall", R"(, {"name": "L", "position": [0, 0, 2],
            "components": [{"type": "Light", "intensity": 3, "range": 20}]})", true, true},
        LightCase{"PointOutOfRange", R"(, {"name": "L", "position": [0, 0, 2],
            "components": [{"type": "Light", "intensity": 3, "range": 1.5}]})", false, false},
        LightCase{"DisabledLight", R"(, {"name": "L", "position": [0, 0, 2],
            "components": [{"type": "Light", "enabled": false, "intensity": 3, "range": 20}]})", false, false},
        LightCase{"SpotAtTheWall", R"(, {"name": "L", "components": [{"type": "Light", "lightType": "Spot",
            "intensity": 20, "range": 20, "spotAngle": 20, "innerSpotAngle": 10}]})", true, false},
        LightCase{"SpotTheOtherWay", R"(, {"name": "L", "rotation": [0, 180, 0], "components": [{"type": "Light",
            "lightType": "Spot", "intensity": 20, "range": 20, "spotAngle": 20}]})", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rendering, MostImportantLightsWithinTheConfiguredCount) {
    // Two lights: a strong one at the left of the wall, a weak one at the right.
    ASSERT_EQ(Load(WallScene(R"(,
        {"name": "Strong", "position": [-1.5, 0, 3.5], "components": [{"type": "Light", "intensity": 2, "range": 3}]},
        {"name": "Weak", "position": [1.5, 0, 3.5], "components": [{"type": "Light", "intensity": 1, "range": 3}]})")),
              "");
    // Each lamp is 0.4 m off the wall. From one lamp to the wall before the other it is sqrt(3 * 3
    // + 0.4 * 0.4) = 3.03 m, just past the range of 3, so each sample depends on its own lamp.
    const int left = Width / 4, right = Width * 3 / 4, y = Height / 2;
    Pixels both = Frame();
    EXPECT_GT(both.Luma(left, y), 40);
    EXPECT_GT(both.Luma(right, y), 40);
    EXPECT_EQ(renderer->Stats().lights, 2);

    // A copy of the plain configuration with one value changed, so that a difference in the
    // picture comes from the light count alone.
    auto one = std::make_shared<RenderConfig>(*test::PlainConfig());
    one->lightCount = 1;
    SetDefaultRenderConfig(one);
    Pixels first = Frame();
    EXPECT_EQ(renderer->Stats().lights, 1);
    EXPECT_GT(first.Luma(left, y), 40) << "the stronger light stays";
    EXPECT_LT(first.Luma(right, y), 8) << "the weaker one goes";
}

namespace {
// The eye above and in front of a floor, a spot light straight above the floor's centre, and a box between them.
std::string ShadowScene(bool castShadows, bool torchShadows = true) {
    // The flags go into the JSON as bare true or false. The eye, 3 m up and 3 m back, looks down
    // at 45 degrees and so straight at the floor's centre, passing below the box. Seen from the
    // torch at 4 m, the box's top at 2.3 m throws a shadow reaching 0.3 * 4 / 1.7, about 0.7 m,
    // from that centre.
    return std::string(R"({"objects": [
        {"name": "Environment", "components": [{"type": "Environment", "ambientIntensity": 0, "fogDensity": 0}]},
        {"name": "Eye", "tag": "MainCamera", "position": [0, 3, -3], "rotation": [45, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 50}]},
        {"name": "Floor", "scale": [8, 1, 8], "components": [{"type": "MeshRenderer", "mesh": "Plane",
            "material": {"color": "#ffffff", "roughness": 1}}]},
        {"name": "Torch", "position": [0, 4, 0], "rotation": [90, 0, 0], "components": [{"type": "Light",
            "lightType": "Spot", "intensity": 30, "range": 10, "spotAngle": 70, "innerSpotAngle": 60, "shadows": )") +
           (torchShadows ? "true" : "false") + R"(}]},
        {"name": "Box", "position": [0, 2, 0], "scale": [0.6, 0.6, 0.6], "components": [{"type": "MeshRenderer",
            "castShadows": )" +
           (castShadows ? "true" : "false") + "}]}]}";
}
}  // namespace

struct ShadowCase {
    const char* name;
    int shadowMapSize;
    // The first two go into the scene; the last is the expected result.
    bool castShadows, torchShadows, shadowed;
};

class RendererShadows : public test::RenderTest, public testing::WithParamInterface<ShadowCase> {};

TEST_P(RendererShadows, BoxUnderTheTorchShadowsTheFloor) {
    const ShadowCase& c = GetParam();
    // Replaces the 512 default from the fixture's setup before a frame is drawn.
    SetDefaultRenderConfig(test::PlainConfig(c.shadowMapSize));
    ASSERT_EQ(Load(ShadowScene(c.castShadows, c.torchShadows)), "");
    const Pixels p = Frame();
    // The floor's centre is the middle of the view; the lit floor beside the shadow is a fifth of the view lower.
    const float centre = p.Luma(Width / 2, Height / 2), beside = p.Luma(Width / 2, Height / 2 + Height / 5);
    EXPECT_GT(beside, 40) << "the torch lights the floor";
    // The two limits leave a gap: with 100 beside it, the centre must be below 20 in shadow and
    // above 60 without. A half-dark centre fails either way.
    if (c.shadowed) {
        EXPECT_LT(centre, beside * 0.2f) << "centre " << centre << ", beside " << beside;
    } else {
        EXPECT_GT(centre, beside * 0.6f) << "centre " << centre << ", beside " << beside;
    }
    // The map size follows the configuration even if no light uses the map. The floor counts as a
    // caster as well, so there are 2 with the box and 1 without it; with no map or no shadowing
    // torch there are 0.
    EXPECT_EQ(renderer->Stats().shadowMapSize, c.shadowMapSize);
    EXPECT_EQ(renderer->Stats().shadowCasters, c.shadowMapSize && c.torchShadows ? (c.castShadows ? 2 : 1) : 0);
}

// The first case has all it takes for a shadow. Each of the others takes away one condition: the
// box's flag, the map or the torch's flag.
INSTANTIATE_TEST_SUITE_P(Render, RendererShadows,
                         testing::Values(ShadowCase{"Shadowed", 512, true, true, true},
                                         ShadowCase{"BoxCastsNone", 512, false, true, false},
                                         ShadowCase{"NoShadowMap", 0, true, true, false},
                                         ShadowCase{"TorchWithoutShadows", 512, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rendering, FogFadesDistantThingsIntoItsColour) {
    // The boxes glow by themselves, so no lamp affects their brightness. Their centres lie equally
    // far from the axis, 1 / 3 and 6 / 18, so they show on opposite sides at the same offset while
    // one is six times as distant.
    const auto scene = [](float density) {
        return R"({"objects": [
            {"name": "Environment", "components": [{"type": "Environment", "ambientIntensity": 0,
                "fogColor": [0.2, 0.2, 0.2], "fogDensity": )" +
               std::to_string(density) + R"(}]},
            {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera", "far": 100}]},
            {"name": "Near", "position": [-1, 0, 3], "components": [{"type": "MeshRenderer",
                "material": {"color": "#000000", "emission": [1, 1, 1]}}]},
            {"name": "Far", "position": [6, 0, 18], "scale": [3, 3, 3], "components": [{"type": "MeshRenderer",
                "material": {"color": "#000000", "emission": [1, 1, 1]}}]}]})";
    };
    // Where each box shows: left of the centre, and right of it.
    const int nearX = Width / 2 - 16, farX = Width / 2 + 16, y = Height / 2;
    ASSERT_EQ(Load(scene(0)), "");
    const Pixels clear = Frame();
    EXPECT_NEAR(clear.Luma(nearX, y), clear.Luma(farX, y), 3) << "without fog, distance changes nothing";
    // Nothing is drawn in this corner, so it shows the background, which has the fog's colour even
    // at density 0.
    const float background = clear.Luma(2, 2);

    // The first scene goes before the next is loaded, so that there are not two eyes, two
    // environments and two sets of boxes.
    engine.scene().UnloadAllButSurvivors();
    ASSERT_EQ(Load(scene(0.15f)), "");
    const Pixels foggy = Frame();
    const float fogged = foggy.Luma(2, 2);
    EXPECT_NEAR(fogged, background, 1) << "where nothing is drawn, the fog's colour shows";
    EXPECT_GT(background, 20);
    // The fog is a dark grey and the boxes glow white, so fading into it means getting darker.
    EXPECT_GT(foggy.Luma(nearX, y), foggy.Luma(farX, y) + 30);
    EXPECT_NEAR(foggy.Luma(farX, y), fogged, 30) << "the far box is nearly lost in the fog";
}

namespace {
// A dark box in the middle of the view, 10 % of its width, outlined in green.
const char* kOutlined = R"({"objects": [
    {"name": "Environment", "components": [{"type": "Environment", "ambientIntensity": 0, "fogDensity": 0}]},
    {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60}]},
    {"name": "Chest", "position": [0, 0, 4], "components": [
        {"type": "Outline", "outlineWidth": 3, "outlineColor": [0, 1, 0]}, {"type": "MeshRenderer"}]}]})";

// Green pixels in a row of the view.
int GreenAlong(const Pixels& p, int y) {
    // Asks for strong green with little red and blue, so grey, white and black pixels do not
    // count. The result takes in both sides of an object.
    int n = 0;
    for (int x = 0; x < p.width; ++x) {
        const vec3 c = p.At(x, y);
        if (c.g > 120 && c.r < 60 && c.b < 60) ++n;
    }
    return n;
}
}  // namespace

TEST_F(Rendering, OutlineDrawsAroundItsObjectWhileShown) {
    ASSERT_EQ(Load(kOutlined), "");
    auto* outline = engine.scene().FindObjectOfType<Outline>();
    const int y = Height / 2;
    Pixels p = Frame();
    const int lit = GreenAlong(p, y);
    // The count covers both sides, so 4 to 10 pixels mean 2 to 5 a side.
    EXPECT_GE(lit, 4) << "a line each side of the box";
    EXPECT_LE(lit, 10);
    // The scene has no light, so the box itself is black and any green here would come from the
    // outline.
    EXPECT_LT(p.At(Width / 2, y).g, 30) << "not over the object itself";
    EXPECT_LT(p.At(4, y).g, 30) << "not far away";

    outline->SetOutlineWidth(0);
    EXPECT_EQ(GreenAlong(Frame(), y), 0);
    outline->SetOutlineWidth(6);
    EXPECT_GT(GreenAlong(Frame(), y), lit) << "wider";
    // The width is still 6 here, so it is the disabled component that takes the outline away.
    outline->SetEnabled(false);
    EXPECT_EQ(GreenAlong(Frame(), y), 0);
}

TEST_F(Rendering, OutlineTakesNewChildrenAtItsRefresh) {
    ASSERT_EQ(Load(kOutlined), "");
    auto* outline = engine.scene().FindObjectOfType<Outline>();
    // The first frame makes the renderer collect what the outline covers and clear the refresh
    // flag; the steps below depend on that list being there already.
    Frame();
    EXPECT_FALSE(outline->NeedsRefresh()) << "the renderer collected the outline's renderers";
    GameObject& chest = outline->gameObject();
    GameObject& lid = engine.scene().CreateObject("Lid", &chest.transform());
    // One unit above the chest's centre: both are unit cubes, so the lid sits right on top.
    lid.transform().SetLocalPosition({0, 1.0f, 0});
    lid.AddComponent<MeshRenderer>();
    const int lidRow = Height / 2 - 15;  // through the lid, above the chest's outline
    EXPECT_EQ(GreenAlong(Frame(), lidRow), 0) << "not before the refresh";
    // Attaching a child with a renderer did not raise the flag, as the frame before shows. Code
    // that does so has to set it for the outline to take the child in.
    outline->SetNeedsRefresh(true);
    EXPECT_GE(GreenAlong(Frame(), lidRow), 4);
    EXPECT_FALSE(outline->NeedsRefresh());
}

// The eye carries a red box that reaches into the white wall and one wholly behind the wall's face; a third red box
// behind the face stands on its own.
TEST_F(Rendering, ALayerDrawnLastShowsWhatTheCameraCarriesOverTheWorld) {
    const std::string red = R"("material": {"color": "#000000", "emission": [1, 0, 0]})";
    // The wall fills z from 3.9 to 4.1. Item runs from 3.6 to 4.2 and so sticks out 0.3 in front;
    // Sunk and Placed run from 4.2 to 4.4, wholly behind it. Red comes from emission, so it needs
    // no lamp.
    ASSERT_EQ(Load(R"({"objects": [
        {"name": "Environment", "components": [{"type": "Environment", "ambientIntensity": 0.5, "fogDensity": 0}]},
        {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60}], "children": [
            {"name": "Item", "position": [0.25, 0, 3.9], "scale": [0.3, 0.3, 0.6], "children": [
                {"name": "Part", "components": [{"type": "MeshRenderer", )" + red + R"(}]}]},
            {"name": "Sunk", "position": [-0.25, 0, 4.3], "scale": [0.3, 0.3, 0.2],
             "components": [{"type": "MeshRenderer", )" + red + R"(}]}]},
        {"name": "Placed", "position": [0, 0.5, 4.3], "scale": [0.3, 0.4, 0.2],
         "components": [{"type": "MeshRenderer", )" + red + R"(}]},
        {"name": "Wall", "position": [0, 0, 4], "scale": [20, 20, 0.2],
         "components": [{"type": "MeshRenderer", "material": {"color": "#ffffff", "roughness": 1}}]}]})"),
              "");
    const auto redAt = [](const Pixels& p, int x, int y) {
        const vec3 c = p.At(x, y);
        return c.r > 120 && c.g < 60;
    };
    // Four pixels either side of the centre fall on the two carried boxes, which sit 0.25 to the
    // right and left of the axis.
    const int item = Width / 2 + 4, sunk = Width / 2 - 4, y = Height / 2;
    const auto placedShows = [&](const Pixels& p) {  // above or below the centre, whichever way rows run
        return redAt(p, Width / 2, y - 6) || redAt(p, Width / 2, y + 6);
    };
    Pixels p = Frame();
    EXPECT_TRUE(redAt(p, item, y)) << "its front pokes out of the wall";
    EXPECT_FALSE(redAt(p, sunk, y)) << "wholly behind the wall's face";
    EXPECT_FALSE(placedShows(p));
    // Placed gets the layer as well, so it differs from Sunk in not being a child of the eye: the
    // layer alone must not bring it in front of the wall.
    for (auto& o : engine.scene().Objects())
        if (o->Name() == "Item" || o->Name() == "Sunk" || o->Name() == "Placed") o->SetLayer(layer::PickedItem);
    // Takes a bit mask with one bit for each layer, hence the shift. It applies from the next
    // frame.
    renderer->DrawLayersLast(1u << layer::PickedItem);
    p = Frame();
    EXPECT_TRUE(redAt(p, item, y));
    EXPECT_TRUE(redAt(p, sunk, y)) << "carried, drawn after the world, over the wall";
    EXPECT_FALSE(placedShows(p)) << "not carried: hidden by the wall as before";
    EXPECT_FALSE(redAt(p, 4, y)) << "the wall elsewhere";
}

TEST_F(Rendering, CullsWhatTheCameraCannotSee) {
    // Two of the six boxes and spheres can be seen. The rest fail for one reason each: behind the
    // eye, beyond the far distance of 30, renderer disabled, object inactive.
    ASSERT_EQ(Load(R"({"objects": [
        {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera", "far": 30}]},
        {"name": "A", "position": [0, 0, 5], "components": [{"type": "MeshRenderer"}]},
        {"name": "B", "position": [1, 0, 5], "components": [{"type": "MeshRenderer", "mesh": "Sphere"}]},
        {"name": "Behind", "position": [0, 0, -5], "components": [{"type": "MeshRenderer"}]},
        {"name": "Too far", "position": [0, 0, 40], "components": [{"type": "MeshRenderer"}]},
        {"name": "Off", "position": [0, 0, 6], "components": [{"type": "MeshRenderer", "enabled": false}]},
        {"name": "Hidden", "active": false, "position": [0, 0, 6], "components": [{"type": "MeshRenderer"}]}]})"),
              "");
    Frame();
    const RenderStats& s = renderer->Stats();
    EXPECT_EQ(s.meshes, 2);
    // Taken from the mesh itself, so a finer or coarser sphere does not break the test. The 12
    // below is the box, six sides of two triangles.
    const int sphere = int(BuildPrimitive(Primitive::Sphere).indices.size() / 3);
    EXPECT_EQ(s.triangles, 12 + sphere + 1) << "the two meshes and the post pass's one triangle";
    // One call for each of the two meshes and one for the post pass; with no light in the scene
    // there is no shadow pass to add more.
    EXPECT_EQ(s.drawCalls, 3);
}

TEST_F(Rendering, WhileTheEngineIsPausedTheSceneIsNotDrawnAgain) {
    ASSERT_EQ(Load(R"({"objects": [
        {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Lamp", "position": [0, 2, 0], "components": [{"type": "Light", "intensity": 3, "range": 20}]},
        {"name": "A", "position": [0, 0, 5], "components": [{"type": "MeshRenderer"}]}]})"),
              "");
    const Pixels before = Frame();
    ASSERT_EQ(renderer->Stats().meshes, 1);
    engine.SetPaused(PauseReason::Menu, true);
    // The box is moved so that a redraw would show: had it stayed, equal pixels would prove
    // nothing.
    engine.scene().Find("A")->transform().SetPosition(vec3(2, 0, 5));  // nothing moves while paused, but a test can
    for (int frame = 0; frame < 3; ++frame) {
        const Pixels paused = Frame();
        EXPECT_EQ(renderer->Stats().meshes, 0) << "the 3D view is kept";
        EXPECT_EQ(renderer->Stats().drawCalls, 1) << "only the post pass composes it";
        // Every byte can be compared because the plain configuration has film grain off; grain
        // would change the picture on each frame.
        EXPECT_EQ(paused.rgba, before.rgba);
    }
    // The move made during the pause must show in the first frame after it, so the kept view may
    // not be reused any longer.
    engine.SetPaused(PauseReason::Menu, false);
    const Pixels after = Frame();
    EXPECT_EQ(renderer->Stats().meshes, 1);
    EXPECT_NE(after.rgba, before.rgba) << "drawn again where the box is now";
}

TEST_F(Rendering, FollowsTheDefaultConfigurationAsItChanges) {
    ASSERT_EQ(Load(WallScene("")), "");
    auto half = std::make_shared<RenderConfig>(*test::PlainConfig(256));
    half->resolutionScale = 0.5f;
    SetDefaultRenderConfig(half);
    Frame();
    // The scene is drawn at 96 * 0.5 = 48 by 64 * 0.5 = 32; the target keeps its full size.
    EXPECT_EQ(renderer->Stats().sceneWidth, Width / 2);
    EXPECT_EQ(renderer->Stats().sceneHeight, Height / 2);
    EXPECT_EQ(renderer->Stats().shadowMapSize, 256);
    // Compares addresses: the renderer must use the very object set as the default.
    EXPECT_EQ(&renderer->Config(), half.get());

    auto loaded = LoadRenderConfig(OVELKA_ASSET_DIR, "render/High.json");
    ASSERT_TRUE(loaded) << loaded.Error();
    RenderConfigRef high = *loaded;
    SetDefaultRenderConfig(high);
    Frame();
    // The full width holds as long as the High asset has a resolution scale of 1. The map size and
    // samples are compared with the loaded file, so they may be tuned there; the samples also need
    // a context that grants as many.
    EXPECT_EQ(renderer->Stats().sceneWidth, Width);
    EXPECT_EQ(renderer->Stats().shadowMapSize, high->shadowMapSize);
    EXPECT_EQ(renderer->Stats().samples, high->multisampling);
    EXPECT_EQ(renderer->Config().name, "High");
}

TEST_F(Rendering, VignetteDarkensTheCornersAndGrainVariesThePixels) {
    // An evenly glowing wall.
    ASSERT_EQ(Load(R"({"objects": [
        {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Wall", "position": [0, 0, 4], "scale": [20, 20, 0.2], "components": [{"type": "MeshRenderer",
            "material": {"color": "#000000", "emission": [0.3, 0.3, 0.3]}}]}]})"),
              "");
    Pixels plain = Frame();
    // Shows that the wall is even before any effect is on, so that a darker corner later can be
    // put down to the vignette.
    EXPECT_NEAR(plain.Luma(1, 1), plain.Luma(Width / 2, Height / 2), 2);

    auto effects = std::make_shared<RenderConfig>(*test::PlainConfig());
    effects->vignette = true;
    SetDefaultRenderConfig(effects);
    Pixels vignetted = Frame();
    EXPECT_LT(vignetted.Luma(1, 1), vignetted.Luma(Width / 2, Height / 2) * 0.7f);
    // The vignette must leave the centre as it was; darkening the whole view would meet the check
    // above too.
    EXPECT_NEAR(vignetted.Luma(Width / 2, Height / 2), plain.Luma(Width / 2, Height / 2), 3);

    // Copied from the plain configuration and not from the one above, so the vignette is off
    // again.
    auto grain = std::make_shared<RenderConfig>(*test::PlainConfig());
    grain->filmGrain = true;
    SetDefaultRenderConfig(grain);
    // Two frames of an unchanged scene: what differs between them is the grain.
    Pixels grainy = Frame();
    Pixels next = Frame();
    int changed = 0, differentNeighbours = 0;
    // Each comparison adds 0 or 1 over 40 pixels, so the limits ask for more than half. The one
    // checks change over time, the other change from pixel to pixel, which a flicker of the whole
    // view would not give.
    for (int x = 20; x < 60; ++x) {
        changed += grainy.At(x, 30) != next.At(x, 30);
        differentNeighbours += grainy.At(x, 30) != grainy.At(x + 1, 30);
    }
    EXPECT_GT(changed, 20) << "the grain moves from frame to frame";
    EXPECT_GT(differentNeighbours, 20);
}

TEST_F(Rendering, WithoutAMainCameraTheViewIsBlackAndOneWarningSaysWhy) {
    // Added before the first frame, which may already bring the warning. The test keeps its own
    // reference to read the messages afterwards.
    auto log = std::make_shared<MemoryLogSink>();
    engine.log().AddSink(log);
    ASSERT_EQ(Load(R"({"objects": [{"name": "Box", "position": [0, 0, 4], "components": [{"type": "MeshRenderer",
        "material": {"emission": [1, 1, 1]}}]}]})"),
              "");
    Pixels p;
    // Three frames and a count of exactly 1 below: the warning must not come again with each
    // frame. The box glows white, so it would show in the middle if it were drawn.
    for (int i = 0; i < 3; ++i) p = Frame();
    EXPECT_EQ(p.At(Width / 2, Height / 2), vec3(0));
    EXPECT_EQ(log->Count("Renderer: no enabled Camera on an object tagged MainCamera; nothing 3D is drawn"), 1u);
    EXPECT_EQ(renderer->Stats().meshes, 0);
}
