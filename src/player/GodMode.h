// GodMode.h: the flag on the player's object that makes the ghost harmless; when set, it pulls the configured items
// to the player on creation.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

class GodMode : public Behaviour {
public:
    static void Reflect(TypeBuilder<GodMode>& t);

    bool IsGod() const { return _isGod; }

    // With the flag on, each item flies in 0.3 s to a spot 4 units above the player, offset by a random whole
    // 0 to 3 units in x and in z.
    void Awake() override;

private:
    bool _isGod = false;
    std::vector<Ref<GameObject>> _items;  // pulled to the player when _isGod is set
};

}  // namespace ovelka
