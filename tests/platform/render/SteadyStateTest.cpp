// Counts the allocations of the whole process while frames of the test room draw. An executable of its own: it
// replaces the global allocation functions. It counts operator new alone, not malloc as support/AllocationCounter.h
// does: the OpenGL driver allocates with malloc in every frame (Mesa's software renderer, about 150 a frame).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "GlSupport.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "support/SourceAssets.h"

// The replacements pair malloc with free themselves.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(size_t size) {
    if (gCounting) ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    if (gCounting) ++gAllocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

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
    gAllocations = 0;
    gCounting = true;
    for (int i = 0; i < 10; ++i) {
        clock.Advance(1.0 / 60);
        frame();
    }
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_GT(renderer->Stats().meshes, 20);
    EXPECT_GT(renderer->Stats().shadowCasters, 0);
    EXPECT_GT(uiSystem.GetDrawList().vertices.size(), 100u) << "the controls and texts were drawn";
    engine.debugDraw().SetEnabled(false);
}
