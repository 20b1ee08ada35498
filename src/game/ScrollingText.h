// ScrollingText.h: on a UI element (the about page's and the credits' text); moves it up the screen at a steady
// pace from a start height to an end height, then starts again. It keeps moving while game time is paused.
#pragma once

#include "platform/core/TypeBuilder.h"

namespace ovelka {

class ScrollingText : public Behaviour {
public:
    static void Reflect(TypeBuilder<ScrollingText>& t);
    void Start() override;
    void Update() override;

private:
    float _speed = 60;     // [Limit: >= 0] [Units: canvas units per s of real time]
    float _startY = -600;  // [Units: canvas units] the element's anchored y where it starts
    float _endY = 1800;    // [Limit: > _startY] [Units: canvas units] where it starts again
};

}  // namespace ovelka
