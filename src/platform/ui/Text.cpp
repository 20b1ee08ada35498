/*
 * Breaks a string into lines, places its glyphs and adds a textured quad for each one that has a
 * bitmap. Fill is the entry point, and calls Layout only when an input differs from the copy kept
 * by the last layout. Positions are relative to the rectangle's bottom left, so an element that
 * only moves reuses them.
 */
#include "Text.h"

#include <cmath>

namespace ovelka::ui {

void Text::Reflect(TypeBuilder<Text>& t) {
    ReflectGraphic(t);
    t.Field("text", &Text::_text)
        .Field("fontSize", &Text::_fontSize)
        .Field("alignment", &Text::_alignment)
        .Field("wrap", &Text::_wrap);
}

namespace {

float Measure(Font& font, std::string_view s, int px) {
    float w = 0;
    // NextCodepoint advances i, so the loop has no step of its own.
    for (size_t i = 0; i < s.size();) w += font.GetGlyph(NextCodepoint(s, i), px).advance;
    return w;
}

}  // namespace

void Text::Layout(Font& font, int pixelSize, vec2 box) {
    _laidText = _text;
    _laidPixels = pixelSize;
    _laidBox = box;
    _laidAlignment = _alignment;
    _laidWrap = _wrap;
    _placed.clear();
    std::vector<Line>& lines = _lines;
    lines.clear();
    const std::string_view text = _text;
    const float space = font.GetGlyph(' ', pixelSize).advance;
    size_t paragraph = 0;
    // The bound is inclusive so that empty text still gives one line and "a\n" gives two, the
    // second empty.
    while (paragraph <= text.size()) {
        size_t stop = text.find('\n', paragraph);
        if (stop == std::string_view::npos) stop = text.size();
        Line line{paragraph, paragraph, 0};
        bool empty = true;
        for (size_t word = paragraph; word <= stop;) {
            size_t end = text.find(' ', word);
            if (end == std::string_view::npos || end > stop) end = stop;
            const float w = Measure(font, text.substr(word, end - word), pixelSize);
            // With a box of 100 and a space of 5, words of 60 and 40 need 105, so the second
            // starts a new line. A word wider than the box is not split.
            if (!empty && _wrap && line.width + space + w > box.x) {
                lines.push_back(line);
                line = {word, end, w};
            } else {
                line.width += (empty ? 0 : space) + w;
                line.end = end;
            }
            empty = false;
            word = end + 1;
        }
        lines.push_back(line);
        paragraph = stop + 1;
    }

    const FontMetrics& m = font.Metrics(pixelSize);
    // Relies on the enum's order, three columns to a row: MiddleRight is 5, so column 2 and row 1.
    const int column = int(_alignment) % 3, row = int(_alignment) / 3;
    const float height = m.lineHeight * float(lines.size());
    // For a box 100 high and text 40 high, the top is at 100, 70 or 40.
    const float top = row == 0 ? box.y : row == 1 ? (box.y + height) * 0.5f : height;
    _laidWidth = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        _laidWidth = std::max(_laidWidth, l.width);
        float x = column == 0 ? 0 : column == 1 ? (box.x - l.width) * 0.5f : box.x - l.width;
        const float baseline = top - m.ascender - m.lineHeight * float(i);
        for (size_t k = l.begin; k < l.end;) {
            const Glyph& g = font.GetGlyph(NextCodepoint(text, k), pixelSize);
            // Only the bitmap's position is rounded; the pen keeps its fraction, so rounding
            // errors do not add up along the line.
            if (g.size.x > 0) _placed.push_back({vec2(std::round(x + g.offset.x), std::round(baseline + g.offset.y)), &g});
            x += g.advance;
        }
    }
    _lineCount = int(lines.size());
}

void Text::Fill(DrawBuilder& out, const RectTransform& rect) {
    Font* font = out.GetFont();
    const Rect& r = rect.ScreenRect();
    if (!font) return;
    const int pixels = std::max(1, int(std::lround(_fontSize * rect.PixelsPerUnit().y)));
    if (_text != _laidText || pixels != _laidPixels || r.size != _laidBox || _alignment != _laidAlignment ||
        _wrap != _laidWrap)
        Layout(*font, pixels, r.size);
    const Color color = PaintColor(rect.GroupAlpha());
    // Tested after the layout, so the line count and width are current even for transparent text.
    if (color.a <= 0) return;
    const Image& atlas = font->Atlas();
    const vec2 texel(1.0f / float(atlas.width), 1.0f / float(atlas.height));
    for (const Placed& p : _placed) {
        const Glyph& g = *p.glyph;
        const vec2 uvTopLeft = vec2(float(g.atlasX), float(g.atlasY)) * texel;
        const vec2 uvBottomRight = uvTopLeft + g.size * texel;
        // Atlas rows run downwards while the screen's y runs up, hence the swapped vertical
        // coordinates.
        out.Quad({r.min + p.position, g.size}, color, &atlas, {uvTopLeft.x, uvBottomRight.y},
                 {uvBottomRight.x, uvTopLeft.y});
    }
}

}  // namespace ovelka::ui
