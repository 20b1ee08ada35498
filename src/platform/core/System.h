// System.h: an engine service that takes part in the frame (input, physics, tweens, navigation, audio, rendering).
#pragma once

#include <span>
#include <string>

namespace ovelka {

class System {
public:
    virtual ~System() = default;
    virtual void Input() {}                 // 1: pump device events
    virtual void FixedStep(float dt) {}     // 4: after the physics-step hooks of each fixed step
    virtual void AfterUpdate(float dt) {}   // 6: after the every-frame hooks and game-time sequences (tweens)
    virtual void Animate(float dt) {}       // 6: after AfterUpdate (navigation agents, animators)
    virtual void AfterLateUpdate() {}       // 7: after the after-frame hooks
    virtual void Present() {}               // 8: audio positions, rendering
    virtual void SceneUnloaded() {}         // after the objects of a scene have been destroyed by a load
    // A scene file was read, before its objects wake: the assets it refers to (paths relative to the asset folder),
    // for the service to load what it plays or shows, so that nothing loads while playing.
    virtual void PrepareAssets(std::span<const std::string> paths) {}
    virtual void OnPause(bool paused) {}    // the engine starts or stops being paused (Engine::SetPaused)
};

}  // namespace ovelka
