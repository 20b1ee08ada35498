// Text.h: a UI text: content (UTF-8), colour and opacity, font size in canvas units, alignment inside its
// rectangle, and word wrapping at the rectangle's width. Lines break at '\n'.
#pragma once

#include <string>
#include <vector>

#include "Font.h"
#include "Graphic.h"

namespace ovelka::ui {

enum class TextAnchor : uint8_t {
    UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};
OVELKA_ENUM(TextAnchor, {TextAnchor::UpperLeft, "UpperLeft"}, {TextAnchor::UpperCenter, "UpperCenter"},
            {TextAnchor::UpperRight, "UpperRight"}, {TextAnchor::MiddleLeft, "MiddleLeft"},
            {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
            {TextAnchor::LowerLeft, "LowerLeft"}, {TextAnchor::LowerCenter, "LowerCenter"},
            {TextAnchor::LowerRight, "LowerRight"})

class Text : public Graphic {
public:
    static void Reflect(TypeBuilder<Text>& t);
    void Fill(DrawBuilder& out, const RectTransform& rect) override;

    const std::string& GetText() const { return _text; }
    // Into the text's own buffer: a text that changes every frame allocates only when it outgrows it.
    void SetText(std::string_view text) {
        if (_text == text) return;
        _text.assign(text);
        Repaint();
    }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { Change(_fontSize, size); }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { Change(_alignment, a); }
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { Change(_wrap, wrap); }

    // From the last paint: how many lines the text took, and the widest line in pixels.
    int LineCount() const { return _lineCount; }
    float LaidOutWidth() const { return _laidWidth; }

private:
    void Layout(Font& font, int pixelSize, vec2 size);

    std::string _text;
    float _fontSize = 36;  // canvas units
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wrap = true;

    // The last layout, redone when text, size, box or alignment change.
    struct Placed {
        vec2 position;  // bottom left of the glyph's bitmap, pixels from the rectangle's bottom left
        const Glyph* glyph;
    };
    std::vector<Placed> _placed;
    // Lines as [begin, end) ranges of the text, broken at '\n' and, when wrapping, between words; kept for the
    // buffer, so that a text changing every frame lays out without allocating.
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> _lines;
    std::string _laidText;
    int _laidPixels = 0;
    vec2 _laidBox{-1};
    TextAnchor _laidAlignment = TextAnchor::UpperLeft;
    bool _laidWrap = true;
    int _lineCount = 0;
    float _laidWidth = 0;
};

}  // namespace ovelka::ui
