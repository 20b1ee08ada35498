// ovelka-navbake: bakes a scene's navigation mesh into the file its NavMeshSurface names (docs/nav.md).
//
// The tool is the engine's alone: it knows the physics and navigation types and the models, whose colliders are the
// static geometry, and leaves every other component out of the scene it reads (the game's behaviours, the renderer's, the
// UI's). The scene is loaded and woken, but no frame runs;
// the mesh is built from its static geometry and written with the hash that tells a stale bake.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneFile.h"
#include "platform/gltf/ModelLibrary.h"
#include "platform/model/Model.h"
#include "platform/nav/NavBake.h"
#include "platform/nav/NavSystem.h"
#include "platform/nav/NavTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using Json = nlohmann::json;

const char* kUsage =
    "usage: ovelka-navbake SCENE [OUT]\n"
    "  SCENE  a scene of the build list by name, or a scene file\n"
    "  OUT    the mesh file to write; default: the NavMeshSurface's AssetPath under the asset folder\n";

int Fail(const std::string& message) {
    std::fprintf(stderr, "ovelka-navbake: %s\n", message.c_str());
    return 1;
}

bool Known(const Json& type) {
    return type.is_string() && ovelka::TypeRegistry::Get().Find(type.get<std::string>()) != nullptr;
}

// Leaves out the components of types this tool does not know, in an object and its children.
void LeaveOutUnknownTypes(Json& object) {
    if (!object.is_object()) return;
    if (auto components = object.find("components"); components != object.end() && components->is_array()) {
        Json kept = Json::array();
        for (Json& c : *components)
            if (!c.is_object() || !c.contains("type") || Known(c["type"])) kept.push_back(std::move(c));
        *components = std::move(kept);
    }
    if (auto children = object.find("children"); children != object.end() && children->is_array())
        for (Json& child : *children) LeaveOutUnknownTypes(child);
}

// Reads the scene file as the engine's part of it. A file the JSON reader refuses is read as it is, so that its
// error is the scene reader's own.
ovelka::Status ReadEngineScene(ovelka::Scene& scene, const std::string& path, const std::string& assetDir) {
    namespace scenefile = ovelka::scenefile;
    ovelka::Result<Json> root = ovelka::json::Load(path, path, "the scene file");
    if (!root || !root->is_object() || !root->contains("objects") || !(*root)["objects"].is_array())
        return scenefile::Read(scene, path, assetDir);
    for (Json& object : (*root)["objects"]) LeaveOutUnknownTypes(object);
    return scenefile::ReadText(scene, root->dump(), path, assetDir);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace ovelka;
    if (argc < 2 || argc > 3 || std::string(argv[1]) == "--help") {
        std::fputs(kUsage, argc == 2 ? stdout : stderr);
        return argc == 2 ? 0 : 2;
    }
    const std::string scene = argv[1], out = argc == 3 ? argv[2] : "";

    RegisterPhysicsTypes();
    RegisterNavTypes();
    model::RegisterModelTypes();
    ManualClock clock;
    EngineOptions eo;
    eo.headless = true;
    eo.settingsDir = (std::filesystem::temp_directory_path() / "ovelka-navbake").string();  // never written
    Engine engine(clock, eo);
    engine.log().AddSink(std::make_shared<StreamLogSink>(stderr));
    engine.AddSystem(std::make_unique<gltf::ModelLibrary>(engine));
    engine.AddSystem(std::make_unique<PhysicsWorld>(engine));
    engine.AddSystem(std::make_unique<NavSystem>(engine));

    std::string path = scene;
    SceneManager& scenes = engine.scenes();
    if (scenes.LoadBuildList(engine.AssetPath("scenes/build-list.json")) && scenes.IndexOf(scene) >= 0)
        path = engine.AssetPath(scenes.BuildList()[size_t(scenes.IndexOf(scene))].path);
    else if (!std::filesystem::is_regular_file(scene))
        return Fail("'" + scene + "' is neither a scene of the build list nor a scene file");

    if (Status read = ReadEngineScene(engine.scene(), path, engine.AssetDir()); !read) return Fail(read.Error());
    engine.scene().CommitBatch();

    const auto start = std::chrono::steady_clock::now();
    const nav::BakeResult r = nav::BakeScene(engine.scene(), engine.AssetDir(), out);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!r.error.empty()) return Fail(path + ": " + r.error);
    std::printf("ovelka-navbake: wrote %s (%d polygons, %zu bytes) in %.1f ms\n", r.path.c_str(), r.polygons, r.bytes,
                ms);
    return 0;
}
