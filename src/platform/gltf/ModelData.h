// ModelData.h: a model read from a glTF 2.0 binary file, in the engine's space (left-handed: the file's X is
// mirrored) and checked: every index, accessor and reference inside it is in range.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace ovelka::gltf {

inline constexpr int MaxJoints = 64;         // per skin
inline constexpr int MaxTriangles = 200000;  // per model, all meshes together
inline constexpr int MaxTextureSize = 4096;  // texels along either side

struct Box {
    vec3 min{0}, max{0};
    bool Empty() const { return min.x > max.x; }
    void Add(vec3 p);
};

struct Vertex {
    vec3 position;
    vec3 normal;
    vec4 tangent;   // xyz along +u, w the handedness of the bitangent
    vec2 uv0, uv1;  // the second set is the first when the file has one
    vec4 color{1};  // linear
    glm::u8vec4 joints{0};  // indices into the skin's joints
    vec4 weights{0};        // sum to 1 on a skinned primitive, all 0 on others
};

struct Primitive {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle
    int material = -1;              // -1: the default material
    bool skinned = false;
    Box bounds;
    // The box around the vertices that each joint moves (by weight > 0), in the mesh's space at bind pose;
    // empty for a joint that moves none. Sized to the skin's joints when skinned.
    std::vector<Box> jointBounds;
};

struct Mesh {
    std::string name;
    std::vector<Primitive> primitives;
};

struct Texture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height texels, first row first
    bool repeat = true;          // wrap; false: clamp to the edge
};

enum class AlphaMode : uint8_t { Opaque, Mask, Blend };

struct TextureRef {
    int texture = -1;  // -1: none
    int uvSet = 0;     // 0 or 1
};

struct Material {
    std::string name;
    vec4 baseColor{1};  // linear, with alpha
    float metallic = 1, roughness = 1;
    vec3 emissive{0};  // linear
    TextureRef baseColorTexture, metallicRoughnessTexture, normalTexture, occlusionTexture, emissiveTexture;
    float normalScale = 1, occlusionStrength = 1;
    AlphaMode alphaMode = AlphaMode::Opaque;
    float alphaCutoff = 0.5f;
    bool doubleSided = false;
};

struct Node {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    vec3 translation{0};
    quat rotation = Identity();
    vec3 scale{1};
    int mesh = -1;
    int skin = -1;
};

struct Skin {
    std::string name;
    std::vector<int> joints;        // node indices
    std::vector<mat4> inverseBind;  // one per joint
};

enum class ChannelPath : uint8_t { Translation, Rotation, Scale };
enum class Interpolation : uint8_t { Linear, Step };

struct Channel {
    int node;
    ChannelPath path;
    Interpolation interpolation;
    std::vector<float> times;   // seconds, non-decreasing
    std::vector<vec4> values;   // one per time: xyz, or a rotation's x, y, z, w
};

struct Animation {
    std::string name;
    std::vector<Channel> channels;
    float duration = 0;  // seconds: the last key of any channel
};

struct ModelData {
    std::string label;  // the asset, for messages ("models/Ghost.glb")
    std::vector<Node> nodes;
    std::vector<int> roots;  // of the default scene, in order
    std::vector<Mesh> meshes;
    std::vector<Material> materials;
    std::vector<Texture> textures;
    std::vector<Skin> skins;
    std::vector<Animation> animations;

    int Triangles() const;
    // Index of the animation of this name, or -1.
    int FindAnimation(const std::string& name) const;
    // Names of the nodes from a root down to node, separated by '/': the path of its scene object below the
    // model's own object.
    std::string NodePath(int node) const;
};

struct LoadResult {
    std::shared_ptr<const ModelData> model;  // null on failure
    std::string error;                        // names the file and the element
};

}  // namespace ovelka::gltf
