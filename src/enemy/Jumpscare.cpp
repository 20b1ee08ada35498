#include "Jumpscare.h"

#include <algorithm>

#include "game/SoundManager.h"
#include "platform/core/Engine.h"

namespace ovelka {

void Jumpscare::Reflect(TypeBuilder<Jumpscare>& t) {
    t.Field("_jumpScare", &Jumpscare::_jumpScare)
        .Field("_jumpScareActivationDelay", &Jumpscare::_jumpScareActivationDelay)
        .Field("_jumpScareDeactivationDelay", &Jumpscare::_jumpScareDeactivationDelay)
        .Method("PlayJumpScare", &Jumpscare::PlayJumpScare)
        .State("_scared", &Jumpscare::_scared);
}

void Jumpscare::PlayJumpScare() {
    // A wait of at least 1 ms always ends in a later frame, so the caller's Scared = true comes before the clear.
    Run(engine(), this, _jumpScare, std::max(_jumpScareActivationDelay, 1), std::max(_jumpScareDeactivationDelay, 1));
}

RealtimeSequence Jumpscare::Run(Engine&, Ref<Jumpscare> self, Ref<GameObject> scare, int shownMs, int frozenMs) {
    if (scare) scare->SetActive(true);
    SoundManager::ChangePosition(self->transform().Position());
    SoundManager::PlaySound(SoundEffectType::TesmiScream);
    JumpScareOccured.Raise();
    co_await WaitMs(shownMs);
    if (scare) scare->SetActive(false);
    co_await WaitMs(frozenMs);
    if (self) self->_scared = false;
}

}  // namespace ovelka
