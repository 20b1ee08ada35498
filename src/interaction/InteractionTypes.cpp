/*
 * Binds each interaction and puzzle behaviour class to the string name under which the type
 * registry knows it.
 */
#include "InteractionTypes.h"

#include "Door.h"
#include "DoorAutoClose.h"
#include "DoubleDoor.h"
#include "Drawer.h"
#include "HidingSpot.h"
#include "InteractionBase.h"
#include "InteractionController.h"
#include "Inventory.h"
#include "MagicCircle.h"
#include "PickupItem.h"
#include "PlaceableSpot.h"
#include "SecretDoor.h"
#include "WheelPuzzle.h"
#include "WoodenPlanks.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

void RegisterInteractionTypes() {
    auto& types = TypeRegistry::Get();
    // The Reflect functions of derived types such as PickupItem, PlaceableSpot and
    // WheelPuzzlePiece name their base by this same string, so keep them in step.
    types.Register<InteractionBase>("InteractionBase");
    types.Register<Inventory>("Inventory");
    types.Register<PickupItem>("PickupItem");
    // Types that share a header still need an entry each, as Book and Crowbar do here, and
    // WheelPuzzlePiece and MoveBookshelf below.
    types.Register<Book>("Book");
    types.Register<Crowbar>("Crowbar");
    types.Register<DoubleDoor>("DoubleDoor");
    types.Register<DoorAutoClose>("DoorAutoClose");
    types.Register<InteractionController>("InteractionController");
    types.Register<Door>("Door");
    types.Register<Drawer>("Drawer");
    types.Register<HidingSpot>("HidingSpot");
    types.Register<PlaceableSpot>("PlaceableSpot");
    types.Register<MagicCircle>("MagicCircle");
    types.Register<WheelPuzzlePiece>("WheelPuzzlePiece");
    types.Register<WheelPuzzle>("WheelPuzzle");
    types.Register<SecretDoor>("SecretDoor");
    types.Register<MoveBookshelf>("MoveBookshelf");
    types.Register<WoodenPlanks>("WoodenPlanks");
}

}  // namespace ovelka
