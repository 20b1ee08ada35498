#include "FuzzReaders.h"

#include <filesystem>
#include <fstream>

#include "FuzzTypes.h"
#include "World.h"
#include "app/Install.h"
#include "game/SoundEffectsData.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"
#include "platform/input/ActionSet.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderConfig.h"

namespace ovelka::test {

namespace fs = std::filesystem;

namespace {

// One headless engine with the app's types and services, kept for the whole run (the fuzzer calls a reader
// millions of times). Nothing of a load survives it.
Engine& FuzzEngine() {
    static ManualClock clock;
    static Engine* engine = [] {
        app::RegisterAllTypes();
        fuzz::RegisterFuzzTypes();
        app::Options o;
        o.headless = true;
        o.settingsDir = ScratchDir() + "/fuzz-settings";
        o.probeUrl = "http://127.0.0.1:9/probe";
        EngineOptions eo;
        eo.settingsDir = o.settingsDir;
        eo.probeUrl = o.probeUrl;
        eo.headless = true;
        auto* e = new Engine(clock, eo);  // never destroyed: the fuzzer exits from inside a run
        app::InstallServices(*e, o);
        return e;
    }();
    return *engine;
}

// A scratch asset folder holding the bytes as path, with the game's sound effects beside them (for the catalogue).
std::string WriteAsset(std::string_view bytes, const std::string& path) {
    static const fs::path dir = [] {
        const fs::path d = fs::path(ScratchDir()) / "fuzz-assets";
        fs::create_directories(d / "audio");
        std::error_code exists;
        fs::create_directory_symlink(fs::path(OVELKA_ASSET_DIR) / "audio/effects", d / "audio/effects", exists);
        return d;
    }();
    std::ofstream(dir / path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return dir.string();
}

std::string ReadScene(std::string_view bytes) {
    Scene& scene = FuzzEngine().scene();
    Status read = scenefile::ReadText(scene, std::string(bytes), "fuzz.json", OVELKA_ASSET_DIR);
    if (read) {
        scene.CommitBatch();
        scene.UnloadAllButSurvivors();
    }
    return read.Error();
}

std::string ReadActionMap(std::string_view bytes) {
    auto* input = FuzzEngine().Get<input::InputSystem>();
    return input::ActionSet::Parse(*input, std::string(bytes), "fuzz.json").Error();
}

std::string ReadAnimator(std::string_view bytes) {
    return anim::AnimatorController::Parse(std::string(bytes), "fuzz.json").Error();
}

std::string ReadRenderConfig(std::string_view bytes) {
    return render::ParseRenderConfig(std::string(bytes), "fuzz.json").Error();
}

std::string ReadCatalogue(std::string_view bytes) {
    const std::string dir = WriteAsset(bytes, "audio/fuzz.json");
    const std::string error = SoundEffectsData::Load(dir, "audio/fuzz.json").Error();
    return error.rfind("audio/", 0) == 0 ? error.substr(6) : error;  // named as the others are
}

std::string ReadBuildList(std::string_view bytes) {
    const std::string file = WriteAsset(bytes, "fuzz.json") + "/fuzz.json";
    SceneManager scenes(FuzzEngine());
    std::string error = scenes.LoadBuildList(file).Error();
    if (error.rfind(file, 0) == 0) error = "fuzz.json" + error.substr(file.size());
    return error;
}

// Settings report through the log, never fail: a bad file is read as defaults, then a save must work.
std::string ReadSettings(std::string_view bytes) {
    const fs::path dir = fs::path(ScratchDir()) / "fuzz-settings-file";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "settings.json", std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    Log log;
    Settings settings(dir.string(), &log);
    return settings.Save() ? "" : "fuzz.json: the settings could not be saved again";
}

const FuzzReader kReaders[] = {
    {"scene", "scenes", ReadScene},
    {"build_list", "scenes/build-list.json", ReadBuildList},
    {"action_map", "input", ReadActionMap},
    {"animator", "anim", ReadAnimator},
    {"render_config", "render", ReadRenderConfig},
    {"sound_catalogue", "audio/SoundEffectsData.json", ReadCatalogue},
    {"settings", "", ReadSettings},
};

}  // namespace

std::span<const FuzzReader> FuzzReaders() { return kReaders; }

const FuzzReader* FindFuzzReader(std::string_view name) {
    for (const FuzzReader& r : kReaders)
        if (name == r.name) return &r;
    return nullptr;
}

}  // namespace ovelka::test
