/*
 * Springs a one-time scare when the player enters the trigger volume. OnTriggerEnter slams the
 * door, plays the laugh, starts the OnDoorClosed sequence and destroys its own object. The
 * sequence outlives the trigger, so it is static and works only on what it is handed. It removes
 * the crowbar and raises the event before its first wait, then takes the mission line through its
 * fades.
 */
#include "DoorAutoClose.h"

#include "DoubleDoor.h"
#include "game/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Fade.h"
#include "player/MovementController.h"

namespace ovelka {

namespace {
constexpr int kMissionLineDelayMs = 1000;
}

void DoorAutoClose::Reflect(TypeBuilder<DoorAutoClose>& t) {
    t.Field("_door", &DoorAutoClose::_door)
        .Field("_crowBar", &DoorAutoClose::_crowBar)
        .Field("_missionText", &DoorAutoClose::_missionText)
        .Field("_missionTextDisableDuration", &DoorAutoClose::_missionTextDisableDuration)
        .Field("_fadeDuration", &DoorAutoClose::_fadeDuration)
        .Field("_fadeInTarget", &DoorAutoClose::_fadeInTarget);
}

void DoorAutoClose::Start() {
    // Only a warning: the laugh, the event and the mission line still run without a door.
    if (!_door) engine().log().Warning("DoorAutoClose on '" + gameObject().Name() + "': no door configured; it will slam nothing");
}

void DoorAutoClose::OnTriggerEnter(Collider& other) {
    if (!other.GetComponent<MovementController>()) return;  // only the player springs it
    if (DoubleDoor* door = _door.Get()) door->AutoClose();
    SoundManager::ChangePosition(transform().Position());
    SoundManager::PlaySound(SoundEffectType::PossessedLaugh);
    OnDoorClosed(engine(), _crowBar, {_missionText, _missionTextDisableDuration, _fadeDuration, _fadeInTarget});
    gameObject().scene().Destroy(&gameObject());
}

RealtimeSequence DoorAutoClose::OnDoorClosed(Engine& engine, Ref<GameObject> crowBar, MissionLine line) {
    if (GameObject* bar = crowBar.Get()) engine.scene().Destroy(bar);
    PlayerEntered.Raise();
    co_await WaitMs(kMissionLineDelayMs);
    // The reference is tested after each wait, because the text may be destroyed while the
    // sequence sleeps.
    if (!line.text) co_return;
    // Opacity goes to zero before the object is activated, so the line does not flash up at its
    // earlier opacity.
    line.text->SetOpacity(0);
    line.text->gameObject().SetActive(true);
    ui::Fade(*line.text, line.fadeInTarget, line.fadeDuration);
    // The wait runs from the start of the fade-in, not its end: with the defaults of 2 s and 1 s
    // the line rises for 1 s, holds for about 1 s, then fades.
    co_await WaitMs(line.disableSeconds * 1000);
    if (line.text) ui::Fade(*line.text, 0, line.fadeDuration);
}

}  // namespace ovelka
