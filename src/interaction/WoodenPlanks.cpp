/*
 * Deactivates the planks when the carried item's object has a Crowbar component; the crowbar
 * itself stays in the hand, ready for other planks.
 */
#include "WoodenPlanks.h"

#include "Inventory.h"
#include "PickupItem.h"
#include "platform/core/Scene.h"

namespace ovelka {

void WoodenPlanks::Reflect(TypeBuilder<WoodenPlanks>& t) { t.Base<InteractionBase>("InteractionBase"); }

void WoodenPlanks::Start() { _inventory = gameObject().scene().FindObjectOfType<Inventory>(); }

void WoodenPlanks::OnInteract() {
    PickupItem* carried = _inventory ? _inventory->PickedItem() : nullptr;
    if (carried && carried->GetComponent<Crowbar>()) gameObject().SetActive(false);
}

}  // namespace ovelka
