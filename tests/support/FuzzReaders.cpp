/*
 * Feeds arbitrary bytes to the program's file parsers and returns the error text of each.
 * FindFuzzReader picks a table entry by name, and its function parses the bytes directly or, where
 * the loader wants a file, writes them to a scratch folder first. Messages name the input
 * fuzz.json either way, so loaders that work by path have the folder cut from theirs. The
 * navigation mesh reader goes further: it runs searches on the mesh, and aborts the process when
 * Detour refuses data that the checks passed.
 */
#include "FuzzReaders.h"

#include <DetourNavMeshQuery.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "FuzzTypes.h"
#include "WorldCore.h"
#include "app/Install.h"
#include "game/SoundEffectsData.h"
#include "platform/anim/AnimatorController.h"
#include "platform/gltf/GltfReader.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"
#include "platform/input/ActionSet.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshFile.h"
#include "platform/render/RenderConfig.h"
#include "SourceAssets.h"

namespace ovelka::test {

namespace fs = std::filesystem;

namespace {

// The shared world with the fuzzer's types, made afresh for each input so that nothing of one input (an object that
// survives scene loads) reaches the next.
struct FuzzWorld : WorldCore {
    FuzzWorld() {
        // The static runs the registration once per process, although a world is made for each
        // input.
        static const bool registered = (fuzz::RegisterFuzzTypes(), true);
        (void)registered;
    }
};

// A scratch asset folder holding the bytes as path, with the game's sound effects beside them (for the catalogue).
std::string WriteAsset(std::string_view bytes, const std::string& path) {
    static const fs::path dir = [] {
        const fs::path d = fs::path(ScratchDir()) / "fuzz-assets";
        fs::create_directories(d / "audio");
        std::error_code exists;
        // With the error code passed, a link left by an earlier run is reported there instead of
        // thrown.
        fs::create_directory_symlink(fs::path(SourceAssetDir()) / "audio/effects", d / "audio/effects", exists);
        return d;
    }();
    // The temporary stream closes at the end of this statement, so the whole file is written
    // before a loader opens it. Opening truncates, so a shorter input keeps no tail of the one
    // before.
    std::ofstream(dir / path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return dir.string();
}

std::string ReadScene(std::string_view bytes) {
    FuzzWorld fuzz;
    Scene& scene = fuzz.engine().scene();
    Status read = scenefile::ReadText(scene, std::string(bytes), "fuzz.json", SourceAssetDir());
    // Only a scene that was read without error is committed; a rejected one goes away with its
    // world.
    if (read) scene.CommitBatch();
    return read.Error();
}

std::string ReadActionMap(std::string_view bytes) {
    FuzzWorld fuzz;
    return input::ActionSet::Parse(fuzz.Service<input::InputSystem>(), std::string(bytes), "fuzz.json").Error();
}

std::string ReadInputScript(std::string_view bytes) {
    FuzzWorld fuzz;
    return fuzz.Service<input::InputSystem>().LoadScriptText(std::string(bytes), "fuzz.json");
}

std::string ReadAnimator(std::string_view bytes) {
    // Controllers that play a model's clips name it by asset path.
    auto findModel = [](const std::string& model) {
        return gltf::LoadGlb(SourceAssetDir() + "/" + model, model);
    };
    return anim::AnimatorController::Parse(std::string(bytes), "fuzz.json", findModel).Error();
}

std::string ReadRenderConfig(std::string_view bytes) {
    return render::ParseRenderConfig(std::string(bytes), "fuzz.json").Error();
}

std::string ReadCatalogue(std::string_view bytes) {
    const std::string dir = WriteAsset(bytes, "audio/fuzz.json");
    const std::string error = SoundEffectsData::Load(dir, "audio/fuzz.json").Error();
    // Drops the 6 characters of the folder: "audio/fuzz.json: x" becomes "fuzz.json: x".
    return error.rfind("audio/", 0) == 0 ? error.substr(6) : error;  // named as the others are
}

std::string ReadBuildList(std::string_view bytes) {
    const std::string file = WriteAsset(bytes, "fuzz.json") + "/fuzz.json";
    FuzzWorld fuzz;
    std::string error = fuzz.engine().scenes().LoadBuildList(file).Error();
    // The loader was given the full path, so a message that starts with it gets the short name in
    // its place and keeps the rest.
    if (error.rfind(file, 0) == 0) error = "fuzz.json" + error.substr(file.size());
    return error;
}

// Settings report through the log, never fail: a bad file is read as defaults, then a save must work.
std::string ReadSettings(std::string_view bytes) {
    const fs::path dir = fs::path(ScratchDir()) / "fuzz-settings-file";
    // The save below writes into this folder, so it is emptied to keep one input's results from
    // the next.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "settings.json", std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    // Declared before the settings, which take its address, so it is destroyed after them.
    Log log;
    Settings settings(dir.string(), &log);
    return settings.Save() ? "" : "fuzz.json: the settings could not be saved again";
}

// A mesh file the checks accept must be one Detour takes and can search; the sanitizers watch the searches.
std::string ReadNavMesh(std::string_view bytes) {
    const nav::NavMeshFile file = nav::ParseNavMeshFile({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    if (file.status != nav::NavMeshFile::Status::Ok) return "fuzz.json: navigation mesh rejected: " + file.error;
    std::string error;
    auto mesh = nav::NavMesh::Create(file.tileData, error);
    if (!mesh) {
        std::fprintf(stderr, "Detour refused a mesh that the checks passed: %s\n", error.c_str());
        // An abort makes the disagreement a crash that a fuzzer notices, where a returned error
        // would pass for an ordinary rejection.
        std::abort();
    }
    const vec3 box{50, 50, 50};
    const vec3 points[] = {{0, 0, 0}, {5, 0, 5}, {-5, 1, 3}, {12, 0, -4}};
    // Takes each ordered pair of the 4 points, 16 in all, so routes are searched in both
    // directions and from a point to itself.
    for (const vec3& p : points)
        for (const vec3& q : points) {
            dtPolyRef from = 0, to = 0;
            vec3 a, b;
            if (!mesh->FindNearest(p, box, from, a) || !mesh->FindNearest(q, box, to, b)) continue;
            auto path = mesh->PathBuffer();
            int n = 0;
            // Sets n to the number of polygons found, which findStraightPath then takes as the
            // length of the path.
            mesh->Query().findPath(from, to, &a.x, &b.x, &mesh->Filter(), path.data(), &n, int(path.size()));
            // Room for 16 corners of 3 floats, matching the limit of 16 passed below.
            float corners[3 * 16];
            int count = 0;
            mesh->Query().findStraightPath(&a.x, &b.x, path.data(), n, corners, nullptr, nullptr, &count, 16);
            float t = 0, hitNormal[3];
            // Overwrites path and n, so it has to come after the straight path has used them.
            mesh->Query().raycast(from, &a.x, &b.x, &mesh->Filter(), &t, hitNormal, path.data(), &n, int(path.size()));
        }
    return {};
}

const FuzzReader kReaders[] = {
    {"scene", "scenes", ReadScene},
    {"build_list", "scenes/build-list.json", ReadBuildList},
    {"action_map", "input", ReadActionMap},
    {"animator", "anim", ReadAnimator},
    {"render_config", "render", ReadRenderConfig},
    {"sound_catalogue", "audio/SoundEffectsData.json", ReadCatalogue},
    {"settings", "", ReadSettings},
    {"nav_mesh", "nav", ReadNavMesh},
    {"input_script", "", ReadInputScript},
};

}  // namespace

std::span<const FuzzReader> FuzzReaders() { return kReaders; }

// The name must match exactly; an unknown one gives null. The pointer leads into the static table
// and stays valid while the program runs.
const FuzzReader* FindFuzzReader(std::string_view name) {
    for (const FuzzReader& r : kReaders)
        if (name == r.name) return &r;
    return nullptr;
}

}  // namespace ovelka::test
