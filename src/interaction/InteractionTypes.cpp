#include "InteractionTypes.h"

#include "DoorAutoClose.h"
#include "DoubleDoor.h"
#include "InteractionBase.h"
#include "Inventory.h"
#include "PickupItem.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

void RegisterInteractionTypes() {
    auto& types = TypeRegistry::Get();
    types.Register<InteractionBase>("InteractionBase");
    types.Register<Inventory>("Inventory");
    types.Register<PickupItem>("PickupItem");
    types.Register<Book>("Book");
    types.Register<Crowbar>("Crowbar");
    types.Register<DoubleDoor>("DoubleDoor");
    types.Register<DoorAutoClose>("DoorAutoClose");
}

}  // namespace ovelka
