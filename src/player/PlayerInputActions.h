// PlayerInputActions.h: typed access to the game's action map "PlayerInputActions" (assets/input/): the map "Player"
// and its six actions, found by name on construction.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>
#include <string>

#include "platform/input/ActionSet.h"
#include "platform/input/InputAction.h"

namespace ovelka {

class Engine;

// One handler per action of the map "Player", each taking the action's callback context.
class IPlayerActions {
public:
    virtual ~IPlayerActions() = default;
    virtual void OnMove(const input::CallbackContext& context) = 0;
    virtual void OnLook(const input::CallbackContext& context) = 0;
    virtual void OnSprint(const input::CallbackContext& context) = 0;
    virtual void OnCrouch(const input::CallbackContext& context) = 0;
    virtual void OnInteract(const input::CallbackContext& context) = 0;
    virtual void OnRightClick(const input::CallbackContext& context) = 0;
};

class PlayerInputActions {
public:
    static constexpr const char* AssetPath = "input/PlayerInputActions.json";

    // Builds the action set from the map's description; a missing file, map or action is an error (logged) and
    // leaves the actions empty.
    explicit PlayerInputActions(Engine& engine);
    ~PlayerInputActions();

    class PlayerActions {
    public:
        enum Index { kMove, kLook, kSprint, kCrouch, kInteract, kRightClick, kCount };
        input::InputAction* Move() const { return _actions[kMove]; }
        input::InputAction* Look() const { return _actions[kLook]; }
        input::InputAction* Sprint() const { return _actions[kSprint]; }
        input::InputAction* Crouch() const { return _actions[kCrouch]; }
        input::InputAction* Interact() const { return _actions[kInteract]; }
        input::InputAction* RightClick() const { return _actions[kRightClick]; }

        void Enable();
        void Disable();
        bool enabled() const;
        void AddCallbacks(IPlayerActions* handler);
        void RemoveCallbacks(IPlayerActions* handler);
        // Replaces every handler added before with this one (none when null).
        void SetCallbacks(IPlayerActions* handler);

    private:
        friend class PlayerInputActions;
        input::ActionMap* _map = nullptr;
        std::array<input::InputAction*, kCount> _actions{};
        struct Subscription {
            IPlayerActions* handler;
            int handles[kCount][3];
        };
        std::vector<Subscription> _subscriptions;
    };

    input::ActionSet* asset() const { return _asset.get(); }
    PlayerActions Player;

    void Enable();
    void Disable();
    // Frees the action set; the actions are gone afterwards.
    void Dispose();
    bool Contains(const input::InputAction* action) const { return _asset && _asset->Contains(action); }
    input::InputAction* FindAction(std::string_view nameOrPath) const {
        return _asset ? _asset->FindAction(nameOrPath) : nullptr;
    }
    const input::Binding* FindBinding(std::string_view id) const { return _asset ? _asset->FindBinding(id) : nullptr; }
    const std::vector<input::ControlScheme>* controlSchemes() const {
        return _asset ? &_asset->ControlSchemes() : nullptr;
    }
    void SetBindingMask(std::optional<std::string> group) {
        if (_asset) _asset->SetBindingMask(std::move(group));
    }

private:
    std::unique_ptr<input::ActionSet> _asset;
};

}  // namespace ovelka
