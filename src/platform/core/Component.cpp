/*
 * Keeps the hooks of a behaviour in step with its enabled flag, and reaches the transform, engine
 * and scene through the owning object.
 */
#include "Component.h"

#include "Engine.h"
#include "GameObject.h"
#include "Reflection.h"

namespace ovelka {

// Numbers start at 1, because 0 in _class means not numbered.
uint32_t component_class::Next() {
    static uint32_t last = 0;
    return ++last;
}

Transform& Component::transform() const { return _gameObject->transform(); }
Engine& Component::engine() const { return _gameObject->engine(); }
std::string Component::TypeName() const { return _type ? _type->name : "Component"; }
Engine& EngineOf(const Component& c) { return c.engine(); }

bool Behaviour::IsActiveAndEnabled() const { return _enabled && gameObject().ActiveInHierarchy(); }

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    hierarchy::StateChanged();
    GameObject& go = gameObject();
    // The new flag is kept, but no hook runs here.
    if (!go.ActiveInHierarchy() || go._inBatch || _dying) return;
    if (enabled && !_live) {
        go.scene().SetLive(*this, true);
        OnEnable();
        // OnEnable may have disabled the behaviour again, so _live is checked afresh.
        if (_live) go.scene().QueueStart(*this);
    } else if (!enabled && _live) {
        go.scene().SetLive(*this, false);
        OnDisable();
    }
}

}  // namespace ovelka
