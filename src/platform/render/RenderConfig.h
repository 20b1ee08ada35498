// RenderConfig.h: a render configuration (an asset under assets/render/) and the process-wide default one.
//
//   {"name": "Medium", "shadowMapSize": 1024, "softShadows": true, "resolutionScale": 1.0, "multisampling": 2,
//    "lightCount": 6, "postEffects": {"vignette": true, "filmGrain": true, "lightBeam": false}}
//
// Every key is required. The renderer reads the default configuration at every frame and rebuilds what changed.
// The built-in start-up configuration (the defaults below) matches "High". Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/core/FieldTraits.h"
#include "platform/core/Result.h"

namespace ovelka::render {

struct RenderConfig {
    std::string name = "Startup";
    std::string assetPath;         // relative to the asset folder; empty for the built-in start-up configuration
    int shadowMapSize = 2048;      // texels per side of the shadowed spot light's map [0: no shadows, else 256..4096, 2^n]
    bool softShadows = true;       // filtered shadow edges
    float resolutionScale = 1;     // the 3D view's size relative to the screen [0.25..1]
    int multisampling = 4;         // samples per pixel of the 3D view [0, 2, 4 or 8; 0: none]
    int lightCount = 8;            // most lights drawn at once [1..MaxLights]
    bool vignette = true;
    bool filmGrain = true;
    bool lightBeam = true;         // the shadowed spot light's beam seen in the air

    static constexpr int MaxLights = 8;
};

using RenderConfigRef = std::shared_ptr<const RenderConfig>;

// Reads a configuration file; on failure the error names the file and the key.
Result<RenderConfig> ReadRenderConfig(const std::string& file);
// The same for text in memory; label names it in errors.
Result<RenderConfig> ParseRenderConfig(const std::string& text, const std::string& label);

// The configuration of assetDir/path, read once per process and shared afterwards (so the same asset is the same
// object wherever it is referenced); the reason when the file is missing or wrong.
Result<RenderConfigRef> LoadRenderConfig(const std::string& assetDir, const std::string& path);

// The engine's default configuration: the built-in start-up one until SetDefaultRenderConfig is called.
RenderConfigRef DefaultRenderConfig();
// Makes config the default for the whole process, whatever scene runs; null restores the start-up configuration.
void SetDefaultRenderConfig(RenderConfigRef config);

}  // namespace ovelka::render

namespace ovelka {

// A configured field that names a configuration asset: "render/High.json" (or null). The file is read while the
// scene loads, so a wrong configuration fails the scene with its object and field.
template <>
struct FieldTraits<render::RenderConfigRef> {
    static constexpr const char* Kind = "render configuration";
    static void Read(const Json& j, render::RenderConfigRef& out, FieldReader& r);
    static Json Write(const render::RenderConfigRef& c) { return c ? Json(c->assetPath) : Json(); }
};

}  // namespace ovelka
