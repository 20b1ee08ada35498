// Material.h: how a mesh's surface looks: colour, roughness, emission, and a procedural surface.
//
// In scene files, an object of optional keys: {"color": "#8a7a66", "roughness": 0.9, "metalness": 0,
// "emission": [1, 0.6, 0.2], "emissionIntensity": 2, "surface": "Wood", "tiling": 1, "alphaCutoff": 0}
#pragma once

#include "ProceduralTexture.h"

namespace ovelka::render {

struct Material {
    Color color{0.8f, 0.8f, 0.8f, 1};
    float roughness = 0.8f;           // 0 glossy .. 1 matte; multiplies the surface's own
    float metalness = 0;              // 0 dielectric .. 1 metal
    Color emission{0, 0, 0, 1};       // light of its own, not lit by anything (lamps, embers)
    float emissionIntensity = 1;
    Surface surface = Surface::None;  // the procedural texture
    float tiling = 1;                 // repeats of the surface per metre
    float alphaCutoff = 0;            // 0..1: texels of a model's base colour less opaque are cut out; 0: none
    friend bool operator==(const Material&, const Material&) = default;
};

}  // namespace ovelka::render

namespace ovelka {

template <>
struct FieldTraits<render::Material> {
    static constexpr const char* Kind = "material";
    static void Read(const Json& j, render::Material& out, FieldReader& r);
    static Json Write(const render::Material& m);
};

}  // namespace ovelka
