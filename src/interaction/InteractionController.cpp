/*
 * Picks a target with one ray per frame and passes the interact input on to it. Update runs
 * AttemptInteraction before Interact, so a press acts on what that frame's ray found. The collider
 * last hit is remembered, so components are searched only when the ray meets a different one.
 * ClearTarget leaves that memory alone, so an object still in view can become the target again on
 * the next frame.
 */
#include "InteractionController.h"

#include "Inventory.h"
#include "PickupItem.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Fade.h"
#include "player/InputManager.h"

namespace ovelka {

void InteractionController::Reflect(TypeBuilder<InteractionController>& t) {
    t.Field("_interactionRange", &InteractionController::_interactionRange)
        .Field("_interactionText", &InteractionController::_interactionText)
        .Field("_fadeDuration", &InteractionController::_fadeDuration)
        .Field("_fadeInTarget", &InteractionController::_fadeInTarget)
        .Method("AttemptInteraction", &InteractionController::AttemptInteraction)
        .Method("Interact", &InteractionController::Interact);
}

// The first component of the object that is an interactable; parents and children are not searched.
InteractionController::Target InteractionController::InteractableOn(const GameObject& object) {
    for (auto& c : object.Components())
        if (auto* i = c->As<IInteractable>()) return {c.get(), i};
    return {};
}

// A missing reference only logs a warning, because every later use tests it for null. The text
// starts at opacity 0 since fades run only when the target changes.
void InteractionController::Start() {
    _mainCamera = render::Camera::Main(gameObject().scene());
    _inventory = GetComponent<Inventory>();
    const std::string where = "InteractionController on '" + gameObject().Name() + "': ";
    if (!_mainCamera) engine().log().Warning(where + "no main camera in the scene; it will find nothing to look at");
    if (!_inventory) engine().log().Warning(where + "no Inventory on its object; it will carry nothing");
    if (!_interactionText) engine().log().Warning(where + "no interaction text configured; hints show no text");
    if (_interactionText) _interactionText->SetOpacity(0);
}

void InteractionController::Update() {
    AttemptInteraction();
    if (InputManager* input = InputManager::Instance(); input && input->GetInteractInput()) Interact();
}

void InteractionController::AttemptInteraction() {
    // A target destroyed while targeted counts as none: its text goes, and it is never called again.
    if (_hasTarget && !_currentInteractable.Get()) {
        // Get() returns null both for a destroyed target and for no target; _hasTarget tells them
        // apart. Without it the text would stay on screen, as the code below fades it out only for
        // a living target.
        FadeText(0);
        _hasTarget = false;
    }
    render::Camera* camera = _mainCamera.Get();
    PhysicsWorld* physics = PhysicsWorld::Find(engine());
    if (!camera || !physics) return;

    const Transform& eye = camera->transform();
    const vec3 origin = eye.Position();
    const vec3 forward = eye.Forward();
    engine().debugDraw().AddLine(origin, origin + forward * _interactionRange, Color{0, 0, 1, 1});
    RaycastHit hit;
    if (physics->Raycast(origin, forward, hit, _interactionRange)) {
        // A miss does not reset _lookedAt, so looking away into nothing and back costs no new
        // search. An interactable added to the object meanwhile is found only after another
        // collider has been hit.
        if (hit.collider != _lookedAt.Get()) {
            _lookedAt = hit.collider;
            _lookedAtInteractable = InteractableOn(hit.gameObject());
        }
        IInteractable* candidate = _lookedAtInteractable.Get();
        IInteractable* current = _currentInteractable.Get();
        // Stops the fade and the hint from restarting every frame. It also means IsInteractable is
        // read only when the target changes, not while the player keeps looking.
        if (candidate == current) return;
        if (current) {
            FadeText(0);
            current->OnHideInteractionHint();
        }
        // Assigned for any hit: a plain wall empties the target, and an interactable that
        // currently refuses becomes the target without a hint, so Interact still calls it.
        _currentInteractable = _lookedAtInteractable;
        _hasTarget = candidate != nullptr;
        if (candidate && candidate->IsInteractable()) {
            if (_interactionText) _interactionText->SetText(candidate->InteractionDescription());
            FadeText(_fadeInTarget);
            candidate->OnShowInteractionHint();
        }
    } else if (IInteractable* current = _currentInteractable.Get()) {
        FadeText(0);
        current->OnHideInteractionHint();
        ClearTarget();
    }
}

void InteractionController::Interact() {
    PickupItem* carried = _inventory ? _inventory->PickedItem() : nullptr;
    if (IInteractable* target = _currentInteractable.Get()) {
        // Tested before IsPickable, so an item that is both is collected and the hand keeps what
        // it holds.
        if (target->IsConsumable()) {
            target->OnInteract();
        } else if (target->IsPickable()) {
            if (carried) {
                // The old item must leave the hand first: picking up the target raises ItemPicked,
                // which stores the new item, and a later RemoveItem would empty the hand again.
                carried->OnInteract();
                _inventory->RemoveItem();
            }
            target->OnInteract();
            if (_interactionText) _interactionText->SetText("");
            ClearTarget();
        } else {
            // The carried item stays in the hand, so the target can inspect it through the
            // Inventory, as PlaceableSpot and WoodenPlanks do.
            target->OnInteract();
        }
    } else if (carried) {
        carried->OnInteract();
        _inventory->RemoveItem();
    }
}

void InteractionController::FadeText(float to) {
    if (ui::Text* text = _interactionText.Get()) ui::Fade(*text, to, _fadeDuration);
}

void InteractionController::ClearTarget() {
    _currentInteractable = {};
    _hasTarget = false;
}

}  // namespace ovelka
