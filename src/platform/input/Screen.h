// Screen.h: the size of the screen in pixels and the insets that notches and rounded corners take from it.
#pragma once

#include "platform/core/Math.h"

namespace ovelka::input {

struct Screen {
    int width = 1920, height = 1080;
    vec4 insets{0};  // pixels cut off at the left, bottom, right and top
    float dpi = 0;   // [Units: pixels per inch] of the display; 0: not known

    // The part of the screen that nothing covers: x, y (bottom left), width, height.
    vec4 SafeArea() const {
        return {insets.x, insets.y, float(width) - insets.x - insets.z, float(height) - insets.y - insets.w};
    }
    vec2 Center() const { return {width * 0.5f, height * 0.5f}; }
    friend bool operator==(const Screen&, const Screen&) = default;
};

}  // namespace ovelka::input
