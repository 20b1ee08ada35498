#include "MissionUITrigger.h"

#include "platform/physics/Collider.h"
#include "platform/ui/Fade.h"
#include "player/MovementController.h"

namespace ovelka {

namespace {
bool IsPlayer(const Collider& c) { return c.gameObject().GetComponent<MovementController>() != nullptr; }
}  // namespace

void MissionUITrigger::Reflect(TypeBuilder<MissionUITrigger>& t) {
    t.Field("_uiText", &MissionUITrigger::_uiText)
        .Field("_hideOnExit", &MissionUITrigger::_hideOnExit)
        .Field("_fadeDuration", &MissionUITrigger::_fadeDuration)
        .Field("_fadeInTarget", &MissionUITrigger::_fadeInTarget);
}

void MissionUITrigger::Start() {
    // In the frame of a scene switch the physics step comes before the first frames: a player who starts inside
    // the volume has already entered it, and hiding the text now would lose the hint until the player walks out
    // and in again. Its fade may not live through the first frames (the game manager's kills every tween), so the
    // hint is shown at once.
    ui::Text* text = _uiText.Get();
    if (_entered) {
        if (text) text->SetOpacity(_fadeInTarget);
        return;
    }
    if (text) {
        text->SetOpacity(0);
        text->gameObject().SetActive(false);
    }
}

void MissionUITrigger::OnTriggerEnter(Collider& other) {
    ui::Text* text = _uiText.Get();
    if (!text || !IsPlayer(other)) return;
    _entered = true;
    text->gameObject().SetActive(true);
    ui::Fade(*text, _fadeInTarget, _fadeDuration);
}

void MissionUITrigger::OnTriggerExit(Collider& other) {
    ui::Text* text = _uiText.Get();
    if (!_hideOnExit || !text || !IsPlayer(other)) return;
    ui::Fade(*text, 0, _fadeDuration).OnComplete([hint = Ref<ui::Text>(text)] {
        if (hint) hint->gameObject().SetActive(false);
    });
}

}  // namespace ovelka
