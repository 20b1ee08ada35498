/*
 * Acts once, on creation: with the flag set, it tweens the configured items to spots above the
 * player.
 */
#include "GodMode.h"

#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"

namespace ovelka {

void GodMode::Reflect(TypeBuilder<GodMode>& t) {
    t.Field("_isGod", &GodMode::_isGod).Field("_items", &GodMode::_items);
}

void GodMode::Awake() {
    if (!_isGod) return;
    Random& random = engine().random();
    for (const Ref<GameObject>& item : _items) {
        if (!item) continue;
        // The upper bound is exclusive, so each draw gives 0, 1, 2 or 3.
        const float a = float(random.Range(0, 4));
        const float b = float(random.Range(0, 4));
        const vec3 p = transform().Position();
        tween::Move(item->transform(), vec3(p.x + a, p.y + 4, p.z + b), 0.3f);
    }
}

}  // namespace ovelka
