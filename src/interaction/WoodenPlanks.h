// WoodenPlanks.h: planks nailed across a way; they vanish when the player uses them with the crowbar in the hand.
#pragma once

#include "InteractionBase.h"

namespace ovelka {

class Inventory;

class WoodenPlanks : public InteractionBase {
public:
    static void Reflect(TypeBuilder<WoodenPlanks>& t);
    // Does not run the base set-up: the outline works only when configured, and its width is left as it is.
    void Start() override;
    // With a crowbar in the hand the planks' object is deactivated; otherwise nothing. Whether or not interactable.
    void OnInteract() override;

private:
    Ref<Inventory> _inventory;
};

}  // namespace ovelka
