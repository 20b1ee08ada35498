// ovelka-navbake: bakes a scene's navigation mesh into the file its NavMeshSurface names (docs/nav.md).
//
// The scene is loaded and woken as the headless game would (every type registered, headless services), but no
// frame runs; the mesh is built from its static geometry and written with the hash that tells a stale bake.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Install.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"
#include "platform/nav/NavBake.h"

namespace {

const char* kUsage =
    "usage: ovelka-navbake SCENE [OUT]\n"
    "  SCENE  a scene of the build list by name, or a scene file\n"
    "  OUT    the mesh file to write; default: the NavMeshSurface's AssetPath under the asset folder\n";

int Fail(const std::string& message) {
    std::fprintf(stderr, "ovelka-navbake: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace ovelka;
    if (argc < 2 || argc > 3 || std::string(argv[1]) == "--help") {
        std::fputs(kUsage, argc == 2 ? stdout : stderr);
        return argc == 2 ? 0 : 2;
    }
    const std::string scene = argv[1], out = argc == 3 ? argv[2] : "";

    app::RegisterAllTypes();
    ManualClock clock;
    EngineOptions eo;
    eo.headless = true;
    eo.settingsDir = (std::filesystem::temp_directory_path() / "ovelka-navbake").string();  // never written
    Engine engine(clock, eo);
    engine.log().AddSink(std::make_shared<StreamLogSink>(stderr));
    app::Options options;
    options.headless = true;
    app::InstallServices(engine, options);

    std::string path = scene;
    SceneManager& scenes = engine.scenes();
    if (scenes.LoadBuildList(engine.AssetPath("scenes/build-list.json")) && scenes.IndexOf(scene) >= 0)
        path = engine.AssetPath(scenes.BuildList()[size_t(scenes.IndexOf(scene))].path);
    else if (!std::filesystem::is_regular_file(scene))
        return Fail("'" + scene + "' is neither a scene of the build list nor a scene file");

    if (Status read = scenefile::Read(engine.scene(), path, engine.AssetDir()); !read) return Fail(read.Error());
    engine.scene().CommitBatch();

    const auto start = std::chrono::steady_clock::now();
    const nav::BakeResult r = nav::BakeScene(engine.scene(), engine.AssetDir(), out);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!r.error.empty()) return Fail(path + ": " + r.error);
    std::printf("ovelka-navbake: wrote %s (%d polygons, %zu bytes) in %.1f ms\n", r.path.c_str(), r.polygons, r.bytes,
                ms);
    return 0;
}
