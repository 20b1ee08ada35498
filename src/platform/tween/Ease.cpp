/*
 * Turns a linear fraction into an eased one. Evaluate settles both ends first, so the formulas run
 * strictly between 0 and 1, and the other bounce curves are built from OutBounce by mirroring and
 * halving.
 */
#include "Ease.h"

#include <cmath>
#include <numbers>

namespace ovelka::tween {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Four parabolas that meet at height 1, since n is d squared. At 0.5 the second gives 0.015625 +
// 0.75 = 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    if (!(t > 0)) return 0;  // also NaN
    if (t >= 1) return 1;
    const float u = 1 - t;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * Pi / 2);
        case Ease::OutSine: return std::sin(t * Pi / 2);
        case Ease::InOutSine: return (1 - std::cos(Pi * t)) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - u * u;
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - u * u * u;
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
        case Ease::InBounce: return 1 - OutBounce(u);
        case Ease::OutBounce: return OutBounce(t);
        // At 0.25 this is (1 - OutBounce(0.5)) / 2, about 0.117.
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached by values outside the enum, which run linearly.
    return t;
}

}  // namespace ovelka::tween
