/*
 * Evaluates a keyed curve and converts it to and from JSON. Read enforces strictly rising key
 * times, and Evaluate relies on that order for its binary search and its division by the span.
 */
#include "Curve.h"

#include <algorithm>

namespace ovelka::controls {

float Curve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The two returns above leave a time strictly between the first and last keys, so next is
    // neither begin nor end.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    const float span = b.time - a.time;
    const float u = (time - a.time) / span, u2 = u * u, u3 = u2 * u;
    // Tangents are per second while u runs from 0 to 1, hence the factor span. From (0, 0) to
    // (0.5, 1) with flat tangents, time 0.25 gives u = 0.5 and the value 0.5.
    return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * span * a.outTangent + (-2 * u3 + 3 * u2) * b.value +
           (u3 - u2) * span * b.inTangent;
}

}  // namespace ovelka::controls

namespace ovelka {

void FieldTraits<controls::Curve>::Read(const Json& j, controls::Curve& out, FieldReader& r) {
    if (!j.is_array()) return r.Fail("expected a list of keys [time, value] or [time, value, in, out]");
    controls::Curve curve;
    for (size_t i = 0; i < j.size(); ++i) {
        float k[4] = {0, 0, 0, 0};
        const size_t n = j[i].is_array() ? j[i].size() : 0;
        if (n != 2 && n != 4) return r.Fail("key " + std::to_string(i) + ": expected [time, value] or [time, value, in, out]");
        if (!ReadNumbers(j[i], k, n, r)) return;
        if (!curve.keys.empty() && k[0] <= curve.keys.back().time)
            return r.Fail("key " + std::to_string(i) + ": times must rise from key to key");
        curve.keys.push_back({k[0], k[1], k[2], k[3]});
    }
    // Assigned last, so a failed read leaves out as it was.
    out = std::move(curve);
}

Json FieldTraits<controls::Curve>::Write(const controls::Curve& c) {
    Json a = Json::array();
    for (const auto& k : c.keys) a.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
    return a;
}

}  // namespace ovelka
