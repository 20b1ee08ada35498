// Counts the allocations of the whole process while frames of the test room draw. An executable of its own: it
// replaces the global allocation functions.
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "GlSupport.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "support/SourceAssets.h"

using namespace ovelka;
using namespace ovelka::render;

namespace {
class SteadyState : public test::RenderTest {};
}  // namespace

TEST_F(SteadyState, FramesOfTheTestRoomAllocateNothing) {
    auto loaded = LoadRenderConfig(test::SourceAssetDir(), "render/High.json");
    ASSERT_TRUE(loaded) << loaded.Error();
    RenderConfigRef high = *loaded;
    SetDefaultRenderConfig(high);
    // The room with its on-screen controls and texts, drawn by the UI into the renderer's UI pass.
    auto& uiSystem = engine.AddSystem(std::make_unique<ui::UiSystem>(engine));
    ASSERT_TRUE(world.LoadFile("scenes/TestRoom.json"));
    renderer->SetUiDrawList(&uiSystem.GetDrawList());
    engine.debugDraw().SetEnabled(true);
    auto frame = [&] {
        engine.debugDraw().Clear();  // as each frame begins
        engine.debugDraw().AddBox({0, 1, 4}, vec3(0.5f), Identity(), {0, 1, 0, 1});
        uiSystem.Present();
        renderer->Present();
    };
    for (int i = 0; i < 5; ++i) frame();
    const long before = bench::Allocations();
    for (int i = 0; i < 10; ++i) {
        clock.Advance(1.0 / 60);
        frame();
    }
    EXPECT_EQ(bench::Allocations() - before, 0);
    EXPECT_GT(renderer->Stats().meshes, 20);
    EXPECT_GT(renderer->Stats().shadowCasters, 0);
    EXPECT_GT(uiSystem.GetDrawList().vertices.size(), 100u) << "the controls and texts were drawn";
    engine.debugDraw().SetEnabled(false);
}
