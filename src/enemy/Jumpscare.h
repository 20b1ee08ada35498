// Jumpscare.h: the kill. Shows the scare object, screams from the ghost and raises JumpScareOccured; Scared stays set
// (by the ghost) until the scare object has been hidden for _jumpScareDeactivationDelay ms.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GlobalEvent.h"
#include "platform/core/Sequence.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka {

// On the ghost's own object.
class Jumpscare : public Behaviour {
public:
    static void Reflect(TypeBuilder<Jumpscare>& t);

    // Raised once per jump scare, inside PlayJumpScare, while Scared is still clear.
    static inline GlobalEvent<> JumpScareOccured;

    bool Scared() const { return _scared; }
    void SetScared(bool scared) { _scared = scared; }

    // Shows the scare object, plays TesmiScream at the ghost and raises the event before returning; hides the object
    // _jumpScareActivationDelay ms later and clears Scared _jumpScareDeactivationDelay ms after that (real time).
    void PlayJumpScare();

private:
    static RealtimeSequence Run(Engine& engine, Ref<Jumpscare> self, Ref<GameObject> scare, int shownMs, int frozenMs);

    Ref<GameObject> _jumpScare;              // the scare object, shown for the first part of the sequence
    bool _scared = false;
    int _jumpScareActivationDelay = 900;     // [Limit: >= 1] [Units: ms] how long the scare object stays shown
    int _jumpScareDeactivationDelay = 2000;  // [Limit: >= 1] [Units: ms] Scared stays set this long after that
};

}  // namespace ovelka
