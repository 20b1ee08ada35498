/*
 * Turns an image's screen rectangle into geometry: one quad for a rectangle, or a ring of outline
 * points given to the builder as a single fan.
 */
#include "Image.h"

#include <cmath>

namespace ovelka::ui {

namespace {
constexpr int kCircleSegments = 48;
constexpr int kCornerSegments = 8;
constexpr float kPi = 3.14159265f;
}  // namespace

void UiImage::Reflect(TypeBuilder<UiImage>& t) {
    ReflectGraphic(t);
    t.Field("shape", &UiImage::_shape).Field("cornerRadius", &UiImage::_cornerRadius);
}

void UiImage::Fill(DrawBuilder& out, const RectTransform& rect) {
    const Rect& r = rect.ScreenRect();
    const Color color = PaintColor(rect.GroupAlpha());
    // Nothing is added for a transparent colour. For a visible one the points below never depend
    // on the colour, as painting over kept vertices requires.
    if (color.a <= 0 || r.size.x <= 0 || r.size.y <= 0) return;
    _points.clear();
    const vec2 c = r.Center(), half = r.size * 0.5f;
    switch (_shape) {
        case ImageShape::Rectangle: return out.Quad(r, color);
        case ImageShape::Circle:
            for (int i = 0; i < kCircleSegments; ++i) {
                const float a = 2 * kPi * float(i) / kCircleSegments;
                _points.push_back(c + half * vec2(std::cos(a), std::sin(a)));
            }
            break;
        case ImageShape::RoundedRectangle: {
            // The radius is held to half the shorter side: 16 units at 2 pixels each ask for 32,
            // but a 200 by 40 box allows 20.
            const float radius = std::min({_cornerRadius * rect.PixelsPerUnit().x, half.x, half.y});
            const vec2 corners[4] = {c + vec2(half.x - radius, half.y - radius), c + vec2(-half.x + radius, half.y - radius),
                                     c + vec2(-half.x + radius, -half.y + radius), c + vec2(half.x - radius, -half.y + radius)};
            // Each corner sweeps a quarter turn, starting at the angle where the one before ended.
            for (int k = 0; k < 4; ++k)
                for (int i = 0; i <= kCornerSegments; ++i) {
                    const float a = kPi * 0.5f * (float(k) + float(i) / kCornerSegments);
                    _points.push_back(corners[k] + radius * vec2(std::cos(a), std::sin(a)));
                }
            break;
        }
    }
    out.Fan(_points, color);
}

}  // namespace ovelka::ui
