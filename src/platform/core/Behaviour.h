// Behaviour.h: a component with the lifecycle hooks, called in the frame order of the engine.
#pragma once

#include <cstdint>
#include <type_traits>

#include "Component.h"

namespace ovelka {

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Lifecycle hooks, in the order a behaviour first meets them.
    virtual void Awake() {}        // on creation (when its object is first active)
    virtual void OnEnable() {}     // each time it becomes enabled and active
    virtual void Start() {}        // before its first Update, ordered by the type's execution order
    virtual void FixedUpdate() {}  // every physics step, before the step
    virtual void Update() {}       // every frame
    virtual void LateUpdate() {}   // every frame, after every Update
    virtual void PausedUpdate() {} // every frame while the engine is paused (Engine::SetPaused), in place of the rest
    virtual void OnDisable() {}    // each time it stops being enabled and active
    virtual void OnDestroy() {}    // once, before it is deleted (only if it had its Awake)
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}

    // Which every-frame hooks the concrete type overrides; the scene only calls those.
    enum Hook : uint8_t { HookFixedUpdate = 1, HookUpdate = 2, HookLateUpdate = 4, HookPausedUpdate = 8 };
    template <class T>
    static constexpr uint8_t HooksOf() {
        uint8_t m = 0;
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) m |= HookFixedUpdate;
        if (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) m |= HookUpdate;
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) m |= HookLateUpdate;
        if (!std::is_same_v<decltype(&T::PausedUpdate), void (Behaviour::*)()>) m |= HookPausedUpdate;
        return m;
    }

private:
    friend class GameObject;
    friend class Scene;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _startQueued = false;
    bool _live = false;  // had OnEnable without a matching OnDisable
    bool _dying = false;  // being deleted at this end of frame
    uint8_t _hooks = 0;
    int _executionOrder = 0;
    static constexpr uint32_t kNoSlot = ~0u;
    uint32_t _slot[4] = {kNoSlot, kNoSlot, kNoSlot, kNoSlot};  // place in the scene's fixed, frame, after-frame and
                                                               // paused-frame lists
};

}  // namespace ovelka
