// DrawBuilder.h: appends shapes to the draw list in screen pixels with y up, turning them into the list's
// top-left-origin coordinates and merging consecutive shapes of one texture into one command.
#pragma once

#include <span>

#include "DrawList.h"
#include "RectTransform.h"

namespace ovelka::ui {

class Font;
class UiSystem;

class DrawBuilder {
public:
    DrawBuilder(DrawList& list, UiSystem& ui) : _list(list), _ui(ui) {}

    // A rectangle; uv0 is the texture point at its bottom left, uv1 at its top right.
    void Quad(const Rect& r, Color color, const Image* texture = nullptr, vec2 uv0 = vec2(0, 1), vec2 uv1 = vec2(1, 0));
    // A convex polygon as a fan around its first point, untextured.
    void Fan(std::span<const vec2> points, Color color);

    // The UI font, opened at first use; null when it cannot be read.
    Font* GetFont() const;

private:
    uint32_t Begin(const Image* texture, uint32_t indices);
    vec2 Flip(vec2 p) const { return {p.x, float(_list.screenHeight) - p.y}; }
    DrawList& _list;
    UiSystem& _ui;
};

}  // namespace ovelka::ui
