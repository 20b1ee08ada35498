/*
 * Resolves a handle anew on each call: first the weak reference to the system, then the record by
 * index and generation. Plain settings are written straight into the record, while loops, pausing,
 * killing and sequence building go through TweenSystem, which checks their rules.
 */
#include "Tween.h"

#include <cmath>

#include "TweenSystem.h"
#include "platform/core/Engine.h"

namespace ovelka::tween {

Tween::Tween(TweenSystem* system, uint32_t index, uint32_t generation)
    : _system(system), _index(index), _generation(generation) {}

bool Tween::IsActive() const {
    const TweenSystem* s = _system.Get();
    return s && s->Find(*this);
}

bool Tween::IsPlaying() const {
    const TweenSystem* s = _system.Get();
    const auto* r = s ? s->Find(*this) : nullptr;
    // Asks the outermost sequence, because the paused flag of a tween inside one has no effect.
    return r && !s->Root(*r).paused;
}

float Tween::Duration() const {
    const TweenSystem* s = _system.Get();
    const auto* r = s ? s->Find(*this) : nullptr;
    return r ? r->duration : 0;
}

Tween& Tween::SetEase(Ease ease) {
    TweenSystem* s = _system.Get();
    if (auto* r = s ? s->Find(*this) : nullptr) r->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenSystem* s = _system.Get()) s->SetLoops(*this, count, type);
    return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
    TweenSystem* s = _system.Get();
    if (auto* r = s ? s->Find(*this) : nullptr) r->snapping = snapping;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    TweenSystem* s = _system.Get();
    if (auto* r = s ? s->Find(*this) : nullptr) r->onComplete = std::move(callback);
    return *this;
}

void Tween::Pause() {
    if (TweenSystem* s = _system.Get()) s->SetPaused(*this, true);
}

void Tween::Play() {
    if (TweenSystem* s = _system.Get()) s->SetPaused(*this, false);
}

void Tween::Kill() {
    if (TweenSystem* s = _system.Get()) s->Kill(*this);
}

Sequence& Sequence::Append(const Tween& t) {
    // The negative time tells Add to start at the sequence's present end.
    if (TweenSystem* s = _system.Get()) s->Add(*this, t, -1, false);
    return *this;
}

Sequence& Sequence::Join(const Tween& t) {
    // With join set, Add ignores the time and reuses the start of the last addition.
    if (TweenSystem* s = _system.Get()) s->Add(*this, t, 0, true);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& t) {
    TweenSystem* s = _system.Get();
    if (!s) return *this;
    // Written as a negation to catch NaN as well. Add would take either a negative time or NaN for
    // an append.
    if (!(atSeconds >= 0)) {
        s->engine().log().Warning("Sequence.Insert: time " + std::to_string(atSeconds) +
                                  " is not a number of seconds >= 0; inserted at 0");
        atSeconds = 0;
    }
    s->Add(*this, t, atSeconds, false);
    return *this;
}

}  // namespace ovelka::tween
