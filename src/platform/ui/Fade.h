// Fade.h: opacity fades of UI elements through the tween engine (game time, the project's default curve).
#pragma once

#include "CanvasGroup.h"
#include "Graphic.h"
#include "platform/tween/Tweens.h"

namespace ovelka::ui {

// Fades a text's or image's opacity to `to` over `duration` seconds; ends quietly if the element is destroyed.
tween::Tween Fade(Graphic& graphic, float to, float duration);
// Fades a whole group (every element under it).
tween::Tween Fade(CanvasGroup& group, float to, float duration);

}  // namespace ovelka::ui
