// The GPU's skinning: the two-joint strip drawn unbent and bent shows where the CPU's skinning puts it.
#include <gtest/gtest.h>

#include "../gltf/GlbBuilder.h"
#include "../render/GlSupport.h"
#include "platform/core/GameObject.h"
#include "platform/gltf/GltfReader.h"
#include "platform/model/Model.h"
#include "platform/render/Camera.h"

namespace ovelka::model {
namespace {

class SkinnedRender : public render::test::RenderTest {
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
    // Whether the pixel where a world point appears is lit by the strip.
    bool Shows(const render::test::Pixels& p, vec3 world) {
        render::Camera* camera = render::Camera::Main(engine.scene());
        const vec4 clip = camera->ProjectionMatrix(float(Width) / Height) * camera->ViewMatrix() * vec4(world, 1);
        const vec2 ndc = vec2(clip) / clip.w;
        const int x = int((ndc.x * 0.5f + 0.5f) * Width), y = int((0.5f - ndc.y * 0.5f) * Height);
        return p.Luma(x, y) > 100;
    }
    Model* model = nullptr;
};

TEST_F(SkinnedRender, TheDrawnStripFollowsItsJoints) {
    const vec3 top{0, 1.85f, 0}, bentTip{0, 1.0f, 0.9f};
    render::test::Pixels rest = Frame();
    EXPECT_TRUE(Shows(rest, top));
    EXPECT_FALSE(Shows(rest, bentTip));
    // Tip turned 90 degrees about X: the upper half now reaches out along +Z (see the CPU's hand-computed pose).
    model->transform().Find("Root/Tip")->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), axis::Right));
    render::test::Pixels bent = Frame();
    EXPECT_FALSE(Shows(bent, top));
    EXPECT_TRUE(Shows(bent, bentTip));
}

}  // namespace
}  // namespace ovelka::model
