/*
 * Turns a binary glTF file, from disk or memory, into a ModelData in the engine's left-handed
 * space, or into an error text that starts with the caller's label. LoadGlb reads the bytes and
 * hands them to ReadGlb, which checks the container, lets tinygltf parse it with callbacks that
 * refuse outside files, and passes the parsed model to a Reader. The Reader's stages run in a
 * fixed order, because later ones check their indices against what earlier ones produced. A stage
 * that fails records a message and returns false, and the half-filled ModelData is dropped. X is
 * mirrored while the values are read, so the result holds no coordinates in the file's own space.
 */
#include "GltfReader.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <glm/gtx/matrix_decompose.hpp>
#include <optional>

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>

#include "platform/core/JsonFile.h"

namespace ovelka::gltf {

// Contents: the model's own helpers; the container and the library's parse; accessors; meshes; materials and
// textures; nodes and skins; animations; the entry points.

void Box::Add(vec3 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

// A mesh counts once, however many nodes draw it. ReadPrimitive refuses index counts that are not
// multiples of 3, so for a model that was read the division loses nothing.
int ModelData::Triangles() const {
    size_t n = 0;
    for (const Mesh& m : meshes)
        for (const Primitive& p : m.primitives) n += p.indices.size() / 3;
    return int(n);
}

// The first match wins when names repeat, and -1 means none. ReadAnimations names a nameless clip
// by its position, so "Animation2" finds the third clip if that has no name of its own and no
// earlier clip is called that.
int ModelData::FindAnimation(const std::string& name) const {
    for (size_t i = 0; i < animations.size(); ++i)
        if (animations[i].name == name) return int(i);
    return -1;
}

// Walks up the parent links and puts each name in front, giving for example "Body/Arm/Hand". The
// node index must be valid. The walk ends because ReadNodes refuses cycles, and a path names one
// node only because ReadNodes also refuses '/' in names and equal names among siblings.
std::string ModelData::NodePath(int node) const {
    std::string path = nodes[size_t(node)].name;
    for (int p = nodes[size_t(node)].parent; p >= 0; p = nodes[size_t(p)].parent) path = nodes[size_t(p)].name + "/" + path;
    return path;
}

namespace {

// An inside-out box to grow from: the first point added becomes both corners, as min(1e30, 2) and
// max(-1e30, 2) are both 2. A box that never gets a point keeps min above max, which is how a
// joint that moves no vertex shows in jointBounds.
constexpr Box kEmptyBox{vec3(1e30f), vec3(-1e30f)};

// The file's right-handed space to the engine's left-handed one: X is mirrored.
vec3 MirrorVector(vec3 v) { return {-v.x, v.y, v.z}; }
// Mirroring X keeps turns about X and reverses those about Y and Z. A quarter turn about Y that
// took +Z to +X must now take +Z to -X, so y goes from 0.707 to -0.707 while w stays.
quat MirrorRotation(quat q) { return quat(q.w, q.x, -q.y, -q.z); }
// The mirror is its own inverse, so s * m * s takes a point to the file's space, applies m and
// brings it back. A translation of (3, 0, 0) becomes (-3, 0, 0), and products of mirrored matrices
// equal the mirrored product, so node chains still agree with the inverse bind matrices.
mat4 MirrorMatrix(const mat4& m) {
    const mat4 s = glm::scale(mat4(1), vec3(-1, 1, 1));
    return s * m * s;
}

// Decodes an embedded PNG or JPEG into RGBA8; refuses images larger than MaxTextureSize before decoding them.
bool LoadImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
               const unsigned char* bytes, int size, void*) {
    int w = 0, h = 0, comp = 0;
    // This reads the image's header only, so the size limits below apply before any memory is
    // taken for the texels.
    if (!stbi_info_from_memory(bytes, size, &w, &h, &comp)) {
        *err += "image " + std::to_string(index) + ": not a PNG or JPEG image it can decode";
        return false;
    }
    if (w <= 0 || h <= 0 || w > MaxTextureSize || h > MaxTextureSize) {
        *err += "image " + std::to_string(index) + ": " + std::to_string(w) + " x " + std::to_string(h) +
                " texels, more than " + std::to_string(MaxTextureSize) + " on a side";
        return false;
    }
    // The last argument asks for four channels whatever the image holds, while comp receives the
    // image's own count. That is why component is set to 4 below and not to comp.
    unsigned char* data = stbi_load_from_memory(bytes, size, &w, &h, &comp, 4);
    if (!data) {
        *err += "image " + std::to_string(index) + ": " + stbi_failure_reason();
        return false;
    }
    // ReadTextures relies on these values: it accepts an image only if component is 4 and the
    // texel bytes number exactly width * height * 4.
    image->width = w;
    image->height = h;
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image.assign(data, data + size_t(w) * size_t(h) * 4);
    // The texels were copied into the image's vector above, so stb's own buffer has to be released
    // here.
    stbi_image_free(data);
    return true;
}

// Copies the bytes because p may not be aligned for a 32-bit read. The result is in the host's
// byte order, which matches glTF's little-endian numbers on a little-endian machine.
uint32_t ReadU32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Checks the binary container's header and chunks, and the JSON's nesting, before the library reads it.
std::string CheckContainer(const uint8_t* bytes, size_t size) {
    // 20 bytes are the 12-byte file header and the 8-byte header of the first chunk. With them
    // present, the fixed offsets read below all lie inside the data.
    if (size < 20) return "too short to be a glTF binary file (" + std::to_string(size) + " bytes)";
    if (std::memcmp(bytes, "glTF", 4) != 0) return "not a glTF binary file (no 'glTF' at the start)";
    if (ReadU32(bytes + 4) != 2) return "container version " + std::to_string(ReadU32(bytes + 4)) + ", expected 2";
    // Only a stated length beyond the data is refused; bytes after the stated end pass this check.
    if (ReadU32(bytes + 8) > size)
        return "the header gives " + std::to_string(ReadU32(bytes + 8)) + " bytes, the file has " +
               std::to_string(size);
    const uint32_t jsonLength = ReadU32(bytes + 12);
    // The constant is the text "JSON" read as a little-endian number: its bytes in the file are 4A
    // 53 4F 4E.
    if (ReadU32(bytes + 16) != 0x4E4F534Au) return "the first chunk is not the JSON chunk";
    // Subtracting from size cannot wrap, as size is at least 20 here, and it avoids a sum of 20
    // and a length the file chose. This must precede the copy of the JSON text below.
    if (jsonLength > size - 20) return "the JSON chunk runs past the end of the file";
    const std::string json(reinterpret_cast<const char*>(bytes + 20), jsonLength);
    // An empty string means success, both from CheckNesting and from this function, as it does
    // from Reader::Read.
    if (std::string deep = ovelka::json::CheckNesting(json); !deep.empty()) return "JSON chunk: " + deep;
    return {};
}

// Converts one parsed model into one ModelData. It keeps references to both, so they must outlive
// it, and it serves a single Read: the stages append to the output and the error text is never
// reset.
class Reader {
public:
    Reader(const tinygltf::Model& m, ModelData& out) : _m(m), _out(out) {}

    // The && chain stops at the first stage that fails. Materials check against the textures read,
    // skins and animations against the nodes, and meshes need the materials, the nodes' skin
    // numbers and the skins' joint counts, so a stage cannot move ahead of those it uses.
    std::string Read() {
        if (!ReadTextures() || !ReadMaterials() || !ReadNodes() || !ReadSkins() || !ReadMeshes() ||
            !ReadAnimations())
            return _error;
        // ReadPrimitive holds each primitive to this limit; here it applies to the sum over the
        // model.
        if (_out.Triangles() > MaxTriangles)
            return std::to_string(_out.Triangles()) + " triangles, more than " + std::to_string(MaxTriangles);
        return {};
    }

private:
    // Keeps the first message only, so a later failure cannot hide the first cause. It returns
    // false so that a stage can end with "return Fail(...)".
    bool Fail(std::string what) {
        if (_error.empty()) _error = std::move(what);
        return false;
    }
    // Gives "mesh 'Door'" for a named element and "mesh 3" for a nameless one, so that a message
    // can still be traced to the file.
    static std::string Named(const char* kind, size_t index, const std::string& name) {
        return std::string(kind) + (name.empty() ? " " + std::to_string(index) : " '" + name + "'");
    }

    // ---- Accessors

    struct View {
        // Points into a buffer of the tinygltf model and owns nothing, so a View is valid only
        // while that model lives and its buffers stay unchanged.
        const uint8_t* data = nullptr;
        // count is in elements and stride in bytes. Tightly packed float VEC3 data has 3
        // components and a stride of 12.
        size_t count = 0, stride = 0, components = 0;
        int type = 0;  // the component type
        bool normalized = false;
    };

    // The accessor's bytes, checked against its buffer view and buffer. where names the element that uses it.
    std::optional<View> Access(int index, const std::string& where, std::initializer_list<int> types,
                               std::initializer_list<int> componentTypes) {
        // The checks go from the accessor to its buffer view to the buffer, each index being
        // proved before it is used. A missing accessor, given as -1, is an error here, so callers
        // with optional data test for it first.
        if (index < 0 || size_t(index) >= _m.accessors.size()) {
            Fail(where + ": accessor " + std::to_string(index) + " does not exist");
            return {};
        }
        const tinygltf::Accessor& a = _m.accessors[size_t(index)];
        const std::string self = where + ": accessor " + std::to_string(index);
        // A sparse accessor replaces some elements with values stored elsewhere, so reading its
        // buffer view alone would give wrong data.
        if (a.sparse.isSparse) {
            Fail(self + ": sparse accessors are not supported");
            return {};
        }
        // The two lists also protect the size computation below: they hold only types whose
        // component count and byte size tinygltf knows.
        if (std::find(types.begin(), types.end(), a.type) == types.end()) {
            Fail(self + ": element type " + std::to_string(a.type) + " is not one this use allows");
            return {};
        }
        if (std::find(componentTypes.begin(), componentTypes.end(), a.componentType) == componentTypes.end()) {
            Fail(self + ": component type " + std::to_string(a.componentType) + " is not one this use allows");
            return {};
        }
        // glTF lets an accessor leave out its buffer view to mean zeros; that form arrives as -1
        // and is refused here.
        if (a.bufferView < 0 || size_t(a.bufferView) >= _m.bufferViews.size()) {
            Fail(self + ": buffer view " + std::to_string(a.bufferView) + " does not exist");
            return {};
        }
        const tinygltf::BufferView& bv = _m.bufferViews[size_t(a.bufferView)];
        if (bv.buffer < 0 || size_t(bv.buffer) >= _m.buffers.size()) {
            Fail(self + ": buffer " + std::to_string(bv.buffer) + " does not exist");
            return {};
        }
        const auto& buffer = _m.buffers[size_t(bv.buffer)].data;
        View v;
        v.type = a.componentType;
        v.components = size_t(tinygltf::GetNumComponentsInType(uint32_t(a.type)));
        v.normalized = a.normalized;
        // Bytes of one element without padding: an unsigned short VEC4 takes 2 * 4 = 8.
        const size_t element = size_t(tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType))) * v.components;
        // A byteStride of 0 means that the elements follow each other without gaps.
        v.stride = bv.byteStride ? bv.byteStride : element;
        v.count = a.count;
        // This sum could wrap for absurd offsets, so it is used only after the next check has
        // shown that the view lies inside its buffer.
        const size_t viewEnd = bv.byteOffset + bv.byteLength;
        if (bv.byteOffset > buffer.size() || bv.byteLength > buffer.size() - bv.byteOffset) {
            Fail(self + ": buffer view " + std::to_string(a.bufferView) + " runs past its buffer's " +
                 std::to_string(buffer.size()) + " bytes");
            return {};
        }
        // The order keeps the arithmetic from wrapping: the offset is tested before it is
        // subtracted, and the division bounds count before the multiplication. With a 40-byte
        // view, stride 16, 12-byte elements and count 3, the division passes (2 <= 40 / 16), but
        // the last element ends at 2 * 16 + 12 = 44 and is refused. A 44-byte view would do, as
        // the last element needs no padding after it. A count of 0 passes, and callers that need
        // data test for it.
        if (v.stride < element || a.byteOffset > bv.byteLength ||
            (v.count > 0 && (v.count - 1 > (bv.byteLength - a.byteOffset) / v.stride ||
                             bv.byteOffset + a.byteOffset + (v.count - 1) * v.stride + element > viewEnd))) {
            Fail(self + ": " + std::to_string(v.count) + " elements run past the end of buffer view " +
                 std::to_string(a.bufferView));
            return {};
        }
        v.data = buffer.data() + bv.byteOffset + a.byteOffset;
        return v;
    }

    // Component c of element i as a float (normalized integers to 0..1 or -1..1).
    static float Get(const View& v, size_t i, size_t c) {
        // No bounds are checked here: i must be below count and c below components. Access has
        // proved that range readable, and the values are copied out because a stride or offset may
        // leave them unaligned.
        const uint8_t* p = v.data + i * v.stride;
        switch (v.type) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                std::memcpy(&f, p + c * 4, 4);
                return f;
            }
            // Integers are scaled only if the accessor is marked normalized: 51 then gives 0.2,
            // and otherwise 51.
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return v.normalized ? p[c] / 255.0f : p[c];
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                const float f = float(int8_t(p[c]));
                // -128 / 127 is a little below -1, so the clamp makes -128 and -127 both give -1.
                // The 16-bit case below does the same for -32768.
                return v.normalized ? std::max(f / 127.0f, -1.0f) : f;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t s;
                std::memcpy(&s, p + c * 2, 2);
                return v.normalized ? s / 65535.0f : s;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                int16_t s;
                std::memcpy(&s, p + c * 2, 2);
                return v.normalized ? std::max(s / 32767.0f, -1.0f) : float(s);
            }
            default: {  // unsigned int, only for indices
                uint32_t u;
                std::memcpy(&u, p + c * 4, 4);
                return float(u);
            }
        }
    }
    // Indices and joint numbers are read as integers, not through Get, since a float is exact only
    // up to 2^24: 16777217 would come back as 16777216. The default case stands for unsigned int,
    // the one other type its callers let through Access.
    static uint32_t GetIndex(const View& v, size_t i, size_t c = 0) {
        const uint8_t* p = v.data + i * v.stride;
        switch (v.type) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return p[c];
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t s;
                std::memcpy(&s, p + c * 2, 2);
                return s;
            }
            default: {
                uint32_t u;
                std::memcpy(&u, p + c * 4, 4);
                return u;
            }
        }
    }
    // Integers cannot hold NaN or infinity, so only float data is scanned. One NaN let through
    // would spread into normals, weights and transforms, and comparisons with it are false, so
    // later range checks could miss it.
    bool Finite(const View& v, const std::string& where) {
        if (v.type != TINYGLTF_COMPONENT_TYPE_FLOAT) return true;
        for (size_t i = 0; i < v.count; ++i)
            for (size_t c = 0; c < v.components; ++c)
                if (!std::isfinite(Get(v, i, c)))
                    return Fail(where + ": element " + std::to_string(i) + " is not a finite number");
        return true;
    }

    // ---- Meshes

    static constexpr int kFloat = TINYGLTF_COMPONENT_TYPE_FLOAT;
    static constexpr int kUByte = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    static constexpr int kUShort = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
    static constexpr int kUInt = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;

    bool ReadMeshes() {
        // A mesh drawn by a skinned node is skinned by that node's skin (the first such node's).
        std::vector<int> skinOf(_m.meshes.size(), -1);
        // ReadNodes has checked the mesh numbers, so they can index skinOf. A mesh that no skinned
        // node draws keeps -1, and ReadSkinning then ignores any joints and weights it carries.
        for (const Node& n : _out.nodes)
            if (n.mesh >= 0 && n.skin >= 0 && skinOf[size_t(n.mesh)] < 0) skinOf[size_t(n.mesh)] = n.skin;
        for (size_t i = 0; i < _m.meshes.size(); ++i) {
            const tinygltf::Mesh& src = _m.meshes[i];
            Mesh& mesh = _out.meshes.emplace_back();
            mesh.name = src.name;
            for (size_t p = 0; p < src.primitives.size(); ++p) {
                const std::string where = Named("mesh", i, src.name) + " primitive " + std::to_string(p);
                // The primitive is appended before it is read, so a failure leaves a partial one
                // behind; that does no harm because the whole ModelData is then dropped.
                if (!ReadPrimitive(src.primitives[p], where, skinOf[i], mesh.primitives.emplace_back())) return false;
            }
        }
        return true;
    }

    bool ReadPrimitive(const tinygltf::Primitive& src, const std::string& where, int skin, Primitive& out) {
        // -1 counts as triangles too, which is glTF's mode when none is given.
        if (src.mode != TINYGLTF_MODE_TRIANGLES && src.mode != -1)
            return Fail(where + ": mode " + std::to_string(src.mode) + " is not triangles");
        if (!src.targets.empty()) return Fail(where + ": morph targets are not supported");
        auto attribute = [&](const char* name) -> int {
            auto it = src.attributes.find(name);
            return it == src.attributes.end() ? -1 : it->second;
        };
        if (attribute("POSITION") < 0) return Fail(where + ": has no POSITION");
        auto pos = Access(attribute("POSITION"), where + " POSITION", {TINYGLTF_TYPE_VEC3}, {kFloat});
        if (!pos || !Finite(*pos, where + " POSITION")) return false;
        // POSITION sets the vertex count that each other attribute, and each index, is checked
        // against.
        const size_t n = pos->count;
        if (n == 0) return Fail(where + ": has no vertices");
        out.vertices.resize(n);
        out.bounds = kEmptyBox;
        for (size_t v = 0; v < n; ++v) {
            // The bounds are grown from the mirrored position. Mirroring a finished box instead
            // would swap its smallest and largest X.
            out.vertices[v].position = MirrorVector({Get(*pos, v, 0), Get(*pos, v, 1), Get(*pos, v, 2)});
            out.bounds.Add(out.vertices[v].position);
        }
        // An optional attribute: read into each vertex by set(vertex, view, index), after a check of its count.
        auto optional = [&](const char* name, std::initializer_list<int> types, std::initializer_list<int> comps,
                            auto set) -> std::optional<bool> {
            // There are three results: true if the attribute was read, false if the primitive
            // lacks it, and nullopt if it is there but bad, with the message already recorded. An
            // absent attribute leaves the vertices' initial values in place.
            const int index = attribute(name);
            if (index < 0) return false;
            auto view = Access(index, where + " " + name, types, comps);
            if (!view || !Finite(*view, where + " " + name)) return std::nullopt;
            if (view->count != n) {
                Fail(where + " " + name + ": " + std::to_string(view->count) + " elements for " + std::to_string(n) +
                     " vertices");
                return std::nullopt;
            }
            for (size_t v = 0; v < n; ++v) set(out.vertices[v], *view, v);
            return true;
        };
        const auto hasNormals = optional("NORMAL", {TINYGLTF_TYPE_VEC3}, {kFloat}, [](Vertex& x, const View& w, size_t v) {
            x.normal = MirrorVector({Get(w, v, 0), Get(w, v, 1), Get(w, v, 2)});
        });
        const auto hasTangents = optional("TANGENT", {TINYGLTF_TYPE_VEC4}, {kFloat}, [](Vertex& x, const View& w, size_t v) {
            // Mirroring X reverses the sign of a cross product, and the bitangent is cross(normal,
            // tangent) * w. Negating w along with x keeps the bitangent on the side the file
            // meant.
            x.tangent = {-Get(w, v, 0), Get(w, v, 1), Get(w, v, 2), -Get(w, v, 3)};
        });
        const auto uvTypes = {kFloat, kUByte, kUShort};
        const auto hasUv0 = optional("TEXCOORD_0", {TINYGLTF_TYPE_VEC2}, uvTypes, [](Vertex& x, const View& w, size_t v) {
            // uv1 starts as a copy of uv0, so a material that asks for set 1 still gets
            // coordinates on a mesh that has only set 0. TEXCOORD_1 must therefore be read after
            // this, or the copy would overwrite it.
            x.uv0 = x.uv1 = {Get(w, v, 0), Get(w, v, 1)};
        });
        const auto hasUv1 = optional("TEXCOORD_1", {TINYGLTF_TYPE_VEC2}, uvTypes, [](Vertex& x, const View& w, size_t v) {
            x.uv1 = {Get(w, v, 0), Get(w, v, 1)};
        });
        const auto hasColor = optional("COLOR_0", {TINYGLTF_TYPE_VEC3, TINYGLTF_TYPE_VEC4}, uvTypes,
                                       [](Vertex& x, const View& w, size_t v) {
                                           // A VEC3 colour has no fourth component: reading one
                                           // would take bytes of the next element or run past the
                                           // data, so alpha becomes 1.
                                           x.color = {Get(w, v, 0), Get(w, v, 1), Get(w, v, 2),
                                                      w.components == 4 ? Get(w, v, 3) : 1.0f};
                                       });
        // This tests whether each optional holds a result, not what the result is: an absent
        // attribute holds false and passes, and only nullopt stops the read.
        if (!hasNormals || !hasTangents || !hasUv0 || !hasUv1 || !hasColor) return false;

        if (src.indices >= 0) {
            auto idx = Access(src.indices, where + " indices", {TINYGLTF_TYPE_SCALAR}, {kUByte, kUShort, kUInt});
            if (!idx) return false;
            out.indices.resize(idx->count);
            for (size_t i = 0; i < idx->count; ++i) {
                out.indices[i] = GetIndex(*idx, i);
                // GenerateNormals and GenerateTangents use these indices on the vertices without a
                // check of their own, so a bad one has to stop here.
                if (out.indices[i] >= n)
                    return Fail(where + ": index " + std::to_string(out.indices[i]) + " is past the " +
                                std::to_string(n) + " vertices");
            }
        } else {
            // Without indices, each three vertices in a row form a triangle, so the indices are
            // simply 0, 1, 2 and so on.
            out.indices.resize(n);
            for (size_t i = 0; i < n; ++i) out.indices[i] = uint32_t(i);
        }
        // This must precede the loop that swaps corners: with 4 indices, its second step would
        // touch positions 4 and 5, past the end.
        if (out.indices.size() % 3 != 0)
            return Fail(where + ": " + std::to_string(out.indices.size()) + " indices are not whole triangles");
        if (out.indices.size() / 3 > size_t(MaxTriangles))
            return Fail(where + ": more than " + std::to_string(MaxTriangles) + " triangles");
        // Mirroring turned every triangle inside out: turn it back.
        for (size_t t = 0; t < out.indices.size(); t += 3) std::swap(out.indices[t + 1], out.indices[t + 2]);

        // A number past the end is an error, while any negative one becomes -1, meaning no
        // material.
        if (src.material >= int(_out.materials.size()))
            return Fail(where + ": material " + std::to_string(src.material) + " does not exist");
        out.material = std::max(src.material, -1);
        // Generation has to follow the swap of corners, because the cross product takes its
        // direction from their order and would point inward without it. Tangents come second, as
        // they are built across the normals.
        if (!*hasNormals) GenerateNormals(out);
        if (!*hasTangents) GenerateTangents(out);
        return ReadSkinning(where, skin, attribute("JOINTS_0"), attribute("WEIGHTS_0"), out);
    }

    static void GenerateNormals(Primitive& p) {
        for (Vertex& v : p.vertices) v.normal = vec3(0);
        for (size_t t = 0; t < p.indices.size(); t += 3) {
            Vertex &a = p.vertices[p.indices[t]], &b = p.vertices[p.indices[t + 1]], &c = p.vertices[p.indices[t + 2]];
            // The cross product is twice the triangle's area long, so adding it unscaled lets
            // large triangles count for more: legs of 2 and 2 at a right angle add a length of 4,
            // legs of 1 and 1 add 1. Smoothing happens only where triangles share an index;
            // vertices split in the file stay split.
            const vec3 n = glm::cross(b.position - a.position, c.position - a.position);
            a.normal += n;
            b.normal += n;
            c.normal += n;
        }
        // A vertex that no triangle uses, or whose triangles cancel out, has a zero sum.
        // Normalizing that would give NaN, so it gets Up.
        for (Vertex& v : p.vertices) v.normal = glm::length(v.normal) > 0 ? glm::normalize(v.normal) : axis::Up;
    }

    // Per-vertex tangents along +u, from each triangle's texture mapping, made orthogonal to the normal.
    static void GenerateTangents(Primitive& p) {
        std::vector<vec3> tan(p.vertices.size(), vec3(0)), bit(p.vertices.size(), vec3(0));
        for (size_t t = 0; t < p.indices.size(); t += 3) {
            const uint32_t i[3] = {p.indices[t], p.indices[t + 1], p.indices[t + 2]};
            const Vertex &a = p.vertices[i[0]], &b = p.vertices[i[1]], &c = p.vertices[i[2]];
            const vec3 e1 = b.position - a.position, e2 = c.position - a.position;
            const vec2 d1 = b.uv0 - a.uv0, d2 = c.uv0 - a.uv0;
            // Twice the signed area of the triangle in texture space. Near zero, the mapping has
            // no direction to offer and the division below would blow up, so the triangle adds
            // nothing.
            const float det = d1.x * d2.y - d2.x * d1.y;
            if (std::abs(det) < 1e-12f) continue;
            // Solves e1 = d1.x * u + d1.y * w and e2 = d2.x * u + d2.y * w for the directions in
            // which the two texture coordinates grow. For d1 = (2, 0) and d2 = (0, 1), det is 2, u
            // is e1 / 2 and w is e2.
            const vec3 u = (e1 * d2.y - e2 * d1.y) / det, w = (e2 * d1.x - e1 * d2.x) / det;
            for (uint32_t k : i) {
                tan[k] += u;
                bit[k] += w;
            }
        }
        for (size_t k = 0; k < p.vertices.size(); ++k) {
            Vertex& v = p.vertices[k];
            // Takes away the part of the tangent that lies along the normal, which relies on the
            // normal having length 1.
            vec3 t = tan[k] - v.normal * glm::dot(v.normal, tan[k]);
            if (glm::length(t) < 1e-12f) {  // no mapping: any direction across the normal
                // Up cannot serve when the normal is itself nearly vertical: the cross product
                // would be close to zero and could not be normalized, so Right is used there.
                t = glm::cross(v.normal, std::abs(v.normal.y) < 0.99f ? axis::Up : axis::Right);
            }
            t = glm::normalize(t);
            // w is -1 where the gathered bitangent points against cross(normal, tangent), as it
            // does on mirrored texture mappings. Without any mapping the dot product is 0 and w is
            // 1.
            v.tangent = vec4(t, glm::dot(glm::cross(v.normal, t), bit[k]) < 0 ? -1.0f : 1.0f);
        }
    }

    bool ReadSkinning(const std::string& where, int skin, int jointsIndex, int weightsIndex, Primitive& out) {
        if (skin < 0) return true;
        if (jointsIndex < 0 || weightsIndex < 0)
            return Fail(where + ": is drawn by a skinned node but has no JOINTS_0 and WEIGHTS_0");
        auto joints = Access(jointsIndex, where + " JOINTS_0", {TINYGLTF_TYPE_VEC4}, {kUByte, kUShort});
        if (!joints) return false;
        auto weights = Access(weightsIndex, where + " WEIGHTS_0", {TINYGLTF_TYPE_VEC4}, {kFloat, kUByte, kUShort});
        if (!weights || !Finite(*weights, where + " WEIGHTS_0")) return false;
        const size_t n = out.vertices.size();
        if (joints->count != n || weights->count != n)
            return Fail(where + ": JOINTS_0 and WEIGHTS_0 need one element per vertex (" + std::to_string(n) + ")");
        // The skin number is valid: ReadNodes checked it against the file's skins, and ReadSkins
        // has since added one entry for each of them in the same order.
        const size_t jointCount = _out.skins[size_t(skin)].joints.size();
        out.skinned = true;
        // One box per joint, around the vertices it moves, in the mesh's own mirrored space.
        // Joints without vertices keep the empty box.
        out.jointBounds.assign(jointCount, kEmptyBox);
        for (size_t v = 0; v < n; ++v) {
            Vertex& x = out.vertices[v];
            float sum = 0;
            for (size_t c = 0; c < 4; ++c) {
                const uint32_t j = GetIndex(*joints, v, c);
                const float w = std::max(Get(*weights, v, c), 0.0f);
                // A joint number matters only where its weight is above zero. Unused slots may
                // hold any number, and they are set to joint 0 so that no stored index is out of
                // range.
                if (w > 0 && j >= jointCount)
                    return Fail(where + ": vertex " + std::to_string(v) + " names joint " + std::to_string(j) +
                                " of a skin with " + std::to_string(jointCount));
                // The joint number is narrowed to 8 bits, so MaxJoints, which ReadSkins enforces,
                // must not exceed 256 unless this type grows too.
                x.joints[int(c)] = uint8_t(w > 0 ? j : 0);
                x.weights[int(c)] = w;
                sum += w;
            }
            // A vertex without weights follows joint 0 alone, which exists because ReadSkins
            // refuses empty skins. Otherwise the weights are scaled to add up to 1: 0.5 and 0.3
            // become 0.625 and 0.375.
            if (sum <= 0) x.weights = {1, 0, 0, 0};
            else x.weights /= sum;
            for (int c = 0; c < 4; ++c)
                if (x.weights[c] > 0) out.jointBounds[x.joints[c]].Add(x.position);
        }
        return true;
    }

    // ---- Materials and textures

    bool ReadTextures() {
        // Adds one output texture per texture of the file, in order, so the file's texture numbers
        // stay valid as indices. Textures that share an image each get a copy of its texels.
        for (size_t i = 0; i < _m.textures.size(); ++i) {
            const tinygltf::Texture& t = _m.textures[i];
            const std::string where = Named("texture", i, t.name);
            if (t.source < 0 || size_t(t.source) >= _m.images.size())
                return Fail(where + ": image " + std::to_string(t.source) + " does not exist");
            const tinygltf::Image& image = _m.images[size_t(t.source)];
            if (image.image.empty() || image.component != 4 ||
                image.image.size() != size_t(image.width) * size_t(image.height) * 4)
                return Fail(where + ": image " + std::to_string(t.source) + " has no texels in the file");
            Texture& out = _out.textures.emplace_back();
            out.width = image.width;
            out.height = image.height;
            out.rgba = image.image;
            // Only the horizontal wrap mode is looked at, and any mode but clamp-to-edge counts as
            // repeat. Without a valid sampler, repeat keeps its initial value.
            if (t.sampler >= 0 && size_t(t.sampler) < _m.samplers.size())
                out.repeat = _m.samplers[size_t(t.sampler)].wrapS != TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
        }
        return true;
    }

    bool TextureOf(const tinygltf::TextureInfo& info, const std::string& where, TextureRef& out) {
        return TextureAt(info.index, info.texCoord, where, out);
    }
    // Takes plain numbers because tinygltf describes normal and occlusion textures with types of
    // their own, which TextureOf does not accept.
    bool TextureAt(int index, int texCoord, const std::string& where, TextureRef& out) {
        // A negative index means that the material has no such texture: that is a success, and out
        // is left as it was.
        if (index < 0) return true;
        if (size_t(index) >= _out.textures.size())
            return Fail(where + ": texture " + std::to_string(index) + " does not exist");
        // A Vertex carries only uv0 and uv1, so a higher set would have nothing to read.
        if (texCoord < 0 || texCoord > 1)
            return Fail(where + ": texture coordinate set " + std::to_string(texCoord) + " (only 0 and 1)");
        out = {index, texCoord};
        return true;
    }

    bool ReadMaterials() {
        for (size_t i = 0; i < _m.materials.size(); ++i) {
            const tinygltf::Material& src = _m.materials[i];
            const std::string where = Named("material", i, src.name);
            Material& m = _out.materials.emplace_back();
            m.name = src.name;
            const auto& pbr = src.pbrMetallicRoughness;
            // A factor with the wrong number of entries is passed over, and the material keeps its
            // initial colour.
            if (pbr.baseColorFactor.size() == 4)
                m.baseColor = {float(pbr.baseColorFactor[0]), float(pbr.baseColorFactor[1]),
                               float(pbr.baseColorFactor[2]), float(pbr.baseColorFactor[3])};
            m.metallic = std::clamp(float(pbr.metallicFactor), 0.0f, 1.0f);
            m.roughness = std::clamp(float(pbr.roughnessFactor), 0.0f, 1.0f);
            if (src.emissiveFactor.size() == 3)
                m.emissive = {float(src.emissiveFactor[0]), float(src.emissiveFactor[1]), float(src.emissiveFactor[2])};
            // The file's numbers arrive as double. One such as 1e60 is finite there but infinite
            // as a float, so the check is made on the converted values.
            for (float c : {m.baseColor.r, m.baseColor.g, m.baseColor.b, m.baseColor.a, m.emissive.r, m.emissive.g,
                            m.emissive.b})
                if (!std::isfinite(c)) return Fail(where + ": a colour that is not a finite number");
            if (!TextureOf(pbr.baseColorTexture, where + " baseColorTexture", m.baseColorTexture) ||
                !TextureOf(pbr.metallicRoughnessTexture, where + " metallicRoughnessTexture",
                         m.metallicRoughnessTexture) ||
                !TextureAt(src.normalTexture.index, src.normalTexture.texCoord, where + " normalTexture",
                           m.normalTexture) ||
                !TextureAt(src.occlusionTexture.index, src.occlusionTexture.texCoord, where + " occlusionTexture",
                           m.occlusionTexture) ||
                !TextureOf(src.emissiveTexture, where + " emissiveTexture", m.emissiveTexture))
                return false;
            m.normalScale = float(src.normalTexture.scale);
            m.occlusionStrength = std::clamp(float(src.occlusionTexture.strength), 0.0f, 1.0f);
            // Any text other than MASK and BLEND, including none, gives an opaque material.
            m.alphaMode = src.alphaMode == "MASK"    ? AlphaMode::Mask
                          : src.alphaMode == "BLEND" ? AlphaMode::Blend
                                                     : AlphaMode::Opaque;
            m.alphaCutoff = std::clamp(float(src.alphaCutoff), 0.0f, 1.0f);
            m.doubleSided = src.doubleSided;
        }
        return true;
    }

    // ---- Nodes and skins

    bool ReadNodes() {
        const size_t count = _m.nodes.size();
        // All nodes are created at once because a node can list children that come later in the
        // file, and the loop writes the parent link into those before it reaches them. It also
        // keeps the reference n valid.
        _out.nodes.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const tinygltf::Node& src = _m.nodes[i];
            const std::string where = Named("node", i, src.name);
            Node& n = _out.nodes[i];
            // The made-up name gives nameless nodes a usable part in NodePath, and it takes part
            // in the sibling check below like any other name.
            n.name = src.name.empty() ? "Node" + std::to_string(i) : src.name;
            if (n.name.find('/') != std::string::npos) return Fail(where + ": a name with '/' in it");
            // Meshes and skins have not been converted yet at this stage, so the numbers are
            // checked against the file's own lists. ReadMeshes relies on this check.
            if (src.mesh >= int(_m.meshes.size())) return Fail(where + ": mesh " + std::to_string(src.mesh) + " does not exist");
            if (src.skin >= int(_m.skins.size())) return Fail(where + ": skin " + std::to_string(src.skin) + " does not exist");
            n.mesh = std::max(src.mesh, -1);
            // A skin on a node that draws no mesh has nothing to deform and is dropped.
            n.skin = n.mesh >= 0 ? std::max(src.skin, -1) : -1;
            if (src.matrix.size() == 16) {
                mat4 m;
                // The file stores matrices column by column, as glm does: entry 12 goes to
                // m[3][0], the X translation.
                for (int k = 0; k < 16; ++k) m[k / 4][k % 4] = float(src.matrix[size_t(k)]);
                vec3 skew;
                vec4 perspective;
                // The matrix is mirrored before it is taken apart, so the three parts come out in
                // the engine's space and need no conversion of their own. A matrix that cannot be
                // taken apart, such as one with a zero scale, is refused.
                if (!glm::decompose(MirrorMatrix(m), n.scale, n.rotation, n.translation, skew, perspective))
                    return Fail(where + ": a matrix that is no translation, rotation and scale");
            } else {
                if (src.translation.size() == 3)
                    n.translation = MirrorVector({float(src.translation[0]), float(src.translation[1]), float(src.translation[2])});
                // The file lists x, y, z, w, but quat's constructor takes w first, hence index 3
                // in front.
                if (src.rotation.size() == 4)
                    n.rotation = MirrorRotation(glm::normalize(quat(float(src.rotation[3]), float(src.rotation[0]),
                                                                    float(src.rotation[1]), float(src.rotation[2]))));
                // Scale is not mirrored: on a diagonal matrix the two mirrorings cancel out.
                if (src.scale.size() == 3) n.scale = {float(src.scale[0]), float(src.scale[1]), float(src.scale[2])};
            }
            for (float f : {n.translation.x, n.translation.y, n.translation.z, n.rotation.x, n.rotation.y,
                            n.rotation.z, n.rotation.w, n.scale.x, n.scale.y, n.scale.z})
                if (!std::isfinite(f)) return Fail(where + ": a transform that is not finite");
            for (int c : src.children) {
                if (c < 0 || size_t(c) >= count) return Fail(where + ": child " + std::to_string(c) + " does not exist");
                // A parent already set means that another node claimed this child or that the list
                // names it twice. With this, each node has at most one parent.
                if (_out.nodes[size_t(c)].parent >= 0 || size_t(c) == i)
                    return Fail(where + ": child " + std::to_string(c) + " already has a parent");
                _out.nodes[size_t(c)].parent = int(i);
                n.children.push_back(c);
            }
        }
        // A parent chain longer than the node count is a cycle.
        for (size_t i = 0; i < count; ++i) {
            // For two nodes that are each other's parent, count is 2 and the third step exceeds
            // it. Without this check, NodePath would never return on such a model.
            size_t steps = 0;
            for (int p = _out.nodes[i].parent; p >= 0; p = _out.nodes[size_t(p)].parent)
                if (++steps > count) return Fail(Named("node", i, _m.nodes[i].name) + ": is its own ancestor");
        }
        // Compares each node with those before it, so the cost grows with the square of the node
        // count. Roots all have parent -1 and so count as siblings of one another.
        for (size_t i = 0; i < count; ++i)
            for (size_t k = 0; k < i; ++k)
                if (_out.nodes[k].parent == _out.nodes[i].parent && _out.nodes[k].name == _out.nodes[i].name)
                    return Fail(Named("node", i, _m.nodes[i].name) + ": a sibling has the same name");
        if (!_m.scenes.empty()) {
            // If the file names no default scene, its first one is used. Nodes outside the chosen
            // scene stay in the node list, but no root leads to them.
            const int scene = _m.defaultScene >= 0 ? _m.defaultScene : 0;
            if (size_t(scene) >= _m.scenes.size()) return Fail("scene " + std::to_string(scene) + " does not exist");
            for (int r : _m.scenes[size_t(scene)].nodes) {
                if (r < 0 || size_t(r) >= count) return Fail("scene: node " + std::to_string(r) + " does not exist");
                if (_out.nodes[size_t(r)].parent >= 0) return Fail("scene: node " + std::to_string(r) + " is not a root");
                if (std::find(_out.roots.begin(), _out.roots.end(), r) != _out.roots.end())
                    return Fail("scene: node " + std::to_string(r) + " is listed twice");
                _out.roots.push_back(r);
            }
        } else {
            // Without any scene, each node that has no parent is a root.
            for (size_t i = 0; i < count; ++i)
                if (_out.nodes[i].parent < 0) _out.roots.push_back(int(i));
        }
        return true;
    }

    bool ReadSkins() {
        for (size_t i = 0; i < _m.skins.size(); ++i) {
            const tinygltf::Skin& src = _m.skins[i];
            const std::string where = Named("skin", i, src.name);
            if (src.joints.empty()) return Fail(where + ": has no joints");
            if (src.joints.size() > size_t(MaxJoints))
                return Fail(where + ": " + std::to_string(src.joints.size()) + " joints, more than the " +
                            std::to_string(MaxJoints) + " supported");
            Skin& s = _out.skins.emplace_back();
            s.name = src.name;
            for (int j : src.joints) {
                if (j < 0 || size_t(j) >= _out.nodes.size())
                    return Fail(where + ": joint node " + std::to_string(j) + " does not exist");
                // The order is kept because a vertex's joint numbers are positions in this list,
                // not node numbers.
                s.joints.push_back(j);
            }
            // Identity is what glTF prescribes when a skin gives no inverse bind matrices.
            s.inverseBind.assign(s.joints.size(), mat4(1));
            if (src.inverseBindMatrices >= 0) {
                auto view = Access(src.inverseBindMatrices, where + " inverseBindMatrices", {TINYGLTF_TYPE_MAT4}, {kFloat});
                if (!view || !Finite(*view, where + " inverseBindMatrices")) return false;
                // Too few matrices would leave joints without one; more than needed is accepted,
                // and the extra ones are not read.
                if (view->count < s.joints.size())
                    return Fail(where + ": " + std::to_string(view->count) + " inverse bind matrices for " +
                                std::to_string(s.joints.size()) + " joints");
                for (size_t j = 0; j < s.joints.size(); ++j) {
                    mat4 m;
                    for (int k = 0; k < 16; ++k) m[k / 4][k % 4] = Get(*view, j, size_t(k));
                    s.inverseBind[j] = MirrorMatrix(m);
                }
            }
        }
        return true;
    }

    // ---- Animations

    bool ReadAnimations() {
        for (size_t i = 0; i < _m.animations.size(); ++i) {
            const tinygltf::Animation& src = _m.animations[i];
            const std::string where = Named("animation", i, src.name);
            Animation& a = _out.animations.emplace_back();
            a.name = src.name.empty() ? "Animation" + std::to_string(i) : src.name;
            for (size_t c = 0; c < src.channels.size(); ++c) {
                const tinygltf::AnimationChannel& ch = src.channels[c];
                const std::string cw = where + " channel " + std::to_string(c);
                if (ch.target_path == "weights") continue;  // morph weights: nothing to move
                Channel out{};
                if (ch.target_path == "translation") out.path = ChannelPath::Translation;
                else if (ch.target_path == "rotation") out.path = ChannelPath::Rotation;
                else if (ch.target_path == "scale") out.path = ChannelPath::Scale;
                else return Fail(cw + ": unknown target path '" + ch.target_path + "'");
                if (ch.target_node < 0 || size_t(ch.target_node) >= _out.nodes.size())
                    return Fail(cw + ": target node " + std::to_string(ch.target_node) + " does not exist");
                out.node = ch.target_node;
                if (ch.sampler < 0 || size_t(ch.sampler) >= src.samplers.size())
                    return Fail(cw + ": sampler " + std::to_string(ch.sampler) + " does not exist");
                // out.path must be set before this call: it decides which element type the sampler
                // may have and how its values are mirrored.
                if (!ReadSampler(src.samplers[size_t(ch.sampler)], cw, out)) return false;
                // The times never decrease, so the last one is the channel's largest, and the
                // duration ends up as that of the longest channel.
                if (!out.times.empty()) a.duration = std::max(a.duration, out.times.back());
                a.channels.push_back(std::move(out));
            }
        }
        return true;
    }

    bool ReadSampler(const tinygltf::AnimationSampler& s, const std::string& where, Channel& out) {
        const bool cubic = s.interpolation == "CUBICSPLINE";
        // A missing interpolation counts as LINEAR, glTF's default.
        if (s.interpolation == "STEP") out.interpolation = Interpolation::Step;
        else if (s.interpolation == "LINEAR" || s.interpolation.empty() || cubic) out.interpolation = Interpolation::Linear;
        else return Fail(where + ": unknown interpolation '" + s.interpolation + "'");
        auto in = Access(s.input, where + " input", {TINYGLTF_TYPE_SCALAR}, {kFloat});
        if (!in || !Finite(*in, where + " input")) return false;
        const bool rotation = out.path == ChannelPath::Rotation;
        // Rotations may be stored as normalized integers, which Get turns back into fractions;
        // translations and scales must be floats.
        auto values = rotation ? Access(s.output, where + " output", {TINYGLTF_TYPE_VEC4},
                                        {kFloat, TINYGLTF_COMPONENT_TYPE_BYTE, kUByte, TINYGLTF_COMPONENT_TYPE_SHORT, kUShort})
                               : Access(s.output, where + " output", {TINYGLTF_TYPE_VEC3}, {kFloat});
        if (!values || !Finite(*values, where + " output")) return false;
        // A cubic spline stores an in-tangent, the value and an out-tangent per key: it is played linearly.
        const size_t per = cubic ? 3 : 1;
        if (in->count == 0) return Fail(where + ": has no keys");
        // 10 keys need 10 values, or 30 for a cubic spline.
        if (values->count != in->count * per)
            return Fail(where + ": " + std::to_string(values->count) + " values for " + std::to_string(in->count) + " keys");
        out.times.resize(in->count);
        out.values.resize(in->count);
        for (size_t k = 0; k < in->count; ++k) {
            out.times[k] = Get(*in, k, 0);
            // Two keys may share a time; only a negative time or a step back is refused.
            if (out.times[k] < 0 || (k > 0 && out.times[k] < out.times[k - 1]))
                return Fail(where + ": key " + std::to_string(k) + " at " + std::to_string(out.times[k]) +
                            " s comes before the key before it");
            // For key 2 of a cubic spline, e is 2 * 3 + 1 = 7: values 6, 7 and 8 are its
            // in-tangent, value and out-tangent.
            const size_t e = k * per + (cubic ? 1 : 0);
            if (rotation) {
                quat q(Get(*values, e, 3), Get(*values, e, 0), Get(*values, e, 1), Get(*values, e, 2));
                // A zero quaternion has no direction to normalize, so it becomes no rotation at
                // all.
                q = glm::length(q) > 0 ? MirrorRotation(glm::normalize(q)) : Identity();
                // Rotations are stored as x, y, z, w, the file's order and not that of quat's
                // constructor. The other paths use three components and leave the fourth at 0.
                out.values[k] = {q.x, q.y, q.z, q.w};
            } else {
                vec3 v{Get(*values, e, 0), Get(*values, e, 1), Get(*values, e, 2)};
                out.values[k] = vec4(out.path == ChannelPath::Translation ? MirrorVector(v) : v, 0);
            }
        }
        return true;
    }

    const tinygltf::Model& _m;
    ModelData& _out;
    std::string _error;
};

// Buffers and images are read from the file only: one that names another file is refused.
bool FileExists(const std::string&, void*) { return true; }
// FileExists says yes and the path is returned as it is, so that the loader goes on to
// ReadWholeFile, whose message names the outside file.
std::string ExpandFilePath(const std::string& path, void*) { return path; }
bool ReadWholeFile(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    *err += "'" + path + "' lies outside the file; a model carries its buffers and images inside it";
    return false;
}
bool WriteWholeFile(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

}  // namespace

// On success the result holds a model and an empty error; on failure it holds a null model and a
// one-line message. bytes need to stay valid only during the call.
LoadResult ReadGlb(const uint8_t* bytes, size_t size, const std::string& label) {
    // The shift turns bytes into MiB: 64 * 1024 * 1024 >> 20 is 64. It also comes before size is
    // narrowed to unsigned for the loader.
    if (size > MaxFileBytes)
        return {nullptr, label + ": larger than " + std::to_string(MaxFileBytes >> 20) + " MiB"};
    if (std::string bad = CheckContainer(bytes, size); !bad.empty()) return {nullptr, label + ": " + bad};
    tinygltf::TinyGLTF loader;
    // Both sets of callbacks must be in place before the load, because tinygltf's own image
    // decoder and file access are compiled out by the macros at the top.
    loader.SetImageLoader(LoadImage, nullptr);
    loader.SetFsCallbacks({FileExists, ExpandFilePath, ReadWholeFile, WriteWholeFile, nullptr});
    tinygltf::Model model;
    std::string err, warn;
    bool ok = false;
    try {
        ok = loader.LoadBinaryFromMemory(&model, &err, &warn, bytes, unsigned(size), "");
    } catch (const std::exception& e) {
        // An exception from the parser ends up as an ordinary error: ok is still false and its
        // text becomes the message.
        err = e.what();
    }
    if (!ok) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        // The library may report several problems on lines of their own; joining them with ';'
        // keeps the message on one line.
        for (char& c : err)
            if (c == '\n') c = ';';
        return {nullptr, label + ": " + (err.empty() ? std::string("unreadable") : err)};
    }
    auto out = std::make_shared<ModelData>();
    out->label = label;
    // The parsed model is destroyed when this function returns, so the Reader copies all it keeps,
    // texels included, and ModelData must never point into it.
    if (std::string bad = Reader(model, *out).Read(); !bad.empty()) return {nullptr, label + ": " + bad};
    return {std::move(out), {}};
}

LoadResult LoadGlb(const std::string& path, const std::string& label) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // The error_code form reports a missing or unreadable file here and does not throw.
    if (ec) return {nullptr, label + ": cannot read the model (" + ec.message() + ")"};
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > MaxFileBytes) return {nullptr, label + ": larger than " + std::to_string(MaxFileBytes >> 20) + " MiB"};
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(size);
    // A file that became shorter since its size was taken fails this read. An empty one passes and
    // is then refused by CheckContainer as too short.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        return {nullptr, label + ": cannot read the model"};
    return ReadGlb(bytes.data(), bytes.size(), label);
}

}  // namespace ovelka::gltf
