// Font.h: glyphs of one font file, rasterised with FreeType at the pixel sizes asked for and packed into one atlas
// image (white, with the coverage in alpha). The atlas grows when it is full; its version changes with its pixels.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "DrawList.h"

namespace ovelka::ui {

struct Glyph {
    vec2 offset{0};   // from the pen position on the baseline to the bitmap's bottom left, pixels (y up)
    vec2 size{0};     // bitmap size in pixels
    float advance = 0;
    int atlasX = 0, atlasY = 0;  // bitmap's top left in the atlas, pixels
};

struct FontMetrics {
    float ascender = 0, descender = 0, lineHeight = 0;  // pixels; the descender is negative
};

class Font {
public:
    // The system font the game uses (fonts-dejavu-core).
    static constexpr const char* DefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Opens a font file; null with the reason in error.
    static std::unique_ptr<Font> Open(const std::string& path, std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The glyph of a character at a pixel size; rasterised the first time (a missing character gives the font's
    // replacement glyph).
    const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);
    const FontMetrics& Metrics(int pixelSize);
    const Image& Atlas() const { return _atlas; }

private:
    Font() = default;
    void SetSize(int pixelSize);
    bool Place(int width, int height, int& x, int& y);
    struct Library;
    std::unique_ptr<Library> _ft;
    int _currentSize = 0;
    Image _atlas;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;  // the shelf being filled, left to right
    std::unordered_map<uint64_t, Glyph> _glyphs;      // by pixel size and codepoint
    std::unordered_map<int, FontMetrics> _metrics;
};

// Decodes one UTF-8 character at text[i] and moves i past it; a broken sequence gives U+FFFD.
uint32_t NextCodepoint(std::string_view text, size_t& i);

}  // namespace ovelka::ui
