/*
 * Turns shapes, strokes, polygons, meshes, text and images into one vertex list, one index list
 * and an ordered list of commands. A shape gets its command from Geometry, appends vertices and
 * triangles, then has Close work out the command's index count; neighbouring shapes with the same
 * clip share a command. Text and images each push a command of their own, which ends the batch and
 * so keeps the drawing order. Curves are split up according to their size in pixels, after the
 * current transform. Clear or KeepStart begins the next frame and resets the transform and the
 * clip.
 */
#include "platform/Draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;
// Largest gap allowed between a true circle and its polygon, in pixels.
constexpr float kCircleTolerancePx = 0.3f;

// A quarter turn that keeps the length: (1, 0) becomes (0, 1). The stroking code calls this side
// of a direction its left.
Vec2 Perp(Vec2 v) {
    return {-v.y, v.x};
}

// Points closer than this in pixels are one point for stroking and triangulation.
constexpr float kSamePointPx = 1e-3f;

// Compacts in place and measures from the last point kept, not the last one read. Points at x = 0,
// 0.0006 and 0.0012 keep the first and third, so many tiny steps still add up to movement. With
// closed, end points lying on the first one go too, since the edge back to the start would have no
// length.
void DropRepeats(std::vector<Vec2>& px, bool closed) {
    size_t n = 0;
    for (size_t i = 0; i < px.size(); ++i)
        if (n == 0 || Distance(px[n - 1], px[i]) > kSamePointPx) px[n++] = px[i];
    px.resize(n);
    if (closed)
        while (px.size() > 1 && Distance(px.front(), px.back()) <= kSamePointPx) px.pop_back();
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Orientation-free: inside (or on an edge) when p is not strictly outside any edge.
    float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Unit directions at 0, 90/n, ..., 90 degrees: rounded corners come in a few sizes and are drawn
// every frame.
const std::vector<Vec2>& QuarterCircle(int n) {
    // Indexed by n and filled on first use. Growing the outer vector moves the inner ones, so a
    // returned reference holds only until a call with a larger n.
    static std::vector<std::vector<Vec2>> tables;
    if (static_cast<size_t>(n) >= tables.size()) tables.resize(n + 1);
    std::vector<Vec2>& t = tables[n];
    if (t.empty())
        for (int s = 0; s <= n; ++s) {
            // Multiplying before dividing makes the last step land on 90 degrees: n = 2 gives 0,
            // 45 and 90.
            float a = 90.0f * s / n * kDeg2Rad;
            t.push_back({std::cos(a), std::sin(a)});
        }
    return t;
}

// cos and sin of the n angles a disc of n segments is drawn at (computed as Pie computes them).
const std::vector<Vec2>& FullCircle(int n) {
    static std::vector<std::vector<Vec2>> tables;
    if (static_cast<size_t>(n) >= tables.size()) tables.resize(n + 1);
    std::vector<Vec2>& t = tables[n];
    if (t.empty()) {
        // Must stay the same arithmetic as a0 and step in Pie, or discs from the table would
        // differ from ones computed there. Only n points are stored, as the one at 360 degrees
        // would repeat the first.
        const float a0 = 0 * kDeg2Rad, step = 360.0f * kDeg2Rad / n;
        for (int s = 0; s < n; ++s) {
            float a = a0 + step * s;
            t.push_back({std::cos(a), std::sin(a)});
        }
    }
    return t;
}

}  // namespace

// Transform and tint are compared byte by byte, so 0.0 and -0.0 count as different while identical
// NaNs count as equal.
bool DrawKey::operator==(const DrawKey& o) const {
    return std::memcmp(&transform, &o.transform, sizeof transform) == 0 &&
           std::memcmp(&tint, &o.tint, sizeof tint) == 0 && source == o.source && detail == o.detail;
}

// One counter serves all lists, so two lists do not get the same number; the first is 1, which
// leaves 0 unused.
DrawList::FrameNumber::FrameNumber() {
    static uint64_t last = 0;
    value = ++last;
}

void DrawList::Clear() {
    verts_.clear();
    indices_.clear();
    cmds_.clear();
    xf_ = Affine{};
    ClearClip();
    previous_ = frame_.value;
    frame_ = FrameNumber();
    unchanged_ = 0;
}

// Keeps the front of the first command, which must be unclipped plain geometry starting at index
// 0, and drops everything after it. On true the caller goes on appending; on false the list is
// empty and everything has to be drawn again. The caller must pass a vertexCount that covers every
// vertex the kept indices refer to, because only the sizes are checked here.
bool DrawList::KeepStart(size_t vertexCount, size_t indexCount) {
    const bool fits = !cmds_.empty() && !cmds_[0].isText && !cmds_[0].image && cmds_[0].clip[2] < 0 &&
                      cmds_[0].firstIndex == 0 && indexCount <= cmds_[0].indexCount &&
                      vertexCount <= verts_.size();
    if (!fits || indexCount == 0) {
        Clear();
        return false;
    }
    verts_.resize(vertexCount);
    indices_.resize(indexCount);
    cmds_.resize(1);
    cmds_[0].indexCount = indexCount;
    xf_ = Affine{};
    ClearClip();
    previous_ = frame_.value;
    frame_ = FrameNumber();
    // The number of leading indices carried over from the frame now in previous_; Clear sets it to
    // 0.
    unchanged_ = indexCount;
    return true;
}

void DrawList::SetClip(float x, float y, float w, float h) {
    // The rectangle goes through the transform like every other input; under a rotation it
    // becomes the bounding box of the turned rectangle.
    Vec2 c[4] = {P({x, y}), P({x + w, y}), P({x + w, y + h}), P({x, y + h})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (Vec2 p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // Stored as x, y, width, height. Taking the smallest and largest corners also sorts out a
    // negative size: without a transform, x = 10 and w = -5 give a clip 5 wide starting at 5. The
    // width must not go below 0, because a negative one means no clip.
    clip_[0] = x0, clip_[1] = y0, clip_[2] = std::max(0.0f, x1 - x0), clip_[3] = std::max(0.0f, y1 - y0);
}

void DrawList::ClearClip() {
    clip_[0] = clip_[1] = 0;
    // A negative width marks "no clip"; a width of 0 is still a clip, one with no area.
    clip_[2] = clip_[3] = -1;
}

static bool SameClip(const float* a, const float* b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

// The reference points into cmds_, so no other command may be added before the shape is done with
// it. Call it before pushing any index, because a new command takes the current index count as its
// start.
DrawList::Command& DrawList::Geometry() {
    if (!cmds_.empty() && !cmds_.back().isText && !cmds_.back().image && SameClip(cmds_.back().clip, clip_))
        return cmds_.back();
    Command& c = cmds_.emplace_back();
    c.firstIndex = indices_.size();
    std::copy(clip_, clip_ + 4, c.clip);
    return c;
}

// A polygon of n sides strays from its circle by r * (1 - cos(pi / n)) at mid-edge; this solves
// for the n that keeps the gap within the tolerance. For r = 10: acos(0.97) is about 0.2456, pi
// over that is 12.8, so 13 segments.
int DrawList::SegmentsFor(float radiusPx) const {
    radiusPx = std::fabs(radiusPx);
    // Written as a negated test so that NaN ends here too, and acos is not given a value below 0.
    if (!(radiusPx > kCircleTolerancePx)) return 6;
    float half = std::acos(1 - kCircleTolerancePx / radiusPx);
    // For a huge radius the quotient vanishes and acos gives 0; the floor of 1e-4 prevents a
    // division by zero before the clamp to 256.
    int n = static_cast<int>(std::ceil(kPi / std::max(half, 1e-4f)));
    return std::clamp(n, 6, 256);
}

float DrawList::RadiusPx(float r) const {
    // A circle under a stretch becomes an ellipse: its longer axis decides the smoothness.
    Vec2 ax = xf_.ApplyVector({1, 0}), ay = xf_.ApplyVector({0, 1});
    return std::fabs(r) * std::max(ax.Length(), ay.Length());
}

// Takes a point already in pixels and returns its place in the whole vertex list, not one relative
// to the command.
int DrawList::AddVertex(Vec2 px, Color c) {
    verts_.push_back({px, c});
    return static_cast<int>(verts_.size() - 1);
}

void DrawList::AddTriangle(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

// Counts from the command's start to the end of the list, so it is also right for a command that
// several shapes have extended: a start of 30 and 39 indices give 9.
void DrawList::Close(Command& g) {
    g.indexCount = indices_.size() - g.firstIndex;
}

void DrawList::Triangle(Vec2 a, Vec2 b, Vec2 c, Color col) {
    Command& g = Geometry();
    int i = AddVertex(P(a), col);
    AddVertex(P(b), col);
    AddVertex(P(c), col);
    AddTriangle(i, i + 1, i + 2);
    Close(g);
}

// Corners go round the outline. The split runs from a to c, so the colour at b affects only the
// first triangle and the colour at d only the second.
void DrawList::Quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color ca, Color cb, Color cc, Color cd) {
    Command& g = Geometry();
    int i = AddVertex(P(a), ca);
    AddVertex(P(b), cb);
    AddVertex(P(c), cc);
    AddVertex(P(d), cd);
    AddTriangle(i, i + 1, i + 2);
    AddTriangle(i, i + 2, i + 3);
    Close(g);
}

void DrawList::Rect(Vec2 mn, Vec2 mx, Color col) {
    Quad(mn, {mx.x, mn.y}, mx, {mn.x, mx.y}, col, col, col, col);
}

void DrawList::GradientRect(Vec2 mn, Vec2 mx, Color bottom, Color top) {
    // Makes the bottom colour fall on the smaller y whichever way the corners were given; x needs
    // no swap because the colours do not vary along it.
    if (mn.y > mx.y) std::swap(mn.y, mx.y);
    Quad(mn, {mx.x, mn.y}, mx, {mn.x, mx.y}, bottom, bottom, top, top);
}

void DrawList::RoundedRect(Vec2 mn, Vec2 mx, float radius, Color col) {
    if (mn.x > mx.x) std::swap(mn.x, mx.x);
    if (mn.y > mx.y) std::swap(mn.y, mx.y);
    // Half the shorter side is the limit: a 100 by 20 rectangle with radius 30 gets 10, so its
    // short ends become half circles.
    float r = std::min(radius, std::min(mx.x - mn.x, mx.y - mn.y) / 2);
    const float rpx = r > 0 ? RadiusPx(r) : 0;
    if (!(r > 0) || rpx < 0.5f) {
        Rect(mn, mx, col);
        return;
    }
    // Segments per corner, rounded down: a 10 pixel radius has 13 for a full circle, so 3 per
    // corner. That makes 4 points per corner, 16 on the rim and 48 indices.
    int per = std::max(2, SegmentsFor(rpx) / 4);
    const std::vector<Vec2>& quarter = QuarterCircle(per);
    Command& g = Geometry();
    const size_t rim = 4 * quarter.size();
    verts_.reserve(verts_.size() + 1 + rim);
    indices_.reserve(indices_.size() + 3 * rim);
    int center = AddVertex(P((mn + mx) * 0.5f), col);
    const Vec2 corners[4] = {
        {mx.x - r, mn.y + r}, {mx.x - r, mx.y - r}, {mn.x + r, mx.y - r}, {mn.x + r, mn.y + r}};
    int first = static_cast<int>(verts_.size());
    // Each corner is the quarter from its start angle (-90, 0, 90, 180 degrees).
    for (Vec2 q : quarter) AddVertex(P(corners[0] + Vec2{q.y, -q.x} * r), col);
    for (Vec2 q : quarter) AddVertex(P(corners[1] + q * r), col);
    for (Vec2 q : quarter) AddVertex(P(corners[2] + Vec2{-q.y, q.x} * r), col);
    for (Vec2 q : quarter) AddVertex(P(corners[3] + Vec2{-q.x, -q.y} * r), col);
    int last = static_cast<int>(verts_.size()) - 1;
    // The rim runs through all four corners in turn, so the step from one corner's last point to
    // the next one's first draws the straight side between them.
    for (int i = first; i < last; ++i) AddTriangle(center, i, i + 1);
    AddTriangle(center, last, first);
    Close(g);
}

void DrawList::Circle(Vec2 center, float radius, Color col) {
    if (!(radius > 0)) return;
    // Passing exactly 0 and 360 selects the table of precomputed directions in Pie.
    Pie(center, radius, 0, 360, col);
}

void DrawList::Pie(Vec2 center, float radius, float fromDeg, float toDeg, Color col) {
    if (!(radius > 0)) return;
    // More than a full turn is cut to one, so 0 to 450 does not cover part of the disc twice. A
    // negative sweep is allowed and runs the other way.
    float sweep = std::clamp(toDeg - fromDeg, -360.0f, 360.0f);
    if (sweep == 0) return;
    bool full = std::fabs(sweep) >= 360;
    // The sweep's share of a full circle's segments, rounded up: a quarter at 10 pixels needs 13 *
    // 90 / 360 = 3.25, so 4.
    int n = std::max(2, static_cast<int>(std::ceil(SegmentsFor(RadiusPx(radius)) * std::fabs(sweep) / 360)));
    // The two axes carry the radius through the transform, so each rim point is a plain sum of
    // them and a stretch yields an ellipse.
    Vec2 c = P(center), ax = xf_.ApplyVector({radius, 0}), ay = xf_.ApplyVector({0, radius});
    Command& g = Geometry();
    int ci = AddVertex(c, col);
    // A full turn reuses its first rim point as the last; an open slice needs one more. The modulo
    // in the triangle loop therefore wraps only for a full turn.
    int rim = full ? n : n + 1;
    float a0 = fromDeg * kDeg2Rad, step = sweep * kDeg2Rad / n;
    if (fromDeg == 0 && sweep == 360) {
        // Whole discs (particles, every frame) from a table of the very same angles.
        const std::vector<Vec2>& dirs = FullCircle(n);
        for (int s = 0; s < rim; ++s) AddVertex(c + ax * dirs[s].x + ay * dirs[s].y, col);
    } else {
        for (int s = 0; s < rim; ++s) {
            float a = a0 + step * s;
            AddVertex(c + ax * std::cos(a) + ay * std::sin(a), col);
        }
    }
    indices_.reserve(indices_.size() + 3 * static_cast<size_t>(n));
    for (int s = 0; s < n; ++s) AddTriangle(ci, ci + 1 + s, ci + 1 + (s + 1) % rim);
    Close(g);
}

void DrawList::Ring(Vec2 center, float radius, float width, Color col) {
    Arc(center, radius, width, 0, 360, col);
}

void DrawList::Arc(Vec2 center, float radius, float width, float fromDeg, float toDeg, Color col) {
    // A width beyond twice the radius closes the hole: radius 3 and width 10 give outer 8 and
    // inner 0.
    float outer = radius + width / 2, inner = std::max(0.0f, radius - width / 2);
    if (!(outer > 0) || !(width > 0)) return;
    float sweep = std::clamp(toDeg - fromDeg, -360.0f, 360.0f);
    if (sweep == 0) return;
    bool full = std::fabs(sweep) >= 360;
    int n = std::max(2, static_cast<int>(std::ceil(SegmentsFor(RadiusPx(outer)) * std::fabs(sweep) / 360)));
    Vec2 c = P(center), ax = xf_.ApplyVector({1, 0}), ay = xf_.ApplyVector({0, 1});
    Command& g = Geometry();
    int first = static_cast<int>(verts_.size());
    int rim = full ? n : n + 1;
    float a0 = fromDeg * kDeg2Rad, step = sweep * kDeg2Rad / n;
    for (int s = 0; s < rim; ++s) {
        float a = a0 + step * s;
        Vec2 u = ax * std::cos(a) + ay * std::sin(a);
        // Outer and inner points alternate, so step s owns the vertices first + 2s and first + 2s
        // + 1; the triangle loop relies on this.
        AddVertex(c + u * outer, col);
        AddVertex(c + u * inner, col);
    }
    for (int s = 0; s < n; ++s) {
        int o0 = first + 2 * s, o1 = first + 2 * ((s + 1) % rim);
        AddTriangle(o0, o1, o0 + 1);
        AddTriangle(o0 + 1, o1, o1 + 1);
    }
    Close(g);
}

// Works in pixels inside a command that the caller has opened and will close. It adds its own copy
// of the starting point, and the sign of sweepRad sets the direction.
void DrawList::FanPx(int centerIndex, Vec2 centerPx, Vec2 fromOffset, float sweepRad, Color col) {
    // Arc points around centerPx starting at centerPx + fromOffset, fanned from an existing vertex.
    float r = fromOffset.Length();
    if (r <= 0 || sweepRad == 0) return;
    int n = std::max(1, static_cast<int>(std::ceil(SegmentsFor(r) * std::fabs(sweepRad) / (2 * kPi))));
    float a0 = std::atan2(fromOffset.y, fromOffset.x), step = sweepRad / n;
    int prev = AddVertex(centerPx + fromOffset, col);
    for (int s = 1; s <= n; ++s) {
        float a = a0 + step * s;
        int cur = AddVertex(centerPx + Vec2{std::cos(a), std::sin(a)} * r, col);
        AddTriangle(centerIndex, prev, cur);
        prev = cur;
    }
}

void DrawList::Line(Vec2 a, Vec2 b, float width, Color col, bool roundCaps) {
    Vec2 px[2] = {P(a), P(b)};
    // Ends that fall together are passed as a single point, which becomes a dot with round caps
    // and nothing without them.
    StrokePx(px, Distance(px[0], px[1]) > kSamePointPx ? 2 : 1, width * xf_.Scale() / 2, col, roundCaps);
}

void DrawList::Polyline(const std::vector<Vec2>& pts, float width, Color col, bool roundCaps) {
    if (pts.empty()) return;
    scratch_.clear();
    for (Vec2 p : pts) scratch_.push_back(P(p));
    // Stroking normalizes each segment, so none may have zero length. The path counts as open, so
    // an end point that returns to the start is kept.
    DropRepeats(scratch_, false);
    StrokePx(scratch_.data(), scratch_.size(), width * xf_.Scale() / 2, col, roundCaps);
}

// Strokes a pixel-space polyline without repeated points. Joins are round; the inner side of a
// join shares one mitre point so translucent strokes do not darken where segments meet, unless
// the turn is too sharp for the neighbouring segments (then the segments simply overlap there).
void DrawList::StrokePx(const Vec2* p, size_t n, float half, Color col, bool roundCaps) {
    if (n == 0 || !(half > 0)) return;
    if (n == 1) {
        if (!roundCaps) return;
        Command& g = Geometry();
        int c = AddVertex(p[0], col);
        FanPx(c, p[0], {half, 0}, 2 * kPi, col);
        Close(g);
        return;
    }
    Command& g = Geometry();
    // Each segment's end edge: indices of its left and right vertices at the start and at the end.
    int startL = -1, startR = -1;
    Vec2 d0 = (p[1] - p[0]).Normalized();
    {
        Vec2 nrm = Perp(d0) * half;
        startL = AddVertex(p[0] + nrm, col);
        startR = AddVertex(p[0] - nrm, col);
        if (roundCaps) {
            int c = AddVertex(p[0], col);
            // Half a turn counter-clockwise from the left side passes behind the start point:
            // heading along +x, it goes from (0, 1) through (-1, 0) to (0, -1).
            FanPx(c, p[0], nrm, kPi, col);
        }
    }
    // Each pass finishes the segment that ends at p[i] and leaves the next segment's starting edge
    // in startL and startR.
    for (size_t i = 1; i < n; ++i) {
        Vec2 j = p[i];
        Vec2 n0 = Perp(d0) * half;
        int endL, endR, nextL, nextR;
        if (i + 1 == n) {
            endL = AddVertex(j + n0, col);
            endR = AddVertex(j - n0, col);
            AddTriangle(startL, startR, endR);
            AddTriangle(startL, endR, endL);
            if (roundCaps) {
                int c = AddVertex(j, col);
                FanPx(c, j, -n0, kPi, col);
            }
            break;
        }
        Vec2 d1 = (p[i + 1] - j).Normalized();
        Vec2 n1 = Perp(d1) * half;
        // Both directions have unit length, so these are the sine and cosine of the turn.
        float turn = Cross(d0, d1), along = Dot(d0, d1);
        float len0 = Distance(p[i - 1], j), len1 = Distance(p[i + 1], j);
        // Mitre point of the inner side: where the two offset lines meet.
        bool left = turn > 0;  // turning left: the left side is the inner one
        Vec2 bis = (n0 + n1);
        // Half-angle formula. For a right-angle turn with half = 5, cosHalf is 0.707 and the mitre
        // point lies 7.07 from the joint, 5 along each axis. Its reach is then 5, so both segments
        // must be at least 10 long. Near a full reversal the two normals cancel out and no mitre
        // is tried.
        float cosHalf = std::sqrt(std::max(0.0f, (1 + along) / 2));
        bool mitre = cosHalf > 1e-3f && bis.LengthSquared() > 1e-12f;
        Vec2 m;
        if (mitre) {
            m = bis.Normalized() * (half / cosHalf);
            // The mitre point must stay within the near half of both segments, so it cannot cross
            // the mitre of the segment's other end.
            float reach = std::fabs(Dot(m, d0));
            mitre = reach <= len0 / 2 && reach <= len1 / 2;
        }
        if (std::fabs(turn) < 1e-6f && along > 0) {
            // Straight on: both sides continue through one shared pair.
            int l = AddVertex(j + n0, col), r = AddVertex(j - n0, col);
            AddTriangle(startL, startR, r);
            AddTriangle(startL, r, l);
            startL = l, startR = r, d0 = d1;
            continue;
        }
        // Negative for a right turn, so the same fan code serves both sides.
        float sweep = std::atan2(turn, along);  // signed turn angle
        if (mitre) {
            int inner = AddVertex(left ? j + m : j - m, col);
            int out0 = AddVertex(left ? j - n0 : j + n0, col);
            endL = left ? inner : out0;
            endR = left ? out0 : inner;
            AddTriangle(startL, startR, endR);
            AddTriangle(startL, endR, endL);
            // The outer wedge fans from the inner mitre point, so it meets both segments edge to edge.
            Vec2 from = left ? -n0 : n0;
            // Continues from the existing out0 instead of calling FanPx, which would add that
            // point again.
            int prev = out0;
            int segs =
                std::max(1, static_cast<int>(std::ceil(SegmentsFor(half) * std::fabs(sweep) / (2 * kPi))));
            float a0 = std::atan2(from.y, from.x);
            for (int s = 1; s <= segs; ++s) {
                float a = a0 + sweep * s / segs;
                int cur = AddVertex(j + Vec2{std::cos(a), std::sin(a)} * half, col);
                AddTriangle(inner, prev, cur);
                prev = cur;
            }
            int out1 = prev;  // lies on j -/+ n1
            nextL = left ? inner : out1;
            nextR = left ? out1 : inner;
        } else {
            // Without a mitre both segments run their full width up to the joint, and a fan around
            // the joint fills the outer gap.
            endL = AddVertex(j + n0, col);
            endR = AddVertex(j - n0, col);
            AddTriangle(startL, startR, endR);
            AddTriangle(startL, endR, endL);
            int c = AddVertex(j, col);
            if (turn == 0) sweep = kPi;  // a full reversal: round it on one side
            FanPx(c, j, left ? -n0 : n0, sweep, col);
            nextL = AddVertex(j + n1, col);
            nextR = AddVertex(j - n1, col);
        }
        startL = nextL, startR = nextR, d0 = d1;
    }
    Close(g);
}

// Widths and colours belong to the input points. A list that is too short repeats its last entry,
// so widths {4, 2} over four points give 4, 2, 2, 2; an empty one means width 1 or the default
// colour.
void DrawList::Ribbon(const std::vector<Vec2>& pts, const std::vector<float>& widths,
                      const std::vector<Color>& colors) {
    if (pts.size() < 2) return;
    float scale = xf_.Scale();
    scratch_.clear();
    // Dropping a repeated point shifts the numbering: if point 1 of 0, 1, 2 goes, the second kept
    // point must still use entry 2.
    std::vector<int> src;  // which input point each kept point came from
    src.reserve(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec2 p = P(pts[i]);
        if (!scratch_.empty() && Distance(scratch_.back(), p) <= kSamePointPx) continue;
        scratch_.push_back(p);
        src.push_back(static_cast<int>(i));
    }
    size_t n = scratch_.size();
    if (n < 2) return;
    auto widthAt = [&](int i) {
        if (widths.empty()) return 1.0f;
        return widths[std::min<size_t>(i, widths.size() - 1)];
    };
    auto colorAt = [&](int i) {
        if (colors.empty()) return Color();
        return colors[std::min<size_t>(i, colors.size() - 1)];
    };
    Command& g = Geometry();
    int first = static_cast<int>(verts_.size());
    for (size_t i = 0; i < n; ++i) {
        // At either end the missing neighbour is replaced by the point itself, leaving the
        // direction of the only adjoining segment.
        Vec2 a = scratch_[i > 0 ? i - 1 : i], b = scratch_[i + 1 < n ? i + 1 : i];
        Vec2 t = (b - a).Normalized();
        if (i > 0 && i + 1 < n) {
            Vec2 t0 = (scratch_[i] - scratch_[i - 1]).Normalized(),
                 t1 = (scratch_[i + 1] - scratch_[i]).Normalized();
            // Adding unit directions gives both segments equal weight whatever their lengths. When
            // the path doubles back the sum vanishes, and the incoming direction is used instead.
            Vec2 s = t0 + t1;
            t = s.LengthSquared() > 1e-8f ? s.Normalized() : t0;
        }
        Vec2 nrm = Perp(t) * (std::max(0.0f, widthAt(src[i])) * scale / 2);
        Color c = colorAt(src[i]);
        AddVertex(scratch_[i] + nrm, c);
        AddVertex(scratch_[i] - nrm, c);
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        int a = first + 2 * static_cast<int>(i);
        // Even offsets are left points and odd ones right, so neighbouring quads share an edge
        // without overlapping.
        AddTriangle(a, a + 1, a + 3);
        AddTriangle(a, a + 3, a + 2);
    }
    Close(g);
}

void DrawList::Polygon(const std::vector<Vec2>& pts, Color col) {
    if (pts.size() < 3) return;
    scratch_.clear();
    for (Vec2 p : pts) scratch_.push_back(P(p));
    DropRepeats(scratch_, true);
    size_t n = scratch_.size();
    if (n < 3) return;
    const std::vector<Vec2>& v = scratch_;

    // Twice the signed area; its sign gives the winding. Multiplying later cross products by
    // orient makes a positive result mean an outward corner for either winding.
    double area2 = 0;
    for (size_t i = 0; i < n; ++i) area2 += Cross(v[i], v[(i + 1) % n]);
    float orient = area2 >= 0 ? 1.0f : -1.0f;

    bool convex = true;
    for (size_t i = 0; i < n && convex; ++i)
        if (Cross(v[(i + 1) % n] - v[i], v[(i + 2) % n] - v[(i + 1) % n]) * orient < 0) convex = false;

    Command& g = Geometry();
    int base = static_cast<int>(verts_.size());
    for (Vec2 p : v) AddVertex(p, col);
    if (convex) {
        // A fan from the first vertex covers a convex outline with n - 2 triangles.
        for (size_t i = 1; i + 1 < n; ++i)
            AddTriangle(base, base + static_cast<int>(i), base + static_cast<int>(i + 1));
        Close(g);
        return;
    }

    // Ear clipping over a ring of remaining vertices.
    std::vector<int> ring(n);
    // The ring holds positions in v; base is added only when a triangle is emitted.
    for (size_t i = 0; i < n; ++i) ring[i] = static_cast<int>(i);
    // An ear is an outward corner whose triangle holds no other remaining vertex. Vertices at the
    // same spot as a corner are ignored, or an outline touching itself there would block its own
    // ears.
    auto isEar = [&](size_t k) {
        size_t m = ring.size();
        int ia = ring[(k + m - 1) % m], ib = ring[k], ic = ring[(k + 1) % m];
        Vec2 a = v[ia], b = v[ib], c = v[ic];
        if (Cross(b - a, c - b) * orient <= 0) return false;
        for (size_t q = 0; q < m; ++q) {
            int iq = ring[q];
            if (iq == ia || iq == ib || iq == ic) continue;
            Vec2 pq = v[iq];
            if (pq == a || pq == b || pq == c) continue;
            if (InTriangle(pq, a, b, c)) return false;
        }
        return true;
    };
    size_t k = 0, misses = 0;
    while (ring.size() > 3) {
        size_t m = ring.size();
        k %= m;
        int ia = ring[(k + m - 1) % m], ib = ring[k], ic = ring[(k + 1) % m];
        float turn = Cross(v[ib] - v[ia], v[ic] - v[ib]);
        // Scaled by both edge lengths, so it tests the sine of the angle and works alike for small
        // and large shapes.
        bool flat = std::fabs(turn) <= 1e-6f * (v[ib] - v[ia]).Length() * (v[ic] - v[ib]).Length();
        if (flat || isEar(k) || misses > m) {
            // A flat vertex adds no area; a vertex clipped after a fruitless lap keeps a
            // self-touching outline from looping forever.
            if (!flat) AddTriangle(base + ia, base + ib, base + ic);
            // After the erase k already names the following vertex, and the modulo at the top
            // wraps it if the last one went. Each pass either shrinks the ring or raises misses,
            // so the loop ends.
            ring.erase(ring.begin() + static_cast<long>(k));
            misses = 0;
        } else {
            ++k;
            ++misses;
        }
    }
    AddTriangle(base + ring[0], base + ring[1], base + ring[2]);
    Close(g);
}

// Empty, fully transparent or sizeless items add no command. Only the position is transformed;
// sizePx is stored as given.
void DrawList::Text(const TextItem& item) {
    if (item.text.empty() || !(item.color.a > 0) || !(item.sizePx > 0)) return;
    Command& c = cmds_.emplace_back();
    c.isText = true;
    c.firstIndex = indices_.size();
    c.text = item;
    c.text.pos = P(item.pos);
    std::copy(clip_, clip_ + 4, c.clip);
}

// The mesh's runEnds must rise and end at its vertex count, with one entry in runColors per run:
// ends {4, 10} give vertices 0 to 3 the first colour and 4 to 9 the second.
void DrawList::AddMesh(const Mesh& m, const Affine& meshToSource, const Color* runColors) {
    if (m.indices.empty()) return;
    Command& g = Geometry();
    const Affine t = xf_ * meshToSource;
    const size_t base = verts_.size();
    verts_.resize(base + m.positions.size());
    const Vec2* in = m.positions.data();
    // Taken only after the resize, which may move the storage.
    Vertex* out = verts_.data() + base;
    int v = 0;
    for (size_t r = 0; r < m.runEnds.size(); ++r) {
        const Color c = runColors[r];
        for (const int end = m.runEnds[r]; v < end; ++v) out[v] = {t.Apply(in[v]), c};
    }
    const size_t first = indices_.size(), n = m.indices.size();
    indices_.resize(first + n);
    const int offset = static_cast<int>(base);
    const int* from = m.indices.data();
    int* to = indices_.data() + first;
    // Mesh indices count from the mesh's own first vertex, so they are shifted by the number of
    // vertices already in the list.
    for (size_t i = 0; i < n; ++i) to[i] = from[i] + offset;
    Close(g);
}

void DrawList::Image(const BitmapRef& bitmap, Vec2 min, Vec2 max, Color tint) {
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0 || !(tint.a > 0)) return;
    Command& c = cmds_.emplace_back();
    c.image = bitmap;
    c.firstIndex = indices_.size();
    // Each corner is transformed on its own, so a rotated image stays a turned quad. The order
    // goes round from (min.x, max.y) and ends at min.
    c.corners[0] = P({min.x, max.y});
    c.corners[1] = P({max.x, max.y});
    c.corners[2] = P({max.x, min.y});
    c.corners[3] = P({min.x, min.y});
    c.tint = tint;
    std::copy(clip_, clip_ + 4, c.clip);
}

namespace {
// Counts up from 1 across all bitmaps; an empty or rejected one takes a number as well.
uint64_t NextBitmapId() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

Bitmap::Bitmap() : id(NextBitmapId()) {}

Bitmap::Bitmap(int w, int h, std::vector<unsigned char> pixels)
    : width(w), height(h), rgba(std::move(pixels)), id(NextBitmapId()) {
    // Pixels that do not fill the stated size make an empty bitmap, never a read past the end.
    if (w <= 0 || h <= 0 || rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        // Image skips a bitmap of zero size, so a mismatch draws nothing. A 2 by 2 bitmap, for
        // example, needs exactly 16 bytes.
        width = height = 0;
        rgba.clear();
    }
}

}  // namespace eng
