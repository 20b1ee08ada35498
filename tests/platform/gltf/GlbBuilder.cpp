/*
 * Builds two small glTF documents for tests to read or to alter first. Each builder first appends
 * its vertex, index and other binary data to the buffer and keeps the indices it gets back, then
 * writes JSON that refers to the data by those indices. Meshes, nodes, skins and materials refer
 * to each other by their position in their arrays, so reordering an array means changing the
 * references to it as well. In the nested braces, a list of name and value pairs becomes an object
 * and the extra pair of braces around it an array.
 */
#include "GlbBuilder.h"

#include <stb_image_write.h>

#include <cmath>

namespace ovelka::gltf::test {

std::vector<uint8_t> TinyPng() {
    // Four RGBA texels, row by row: the first two have alpha 255, the last two alpha 0.
    const uint8_t texels[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 255, 255, 255, 0};
    std::vector<uint8_t> png;
    // The callback appends what it is given to png, passed as its context. A row is 2 texels of 4
    // bytes, hence the stride of 8.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<uint8_t>*>(context);
            out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &png, 2, 2, 4, texels, 8);
    return png;
}

Glb Triangle() {
    Glb g;
    const int pos = g.Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3", 3);
    const int uv = g.Floats({0, 0, 1, 0, 0, 1}, "VEC2", 2);
    const int idx = g.Accessor(std::vector<uint16_t>{0, 1, 2}, kUShort, "SCALAR", 1);
    const std::vector<uint8_t> png = TinyPng();
    // The image is referred to by its buffer view, not by an accessor, so the index of the view is
    // what is kept: 3, after the views of the three accessors.
    const int image = g.View(png.data(), png.size());
    g.json["images"] = {{{"bufferView", image}, {"mimeType", "image/png"}}};
    g.json["textures"] = {{{"source", 0}}};
    // With the cutoff at 0.4, the texture's upper row (alpha 1) stays and the lower one (alpha 0)
    // is cut away.
    g.json["materials"] = {{{"name", "Paint"},
                            {"pbrMetallicRoughness",
                             {{"baseColorFactor", {0.5, 0.25, 1.0, 1.0}},
                              {"baseColorTexture", {{"index", 0}}},
                              {"metallicFactor", 0.7},
                              {"roughnessFactor", 0.3}}},
                            {"emissiveFactor", {0.2, 0.0, 0.0}},
                            {"alphaMode", "MASK"},
                            {"alphaCutoff", 0.4}}};
    g.json["meshes"] = {{{"name", "Panel"},
                         {"primitives", {{{"attributes", {{"POSITION", pos}, {"TEXCOORD_0", uv}}},
                                          {"indices", idx},
                                          {"material", 0}}}}}};
    g.json["nodes"] = {{{"name", "Panel"}, {"mesh", 0}}};
    g.json["scenes"] = {{{"nodes", {0}}}};
    g.json["scene"] = 0;
    return g;
}

Glb TwoJointStrip() {
    Glb g;
    const int pos = g.Floats({0, 0, -0.5f, 0, 0, 0.5f, 0, 1, -0.5f, 0, 1, 0.5f, 0, 2, -0.5f, 0, 2, 0.5f}, "VEC3", 3);
    // Four joint slots per vertex, two vertices per row. The numbers are positions in the skin's
    // joints list, not node indices, though here the two agree. Unused slots hold 0 and get weight
    // 0 below, where each vertex's weights add up to 1.
    const int joints =
        g.Accessor(std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},
                   kUByte, "VEC4", 4);
    const int weights = g.Floats({1, 0, 0, 0, 1, 0, 0, 0, 0.5f, 0.5f, 0, 0, 0.5f, 0.5f, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},
                                 "VEC4", 4);
    // Two triangles for each of the two bands between rows; the middle vertices 2 and 3 are
    // shared, so the strip bends without a gap.
    const int idx = g.Accessor(std::vector<uint16_t>{0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5}, kUShort, "SCALAR", 1);
    // The matrices are stored column by column, so the last four numbers hold the translation.
    // Root's is the identity; Tip's moves down by 1 to undo its place at y = 1, so a vertex at y =
    // 2 lies at y = 1 in Tip's space.
    const int ibm = g.Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,  //
                              1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1},
                             "MAT4", 16);
    // The sine and cosine of 45 degrees, half of the 90 degree turn; with the order x, y, z, w the
    // second key is (s, 0, 0, s).
    const float s = std::sqrt(0.5f);
    const int times = g.Floats({0, 1}, "SCALAR", 1);
    const int turn = g.Floats({0, 0, 0, 1, s, 0, 0, s}, "VEC4", 4);
    // Separate key times: the lift has its last key at 0.5 s, while the turn runs on to 1 s and so
    // sets the clip's length.
    const int stepTimes = g.Floats({0, 0.5f}, "SCALAR", 1);
    const int lift = g.Floats({0, 0, 0, 0, 1, 0}, "VEC3", 3);
    g.json["meshes"] = {{{"name", "Strip"},
                         {"primitives", {{{"attributes", {{"POSITION", pos}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights}}},
                                          {"indices", idx}}}}}};
    // The order fixes the node numbers used below: Root 0, Tip 1, Strip 2.
    g.json["nodes"] = {{{"name", "Root"}, {"children", {1}}},
                       {{"name", "Tip"}, {"translation", {0, 1, 0}}},
                       {{"name", "Strip"}, {"mesh", 0}, {"skin", 0}}};
    // The inverse bind matrices pair with the joints by position, so the two lists must keep the
    // same order.
    g.json["skins"] = {{{"joints", {0, 1}}, {"inverseBindMatrices", ibm}}};
    g.json["animations"] = {{{"name", "Bend"},
                             {"samplers", {{{"input", times}, {"output", turn}, {"interpolation", "LINEAR"}},
                                           {{"input", stepTimes}, {"output", lift}, {"interpolation", "STEP"}}}},
                             {"channels", {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "rotation"}}}},
                                           {{"sampler", 1}, {"target", {{"node", 0}, {"path", "translation"}}}}}}}};
    // Tip is not listed because it is reached through Root.
    g.json["scenes"] = {{{"nodes", {0, 2}}}};
    g.json["scene"] = 0;
    return g;
}

}  // namespace ovelka::gltf::test
