/*
 * Checks the render components through their data and maths, without drawing a picture.
 * SceneFixture supplies the engine and Load, which takes scene JSON and returns an error text,
 * empty on success, so good scenes are compared with "". The first tests follow values from JSON
 * into components, back out again, and into error messages. The later ones call the calculations
 * directly: light intensity over time, camera matrices, the renderers an outline collects, and
 * frustum culling with screen rectangles.
 */
#include <gtest/gtest.h>

#include "SceneSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"

using namespace ovelka;
using namespace ovelka::render;

namespace {
class RenderComponents : public testing::Test, protected test::SceneFixture {};
}  // namespace

TEST_F(RenderComponents, LoadFromSceneFiles) {
    ASSERT_EQ(Load(R"({"objects": [
        {"name": "Environment", "components": [{"type": "Environment", "ambientIntensity": 0.2, "fogDensity": 0.5,
                                                 "fogColor": "#102030", "exposure": 2}]},
        {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 70, "near": 0.1, "far": 50}],
         "children": [{"name": "Torch", "components": [
            {"type": "Light", "lightType": "Spot", "color": [1, 0.5, 0.25], "intensity": 4, "range": 12,
             "spotAngle": 35, "innerSpotAngle": 10, "shadows": true, "flicker": 0.3, "flickerSpeed": 2}]}]},
        {"name": "Crate", "components": [
            {"type": "MeshRenderer", "mesh": "Cylinder", "castShadows": false,
             "material": {"color": "#ff8000", "roughness": 0.25, "emission": [0, 1, 0], "emissionIntensity": 3,
                          "surface": "Stone", "tiling": 2}},
            {"type": "Outline", "outlineWidth": 5, "outlineColor": [0, 1, 0], "needsRefresh": false}]}
    ]})"),
              "");
    Scene& s = engine.scene();
    auto* env = s.FindObjectOfType<Environment>();
    ASSERT_TRUE(env);
    EXPECT_FLOAT_EQ(env->AmbientIntensity(), 0.2f);
    EXPECT_FLOAT_EQ(env->FogDensity(), 0.5f);
    // Hex colours are split into bytes and divided by 255: the last pair of #102030 is 0x30 = 48,
    // so blue is about 0.188.
    EXPECT_NEAR(env->FogColor().b, 0x30 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(env->Exposure(), 2);

    Camera* camera = Camera::Main(s);
    ASSERT_TRUE(camera);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 70);
    EXPECT_FLOAT_EQ(camera->Near(), 0.1f);
    EXPECT_FLOAT_EQ(camera->Far(), 50);

    // The torch is a child of the camera object, so finding it also shows that nested children are
    // loaded with their components.
    auto* torch = s.FindObjectOfType<Light>();
    ASSERT_TRUE(torch);
    EXPECT_EQ(torch->Type(), LightType::Spot);
    // The file gives three numbers; the missing alpha becomes 1.
    EXPECT_EQ(torch->LightColor(), (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_FLOAT_EQ(torch->Intensity(), 4);
    EXPECT_FLOAT_EQ(torch->Range(), 12);
    EXPECT_FLOAT_EQ(torch->SpotAngle(), 35);
    EXPECT_FLOAT_EQ(torch->InnerSpotAngle(), 10);
    EXPECT_TRUE(torch->Shadows());
    EXPECT_FLOAT_EQ(torch->Flicker(), 0.3f);

    auto* crate = s.FindObjectOfType<MeshRenderer>();
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->Mesh(), Primitive::Cylinder);
    EXPECT_FALSE(crate->CastShadows());
    const Material& m = crate->Material();
    EXPECT_EQ(m.color, (Color{1, 128 / 255.0f, 0, 1}));
    EXPECT_FLOAT_EQ(m.roughness, 0.25f);
    EXPECT_EQ(m.emission, (Color{0, 1, 0, 1}));
    EXPECT_FLOAT_EQ(m.emissionIntensity, 3);
    EXPECT_EQ(m.surface, Surface::Stone);
    EXPECT_FLOAT_EQ(m.tiling, 2);

    auto* outline = s.FindObjectOfType<Outline>();
    ASSERT_TRUE(outline);
    EXPECT_FLOAT_EQ(outline->OutlineWidth(), 5);
    EXPECT_EQ(outline->OutlineColor(), (Color{0, 1, 0, 1}));
    // The file's false wins over the raised flag that an Outline otherwise starts with.
    EXPECT_FALSE(outline->NeedsRefresh());
}

TEST_F(RenderComponents, MaterialWritesWhatItReads) {
    ASSERT_EQ(Load(R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer",
        "material": {"color": [0.5, 0.25, 1, 1], "roughness": 0.5, "surface": "Wood", "tiling": 3}}]}]})"),
              "");
    auto* a = engine.scene().FindObjectOfType<MeshRenderer>();
    const FieldInfo* field = a->Type()->FindField("material");
    ASSERT_TRUE(field);
    // The material goes out through the same field description that reads it, and the text is then
    // loaded into a second object, so a key lost or renamed on either side shows up as a
    // difference.
    const Json written = field->write(*a);
    ASSERT_EQ(Load(R"({"objects": [{"name": "B", "components": [{"type": "MeshRenderer", "material": )" +
                   written.dump() + "}]}]}"),
              "");
    // Looked up by name because the scene now holds two MeshRenderers; A stays loaded for the
    // comparison.
    auto* b = engine.scene().Find("B")->GetComponent<MeshRenderer>();
    EXPECT_EQ(b->Material(), a->Material());
    // Equality alone would also hold if both materials had lost their surface, so the value itself
    // is checked once.
    EXPECT_EQ(b->Material().surface, Surface::Wood);
}

// One broken component: its JSON, placed into an object named Lamp, and a part of the error text
// it must cause.
struct BadField {
    const char* component;
    const char* expected;
};

class RenderComponentErrors : public testing::TestWithParam<BadField> {};

TEST_P(RenderComponentErrors, NameTheObjectAndTheField) {
    test::SceneFixture f;
    const std::string error =
        f.Load(std::string(R"({"objects": [{"name": "Lamp", "components": [)") + GetParam().component + "]}]}");
    // Only parts of the message are matched, so the wording around the object's name and the field
    // may change freely.
    EXPECT_NE(error.find("object 'Lamp'"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
    EXPECT_EQ(f.engine.scene().Find("Lamp"), nullptr) << "nothing of a failed file remains";
}

// The cases cover unknown enum values, an unknown key, wrong JSON types and numbers out of range.
// Roughness may reach both ends of 0..1, while tiling must be above 0, so 0 itself is refused.
INSTANTIATE_TEST_SUITE_P(
    Render, RenderComponentErrors,
    testing::Values(
        BadField{R"({"type": "MeshRenderer", "mesh": "Cone"})", "field 'MeshRenderer.mesh': unknown value 'Cone'"},
        BadField{R"({"type": "MeshRenderer", "material": {"colour": "#fff"}})", "unknown material key 'colour'"},
        BadField{R"({"type": "MeshRenderer", "material": {"roughness": "rough"}})",
                 "field 'MeshRenderer.material': key 'roughness': expected a number"},
        BadField{R"({"type": "MeshRenderer", "material": {"roughness": 1.5}})", "key 'roughness': expected 0..1"},
        BadField{R"({"type": "MeshRenderer", "material": {"surface": "Marble"}})",
                 "key 'surface': unknown value 'Marble' (one of: None, Plaster, Wood, Stone)"},
        BadField{R"({"type": "MeshRenderer", "material": {"tiling": 0}})", "key 'tiling': expected a number above 0"},
        BadField{R"({"type": "MeshRenderer", "material": "wood"})", "expected a material object"},
        BadField{R"({"type": "Light", "lightType": "Sun"})", "field 'Light.lightType': unknown value 'Sun'"},
        BadField{R"({"type": "Outline", "outlineColor": "green"})", "field 'Outline.outlineColor'"}));

TEST(LightFlicker, DipsWithinItsDepthTheSameWayEachRun) {
    test::SceneFixture f;
    ASSERT_EQ(f.Load(R"({"objects": [
        {"name": "Steady", "components": [{"type": "Light", "intensity": 2}]},
        {"name": "Candle", "components": [{"type": "Light", "intensity": 2, "flicker": 0.5, "flickerSpeed": 6}]},
        {"name": "Other", "components": [{"type": "Light", "intensity": 2, "flicker": 0.5, "flickerSpeed": 6}]}
    ]})"),
              "");
    const Light* steady = f.engine.scene().Find("Steady")->GetComponent<Light>();
    const Light* candle = f.engine.scene().Find("Candle")->GetComponent<Light>();
    const Light* other = f.engine.scene().Find("Other")->GetComponent<Light>();
    // The starting bounds lie far outside the possible intensities, so the first sample replaces
    // both.
    float lo = 1e9f, hi = -1e9f, apart = 0;
    for (int i = 0; i < 600; ++i) {
        // 600 samples at 60 a second cover ten seconds of flicker.
        const double t = i / 60.0;
        EXPECT_FLOAT_EQ(steady->IntensityAt(t), 2);
        const float v = candle->IntensityAt(t);
        // Flicker is a share of the intensity and only takes away: 2 * (1 - 0.5) = 1 is the lowest
        // value and 2 the highest. The small margins allow for float rounding.
        EXPECT_GE(v, 1.0f - 1e-5f);
        EXPECT_LE(v, 2.0f + 1e-5f);
        EXPECT_EQ(v, candle->IntensityAt(t)) << "the same moment, the same intensity";
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        // Both candles have identical settings, so their difference must come from something other
        // than the fields in the file.
        apart = std::max(apart, std::abs(v - other->IntensityAt(t)));
    }
    EXPECT_GT(hi - lo, 0.4f) << "it flickers visibly";
    EXPECT_GT(apart, 0.2f) << "two candles do not flicker in step";
}

TEST(CameraMatrices, FollowTheEngineAxes) {
    test::SceneFixture f;
    GameObject& eye = f.engine.scene().CreateObject("Eye");
    eye.SetTag("MainCamera");
    auto* camera = eye.AddComponent<Camera>();
    camera->SetFieldOfView(90);
    camera->SetClipPlanes(0.1f, 100);
    eye.transform().SetPosition({1, 2, 3});
    eye.transform().SetEulerAngles({0, 90, 0});  // looking along +X
    // Matrices apply from right to left: world to view first, then view to clip space. The
    // argument 2 is the aspect ratio, width over height.
    const mat4 viewProj = camera->ProjectionMatrix(2.0f) * camera->ViewMatrix();
    auto ndc = [&](vec3 p) {
        const vec4 c = viewProj * vec4(p, 1);
        // Dividing by w turns clip space into -1..1 coordinates, with 0, 0 at the middle of the
        // view.
        return vec3(c) / c.w;
    };
    const vec3 ahead = ndc({6, 2, 3});
    EXPECT_NEAR(ahead.x, 0, 1e-5f);
    EXPECT_NEAR(ahead.y, 0, 1e-5f);
    EXPECT_GT(ahead.z, -1);
    EXPECT_LT(ahead.z, 1);
    // Half of 90 degrees has a tangent of 1, so 5 m ahead the view reaches 5 m up, from y = 2 to
    // 7. With aspect 2 it reaches 10 m sideways, from z = 3 to -7.
    EXPECT_NEAR(ndc({6, 7, 3}).y, 1, 1e-4f) << "the top of a 90 degree view at 5 m is 5 m up";
    EXPECT_NEAR(ndc({6, 2, -7}).x, 1, 1e-4f) << "right is -Z when looking along +X, twice as wide";
    EXPECT_LT(ndc({6, 2, 3}).z, ndc({50, 2, 3}).z) << "farther is deeper";

    // Main needs both the tag and an enabled camera; each is taken away in turn, with the other in
    // place, and null is the answer when none qualifies.
    EXPECT_EQ(Camera::Main(f.engine.scene()), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(f.engine.scene()), nullptr);
    camera->SetEnabled(true);
    eye.SetTag("Untagged");
    EXPECT_EQ(Camera::Main(f.engine.scene()), nullptr);
}

TEST(OutlineRefresh, CollectsTheRenderersOfItsActiveTreeWhenRaised) {
    test::SceneFixture f;
    ASSERT_EQ(f.Load(R"({"objects": [{"name": "Chest", "components": [{"type": "Outline"}, {"type": "MeshRenderer"}],
        "children": [{"name": "Lid", "components": [{"type": "MeshRenderer"}]},
                     {"name": "Hidden", "active": false, "components": [{"type": "MeshRenderer"}]}]}]})"),
              "");
    GameObject* chest = f.engine.scene().Find("Chest");
    auto* outline = chest->GetComponent<Outline>();
    EXPECT_TRUE(outline->NeedsRefresh()) << "raised until first collected";
    outline->RefreshIfNeeded();
    EXPECT_FALSE(outline->NeedsRefresh());
    // The chest's own renderer and the lid's; the inactive child is left out.
    ASSERT_EQ(outline->Renderers().size(), 2u);
    EXPECT_EQ(outline->Renderers()[0].Get(), chest->GetComponent<MeshRenderer>());

    // Created as a child of the chest, so the next collection has something new to find.
    GameObject& handle = f.engine.scene().CreateObject("Handle", &chest->transform());
    handle.AddComponent<MeshRenderer>();
    outline->RefreshIfNeeded();
    EXPECT_EQ(outline->Renderers().size(), 2u) << "nothing changes while the flag is down";
    outline->SetNeedsRefresh(true);
    outline->RefreshIfNeeded();
    EXPECT_EQ(outline->Renderers().size(), 3u);

    EXPECT_TRUE(outline->Shows());
    outline->SetOutlineWidth(0);
    EXPECT_FALSE(outline->Shows());
    // The width is put back first, so that the last check fails to show for one reason only, the
    // disabled component.
    outline->SetOutlineWidth(3);
    outline->SetEnabled(false);
    EXPECT_FALSE(outline->Shows());
}

TEST(FrustumCulling, KeepsWhatTheViewMayShow) {
    const mat4 viewProj = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.1f, 20.0f);  // at the origin, +Z
    const Frustum frustum(viewProj);
    // At 5 m a 60 degree view reaches 5 * tan 30 = 2.89 m to each side. The box at x = 3.2 has its
    // centre outside but starts at 2.7, so it must be kept. The others lie behind the eye, beyond
    // the far plane at 20, or well to the side, except the box ahead and the one around the eye.
    struct Case {
        vec3 center;
        bool visible;
    } cases[] = {{{0, 0, 5}, true},   {{0, 0, -5}, false}, {{0, 0, 30}, false}, {{10, 0, 5}, false},
                 {{3.2f, 0, 5}, true}, {{0, -9, 5}, false}, {{0, 0, 0}, true}};
    for (auto& c : cases) {
        const Bounds box{c.center - vec3(0.5f), c.center + vec3(0.5f)};
        EXPECT_EQ(frustum.Intersects(box), c.visible) << c.center.x << ", " << c.center.y << ", " << c.center.z;
    }
    // The scale applies before the translation: -0.5 becomes -1, then z moves by 5 to 4. The
    // opposite order would scale the offset as well.
    const Bounds moved = Bounds{vec3(-0.5f), vec3(0.5f)}.Transformed(glm::translate(mat4(1), vec3(0, 0, 5)) *
                                                                       glm::scale(mat4(1), vec3(2)));
    EXPECT_EQ(moved.min, vec3(-1, -1, 4));
    EXPECT_EQ(moved.max, vec3(1, 1, 6));
    // The rectangle holds the left and top edges, then the right and bottom ones, in pixels. The
    // near face at z = 4 sets its size: 1 / (4 * tan 30) = 0.433 of the half width, so x runs from
    // about 28.3 to 71.7.
    const vec4 rect = ScreenRect(moved, viewProj, {100, 100});
    EXPECT_GT(rect.x, 0);
    EXPECT_LT(rect.z, 100);
    EXPECT_NEAR(rect.x + rect.z, 100, 1e-3f) << "centred";
    // Some corners lie behind the eye, where dividing by a negative w would mirror them, so such a
    // box gets the full screen instead of a projected rectangle.
    EXPECT_EQ(ScreenRect(Bounds{vec3(-1), vec3(1)}, viewProj, {100, 100}), vec4(0, 0, 100, 100))
        << "a box around the eye covers everything";
}
