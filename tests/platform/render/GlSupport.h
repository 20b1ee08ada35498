// GlSupport.h: a renderer drawing into an offscreen framebuffer of a surfaceless context, with pixels to read.
// Tests skip (saying why) where no such context can be made.
#pragma once

#include <memory>

#include "SceneSupport.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderConfig.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"

namespace ovelka::test {

// A plain configuration, so that pixels are exact: no multisampling, no effects, full resolution.
inline render::RenderConfigRef PlainConfig(int shadowMapSize = 512) {
    auto c = std::make_shared<render::RenderConfig>();
    c->name = "Plain";
    c->shadowMapSize = shadowMapSize;
    c->softShadows = false;
    c->resolutionScale = 1;
    c->multisampling = 0;
    c->lightCount = render::RenderConfig::MaxLights;
    c->vignette = c->filmGrain = c->lightBeam = false;
    return c;
}

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // From the top left.
    vec3 At(int x, int y) const {
        const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    float Luma(int x, int y) const {
        const vec3 c = At(x, y);
        return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    }
};

// Context and target outlive the engine (and so the renderer) of the fixture.
struct GlBase {
    std::unique_ptr<render::OffscreenContext> context;
    std::unique_ptr<render::OffscreenTarget> target;
};

class RenderTest : public testing::Test, protected GlBase, protected SceneFixture {
protected:
    static constexpr int Width = 96, Height = 64;

    void SetUp() override { Start(render::OffscreenContext::Api::Gl33); }
    void TearDown() override { render::SetDefaultRenderConfig(nullptr); }

    void Start(render::OffscreenContext::Api api, int width = Width, int height = Height) {
        std::string error;
        context = render::OffscreenContext::Create(api, error);
        if (!context) GTEST_SKIP() << "no offscreen OpenGL context here: " << error;
        target = std::make_unique<render::OffscreenTarget>(width, height);
        render::SetDefaultRenderConfig(PlainConfig());
        auto r = render::Renderer::Create(engine, *target, error);
        ASSERT_TRUE(r) << error;
        renderer = &engine.AddSystem(std::move(r));
    }
    // One frame, then what it shows.
    Pixels Frame(double dt = 1.0 / 60) {
        Step(dt);
        const render::RenderTarget t = target->Target();
        return {t.width, t.height, render::ReadPixels(t)};
    }
    render::Renderer* renderer = nullptr;
};

}  // namespace ovelka::test
