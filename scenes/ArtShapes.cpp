// Geometry helpers shared by every picture of the duel.
#include "scenes/ArtShapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "scenes/Art.h"
#include "scenes/Palette.h"

namespace art {

using namespace eng;
using namespace palette;

// Walks round the centre in steps of half a point, taking the outer and inner radius in turn and
// starting with an outer tip at rotDeg. With 4 points and 15 degrees, tips lie at 15, 105, 195 and
// 285, and notches at 60, 150, 240 and 330.
std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, int points, float rotDeg) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        float a = (rotDeg + 180.0f * i / points) * kDeg2Rad;
        float r = i % 2 ? inner : outer;
        pts.push_back(c + Vec2{std::cos(a) * r, std::sin(a) * r});
    }
    return pts;
}

Color Shade(Color c, float f) {  // f < 0 darkens toward black, f > 0 lightens toward white
    // Both targets carry the colour's own alpha, so shading never changes how opaque it is.
    return f < 0 ? Lerp(c, Color(0, 0, 0, c.a), -f) : Lerp(c, Color(1, 1, 1, c.a), f);
}

// Positive angles turn counter-clockwise with y up: {1, 0} turned by 90 becomes {0, 1}.
Vec2 Rot(Vec2 v, float deg) {
    float a = deg * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
    return {v.x * cs - v.y * sn, v.x * sn + v.y * cs};
}

std::vector<Vec2> Moved(std::vector<Vec2> pts, Vec2 by, float rotDeg, Vec2 scale) {
    // The order matters: scaling acts along the shape's own axes, turning is about its own origin,
    // and only then is it moved into place.
    for (auto& p : pts) p = Rot({p.x * scale.x, p.y * scale.y}, rotDeg) + by;
    return pts;
}

std::vector<Vec2> Mirrored(std::vector<Vec2> pts) {  // about the x axis, order kept valid
    // Negating y alone would reverse the direction the outline runs in, so the points are also
    // taken backwards.
    std::vector<Vec2> out(pts.rbegin(), pts.rend());
    for (auto& p : out) p.y = -p.y;
    return out;
}

std::vector<Vec2> Ellipse(Vec2 c, Vec2 r, int n, float rotDeg) {
    std::vector<Vec2> pts;
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * i / n;
        // The turn is applied before adding c, so the ellipse tilts about its own centre. The
        // first point is not repeated at the end.
        pts.push_back(c + Rot({std::cos(a) * r.x, std::sin(a) * r.y}, rotDeg));
    }
    return pts;
}

Vec2 Bezier(Vec2 a, Vec2 b, Vec2 c, float t) {
    float u = 1 - t;
    return a * (u * u) + b * (2 * u * t) + c * (t * t);
}

std::vector<Vec2> Curve(Vec2 a, Vec2 b, Vec2 c, int n) {
    std::vector<Vec2> pts;
    // Both ends are included, so n segments give n + 1 points. n must be at least 1, or t becomes
    // 0 / 0.
    for (int i = 0; i <= n; ++i) pts.push_back(Bezier(a, b, c, static_cast<float>(i) / n));
    return pts;
}

// A band of varying width along a path: bow limbs, blades, tapering shapes.
std::vector<Vec2> Taper(const std::vector<Vec2>& path, float w0, float w1) {
    std::vector<Vec2> left, right;
    size_t n = path.size();
    for (size_t i = 0; i < n; ++i) {
        // The direction comes from the neighbours on both sides, which keeps the band smooth at
        // bends. The two ends use their single neighbour.
        Vec2 d = (path[std::min(i + 1, n - 1)] - path[i > 0 ? i - 1 : 0]).Normalized();
        Vec2 nrm{-d.y, d.x};
        float w = Lerp(w0, w1, n > 1 ? static_cast<float>(i) / (n - 1) : 0) / 2;
        left.push_back(path[i] + nrm * w);
        right.push_back(path[i] - nrm * w);
    }
    // Going out along the left side and back along the right makes one closed outline.
    std::vector<Vec2> out = left;
    out.insert(out.end(), right.rbegin(), right.rend());
    return out;
}

std::vector<Vec2> Concat(std::vector<Vec2> a, const std::vector<Vec2>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Soft glow: translucent discs growing outwards.
void Glow(Picture& p, Vec2 c, float r, Color col, int rings) {
    // With 4 rings the radii run from r down to 0.6625 r. Each disc has a quarter of the alpha,
    // and all of them overlap in the middle, so the glow fades outwards.
    for (int i = rings; i >= 1; --i)
        p.Disc(c, r * (0.55f + 0.45f * i / rings), col.WithAlpha(col.a / rings), false);
}

PictureRef Make(std::function<void(Picture&)> build, const std::string& name) {
    auto p = std::make_shared<Picture>();
    p->name = name;
    // The builder runs before Make returns and is not kept.
    build(*p);
    return p;
}

// Deterministic "random" numbers for block widths and tufts: the same picture every run.
float Hash(int i) {
    // Unsigned arithmetic wraps by definition, so any int, negative ones included, gives a
    // repeatable result.
    unsigned x = static_cast<unsigned>(i) * 2654435761u + 0x9e3779b9u;
    x ^= x >> 15, x *= 2246822519u, x ^= x >> 13;
    // Dividing the low 16 bits by 65535 makes both 0 and 1 possible results.
    return (x & 0xffff) / 65535.0f;
}

}  // namespace art
