// MissionUITrigger.h: on a trigger volume in the house; fades its hint text in while the player stands inside and,
// unless told otherwise, out again when the player leaves.
#pragma once

#include "platform/core/TypeBuilder.h"
#include "platform/ui/Text.h"

namespace ovelka {

class MissionUITrigger : public Behaviour {
public:
    static void Reflect(TypeBuilder<MissionUITrigger>& t);

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    Ref<ui::Text> _uiText;       // the hint
    bool _hideOnExit = true;     // fade the hint out when the player leaves
    float _fadeDuration = 1;     // [Limit: >= 0] [Units: s of game time] both fades
    float _fadeInTarget = 0.3f;  // [Limit: 0..1] opacity the fade-in reaches
    bool _entered = false;       // the player has entered at least once
};

}  // namespace ovelka
