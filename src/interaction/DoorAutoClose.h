// DoorAutoClose.h: a trigger volume behind a double door. When the player walks in it slams the door shut for
// good, laughs, takes the crowbar out of the level, raises PlayerEntered and fades a mission line in and out; then
// it destroys its own object, so it fires once.
#pragma once

#include "platform/core/GlobalEvent.h"
#include "platform/core/Sequence.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Text.h"

namespace ovelka {

class DoubleDoor;

class DoorAutoClose : public Behaviour {
public:
    // Raised once per trigger, when the player enters it; the ghost wakes on it.
    static inline GlobalEvent<> PlayerEntered;

    static void Reflect(TypeBuilder<DoorAutoClose>& t);
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    struct MissionLine {
        Ref<ui::Text> text;
        int disableSeconds;
        float fadeDuration, fadeInTarget;
    };
    // Destroys the crowbar and raises PlayerEntered at once, then shows the mission line 1 s later and fades it out
    // after its duration. Holds copies: the trigger is gone by then.
    static RealtimeSequence OnDoorClosed(Engine& engine, Ref<GameObject> crowBar, MissionLine line);

    Ref<DoubleDoor> _door;          // required
    Ref<GameObject> _crowBar;       // removed from the level (and from the hand)
    Ref<ui::Text> _missionText;     // may be empty
    int _missionTextDisableDuration = 2;  // [Limit: >= 0] [Units: s] the line's time on screen before it fades out
    float _fadeDuration = 1;        // [Limit: >= 0] [Units: s]
    float _fadeInTarget = 0.3f;     // [Limit: 0..1] the line's opacity once faded in
};

}  // namespace ovelka
