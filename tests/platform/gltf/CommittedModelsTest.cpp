// The models committed in assets/models/: each reads, keeps within its budget and carries the clips the game plays,
// and the model gallery shows every one of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/gltf/GltfReader.h"

namespace ovelka::gltf::test {
namespace {

namespace fs = std::filesystem;

// The root comes from the build, so the tests find the assets from whatever directory they are run
// in.
const fs::path kAssets = fs::path(OVELKA_SOURCE_ROOT) / "assets";

// A file that cannot be opened gives an empty vector here, not an error.
std::vector<uint8_t> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CommittedModels, ReadWithinTheirBudgetAndCarryTheirClips) {
    // Models not named here are held to the triangle and size limits only.
    const std::map<std::string, std::vector<std::string>> clips = {
        {"Ghost", {"Idle", "Patrol", "Chase", "Attack", "JumpScare"}},
        {"DeadBody", {"Lie", "GetUp", "Drop"}},
    };
    uintmax_t total = 0;
    std::set<std::string> rigged;
    for (const fs::directory_entry& e : fs::directory_iterator(kAssets / "models")) {
        if (e.path().extension() != ".glb") continue;
        const std::string name = e.path().stem().string();
        total += e.file_size();
        const std::vector<uint8_t> bytes = Bytes(e.path());
        auto [model, error] = ReadGlb(bytes.data(), bytes.size(), "models/" + name + ".glb");
        // A fatal check, because model is dereferenced on the following lines.
        ASSERT_TRUE(model) << error;
        EXPECT_GT(model->Triangles(), 0) << name;
        EXPECT_LT(model->Triangles(), 20000) << name;
        if (!model->skins.empty()) rigged.insert(name);
        auto wanted = clips.find(name);
        if (wanted == clips.end()) continue;
        for (const std::string& clip : wanted->second) {
            const int a = model->FindAnimation(clip);
            // Fatal as well: a clip that isn't found gives a negative index, which would turn into
            // a huge one in the size_t cast below.
            ASSERT_GE(a, 0) << name << " has no clip " << clip;
            EXPECT_GT(model->animations[size_t(a)].duration, 0) << name << " " << clip;
        }
    }
    // The limit is for all the models together: 15 * 1024 * 1024 = 15,728,640 bytes.
    EXPECT_LT(total, 15u * 1024 * 1024);
    // An exact match: a further model with a skin fails it, and so does a missing Ghost or
    // DeadBody, whose clips the loop would then never have looked for.
    EXPECT_EQ(rigged, (std::set<std::string>{"DeadBody", "Ghost"}));
}

TEST(CommittedModels, TheGalleryPlacesEveryModel) {
    std::set<std::string> files, placed;
    for (const fs::directory_entry& e : fs::directory_iterator(kAssets / "models"))
        if (e.path().extension() == ".glb") files.insert("models/" + e.path().filename().string());
    std::ifstream in(kAssets / "scenes" / "ModelGallery.json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    // An object without components counts as having none, whereas a component without a type makes
    // at() throw and fails the test.
    for (const nlohmann::json& object : scene.at("objects"))
        for (const nlohmann::json& c : object.value("components", nlohmann::json::array()))
            if (c.at("type") == "Model") placed.insert(c.at("model").get<std::string>());
    // Comparing sets checks both directions, a model file that isn't placed and a placed name
    // without a file. Both sides use the form "models/Ghost.glb", and a model placed twice counts
    // once.
    EXPECT_EQ(placed, files);
}

}  // namespace
}  // namespace ovelka::gltf::test
