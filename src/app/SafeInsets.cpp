#include "SafeInsets.h"

#include <algorithm>

namespace ovelka::app {

vec4 InsetsOutside(const ScreenRect& window, const ScreenRect& usable, float scale) {
    if (window.width <= 0 || window.height <= 0 || usable.width <= 0 || usable.height <= 0) return vec4(0);
    auto cut = [](int by, int size) { return float(std::clamp(by, 0, size)); };
    const float left = cut(usable.x - window.x, window.width);
    const float top = cut(usable.y - window.y, window.height);
    const float right = cut(window.x + window.width - (usable.x + usable.width), window.width);
    const float bottom = cut(window.y + window.height - (usable.y + usable.height), window.height);
    // A window wholly outside the usable part (dragged onto the panel) keeps its whole area rather than none.
    if (left + right >= float(window.width) || top + bottom >= float(window.height)) return vec4(0);
    return vec4(left, bottom, right, top) * scale;
}

}  // namespace ovelka::app
