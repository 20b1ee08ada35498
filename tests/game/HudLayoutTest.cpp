// The HUD's controls on the screens of phones and desktops: from 4:3 to 21:9, notches and rounded corners on either
// side (both landscape orientations), each control inside the safe area and clear of the others.
#include <gtest/gtest.h>

#include "platform/ui/RectTransform.h"
#include "support/World.h"

using namespace ovelka;
using namespace ovelka::test;

TEST(HudLayout, WithTheDisplaysDensityKnownTheControlsKeepTheSizeOfAThumb) {
    World world;
    ASSERT_TRUE(world.LoadFile("scenes/Sandbox.json"));
    auto& input = world.Service<input::InputSystem>();
    const struct {
        int width, height;
        float dpi;
    } phones[] = {{1280, 720, 270}, {2340, 1080, 400}, {3200, 1440, 515}, {2048, 1536, 264}};
    for (const auto& p : phones) {
        SCOPED_TRACE(p.dpi);
        char line[64];
        std::snprintf(line, sizeof line, "screen %d %d", p.width, p.height);
        world.Input(line);
        input.SetScreenDpi(p.dpi);
        world.Frames(1);
        const auto millimetres = [&](const char* path) {
            return world.Get<ui::RectTransform>(path).ScreenRect().size.x / p.dpi * 25.4f;
        };
        EXPECT_NEAR(millimetres("HUD/Joystick"), 19.05f, 0.01f);
        EXPECT_NEAR(millimetres("HUD/SprintButton"), 11.43f, 0.01f);
    }
    // Not known (a desktop's window): scaled by the resolution, as before.
    input.SetScreenDpi(0);
    world.Input("screen 1920 1080");
    world.Frames(1);
    EXPECT_EQ(world.Get<ui::RectTransform>("HUD/Joystick").ScreenRect().size.x, 300);
}

namespace {

// Each control inside the safe area of every screen, and clear of the controls before it.
void ExpectInsideTheSafeAreaAndApart(World& world, const std::vector<const char*>& controls) {
    const struct {
        const char* name;
        int width, height;
        vec4 insets;  // left, bottom, right, top
    } screens[] = {
        {"4:3 tablet", 1440, 1080, {0, 0, 0, 0}},
        {"16:9 desktop", 1920, 1080, {0, 0, 0, 0}},
        {"19.5:9, notch on the left", 2340, 1080, {96, 24, 0, 0}},
        {"19.5:9 turned round, notch on the right", 2340, 1080, {0, 24, 96, 0}},
        {"21:9, notch and rounded corners", 2520, 1080, {110, 40, 110, 20}},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.name);
        char line[96];
        std::snprintf(line, sizeof line, "screen %d %d insets %g %g %g %g", s.width, s.height, s.insets.x,
                      s.insets.y, s.insets.z, s.insets.w);
        world.Input(line);
        world.Frames(1);
        const vec2 safeMin(s.insets.x, s.insets.y);
        const vec2 safeMax(float(s.width) - s.insets.z, float(s.height) - s.insets.w);
        std::vector<ui::Rect> placed;
        for (const char* path : controls) {
            const ui::Rect& r = world.Get<ui::RectTransform>(path).ScreenRect();
            EXPECT_GE(r.min.x, safeMin.x - 0.5f) << path;
            EXPECT_GE(r.min.y, safeMin.y - 0.5f) << path;
            EXPECT_LE(r.Max().x, safeMax.x + 0.5f) << path;
            EXPECT_LE(r.Max().y, safeMax.y + 0.5f) << path;
            EXPECT_GT(r.size.x * r.size.y, 0) << path;
            for (const ui::Rect& other : placed) {
                const bool apart = r.min.x >= other.Max().x || other.min.x >= r.Max().x || r.min.y >= other.Max().y ||
                                   other.min.y >= r.Max().y;
                EXPECT_TRUE(apart) << path << " overlaps a control before it";
            }
            placed.push_back(r);
        }
    }
}

}  // namespace

TEST(HudLayout, EveryControlStaysInsideTheSafeAreaAtEveryAspect) {
    // The sandbox's HUD, and the house's with its USE and CROUCH buttons and the look-at hint's line.
    const struct {
        const char* file;
        std::vector<const char*> controls;
    } huds[] = {
        {"scenes/Sandbox.json", {"HUD/Joystick", "HUD/SprintButton", "HUD/Stamina"}},
        {"scenes/ExperimentScene.json",
         {"HUD/Joystick", "HUD/SprintButton", "HUD/Stamina", "HUD/UseButton", "HUD/CrouchButton", "HUD/Hint"}},
    };
    for (const auto& hud : huds) {
        SCOPED_TRACE(hud.file);
        World world;
        ASSERT_TRUE(world.LoadFile(hud.file));
        world.AnyObject("Stamina").SetActive(true);  // shown while running
        ExpectInsideTheSafeAreaAndApart(world, hud.controls);
    }
}
