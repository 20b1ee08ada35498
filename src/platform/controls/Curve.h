// Curve.h: a curve through keys (time, value) with in and out tangents, as cubic Hermite pieces; flat tangents
// (the default) ease in and out of every key. Before the first key it holds the first value, after the last the last.
#pragma once

#include <vector>

#include "platform/core/FieldTraits.h"

namespace ovelka::controls {

struct CurveKey {
    float time = 0, value = 0;
    float inTangent = 0, outTangent = 0;  // value per second
    friend bool operator==(const CurveKey&, const CurveKey&) = default;
};

struct Curve {
    std::vector<CurveKey> keys;  // by time

    float Evaluate(float time) const;
    float Duration() const { return keys.empty() ? 0 : keys.back().time; }
    friend bool operator==(const Curve&, const Curve&) = default;
};

}  // namespace ovelka::controls

namespace ovelka {

// [[time, value], [time, value, inTangent, outTangent], ...] with times rising.
template <>
struct FieldTraits<controls::Curve> {
    static constexpr const char* Kind = "curve";
    static void Read(const Json& j, controls::Curve& out, FieldReader& r);
    static Json Write(const controls::Curve& c);
};

}  // namespace ovelka
