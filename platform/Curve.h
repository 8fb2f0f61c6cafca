#pragma once
// Easing curves as keyframes joined by cubic Hermite segments: the value at a time, with a slope
// on each side of each key. Outside its keys a curve holds the first or last value.
#include <algorithm>
#include <vector>

namespace eng {

struct CurveKey {
    float time = 0, value = 0;
    float inTangent = 0, outTangent = 0;  // slopes (value per time) arriving at and leaving the key
};

class AnimationCurve {
public:
    std::vector<CurveKey> keys;  // in time order

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<CurveKey> k) : keys(std::move(k)) {}

    static AnimationCurve Linear() { return AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}); }
    static AnimationCurve EaseInOut() { return AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}); }

    float Evaluate(float t) const {
        if (keys.empty()) return 0;
        if (t <= keys.front().time) return keys.front().value;
        if (t >= keys.back().time) return keys.back().value;
        auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                     [](float x, const CurveKey& k) { return x < k.time; });
        const CurveKey& a = *(next - 1);
        const CurveKey& b = *next;
        const float dt = b.time - a.time;
        if (dt <= 0) return b.value;
        const float u = (t - a.time) / dt, u2 = u * u, u3 = u2 * u;
        return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * dt * a.outTangent +
               (-2 * u3 + 3 * u2) * b.value + (u3 - u2) * dt * b.inTangent;
    }
};

}  // namespace eng
