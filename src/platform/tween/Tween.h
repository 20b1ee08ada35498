// Tween.h: weak handles to running tweens and sequences (Tweens.h starts them).
#pragma once

#include <cstdint>
#include <functional>

#include "Ease.h"
#include "platform/core/Ref.h"

namespace ovelka::tween {

enum class LoopType : uint8_t {
    Restart,  // each loop starts again from the start value
    Yoyo,     // every second loop plays backwards
};
OVELKA_ENUM(LoopType, {LoopType::Restart, "Restart"}, {LoopType::Yoyo, "Yoyo"})

class TweenSystem;

// A weak handle. Once its tween has completed, been killed or ended with its target, every query answers no and
// every call does nothing. A default handle names no tween.
class Tween {
public:
    Tween() = default;

    // Not completed, killed or ended.
    bool IsActive() const;
    // Active and not paused (a tween inside a sequence: its sequence is not paused).
    bool IsPlaying() const;
    // Seconds of one loop (of a sequence: of its whole content); 0 when not active.
    float Duration() const;

    Tween& SetEase(Ease ease);
    // count: how many times it plays, -1 for ever. Set before the tween goes into a sequence.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Rounds the values it writes to whole numbers (positions, scales, Euler angles, floats).
    Tween& SetSnapping(bool snapping = true);
    // Called after the frame's tweens have run, once the tween has reached its end; not when it is killed or its
    // target is destroyed. Inside a sequence: each time the sequence plays it to its end.
    Tween& OnComplete(std::function<void()> callback);

    void Pause();
    void Play();
    // Stops where it stands: the target keeps the value it has now. Killing a sequence kills its content.
    void Kill();

protected:
    friend class TweenSystem;
    Tween(TweenSystem* system, uint32_t index, uint32_t generation);

    Ref<TweenSystem> _system;
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

// Tweens played on one timeline. Content can be added until the sequence's first frame; a tween that goes in stops
// running on its own and plays when the sequence reaches it.
class Sequence : public Tween {
public:
    Sequence() = default;

    // Adds t after everything in the sequence so far.
    Sequence& Append(const Tween& t);
    // Adds t to start together with the tween added last.
    Sequence& Join(const Tween& t);
    // Adds t to start at the given seconds from the start of the sequence.
    Sequence& Insert(float atSeconds, const Tween& t);

    Sequence& SetLoops(int count, LoopType type = LoopType::Restart) {
        Tween::SetLoops(count, type);
        return *this;
    }
    Sequence& OnComplete(std::function<void()> callback) {
        Tween::OnComplete(std::move(callback));
        return *this;
    }

private:
    friend class TweenSystem;
    using Tween::Tween;
};

}  // namespace ovelka::tween
