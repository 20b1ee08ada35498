/*
 * Accepts the carried item only if it is the very object configured, then poses it, fires the
 * event and closes both spot and item to further use.
 */
#include "PlaceableSpot.h"

#include "Inventory.h"
#include "PickupItem.h"
#include "platform/core/Engine.h"

namespace ovelka {

void PlaceableSpot::Reflect(TypeBuilder<PlaceableSpot>& t) {
    t.Base<InteractionBase>("InteractionBase")
        .Field("_placeSpot", &PlaceableSpot::_placeSpot)
        .Field("_placeRotation", &PlaceableSpot::_placeRotation)
        .Field("_placeableItem", &PlaceableSpot::_placeableItem)
        .Field("_onItemPlaced", &PlaceableSpot::_onItemPlaced);
}

void PlaceableSpot::Start() {
    InteractionBase::Start();
    _inventory = gameObject().scene().FindObjectOfType<Inventory>();
}

void PlaceableSpot::OnInteract() {
    InteractionBase::OnInteract();
    PickupItem* item = _inventory ? _inventory->PickedItem() : nullptr;
    if (!item || &item->gameObject() != _placeableItem.Get()) return;
    Transform& placed = item->transform();
    placed.SetParent(&transform(), true);
    placed.SetPosition(_placeSpot ? _placeSpot->Position() : transform().Position());
    placed.SetRotation(FromEuler(_placeRotation));
    _onItemPlaced.Invoke();
    _isInteractable = false;
    item->SetIsInteractable(false);
    // Comes last, so handlers of the event still find the item in the hand. PickupItem::Drop is
    // not run, so a body made kinematic at pick-up stays so and the item does not fall.
    _inventory->RemoveItem();
}

}  // namespace ovelka
