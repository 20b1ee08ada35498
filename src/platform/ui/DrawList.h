// DrawList.h: what the UI hands the renderer each frame: textured, coloured triangles in screen pixels.
// The UI fills it (after the after-frame hooks); the renderer draws it over the 3D view. Headless, nobody draws it,
// but tests can read it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace ovelka::ui {

// Pixels on the CPU (RGBA, 8 bits each, rows top to bottom). version changes whenever the pixels do, so the
// renderer uploads a texture only when it is new or has changed.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint64_t version = 1;
};

struct DrawVertex {
    vec2 position;  // pixels, origin at the top left of the screen
    vec2 uv;        // 0..1 across the texture
    Color color;    // multiplies the texture (opacity included)
    friend bool operator==(const DrawVertex&, const DrawVertex&) = default;
};

struct DrawCommand {
    const Image* texture = nullptr;  // null: the colour alone
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    vec4 clip{0, 0, 1e9f, 1e9f};     // scissor rectangle in pixels: x, y, width, height
    friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

struct DrawList {
    int screenWidth = 1920, screenHeight = 1080;
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand> commands;  // in painting order, back to front
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

}  // namespace ovelka::ui
