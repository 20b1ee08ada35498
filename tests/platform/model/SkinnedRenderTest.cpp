// The GPU's skinning: the two-joint strip drawn unbent and bent shows where the CPU's skinning puts it.
#include <gtest/gtest.h>

#include "../gltf/GlbBuilder.h"
#include "../render/GlSupport.h"
#include "platform/core/GameObject.h"
#include "platform/gltf/GltfReader.h"
#include "platform/model/Model.h"
#include "platform/render/Camera.h"
#include "platform/render/Outline.h"

namespace ovelka::model {
namespace {

class SkinnedRender : public test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        // A camera 4 m along -X looking at the strip, which glows so that no light is needed.
        ASSERT_EQ(Load(R"({"name": "Strip", "objects": [
                           {"name": "Camera", "tag": "MainCamera", "position": [-4, 1, 0], "rotation": [0, 90, 0],
                            "components": [{"type": "Camera", "fieldOfView": 60, "near": 0.1, "far": 20}]}]})"),
                  "");
        gltf::test::Glb g = gltf::test::TwoJointStrip();
        g.json["materials"] = {{{"name", "Glow"}, {"emissiveFactor", {1, 1, 1}}, {"doubleSided", true}}};
        g.json["meshes"][0]["primitives"][0]["material"] = 0;
        const auto bytes = g.Bytes();
        auto [data, error] = gltf::ReadGlb(bytes.data(), bytes.size(), "models/Strip.glb");
        ASSERT_TRUE(data) << error;
        GameObject& o = engine.scene().CreateObject("Strip");
        model = o.AddComponent<Model>();
        model->SetModel(data);
        engine.scene().CommitBatch();
    }
    // The pixel (from the top left) where a world point appears.
    glm::ivec2 PixelOf(vec3 world) {
        render::Camera* camera = render::Camera::Main(engine.scene());
        const vec4 clip = camera->ProjectionMatrix(float(Width) / Height) * camera->ViewMatrix() * vec4(world, 1);
        const vec2 ndc = vec2(clip) / clip.w;
        return {int((ndc.x * 0.5f + 0.5f) * Width), int((0.5f - ndc.y * 0.5f) * Height)};
    }
    // Whether the pixel where a world point appears is lit by the strip.
    bool Shows(const test::Pixels& p, vec3 world) {
        const glm::ivec2 at = PixelOf(world);
        return p.Luma(at.x, at.y) > 100;
    }
    // Whether it is drawn in the red of an outline.
    bool Outlined(const test::Pixels& p, vec3 world) {
        const glm::ivec2 at = PixelOf(world);
        const vec3 c = p.At(at.x, at.y);
        return c.r > 120 && c.g < 60;
    }
    void Bend() {
        // Tip turned 90 degrees about X: the upper half now reaches out along +Z (see the CPU's hand-computed pose).
        model->transform().Find("Root/Tip")->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), axis::Right));
    }
    Model* model = nullptr;
};

TEST_F(SkinnedRender, TheDrawnStripFollowsItsJoints) {
    const vec3 top{0, 1.85f, 0}, bentTip{0, 1.0f, 0.9f};
    test::Pixels rest = Frame();
    EXPECT_TRUE(Shows(rest, top));
    EXPECT_FALSE(Shows(rest, bentTip));
    Bend();
    test::Pixels bent = Frame();
    EXPECT_FALSE(Shows(bent, top));
    EXPECT_TRUE(Shows(bent, bentTip));
}

// The outline goes round the posed strip: beside its bent-out end (at z = 1), and no longer above its rest top
// (at y = 2). Both points lie within the outline's 8 pixels of the one pose and beyond them from the other.
TEST_F(SkinnedRender, TheOutlineFollowsThePose) {
    auto* outline = model->gameObject().AddComponent<render::Outline>();
    outline->SetOutlineWidth(8);
    outline->SetOutlineColor({1, 0, 0, 1});
    const vec3 aboveRest{0, 2.15f, 0}, besideBentEnd{0, 1.0f, 1.15f};
    test::Pixels rest = Frame();
    EXPECT_TRUE(Outlined(rest, aboveRest));
    EXPECT_FALSE(Outlined(rest, besideBentEnd));
    Bend();
    test::Pixels bent = Frame();
    EXPECT_FALSE(Outlined(bent, aboveRest));
    EXPECT_TRUE(Outlined(bent, besideBentEnd));
}

}  // namespace
}  // namespace ovelka::model
