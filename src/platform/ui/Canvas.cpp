/*
 * Registers the canvas with the UI system while it is enabled, and converts between screen pixels
 * and canvas units. RootRect divides pixel sizes by ScaleFactor, so both must be given the same
 * screen.
 */
#include "Canvas.h"

#include <cmath>

#include "UiSystem.h"
#include "platform/core/Engine.h"

namespace ovelka::ui {

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("referenceResolution", &Canvas::_referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::_matchWidthOrHeight)
        .Field("fitSafeArea", &Canvas::_fitSafeArea)
        .Field("sortOrder", &Canvas::_sortOrder)
        .Field("physicalDpi", &Canvas::_physicalDpi);
}

void Canvas::OnEnable() {
    if (auto* ui = engine().Get<UiSystem>()) ui->AddCanvas(this);
}

void Canvas::OnDisable() {
    if (auto* ui = engine().Get<UiSystem>()) ui->RemoveCanvas(this);
}

float Canvas::ScaleFactor(const input::Screen& screen) const {
    // Needs both densities: a 320 dpi display with a layout made for 160 gives 2.
    if (_physicalDpi > 0 && screen.dpi > 0) return screen.dpi / _physicalDpi;
    const vec2 ref = glm::max(_referenceResolution, vec2(1));
    const float match = glm::clamp(_matchWidthOrHeight, 0.0f, 1.0f);
    const float byWidth = std::log2(float(screen.width) / ref.x);
    const float byHeight = std::log2(float(screen.height) / ref.y);
    // Blending logarithms makes opposite ratios cancel: at match 0.5, twice the reference width
    // (1) and half its height (-1) average 0, a scale of 1.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

Rect Canvas::RootRect(const input::Screen& screen) const {
    const float scale = ScaleFactor(screen);
    if (!_fitSafeArea) return {vec2(0), vec2(float(screen.width), float(screen.height)) / scale};
    const vec4 safe = screen.SafeArea();
    return {vec2(safe.x, safe.y) / scale, vec2(safe.z, safe.w) / scale};
}

}  // namespace ovelka::ui
