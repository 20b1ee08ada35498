// MagicCircle.h: counts the items placed on it; from the fifth on, each placement performs the magic.
#pragma once

#include "platform/core/GlobalEvent.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

class MagicCircle : public Behaviour {
public:
    // Raised at the fifth placement and at every later one; the cut scene plays on it.
    static inline GlobalEvent<> MagicPerformed;

    static void Reflect(TypeBuilder<MagicCircle>& t);
    // Called by the placing spots' configured events.
    void ItemPlaced();
    int PlacedItemCount() const { return _placedItemCount; }

private:
    int _placedItemCount = 0;
    static constexpr int _totalItems = 5;
};

}  // namespace ovelka
