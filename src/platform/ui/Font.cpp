/*
 * Loads a font through FreeType and renders glyphs on first request into one growing RGBA atlas,
 * caching them by size and code point. GetGlyph selects the size, renders, has Place find room and
 * copies the pixels in. The face holds one current size, so SetSize must come before anything read
 * from it. NextCodepoint stands apart and decodes UTF-8 text into the code points that GetGlyph
 * takes.
 */
#include "Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>

namespace ovelka::ui {

namespace {
constexpr int kAtlasWidth = 512;
constexpr int kPadding = 1;  // empty pixels around each glyph, so that sampling does not bleed
}  // namespace

// Owns the FreeType handles. The face goes before the library it belongs to, and either may be
// null when Open fails halfway.
struct Font::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Library() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

std::unique_ptr<Font> Font::Open(const std::string& path, std::string& error) {
    std::unique_ptr<Font> font(new Font());
    font->_ft = std::make_unique<Library>();
    if (FT_Init_FreeType(&font->_ft->library) != 0) {
        error = "FreeType did not start";
        return nullptr;
    }
    if (const FT_Error e = FT_New_Face(font->_ft->library, path.c_str(), 0, &font->_ft->face); e != 0) {
        error = path + ": cannot open the font (FreeType error " + std::to_string(e) + ")";
        return nullptr;
    }
    font->_atlas.width = kAtlasWidth;
    font->_atlas.height = 256;
    font->_atlas.rgba.assign(size_t(font->_atlas.width * font->_atlas.height) * 4, 0);
    // Colour is white everywhere and only alpha carries the glyph, so filtering at an edge blends
    // in no dark pixels.
    for (size_t i = 0; i < font->_atlas.rgba.size(); i += 4) std::memset(&font->_atlas.rgba[i], 255, 3);
    return font;
}

Font::~Font() = default;

void Font::SetSize(int pixelSize) {
    if (_currentSize == pixelSize) return;
    // A width of 0 tells FreeType to use the same value as the height.
    FT_Set_Pixel_Sizes(_ft->face, 0, FT_UInt(pixelSize));
    _currentSize = pixelSize;
}

const FontMetrics& Font::Metrics(int pixelSize) {
    auto it = _metrics.find(pixelSize);
    if (it != _metrics.end()) return it->second;
    SetSize(pixelSize);
    const FT_Size_Metrics& m = _ft->face->size->metrics;
    // FreeType gives these in 64ths of a pixel: 1216 becomes 19.
    return _metrics[pixelSize] = {m.ascender / 64.0f, m.descender / 64.0f, m.height / 64.0f};
}

// Packs glyphs left to right on shelves as tall as their tallest glyph. A first glyph of 20 by 30
// lands at (1, 1), the next one starts at x 22, and a following shelf puts its glyphs at y 32.
// False means the glyph is wider than the atlas.
bool Font::Place(int width, int height, int& x, int& y) {
    if (width + kPadding > _atlas.width) return false;
    if (_shelfX + width + kPadding > _atlas.width) {
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    while (_shelfY + height + kPadding > _atlas.height) {
        // Twice as tall; the pixels above keep their place, so placed glyphs stay valid.
        _atlas.height *= 2;
        const size_t old = _atlas.rgba.size();
        // The width never changes, so the existing bytes keep their offsets; the added rows get
        // white colour and zero alpha like the first ones.
        _atlas.rgba.resize(size_t(_atlas.width * _atlas.height) * 4, 0);
        for (size_t i = old; i < _atlas.rgba.size(); i += 4) std::memset(&_atlas.rgba[i], 255, 3);
    }
    x = _shelfX + kPadding;
    y = _shelfY + kPadding;
    _shelfX += width + kPadding;
    _shelfHeight = std::max(_shelfHeight, height + kPadding);
    return true;
}

const Glyph& Font::GetGlyph(uint32_t codepoint, int pixelSize) {
    // Size in the upper 32 bits and code point in the lower, so each size of a character is a
    // separate entry.
    const uint64_t key = (uint64_t(uint32_t(pixelSize)) << 32) | codepoint;
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    SetSize(pixelSize);
    Glyph g;
    FT_Face face = _ft->face;
    if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER) == 0) {
        const FT_Bitmap& bm = face->glyph->bitmap;
        g.advance = face->glyph->advance.x / 64.0f;
        g.size = vec2(float(bm.width), float(bm.rows));
        // The bottom left corner from the pen position, y up: a top of 14 with 18 rows gives -4,
        // below the baseline.
        g.offset = vec2(float(face->glyph->bitmap_left), float(face->glyph->bitmap_top) - float(bm.rows));
        // A blank glyph such as a space takes no room in the atlas; it keeps its advance and gets
        // size zero.
        if (bm.width > 0 && bm.rows > 0 && Place(int(bm.width), int(bm.rows), g.atlasX, g.atlasY)) {
            for (unsigned row = 0; row < bm.rows; ++row)
                for (unsigned col = 0; col < bm.width; ++col)
                    _atlas.rgba[(size_t(g.atlasY + int(row)) * _atlas.width + size_t(g.atlasX) + col) * 4 + 3] =
                        bm.buffer[row * unsigned(bm.pitch) + col];
            // Raised after the pixels are written, so a changed number means new atlas content.
            ++_atlas.version;
        } else {
            g.size = vec2(0);
        }
    }
    // Failed loads are cached too, as an empty glyph, and are not tried again.
    return _glyphs[key] = g;
}

// Needs i inside the text, and moves it on by at least one byte. E2 82 AC gives 2, then 130, then
// 0x20AC; malformed input gives the replacement character 0xFFFD.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0 || c >= 0xF8) return 0xFFFD;
    // Keeps the payload bits of the lead byte: five, four or three for one, two or three bytes to
    // follow.
    uint32_t cp = c & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The byte that breaks the sequence is not consumed, so C3 41 gives 0xFFFD and then the
        // letter A.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

}  // namespace ovelka::ui
