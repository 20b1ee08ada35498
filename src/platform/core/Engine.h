// Engine.h: the services a game reaches the machine through, and the frame that runs them in a fixed order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "Clock.h"
#include "DebugDraw.h"
#include "FrameStats.h"
#include "Log.h"
#include "Random.h"
#include "Scene.h"
#include "SceneManager.h"
#include "Sequence.h"
#include "Settings.h"
#include "System.h"
#include "Time.h"

namespace ovelka {

// Why the game stands still. Apart from the time scale (an interstitial's pause): neither undoes the other.
enum class PauseReason : uint8_t {
    Background = 1,  // the app is in the background (or its window minimised or unfocused)
    Menu = 2,        // the pause menu is up
};

struct EngineOptions {
    uint64_t seed = 1;
    std::string assetDir;     // empty: DefaultAssetDir() (AssetDir.h)
    std::string settingsDir;  // empty: Settings::DefaultDir()
    std::string probeUrl;     // the connectivity probe's address
    bool headless = false;
    // Added to the log before anything else is made, so that they see what the engine says while it starts.
    std::vector<std::shared_ptr<LogSink>> logSinks;
};

class Engine {
public:
    Engine(Clock& clock, EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return _time; }
    Log& log() { return _log; }
    // The log of the live engine made last, or null. For the game's class-wide operations that have no object to
    // reach their engine through.
    static Log* CurrentLog();
    // The live engine made last, or null; for class-wide operations of the game that have no object at hand.
    static Engine* Current();
    Random& random() { return _random; }
    Scene& scene() { return *_scene; }
    SceneManager& scenes() { return _scenes; }
    Settings& settings() { return *_settings; }
    DebugDraw& debugDraw() { return _debugDraw; }
    // The transforms changed since the last call (Transform::Changed), each once, into out (its old contents
    // dropped); they may be listed again from now on. The physics world takes them at each step.
    void TakeChangedTransforms(std::vector<Transform*>& out);
    SequenceScheduler& realtimeSequences() { return _realtime; }
    SequenceScheduler& gameSequences() { return _game; }
    const EngineOptions& options() const { return _options; }
    bool Headless() const { return _options.headless; }

    const std::string& AssetDir() const { return _options.assetDir; }
    std::string AssetPath(const std::string& relative) const { return _options.assetDir + "/" + relative; }

    // Services. Added once at start-up, in the order their frame steps should run.
    template <class S>
    S& AddSystem(std::unique_ptr<S> system) {
        S& ref = *system;
        _systemsByType.push_back({typeid(S), system.get()});
        _systems.push_back(std::move(system));
        return ref;
    }
    // Destroys the service of type S (the renderer, when its graphics context goes); false when there is none.
    template <class S>
    bool RemoveSystem() {
        S* s = Get<S>();
        if (!s) return false;
        std::erase_if(_systemsByType, [s](const auto& entry) { return entry.second == s; });
        std::erase_if(_systems, [s](const auto& owned) { return owned.get() == s; });
        return true;
    }
    template <class S>
    S* Get() const {
        for (auto& [type, s] : _systemsByType)
            if (type == typeid(S)) return static_cast<S*>(s);
        return nullptr;
    }

    // One frame, in the fixed order of the architecture.
    void Frame();

    // While any reason holds, a frame takes input, switches scenes, runs first frames and the paused-frame hooks,
    // and presents;
    // game time, real time (and the real-time waits on it), physics and every-frame hooks stand still. Each system
    // hears when the engine starts or stops being paused. Going to the background saves the settings if they changed.
    void SetPaused(PauseReason reason, bool paused);
    bool Paused() const { return _pauseReasons != 0; }
    bool PausedFor(PauseReason reason) const { return (_pauseReasons & uint8_t(reason)) != 0; }

    void RequestQuit() { _quit = true; }
    bool QuitRequested() const { return _quit; }

    void NotifySceneUnloaded();
    // Every service prepares the assets a scene file just read refers to (System::PrepareAssets).
    void PrepareAssets(std::span<const std::string> paths);

    // Where each frame's phases are timed (--stats); null: not timed. The caller begins and ends the frames.
    void SetFrameStats(FrameStats* stats) { _stats = stats; }

private:
    friend class Transform;
    Clock& _clock;
    EngineOptions _options;
    Time _time;
    Log _log;
    Random _random;
    DebugDraw _debugDraw;
    std::vector<Transform*> _changedTransforms;  // outlives every object (Transform::Changed)
    std::unique_ptr<Settings> _settings;
    SequenceScheduler _realtime, _game;
    std::vector<std::unique_ptr<System>> _systems;
    std::vector<std::pair<std::type_index, System*>> _systemsByType;
    SceneManager _scenes;
    std::unique_ptr<Scene> _scene;
    FrameStats* _stats = nullptr;
    bool _quit = false;
    uint8_t _pauseReasons = 0;  // bits of PauseReason
};

}  // namespace ovelka
