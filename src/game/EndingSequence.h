// EndingSequence.h: the end of the game. When the magic circle's ritual is performed it waits for the cut scene to
// end, fades the screen to black, shows the ending card and then loads the credits through the scene loader.
#pragma once

#include <string>

#include "platform/core/Sequence.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Image.h"

namespace ovelka {

class EndingSequence : public Behaviour {
public:
    static void Reflect(TypeBuilder<EndingSequence>& t);

    void Start() override;
    void Update() override;

    // The listener of MagicCircle.MagicPerformed: the ending begins once the cut scene is over. A later ritual
    // changes nothing.
    void BeginEnding();
    bool Ending() const { return _state != State::Waiting; }

private:
    enum class State { Waiting, AwaitingCutScene, Running };
    static RealtimeSequence Run(Engine& engine, Ref<EndingSequence> self);

    Ref<GameObject> _cutScene;      // the cut scene object; the fade starts once it is inactive (none: at once)
    Ref<ui::UiImage> _fadePanel;      // a full-screen image, faded in from transparent to its own opacity
    Ref<GameObject> _endingCard;    // shown on the black screen
    float _fadeDuration = 2;        // [Limit: >= 0] [Units: s]
    int _cardDuration = 5000;       // [Limit: >= 0] [Units: ms of real time] the card's time before the credits

    State _state = State::Waiting;
};

}  // namespace ovelka
