// Ease.h: the easing curves of tweens, and the project's default curve.
#pragma once

#include "platform/core/FieldTraits.h"

namespace ovelka::tween {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBounce,
    OutBounce,
    InOutBounce,
};

OVELKA_ENUM(Ease, {Ease::Linear, "Linear"}, {Ease::InSine, "InSine"}, {Ease::OutSine, "OutSine"},
            {Ease::InOutSine, "InOutSine"}, {Ease::InQuad, "InQuad"}, {Ease::OutQuad, "OutQuad"},
            {Ease::InOutQuad, "InOutQuad"}, {Ease::InCubic, "InCubic"}, {Ease::OutCubic, "OutCubic"},
            {Ease::InOutCubic, "InOutCubic"}, {Ease::InBounce, "InBounce"}, {Ease::OutBounce, "OutBounce"},
            {Ease::InOutBounce, "InOutBounce"})

// The curve of every tween that names none.
inline constexpr Ease DefaultEase = Ease::OutQuad;

// The eased fraction of t in [0, 1]; exactly 0 at 0 and exactly 1 at 1 for every curve.
float Evaluate(Ease ease, float t);

}  // namespace ovelka::tween
