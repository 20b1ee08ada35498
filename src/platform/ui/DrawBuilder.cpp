/*
 * Appends vertices and indices to the draw list, flipping y on the way. Both shapes call Begin
 * first, which opens or extends a command and returns the index their first vertex will have.
 */
#include "DrawBuilder.h"

#include "UiSystem.h"

namespace ovelka::ui {

Font* DrawBuilder::GetFont() const { return _ui.GetFont(); }

// Call it before pushing anything, then push exactly the promised number of indices: the command's
// range is counted here, not measured afterwards.
uint32_t DrawBuilder::Begin(const Image* texture, uint32_t indices) {
    // Only the last command can be extended, which keeps painting order: textures A, A, B, A give
    // three commands.
    if (_list.commands.empty() || _list.commands.back().texture != texture)
        _list.commands.push_back({texture, uint32_t(_list.indices.size()), 0});
    _list.commands.back().indexCount += indices;
    return uint32_t(_list.vertices.size());
}

void DrawBuilder::Quad(const Rect& r, Color color, const Image* texture, vec2 uv0, vec2 uv1) {
    const uint32_t base = Begin(texture, 6);
    const vec2 a = r.min, b = r.Max();
    _list.vertices.push_back({Flip(a), uv0, color});
    _list.vertices.push_back({Flip({b.x, a.y}), {uv1.x, uv0.y}, color});
    _list.vertices.push_back({Flip(b), uv1, color});
    _list.vertices.push_back({Flip({a.x, b.y}), {uv0.x, uv1.y}, color});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) _list.indices.push_back(base + i);
}

void DrawBuilder::Fan(std::span<const vec2> points, Color color) {
    // Also keeps the unsigned size() - 2 below from wrapping.
    if (points.size() < 3) return;
    const uint32_t base = Begin(nullptr, uint32_t(points.size() - 2) * 3);
    for (vec2 p : points) _list.vertices.push_back({Flip(p), vec2(0), color});
    // n points make n - 2 triangles: five give (0,1,2), (0,2,3), (0,3,4), nine indices.
    for (uint32_t i = 1; i + 1 < points.size(); ++i) {
        _list.indices.push_back(base);
        _list.indices.push_back(base + i);
        _list.indices.push_back(base + i + 1);
    }
}

}  // namespace ovelka::ui
