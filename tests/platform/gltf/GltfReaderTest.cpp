/*
 * Feeds GLB bytes built in memory to ReadGlb and checks both outcomes: the model read from a good
 * file and the error text given for a bad one. The good files come from Triangle and
 * TwoJointStrip. The refusal tests take one of these, change its JSON, its binary data or its
 * finished bytes, and read it again. Read joins the two halves: it turns a Glb into bytes and
 * passes them on under a fixed file name, which the errors are expected to start with.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "GlbBuilder.h"
#include "platform/gltf/GltfReader.h"

namespace ovelka::gltf::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

LoadResult Read(const std::vector<uint8_t>& bytes) { return ReadGlb(bytes.data(), bytes.size(), "models/Test.glb"); }
LoadResult Read(const Glb& g) { return Read(g.Bytes()); }

TEST(GltfReader, ReadsATexturedTriangleInTheEnginesSpace) {
    auto [model, error] = Read(Triangle());
    ASSERT_TRUE(model) << error;
    ASSERT_EQ(model->meshes.size(), 1u);
    const Primitive& p = model->meshes[0].primitives[0];
    ASSERT_EQ(p.vertices.size(), 3u);
    // X is mirrored; the winding is turned back so that the front face stays the front face.
    EXPECT_EQ(p.vertices[1].position, vec3(-1, 0, 0));
    EXPECT_EQ(p.indices, (std::vector<uint32_t>{0, 2, 1}));
    // a, b and c follow the index order 0, 2, 1, not the storage order. The cross product of the
    // two edges then points out of the front face, so a positive dot product shows that winding
    // and generated normal still agree after the mirroring. Swapping b and c would flip the sign.
    const vec3 a = p.vertices[0].position, b = p.vertices[2].position, c = p.vertices[1].position;
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), p.vertices[0].normal), 0) << "generated normals face outward";
    EXPECT_NEAR(glm::length(vec3(p.vertices[0].tangent)), 1, 1e-5) << "tangents are generated";
    EXPECT_EQ(p.vertices[0].color, vec4(1)) << "no vertex colours: white";
    ASSERT_EQ(model->textures.size(), 1u);
    EXPECT_EQ(model->textures[0].width, 2);
    // At width 2 and four bytes a texel, 16 bytes are two full rows.
    EXPECT_EQ(model->textures[0].rgba.size(), 16u);
    const Material& m = model->materials[0];
    EXPECT_EQ(m.baseColor, vec4(0.5f, 0.25f, 1, 1));
    EXPECT_EQ(m.baseColorTexture.texture, 0);
    EXPECT_EQ(m.alphaMode, AlphaMode::Mask);
    EXPECT_FLOAT_EQ(m.alphaCutoff, 0.4f);
    EXPECT_FLOAT_EQ(m.metallic, 0.7f);
    EXPECT_FLOAT_EQ(m.roughness, 0.3f);
}

TEST(GltfReader, ReadsSkinsAndAnimations) {
    auto [model, error] = Read(TwoJointStrip());
    ASSERT_TRUE(model) << error;
    ASSERT_EQ(model->skins.size(), 1u);
    EXPECT_EQ(model->skins[0].joints, (std::vector<int>{0, 1}));
    const Primitive& p = model->meshes[0].primitives[0];
    EXPECT_TRUE(p.skinned);
    EXPECT_EQ(p.vertices[2].weights, vec4(0.5f, 0.5f, 0, 0));
    EXPECT_EQ(p.jointBounds[1].min.y, 1) << "Tip moves rows 1 and 2";
    EXPECT_EQ(model->NodePath(1), "Root/Tip");
    // FindAnimation gives an index, so 0 is a hit here. The assert must come before animations[0]
    // is touched.
    ASSERT_EQ(model->FindAnimation("Bend"), 0);
    const Animation& a = model->animations[0];
    EXPECT_FLOAT_EQ(a.duration, 1);
    ASSERT_EQ(a.channels.size(), 2u);
    EXPECT_EQ(a.channels[0].path, ChannelPath::Rotation);
    EXPECT_EQ(a.channels[1].interpolation, Interpolation::Step);
}

// A broken file, made by changing a good one; the error it must give after the file's name.
struct Broken {
    const char* name;
    std::function<void(Glb&)> breakIt;
    const char* error;
};

// Overwrites the first index in the binary data. Accessor 2 has to be the index accessor with
// 16-bit values, and its view has to carry a byteOffset, because a const JSON lookup cannot add
// the key. The value lands at the start of the view; an offset in the accessor itself is not
// added.
void SetIndex(Glb& g, uint16_t value) {
    const Json& view = g.json["bufferViews"][g.json["accessors"][2]["bufferView"].get<int>()];
    std::memcpy(&g.bin[view["byteOffset"].get<size_t>()], &value, 2);
}

// Each entry changes one thing in a Triangle. Some expected texts are only a fragment, such as
// "buffer view", because they are matched as substrings. For example, IndexPastTheVertices writes
// index 7 where 3 vertices allow 0 to 2.
const Broken kBroken[] = {
    {"MissingTexture", [](Glb& g) { g.json["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"]["index"] = 5; },
     "material 'Paint' baseColorTexture: texture 5 does not exist"},
    {"TextureWithoutImage", [](Glb& g) { g.json["textures"][0]["source"] = 3; }, "texture 0: image 3 does not exist"},
    {"IndexPastTheVertices", [](Glb& g) { SetIndex(g, 7); }, "mesh 'Panel' primitive 0: index 7 is past the 3 vertices"},
    {"AccessorPastItsView", [](Glb& g) { g.json["accessors"][0]["count"] = 1000; },
     "mesh 'Panel' primitive 0 POSITION: accessor 0"},
    {"AccessorOfNoView", [](Glb& g) { g.json["accessors"][1]["bufferView"] = 40; }, "buffer view"},
    {"MissingMaterial", [](Glb& g) { g.json["meshes"][0]["primitives"][0]["material"] = 2; }, "material"},
    {"NodeItsOwnChild", [](Glb& g) { g.json["nodes"][0]["children"] = {0}; }, "node 'Panel': child 0 already has a parent"},
    {"NotTriangles", [](Glb& g) { g.json["meshes"][0]["primitives"][0]["mode"] = 1; }, "mode 1 is not triangles"},
    {"ImageOutsideTheFile", [](Glb& g) { g.json["images"][0] = {{"uri", "../../secret.png"}}; },
     "texture 0: image 0 has no texels in the file"},
    {"BufferOutsideTheFile", [](Glb& g) { g.json["buffers"] = {{{"uri", "/etc/passwd"}, {"byteLength", 8}}}; },
     "/etc/passwd"},
};

class GltfRefusal : public ::testing::TestWithParam<Broken> {};

TEST_P(GltfRefusal, NamesTheFileAndTheElement) {
    // Each case starts from its own Glb, so one change cannot leak into the next case.
    Glb g = Triangle();
    GetParam().breakIt(g);
    auto [model, error] = Read(g);
    EXPECT_FALSE(model);
    EXPECT_THAT(error, StartsWith("models/Test.glb: "));
    EXPECT_THAT(error, HasSubstr(GetParam().error));
}

// GoogleTest puts these names into the test names, so a new entry needs a unique name of letters
// and digits without spaces.
INSTANTIATE_TEST_SUITE_P(BrokenFiles, GltfRefusal, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GltfReader, RefusesSkinsBeyondTheSupportedJointsAndJointsBeyondTheSkin) {
    Glb many = TwoJointStrip();
    // The strip's skin has 2 joints, so 63 more make 65, one past the limit. The new nodes are
    // numbered from 3, which has to match the place where push_back puts them.
    for (int i = 0; i < 63; ++i) {
        many.json["nodes"].push_back({{"name", "Extra" + std::to_string(i)}});
        many.json["skins"][0]["joints"].push_back(3 + i);
        many.json["scenes"][0]["nodes"].push_back(3 + i);
    }
    EXPECT_THAT(Read(many).error, HasSubstr("skin 0: 65 joints, more than the 64 supported"));

    Glb one = TwoJointStrip();
    // With joint 0 alone left in the skin, the vertices are unchanged, and vertex 2 still names
    // joint 1.
    one.json["skins"][0]["joints"] = {0};
    EXPECT_THAT(Read(one).error, HasSubstr("mesh 'Strip' primitive 0: vertex 2 names joint 1 of a skin with 1"));
}

TEST(GltfReader, RefusesBrokenContainers) {
    const std::vector<uint8_t> good = Triangle().Bytes();
    // The cut keeps the 12-byte GLB header, whose length field still gives the full size and so
    // disagrees with the 40 bytes passed in.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 40);
    EXPECT_THAT(Read(truncated).error, HasSubstr("bytes, the file has 40"));
    std::vector<uint8_t> notGlb(good);
    notGlb[0] = 'x';
    EXPECT_THAT(Read(notGlb).error, HasSubstr("not a glTF binary file"));
    Glb deep = Triangle();
    Json nest = 1;
    // Builds 200 arrays around the number 1. Json::array is spelled out because a one-element
    // brace list may be taken as a plain copy, which would add no depth.
    for (int i = 0; i < 200; ++i) nest = Json::array({nest});
    deep.json["extras"] = nest;
    EXPECT_THAT(Read(deep).error, HasSubstr("JSON chunk"));
}

}  // namespace
}  // namespace ovelka::gltf::test
