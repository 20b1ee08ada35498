// GlbBuilder.h: glTF binary files made by tests: a JSON document and one binary buffer, with small models to start
// from (a textured triangle, a two-joint strip with an animation). Coordinates are the file's (right-handed).
#pragma once

#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ovelka::gltf::test {

using Json = nlohmann::json;

inline constexpr int kFloat = 5126, kUByte = 5121, kUShort = 5123;

struct Glb {
    Json json = {{"asset", {{"version", "2.0"}}}, {"buffers", Json::array()}, {"bufferViews", Json::array()},
                 {"accessors", Json::array()}};
    std::vector<uint8_t> bin;

    // Appends bytes as a buffer view of their own; its index.
    int View(const void* data, size_t bytes) {
        while (bin.size() % 4) bin.push_back(0);
        const size_t offset = bin.size();
        bin.insert(bin.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + bytes);
        json["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}});
        return int(json["bufferViews"].size()) - 1;
    }
    template <class T>
    int Accessor(const std::vector<T>& values, int componentType, const char* type, size_t components) {
        const int view = View(values.data(), values.size() * sizeof(T));
        json["accessors"].push_back({{"bufferView", view},
                                     {"componentType", componentType},
                                     {"count", values.size() / components},
                                     {"type", type}});
        return int(json["accessors"].size()) - 1;
    }
    int Floats(const std::vector<float>& v, const char* type, size_t components) {
        return Accessor(v, kFloat, type, components);
    }

    std::vector<uint8_t> Bytes() const {
        Json j = json;
        std::vector<uint8_t> data = bin;
        while (data.size() % 4) data.push_back(0);
        if (j["buffers"].empty()) j["buffers"] = Json::array({{{"byteLength", data.size()}}});
        std::string text = j.dump();
        while (text.size() % 4) text += ' ';
        std::vector<uint8_t> out{'g', 'l', 'T', 'F'};
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
        };
        u32(2);
        u32(uint32_t(12 + 8 + text.size() + 8 + data.size()));
        u32(uint32_t(text.size()));
        u32(0x4E4F534Au);
        out.insert(out.end(), text.begin(), text.end());
        u32(uint32_t(data.size()));
        u32(0x004E4942u);
        out.insert(out.end(), data.begin(), data.end());
        return out;
    }
};

// A 2 x 2 PNG: opaque white texels in the top row, transparent ones below.
std::vector<uint8_t> TinyPng();

// One triangle in XY under a node "Panel", with the material "Paint" (a base colour texture, cut out).
Glb Triangle();

// A strip of 3 rows of 2 vertices at y = 0, 1, 2 (z = -0.5, 0.5) skinned to "Root" (at the origin) and its child
// "Tip" (at y = 1): row 0 on Root, row 1 half and half, row 2 on Tip. The mesh node "Strip" is a root of its own.
// Animation "Bend": Tip turns 90 degrees about X from 0 to 1 s (linear), Root steps up by 1 at 0.5 s.
Glb TwoJointStrip();

}  // namespace ovelka::gltf::test
