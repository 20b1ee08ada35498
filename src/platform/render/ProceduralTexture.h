// ProceduralTexture.h: the plaster, wood and stone surfaces, made in code. They tile seamlessly; rgb is the
// surface's colour (the material's colour multiplies it), a its roughness (0 glossy .. 255 matte).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/FieldTraits.h"

namespace ovelka::render {

enum class Surface { None, Plaster, Wood, Stone };
OVELKA_ENUM(Surface, {Surface::None, "None"}, {Surface::Plaster, "Plaster"}, {Surface::Wood, "Wood"},
            {Surface::Stone, "Stone"})

struct TextureData {
    int size = 0;               // width and height, in texels
    std::vector<uint8_t> rgba;  // size * size texels, rows in order
};

// One repeat of the surface covers one metre at a material's tiling of 1. Same input, same texels.
TextureData BuildSurfaceTexture(Surface surface, int size = 256);

}  // namespace ovelka::render
