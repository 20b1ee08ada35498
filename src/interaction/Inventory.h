// Inventory.h: the player's hand (one carried item) and the set of collected objects that locked doors look for.
// Learns of every pick-up and collection through PickupItem::ItemPicked.
#pragma once

#include <vector>

#include "platform/core/TypeBuilder.h"

namespace ovelka {

class PickupItem;

class Inventory : public Behaviour {
public:
    static void Reflect(TypeBuilder<Inventory>& t);
    void Start() override;

    // The carried item, or null (also once it has been destroyed).
    PickupItem* PickedItem() const;
    // The object has been collected.
    bool HasItem(const GameObject* object) const;
    // A consumable goes into the set and vanishes; anything else becomes the carried item.
    void AddItem(PickupItem& item);
    // Releases the carried item: its constraints are cleared and the hand is empty.
    void RemoveItem();
    size_t CollectedCount() const { return _consumables.size(); }

private:
    Ref<PickupItem> _pickedItem;
    std::vector<ObjectId> _consumables;  // by identity; never shrinks
};

}  // namespace ovelka
