/*
 * Moves the player into a hiding place and out again with one toggle on the movement controller.
 * Whether the player is hidden is asked of the controller at each press, so the spot keeps no
 * state of its own that could disagree.
 */
#include "HidingSpot.h"

#include "platform/core/Engine.h"
#include "player/MovementController.h"

namespace ovelka {

void HidingSpot::Reflect(TypeBuilder<HidingSpot>& t) {
    t.Base<InteractionBase>("InteractionBase")
        .Field("_player", &HidingSpot::_player)
        .Field("_hidingTransform", &HidingSpot::_hidingTransform)
        .Field("_playerRotation", &HidingSpot::_playerRotation)
        .Field("_crouch", &HidingSpot::_crouch)
        .Field("_unhidePosition", &HidingSpot::_unhidePosition)
        .Field("_directionFactor", &HidingSpot::_directionFactor);
}

void HidingSpot::Start() {
    InteractionBase::Start();
    _player = gameObject().scene().FindObjectOfType<MovementController>();
    const std::string where = "HidingSpot on '" + gameObject().Name() + "': ";
    if (!_player) engine().log().Warning(where + "no MovementController in the scene; it hides nobody");
    if (!_hidingTransform) engine().log().Warning(where + "no hiding transform configured; it hides nobody");
}

void HidingSpot::OnInteract() {
    MovementController* player = _player.Get();
    if (!player || !_hidingTransform) return;
    // Read before the toggle, since it decides whether the target is the hiding point or the exit.
    const bool hidden = player->IsPlayerHidden();
    vec3 target = _hidingTransform->Position();
    // The clamp keeps the exit within _unhidePosition: 1.5 m with a factor of -2 gives z - 1.5,
    // and a factor of 0 leaves the player at the hiding point.
    if (hidden) target.z += _unhidePosition * glm::clamp(_directionFactor, -1.0f, 1.0f);
    player->TogglePlayerState(target, _crouch, _playerRotation);
}

}  // namespace ovelka
