/*
 * Counts first, then compares: the placement that takes the count from 4 to 5 raises
 * MagicPerformed.
 */
#include "MagicCircle.h"

namespace ovelka {

void MagicCircle::Reflect(TypeBuilder<MagicCircle>& t) {
    t.Field("_placedItemCount", &MagicCircle::_placedItemCount).Method("ItemPlaced", &MagicCircle::ItemPlaced);
}

void MagicCircle::ItemPlaced() {
    ++_placedItemCount;
    if (_placedItemCount >= _totalItems) MagicPerformed.Raise();
}

}  // namespace ovelka
