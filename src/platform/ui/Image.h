// Image.h: a flat-coloured shape filling its rectangle: a rectangle, a rounded rectangle or a circle (an ellipse in
// a rectangle that is not square).
#pragma once

#include <vector>

#include "Graphic.h"

namespace ovelka::ui {

enum class ImageShape : uint8_t { Rectangle, RoundedRectangle, Circle };
OVELKA_ENUM(ImageShape, {ImageShape::Rectangle, "Rectangle"}, {ImageShape::RoundedRectangle, "RoundedRectangle"},
            {ImageShape::Circle, "Circle"})

class UiImage : public Graphic {
public:
    static void Reflect(TypeBuilder<UiImage>& t);
    void Fill(DrawBuilder& out, const RectTransform& rect) override;

    ImageShape Shape() const { return _shape; }
    void SetShape(ImageShape shape) { Change(_shape, shape); }
    void SetCornerRadius(float radius) { Change(_cornerRadius, radius); }

private:
    ImageShape _shape = ImageShape::Rectangle;
    float _cornerRadius = 16;  // canvas units, for RoundedRectangle
    std::vector<vec2> _points;  // scratch, kept between frames
};

}  // namespace ovelka::ui
