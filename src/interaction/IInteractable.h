// IInteractable.h: the contract of everything the player can look at and act on, and of things that can be placed.
#pragma once

#include <string>

namespace ovelka {

class IInteractable {
public:
    virtual ~IInteractable() = default;
    // Accepts interaction and shows its hint.
    virtual bool IsInteractable() const = 0;
    // Collected into the inventory's set instead of being carried.
    virtual bool IsConsumable() const = 0;
    // Picked up and carried in the hand.
    virtual bool IsPickable() const = 0;
    // The text shown while the object is targeted.
    virtual const std::string& InteractionDescription() const = 0;
    virtual void OnInteract() = 0;
    // The object became the target: show its highlight.
    virtual void OnShowInteractionHint() = 0;
    // The object stopped being the target: hide its highlight.
    virtual void OnHideInteractionHint() = 0;
};

// Nothing implements or calls it: placing is the placing spot's job. InteractionBase::IsPlaced and Book::OnPlace have
// its shape.
class IPlaceable {
public:
    virtual ~IPlaceable() = default;
    virtual bool IsPlaced() const = 0;
    virtual void OnPlace() = 0;
};

}  // namespace ovelka
