// SafeInsets.h: the screen insets that the system's own bars and cut-outs take from a window: the parts of it outside
// the display's usable bounds (SDL_GetDisplayUsableBounds), for a full-screen window on a phone or a desktop with a
// panel.
#pragma once

#include "platform/core/Math.h"

namespace ovelka::app {

// A rectangle in the system's window coordinates: x right, y down from the display's top left.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The pixels of the window outside usable at its left, bottom, right and top, as the input system's screen insets
// take them; scale turns window coordinates into drawable pixels (a high-density display has more than one).
vec4 InsetsOutside(const ScreenRect& window, const ScreenRect& usable, float scale);

}  // namespace ovelka::app
