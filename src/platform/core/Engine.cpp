#include "Engine.h"

#include <cstdio>
#include <vector>

#include "AssetDir.h"

namespace ovelka {

void Engine::TakeChangedTransforms(std::vector<Transform*>& out) {
    out.clear();
    out.swap(_changedTransforms);
    std::erase(out, nullptr);  // the places of transforms destroyed meanwhile
    for (Transform* t : out) t->_changeList = nullptr;
}

namespace {
// In the order they were made. Never destroyed: an engine held in a static may outlive any static made after it.
std::vector<Engine*>& LiveEngines() {
    static auto* engines = new std::vector<Engine*>;
    return *engines;
}
}  // namespace

Log* Engine::CurrentLog() { return LiveEngines().empty() ? nullptr : &LiveEngines().back()->log(); }
Engine* Engine::Current() { return LiveEngines().empty() ? nullptr : LiveEngines().back(); }

Engine::Engine(Clock& clock, EngineOptions options)
    : _clock(clock), _options(std::move(options)), _random(_options.seed), _scenes(*this) {
    if (_options.assetDir.empty()) _options.assetDir = DefaultAssetDir();
    if (_options.settingsDir.empty()) _options.settingsDir = Settings::DefaultDir();
    for (auto& sink : _options.logSinks) _log.AddSink(sink);
    _log.SetStamp([this](char* buffer, size_t size) {
        return std::snprintf(buffer, size, "t=%.3f frame=%llu ", _time.GameTime(),
                             static_cast<unsigned long long>(_time.FrameCount()));
    });
    _settings = std::make_unique<Settings>(_options.settingsDir, &_log);
    _time.Start(_clock.NowSeconds());
    _scene = std::make_unique<Scene>(*this);
    LiveEngines().push_back(this);
}

Engine::~Engine() {
    // Objects first (their OnDestroy may still use services), then waiting sequences, then the services.
    _scene.reset();
    _game.StopAll();
    _realtime.StopAll();
    while (!_systems.empty()) _systems.pop_back();
    std::erase(LiveEngines(), this);
}

void Engine::Frame() {
    _time.BeginFrame(_clock.NowSeconds(), Paused());
    // 1. Input: device events, touch phases, action notifications.
    for (auto& s : _systems) s->Input();
    if (_stats) _stats->EndPhase(FramePhase::Input);
    // 2. Scene switch, if a load was requested during the last frame.
    _scenes.SwitchIfRequested();
    if (Paused()) {
        // What stands still keeps its debug drawing. Behaviours shown meanwhile (a pause menu's) have their first
        // frame; then only the paused-frame hooks run before the present.
        _scene->RunStarts();
        _scene->RunPausedUpdate();
        if (_stats) _stats->EndPhase(FramePhase::Update);
        for (auto& s : _systems) s->Present();
        _scene->DestroyDue(_time.GameTime());
        if (_stats) _stats->EndPhase(FramePhase::Present);
        return;
    }
    _debugDraw.Clear();
    // 3. Real-time sequences that are due.
    _realtime.ResumeDue(_time.RealTime());
    if (_stats) _stats->EndPhase(FramePhase::Update);
    // 4. Fixed steps for the elapsed game time: physics-step hooks, then the physics step and its callbacks.
    while (_time.NextFixedStep()) {
        _scene->RunFixedUpdate();
        for (auto& s : _systems) s->FixedStep(_time.FixedDelta());
    }
    _time.EndFixedSteps();
    if (_stats) _stats->EndPhase(FramePhase::Physics);
    // 5. First frames.
    _scene->RunStarts();
    // 6. Every-frame hooks, game-time sequences, tweens, navigation agents and animators.
    _scene->RunUpdate();
    _game.ResumeDue(_time.GameTime());
    for (auto& s : _systems) s->AfterUpdate(_time.DeltaTime());
    for (auto& s : _systems) s->Animate(_time.DeltaTime());
    if (_stats) _stats->EndPhase(FramePhase::Update);
    // 7. After-frame hooks.
    _scene->RunLateUpdate();
    for (auto& s : _systems) s->AfterLateUpdate();
    if (_stats) _stats->EndPhase(FramePhase::LateUpdate);
    // 8. Audio positions and rendering, then the end-of-frame destruction.
    for (auto& s : _systems) s->Present();
    _scene->DestroyDue(_time.GameTime());
    if (_stats) _stats->EndPhase(FramePhase::Present);
}

void Engine::SetPaused(PauseReason reason, bool paused) {
    const bool was = Paused();
    if (paused) _pauseReasons |= uint8_t(reason);
    else _pauseReasons &= uint8_t(~uint8_t(reason));
    // The system may end an app in the background without a word: what the player changed is written first.
    if (paused && reason == PauseReason::Background && _settings->Unsaved()) _settings->Save();
    if (Paused() != was)
        for (auto& s : _systems) s->OnPause(Paused());
}

void Engine::NotifySceneUnloaded() {
    for (auto& s : _systems) s->SceneUnloaded();
}

void Engine::PrepareAssets(std::span<const std::string> paths) {
    for (auto& s : _systems) s->PrepareAssets(paths);
}

SequenceScheduler& RealtimeScheduler(Engine& e) { return e.realtimeSequences(); }
SequenceScheduler& GameScheduler(Engine& e) { return e.gameSequences(); }
double RealNow(Engine& e) { return e.time().RealTime(); }
double GameNow(Engine& e) { return e.time().GameTime(); }

}  // namespace ovelka
