#include "Runner.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "Install.h"
#include "PausableClock.h"
#include "Watch.h"
#include "Window.h"
#include "game/GraphicsSettingsManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/AssetDir.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/net/Net.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"

namespace ovelka::app {

namespace {

constexpr double kDefaultHeadlessSeconds = 10;
// Wall-clock milliseconds a manual-clock frame leaves an HTTP request in flight to move on.
constexpr int kNetworkWaitMs = 10;

// Asks for the scene the options name; false (with a message on stderr) when it names nothing.
bool RequestFirstScene(Engine& engine, const Options& o) {
    SceneManager& scenes = engine.scenes();
    if (o.scene.empty()) {
        if (scenes.BuildList().empty()) {
            std::fprintf(stderr, "ovelka: the build list has no scenes\n");
            return false;
        }
        scenes.LoadScene(0);
    } else if (scenes.IndexOf(o.scene) >= 0) {
        scenes.LoadScene(o.scene);
    } else if (std::filesystem::is_regular_file(o.scene)) {
        scenes.LoadSceneFile(o.scene);
    } else {
        std::fprintf(stderr, "ovelka: '%s' is neither a scene of the build list nor a scene file\n", o.scene.c_str());
        return false;
    }
    return true;
}

// Writes the frame just drawn (before it is shown) as a PNG; false with a message on stderr when that failed.
bool WriteScreenshot(Window& window, const std::string& path) {
    const render::RenderTarget target = window.Target();
    const std::string error = render::WritePng(path, target.width, target.height, render::ReadPixels(target));
    if (!error.empty()) {
        std::fprintf(stderr, "ovelka: %s\n", error.c_str());
        return false;
    }
    std::printf("ovelka: wrote %s (%d x %d)\n", path.c_str(), target.width, target.height);
    return true;
}

}  // namespace

int Run(const Options& o) {
    RegisterAllTypes();
    // The window first: it outlives the engine, whose renderer needs its GL context until the end.
    std::unique_ptr<Window> window;
    if (!o.headless) {
        std::string error;
        window = Window::Open("Ovelka", o.windowWidth, o.windowHeight, error);
        if (!window) {
            std::fprintf(stderr, "ovelka: %s\n", error.c_str());
            return 1;
        }
    }
    // The screenshots by frame: each --screenshot-at, and --screenshot of the last frame.
    std::vector<Options::Shot> shots = o.shots;
    if (!o.screenshot.empty()) shots.push_back({*o.frames, o.screenshot});
    std::stable_sort(shots.begin(), shots.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
    // A screenshot is of a deterministic frame: the manual clock, as headless.
    const bool manualTime = o.headless || !shots.empty();
    ManualClock manualClock;
    SystemClock systemClock;
    PausableClock windowClock(systemClock);
    EngineOptions eo;
    eo.assetDir = o.assetDir.empty() ? DefaultAssetDir() : o.assetDir;
    if (o.assetDir.empty() && eo.assetDir.empty()) {
        std::fprintf(stderr, "ovelka: no asset folder beside the executable (looked for %s); give --assets DIR\n",
                     AssetDirCandidates().c_str());
        return 1;
    }
    if (std::error_code ec; !std::filesystem::is_directory(eo.assetDir, ec)) {
        std::fprintf(stderr, "ovelka: --assets: '%s' is not a folder\n", eo.assetDir.c_str());
        return 1;
    }
    eo.seed = o.seed;
    eo.settingsDir = o.settingsDir;
#ifdef __ANDROID__
    // The app's own storage: kept with the app and removed with it.
    if (const char* storage = SDL_AndroidGetInternalStoragePath(); eo.settingsDir.empty() && storage)
        eo.settingsDir = storage;
#endif
    eo.probeUrl = o.probeUrl;
    eo.headless = o.headless;
    // The sinks before the engine, so that what it says while it starts (a corrupt settings file) is seen.
    if (!o.logFile.empty()) {
        auto file = std::make_shared<StreamLogSink>(o.logFile);
        if (!file->Ok()) {
            std::fprintf(stderr, "ovelka: cannot write the log file %s\n", o.logFile.c_str());
            return 1;
        }
        eo.logSinks.push_back(file);
    }
    if (o.logFile.empty() || !o.headless) eo.logSinks.push_back(std::make_shared<StreamLogSink>(stdout));
    Engine engine(manualTime ? static_cast<Clock&>(manualClock) : windowClock, eo);

    if (Status built = engine.scenes().LoadBuildList(engine.AssetPath("scenes/build-list.json")); !built) {
        std::fprintf(stderr, "ovelka: %s\n", built.Error().c_str());
        return 1;
    }

    InstallServices(engine, o, window.get());
    GraphicsSettingsManager::ApplyStoredQuality(engine);
    if (!o.audioOut.empty()) {
        if (std::string error = engine.Get<AudioSystem>()->RecordTo(o.audioOut); !error.empty()) {
            std::fprintf(stderr, "ovelka: %s\n", error.c_str());
            return 1;
        }
    }
    auto* input = engine.Get<input::InputSystem>();
    if (o.insets) input->SetScreenInsets(*o.insets);
    // The display's density sizes the on-screen controls where fingers use them: given, or a touch screen's.
    if (o.dpi) {
        input->SetScreenDpi(*o.dpi);
    } else if (window && SDL_GetNumTouchDevices() > 0) {
        float dpi = 0;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window->SdlWindow()), &dpi, nullptr, nullptr) == 0)
            input->SetScreenDpi(dpi);
    }
    if (!o.script.empty()) {
        if (std::string error = input->LoadScript(o.script); !error.empty()) {
            std::fprintf(stderr, "ovelka: %s\n", error.c_str());
            return 1;
        }
    }
    if (!RequestFirstScene(engine, o)) return 1;

    net::Net* network = engine.Get<net::Net>();
    Watch watch(o.watches);
    int64_t frameLimit = -1;
    if (o.frames) frameLimit = *o.frames;
    else if (o.seconds) frameLimit = int64_t(std::llround(*o.seconds * o.fps));
    else if (o.headless) frameLimit = int64_t(std::llround(kDefaultHeadlessSeconds * o.fps));
    else if (!shots.empty()) frameLimit = shots.back().frame;  // a filming run ends with its last picture
    size_t nextShot = 0;

    // Frame statistics: made before the first frame, printed whichever way the frames end.
    std::unique_ptr<FrameStats> stats;
    if (o.stats) {
        stats = std::make_unique<FrameStats>();
        engine.SetFrameStats(stats.get());
    }
    const auto finish = [&stats](int code) {
        if (stats) std::fputs(stats->Summary().c_str(), stdout);
        return code;
    };

    bool inBackground = false, screenMayDim = false;
    for (int64_t frame = 0; frameLimit < 0 || frame < frameLimit; ++frame) {
        if (stats) stats->BeginFrame();
        if (manualTime) manualClock.Advance(1.0 / o.fps);
        if (window) {
            SDL_Event e;
            while (SDL_PollEvent(&e))
                if (!window->Handle(e, engine)) input->HandleSdlEvent(e);
            int width = 0, height = 0;
            window->Size(width, height);
            input->SetScreenSize(width, height);
            // The system's bars and cut-outs, unless forced insets (tests, screenshots) stand in for them.
            if (const std::optional<vec4> insets = window->TakeInsets(); insets && !o.insets)
                input->SetScreenInsets(*insets);
            if (window->CloseRequested()) break;
            if (window->TakeContextLoss() && !RestoreGraphics(engine, *window)) return 1;
            // The engine pauses while the app is in the background, and frames stop with the clock meanwhile. A run
            // on the manual clock is the script's alone (its app steps pause it), whatever the desktop's focus.
            if (!manualTime && window->InBackground() != inBackground) {
                inBackground = window->InBackground();
                engine.SetPaused(PauseReason::Background, inBackground);
            }
            windowClock.SetPaused(inBackground);
            if (windowClock.Paused()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                --frame;
                continue;
            }
        }
        if (stats) stats->EndPhase(FramePhase::Events);
        const bool shotFrame = nextShot < shots.size() && shots[nextShot].frame == frame + 1;
        const bool draw = !o.drawOnlyShots || shotFrame;
        if (auto* renderer = o.drawOnlyShots ? engine.Get<render::Renderer>() : nullptr) renderer->SetDrawing(draw);
        engine.Frame();
        // The screen stays on during play and may dim and lock while the game is paused.
        if (window && engine.Paused() != screenMayDim) {
            screenMayDim = engine.Paused();
            if (screenMayDim) SDL_EnableScreenSaver();
            else SDL_DisableScreenSaver();
        }
        // The first frame loads the first scene: a run without it would show nothing and pass for a good one.
        if (frame == 0 && !engine.scenes().LastLoadError().empty()) {
            if (!o.logFile.empty() && o.headless)  // the error went to the log file only
                std::fprintf(stderr, "ovelka: %s\n", engine.scenes().LastLoadError().c_str());
            return 1;
        }
        watch.Poll(engine);
        if (manualTime && network) network->Wait(kNetworkWaitMs);
        if (window) {
            for (; nextShot < shots.size() && shots[nextShot].frame == frame + 1; ++nextShot)
                if (!WriteScreenshot(*window, shots[nextShot].file)) return finish(1);
            if (draw) window->SwapBuffers();
        }
        if (stats) {
            stats->EndPhase(FramePhase::Swap);
            stats->EndFrame();
        }
        if (engine.QuitRequested()) break;
    }
    if (nextShot < shots.size()) {
        std::fprintf(stderr, "ovelka: the run ended before frame %lld, so %s was not written\n",
                     static_cast<long long>(shots[nextShot].frame), shots[nextShot].file.c_str());
        return finish(1);
    }
    return finish(0);
}

}  // namespace ovelka::app
