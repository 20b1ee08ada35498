/*
 * Loads the action set from its asset, looks up the map "Player" and its actions, and forwards
 * their events to IPlayerActions handlers. The set owned by _asset must outlive the raw map and
 * action pointers kept in Player, which is why teardown unsubscribes first and frees last. If
 * loading fails, those pointers stay null and the calls on them do nothing.
 */
#include "PlayerInputActions.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace ovelka {

PlayerInputActions::PlayerInputActions(Engine& engine) {
    auto* system = engine.Get<input::InputSystem>();
    if (!system) {
        engine.log().Error("PlayerInputActions: the scene has no input system");
        return;
    }
    auto asset = input::ActionSet::Load(*system, engine.AssetPath(AssetPath));
    if (!asset) {
        // The input system decides whether this error is new, so building several instances need
        // not repeat the same message.
        if (system->FirstReportOf(asset.Error())) engine.log().Error(asset.Error());
        return;
    }
    _asset = std::move(*asset);
    Player._map = _asset->FindMap("Player");
    if (!Player._map) {
        engine.log().Error(std::string(AssetPath) + ": no action map 'Player'");
        return;
    }
    // Must keep the order of PlayerActions::Index, because position i fills _actions[i].
    static constexpr const char* kNames[PlayerActions::kCount] = {"Move",   "Look",     "Sprint",
                                                                  "Crouch", "Interact", "RightClick"};
    for (int i = 0; i < PlayerActions::kCount; ++i) {
        Player._actions[i] = Player._map->FindAction(kNames[i]);
        // A missing action is logged and the loop goes on, so the other actions still work.
        if (!Player._actions[i])
            engine.log().Error(std::string(AssetPath) + ": map 'Player' has no action '" + kNames[i] + "'");
    }
}

PlayerInputActions::~PlayerInputActions() { Dispose(); }

void PlayerInputActions::Enable() {
    if (_asset) _asset->Enable();
}

void PlayerInputActions::Disable() {
    if (_asset) _asset->Disable();
}

// Handlers are removed while the action pointers are still valid, then the pointers are cleared,
// then the set is freed. A second call finds nothing left to do, so the destructor may follow an
// explicit Dispose().
void PlayerInputActions::Dispose() {
    Player.SetCallbacks(nullptr);
    Player = PlayerActions();
    _asset.reset();
}

// Switches this one map, whereas the outer Enable() acts on the whole set.
void PlayerInputActions::PlayerActions::Enable() {
    if (_map) _map->Enable();
}

void PlayerInputActions::PlayerActions::Disable() {
    if (_map) _map->Disable();
}

bool PlayerInputActions::PlayerActions::enabled() const { return _map && _map->Enabled(); }

// Adding the same handler twice makes two subscriptions, and it is then called twice for each
// event.
void PlayerInputActions::PlayerActions::AddCallbacks(IPlayerActions* handler) {
    if (!handler || !_map) return;
    using Handler = void (IPlayerActions::*)(const input::CallbackContext&);
    // Follows the order of Index, like the names in the constructor.
    static constexpr Handler kHandlers[kCount] = {&IPlayerActions::OnMove,   &IPlayerActions::OnLook,
                                             &IPlayerActions::OnSprint, &IPlayerActions::OnCrouch,
                                             &IPlayerActions::OnInteract, &IPlayerActions::OnRightClick};
    Subscription s{handler, {}};
    for (int i = 0; i < kCount; ++i) {
        input::InputAction* a = _actions[i];
        if (!a) continue;
        // One callable serves all three phases, so a handler tells started, performed and canceled
        // apart by the context. It holds a raw pointer: the handler must be removed before it is
        // destroyed.
        auto call = [handler, fn = kHandlers[i]](const input::CallbackContext& c) { (handler->*fn)(c); };
        s.handles[i][0] = a->AddStarted(call);
        s.handles[i][1] = a->AddPerformed(call);
        s.handles[i][2] = a->AddCanceled(call);
    }
    _subscriptions.push_back(s);
}

// Drops every subscription of the handler, duplicates included. The handles are given back to the
// actions before the records holding them are erased.
void PlayerInputActions::PlayerActions::RemoveCallbacks(IPlayerActions* handler) {
    for (auto& s : _subscriptions) {
        if (s.handler != handler) continue;
        for (int i = 0; i < kCount; ++i)
            if (input::InputAction* a = _actions[i])
                for (int h : s.handles[i]) a->Remove(h);
    }
    std::erase_if(_subscriptions, [&](const Subscription& s) { return s.handler == handler; });
}

void PlayerInputActions::PlayerActions::SetCallbacks(IPlayerActions* handler) {
    while (!_subscriptions.empty()) RemoveCallbacks(_subscriptions.front().handler);
    // A null handler is ignored here, which leaves the list empty.
    AddCallbacks(handler);
}

}  // namespace ovelka
