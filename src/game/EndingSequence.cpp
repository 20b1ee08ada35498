/*
 * Runs the ending as a one-way state machine. The ritual event moves it from Waiting to
 * AwaitingCutScene, Update polls the cut scene object and moves on to Running, and from there the
 * Run coroutine does the timed part. No code here returns to an earlier state, so the ending plays
 * once per instance.
 */
#include "EndingSequence.h"

#include "SceneLoader.h"
#include "interaction/MagicCircle.h"
#include "platform/core/Engine.h"
#include "platform/ui/Fade.h"

namespace ovelka {

void EndingSequence::Reflect(TypeBuilder<EndingSequence>& t) {
    t.Field("_cutScene", &EndingSequence::_cutScene)
        .Field("_fadePanel", &EndingSequence::_fadePanel)
        .Field("_endingCard", &EndingSequence::_endingCard)
        .Field("_fadeDuration", &EndingSequence::_fadeDuration)
        .Field("_cardDuration", &EndingSequence::_cardDuration)
        .Method("BeginEnding", &EndingSequence::BeginEnding);
}

void EndingSequence::Start() {
    if (_fadePanel) _fadePanel->gameObject().SetActive(false);
    if (_endingCard) _endingCard->SetActive(false);
    MagicCircle::MagicPerformed.Add(this, [this] { BeginEnding(); });
}

void EndingSequence::BeginEnding() {
    // Only the first call gets through: a repeated ritual cannot restart the fade or the card.
    if (_state == State::Waiting) _state = State::AwaitingCutScene;
}

// The cut scene is shown by its own listener of the same event, in the same frame: it is looked at from the next
// frame step on, by when it has been shown.
void EndingSequence::Update() {
    if (_state != State::AwaitingCutScene || (_cutScene && _cutScene->ActiveInHierarchy())) return;
    // Set before Run starts, so the test above stops later frames from starting a second sequence.
    _state = State::Running;
    engine().log().Info("The ritual is done: the ending begins");
    Run(engine(), this);
}

RealtimeSequence EndingSequence::Run(Engine&, Ref<EndingSequence> self) {
    if (ui::UiImage* panel = self->_fadePanel.Get()) {
        // The panel's authored opacity is the fade's target, so it is read before being zeroed;
        // zeroing comes before activation so the panel does not appear at full opacity.
        const float opacity = panel->GetColor().a;
        panel->SetOpacity(0);
        panel->gameObject().SetActive(true);
        ui::Fade(*panel, opacity, self->_fadeDuration);
    }
    // Seconds become milliseconds here: a duration of 2 waits 2000 ms. The wait also happens
    // without a panel.
    co_await WaitMs(int(self->_fadeDuration * 1000));
    // The object may have gone during the wait, so self is tested after each one before its
    // members are used.
    if (!self) co_return;
    if (self->_endingCard) self->_endingCard->SetActive(true);
    co_await WaitMs(self->_cardDuration);
    if (!self) co_return;
    self->engine().log().Info("Loading the credits");
    if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadCreditsScene();
    else self->engine().log().Error("EndingSequence on '" + self->gameObject().Name() + "': no SceneLoader to load the credits");
}

}  // namespace ovelka
