/*
 * Sorts each item announced by PickupItem::ItemPicked into the collected ids or the single hand
 * slot.
 */
#include "Inventory.h"

#include <algorithm>

#include "PickupItem.h"
#include "platform/core/GameObject.h"

namespace ovelka {

void Inventory::Reflect(TypeBuilder<Inventory>& t) {
    t.Field("_pickedItem", &Inventory::_pickedItem).Method("RemoveItem", &Inventory::RemoveItem);
}

void Inventory::Start() {
    PickupItem::ItemPicked.Add(this, [this](PickupItem* item) { AddItem(*item); });
}

PickupItem* Inventory::PickedItem() const { return _pickedItem.Get(); }

bool Inventory::HasItem(const GameObject* object) const {
    return object && std::ranges::find(_consumables, object->Id()) != _consumables.end();
}

void Inventory::AddItem(PickupItem& item) {
    if (item.IsConsumable()) {
        // Keeps the ids unique, so CollectedCount counts objects rather than pick-ups.
        if (!HasItem(&item.gameObject())) _consumables.push_back(item.gameObject().Id());
        item.gameObject().SetActive(false);
    } else {
        // Overwrites the slot without ResetForDrop, so InteractionController empties the hand
        // before a swap.
        _pickedItem = &item;
    }
}

void Inventory::RemoveItem() {
    if (PickupItem* item = _pickedItem.Get()) item->ResetForDrop();
    _pickedItem = nullptr;
}

}  // namespace ovelka
