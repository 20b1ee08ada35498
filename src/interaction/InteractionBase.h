// InteractionBase.h: the bookkeeping every interactable shares (its flags and description) and the look-at
// outline. Subclasses override the first-frame set-up (Start) and OnInteract, and call the base's where they need it.
#pragma once

#include <string>

#include "IInteractable.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/Outline.h"

namespace ovelka {

class InteractionBase : public Behaviour, public IInteractable {
public:
    static void Reflect(TypeBuilder<InteractionBase>& t);

    // Takes the outline of the own object when none is configured, and hides it.
    void Start() override;
    // When interactable: logs "interacted" and hides the outline.
    void OnInteract() override;
    void OnShowInteractionHint() final;
    void OnHideInteractionHint() final;

    bool IsInteractable() const final { return _isInteractable; }
    void SetIsInteractable(bool interactable) { _isInteractable = interactable; }
    bool IsPickable() const final { return _isPickable; }
    bool IsConsumable() const final { return _isConsumable; }
    const std::string& InteractionDescription() const final { return _interactionDescription; }
    void SetInteractionDescription(std::string description) { _interactionDescription = std::move(description); }
    bool IsPlaced() const { return _isPlaced; }
    render::Outline* GetOutline() const { return _outline.Get(); }

protected:
    // Sets the outline's width and asks the renderer to rebuild it; nothing without an outline.
    void SetOutlineWidth(float width);

    bool _isInteractable = false;
    bool _isPickable = false;
    bool _isConsumable = false;
    Ref<render::Outline> _outline;  // empty: the one on the own object, found on the first frame
    std::string _interactionDescription;
    bool _isPlaced = false;  // not read
};

}  // namespace ovelka
