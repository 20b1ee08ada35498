// InteractionController.h: on the player's object, next to the Inventory. Every frame it casts one ray from the main
// camera along the view; the interactable the ray hits becomes the target, with its description text faded in and
// its outline lit. The interact action then acts on the target, dropping or swapping the carried item on the way.
#pragma once

#include "IInteractable.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

namespace ovelka {

class Inventory;

class InteractionController : public Behaviour {
public:
    static void Reflect(TypeBuilder<InteractionController>& t);
    void Start() override;
    void Update() override;

    // The per-frame look check: chooses the target and shows or hides its hint.
    void AttemptInteraction();
    // The interact action: on the target, and on the carried item.
    void Interact();

    // The current target, or null (also once its object has been destroyed).
    IInteractable* CurrentInteractable() const { return _currentInteractable.Get(); }

private:
    // An interactable held through its component, whose Ref tells whether it still lives, so that the interface is
    // looked up once per target rather than at every use.
    struct Target {
        Ref<Component> component;
        IInteractable* interactable = nullptr;
        IInteractable* Get() const { return component ? interactable : nullptr; }
    };
    static Target InteractableOn(const GameObject& object);

    void FadeText(float to);
    void ClearTarget();

    float _interactionRange = 3;     // [Limit: > 0] [Units: m] the look ray's length
    Ref<render::Camera> _mainCamera;
    Target _currentInteractable;
    Ref<Collider> _lookedAt;        // the collider the ray hit last, and the interactable on its object, looked up
    Target _lookedAtInteractable;   // again only when the ray meets another collider
    bool _hasTarget = false;         // a target was chosen (it may have been destroyed since)
    Ref<Inventory> _inventory;
    Ref<ui::Text> _interactionText;  // the line that shows the target's description
    float _fadeDuration = 0.2f;      // [Limit: >= 0] [Units: s] of the text's fade in and out
    float _fadeInTarget = 1;         // [Limit: 0..1] the text's opacity while a target is shown
};

}  // namespace ovelka
