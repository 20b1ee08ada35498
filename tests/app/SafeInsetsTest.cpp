// The insets the system's bars take from a window: the parts of it outside the display's usable bounds, turned
// round to the screen's bottom-left origin and scaled to drawable pixels.
#include <gtest/gtest.h>

#include "app/SafeInsets.h"

namespace ovelka::app {
namespace {

TEST(SafeInsets, ThePartsOfTheWindowOutsideTheUsableBoundsBecomeItsInsets) {
    const struct {
        const char* what;
        ScreenRect window, usable;
        float scale;
        vec4 insets;  // left, bottom, right, top
    } cases[] = {
        {"a window inside the usable part", {100, 100, 800, 600}, {0, 0, 1920, 1050}, 1, {0, 0, 0, 0}},
        {"full screen over a status bar at the top", {0, 0, 2400, 1080}, {0, 40, 2400, 1040}, 1, {0, 0, 0, 40}},
        {"full screen over a bar at the bottom", {0, 0, 1920, 1080}, {0, 0, 1920, 1032}, 1, {0, 48, 0, 0}},
        {"landscape with a cut-out at the left and bars at the right", {0, 0, 2400, 1080}, {90, 0, 2220, 1080}, 1,
         {90, 0, 90, 0}},
        {"on a second display", {1920, 0, 1280, 720}, {1920, 30, 1280, 690}, 1, {0, 0, 0, 30}},
        {"at twice the density", {0, 0, 1200, 540}, {0, 20, 1200, 520}, 2, {0, 0, 0, 40}},
        {"a cut larger than the window is the window's size", {0, 0, 800, 600}, {-100, 650, 1000, 400}, 1, {0, 0, 0, 0}},
        {"nothing left usable: no insets rather than no screen", {0, 0, 800, 600}, {900, 0, 500, 600}, 1, {0, 0, 0, 0}},
        {"an empty usable rectangle (the system did not say)", {0, 0, 800, 600}, {0, 0, 0, 0}, 1, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(InsetsOutside(c.window, c.usable, c.scale), c.insets) << c.what;
}

}  // namespace
}  // namespace ovelka::app
