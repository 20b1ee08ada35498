// PlaceableSpot.h: takes one particular carried item, sets it in place and fires its configured event (which the
// level wires to MagicCircle.ItemPlaced, Book.OnPlace or MoveBookshelf.Move).
#pragma once

#include "InteractionBase.h"
#include "platform/core/ConfiguredEvent.h"

namespace ovelka {

class Inventory;

class PlaceableSpot : public InteractionBase {
public:
    static void Reflect(TypeBuilder<PlaceableSpot>& t);
    void Start() override;
    void OnInteract() override;

    ConfiguredEvent& OnItemPlaced() { return _onItemPlaced; }

private:
    Ref<Transform> _placeSpot;        // where the placed item goes
    vec3 _placeRotation{0};           // [Units: degrees] the placed item's world rotation
    Ref<GameObject> _placeableItem;   // the one item this spot takes
    Ref<Inventory> _inventory;
    ConfiguredEvent _onItemPlaced;
};

}  // namespace ovelka
