/*
 * Turns scene components into draw list commands, and vector pictures into meshes that are kept
 * and reused. Each renderer sets the list's transform before adding anything: the camera matrix
 * alone for points already in world space, or that matrix times the object's own for local art. A
 * picture then replays a mesh kept for its size on screen, or tessellates its shapes afresh when
 * the transform stretches them. Trails and particles age in Update, and Draw derives their size
 * and fading from that age.
 */
#include "platform/Render.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/UI.h"

namespace eng {

// ---- Gradient ----

Color Gradient::Evaluate(float t) const {
    if (keys.empty()) return Color();
    if (t <= keys.front().time) return keys.front().color;
    if (t >= keys.back().time) return keys.back().color;
    // Keys must be in ascending time order. Two keys at one time make a hard step: exactly there
    // the earlier colour wins, and just after it blending starts from the later.
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            const Key &a = keys[i - 1], &b = keys[i];
            float span = b.time - a.time;
            // With keys at 0.2 and 0.6, t = 0.3 gives (0.3 - 0.2) / 0.4, a quarter of the way.
            return Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1);
        }
    // Reached when t is NaN, which fails every comparison above.
    return keys.back().color;
}

// ---- Picture ----

std::shared_ptr<Picture> Picture::FromBitmap(BitmapRef bitmap, float pixelsPerUnit) {
    auto p = std::make_shared<Picture>();
    if (bitmap && pixelsPerUnit > 0)
        p->extent = {bitmap->width / pixelsPerUnit, bitmap->height / pixelsPerUnit};
    // Moved only now, because the size above is read through the same pointer.
    p->bitmap = std::move(bitmap);
    return p;
}

namespace {

// The at() calls throw when a shape has fewer points than its kind needs.
void DrawShape(DrawList& dl, const Shape& s, Color c) {
    switch (s.kind) {
        case Shape::Polygon:
            dl.Polygon(s.points, c);
            break;
        case Shape::Circle:
            dl.Circle(s.points.at(0), s.radius, c);
            break;
        case Shape::Ring:
            dl.Ring(s.points.at(0), s.radius, s.width, c);
            break;
        case Shape::Line:
            dl.Line(s.points.at(0), s.points.at(1), s.width, c);
            break;
        case Shape::Polyline:
            dl.Polyline(s.points, s.width, c);
            break;
        case Shape::RoundedRect:
            dl.RoundedRect(s.points.at(0), s.points.at(1), s.radius, c);
            break;
    }
}

Color ShapeColor(const Shape& s, Color tint) {
    // An untinted shape keeps its own colour but takes the tint's alpha, so it still fades with
    // the rest of the picture.
    return s.tinted ? s.color * tint : s.color.WithAlpha(s.color.a * tint.a);
}

// Levels are a quarter octave apart, so four of them span one doubling of size.
constexpr size_t kMeshLevelsKept = 4;

}  // namespace

void Picture::DrawTessellated(DrawList& dl, Color tint) const {
    if (bitmap) dl.Image(bitmap, extent * -0.5f, extent * 0.5f, tint);
    for (const Shape& s : shapes) DrawShape(dl, s, ShapeColor(s, tint));
}

// The result refers to the cache's front entry, so it holds only until the next call for this
// picture. Its positions are refScale times the picture's units.
const Mesh& Picture::MeshFor(int level, float refScale) const {
    auto& es = meshes_.entries;
    for (size_t i = 0; i < es.size(); ++i)
        if (es[i].level == level && es[i].shapeCount == shapes.size()) {
            // Moves the hit to the front and keeps the others in order: A B C becomes C A B.
            if (i > 0)
                std::rotate(es.begin(), es.begin() + static_cast<long>(i),
                            es.begin() + static_cast<long>(i) + 1);
            return es.front().mesh;
        }
    if (es.size() >= kMeshLevelsKept) es.pop_back();
    // Tessellated as the drawing calls would at that scale, then kept in that frame.
    static DrawList scratch;
    scratch.Clear();
    scratch.SetTransform({refScale, 0, 0, refScale, 0, 0});
    Mesh m;
    for (const Shape& s : shapes) {
        DrawShape(scratch, s, s.color);
        // One running total per shape, even if it added no vertices, so entry i matches colour i
        // in Draw. Shapes of 4 and 30 vertices give 4 and 34.
        m.runEnds.push_back(static_cast<int>(scratch.vertices().size()));
    }
    m.positions.reserve(scratch.vertices().size());
    for (const Vertex& v : scratch.vertices()) m.positions.push_back(v.pos);
    m.indices = scratch.indices();
    es.insert(es.begin(), {level, shapes.size(), std::move(m)});
    return es.front().mesh;
}

void Picture::Draw(DrawList& dl, Color tint) const {
    const Affine& xf = dl.transform();
    // A mesh holds under moves, turns, mirrors and even scaling; a stretch or shear would change
    // how strokes and circles are tessellated, so those are tessellated as they come.
    float sx = xf.a * xf.a + xf.b * xf.b, sy = xf.c * xf.c + xf.d * xf.d;
    // The two axes must have nearly equal squared lengths and be nearly perpendicular. Scales of 2
    // and 2.002 give 4 and 4.008, which differ by more than 0.004, so that counts as a stretch.
    // The first test also keeps zero away from log2 below.
    bool similar =
        sx > 1e-12f && std::fabs(sx - sy) <= 1e-3f * sx && std::fabs(xf.a * xf.c + xf.b * xf.d) <= 1e-3f * sx;
    if (!similar || shapes.empty()) {
        DrawTessellated(dl, tint);
        return;
    }
    if (bitmap) dl.Image(bitmap, extent * -0.5f, extent * 0.5f, tint);
    // The finer end of the scale's quarter octave, so curves stay as smooth as drawing calls
    // made at the scale itself would make them.
    float scale = std::sqrt(sx);
    // Scale 100 gives 26.6, rounded up to level 27, whose reference scale is about 107.6. The
    // small subtraction stops rounding noise from lifting an exact step, such as 64, to the next
    // level.
    int level = static_cast<int>(std::ceil(std::log2(scale) * 4 - 1e-3f));
    float ref = std::exp2(static_cast<float>(level) / 4);
    const Mesh& m = MeshFor(level, ref);
    static std::vector<Color> colors;
    colors.clear();
    for (const Shape& s : shapes) colors.push_back(ShapeColor(s, tint));
    // The mesh was built ref times too large, so 1 / ref returns it to picture units.
    dl.AddMesh(m, {1 / ref, 0, 0, 1 / ref, 0, 0}, colors.data());
}

Picture& Picture::Poly(std::vector<Vec2> pts, Color c, bool tinted) {
    shapes.push_back({Shape::Polygon, std::move(pts), 0, 0, c, tinted});
    return *this;
}
Picture& Picture::Disc(Vec2 center, float r, Color c, bool tinted) {
    shapes.push_back({Shape::Circle, {center}, r, 0, c, tinted});
    return *this;
}
// Adds an outline of the given width; Disc is the filled one.
Picture& Picture::Circle(Vec2 center, float r, float width, Color c, bool tinted) {
    shapes.push_back({Shape::Ring, {center}, r, width, c, tinted});
    return *this;
}
Picture& Picture::Stroke(Vec2 a, Vec2 b, float width, Color c, bool tinted) {
    shapes.push_back({Shape::Line, {a, b}, 0, width, c, tinted});
    return *this;
}
Picture& Picture::Strokes(std::vector<Vec2> pts, float width, Color c, bool tinted) {
    shapes.push_back({Shape::Polyline, std::move(pts), 0, width, c, tinted});
    return *this;
}
Picture& Picture::Box(Vec2 min, Vec2 max, float radius, Color c, bool tinted) {
    shapes.push_back({Shape::RoundedRect, {min, max}, radius, 0, c, tinted});
    return *this;
}

// ---- Camera ----

void Camera::Awake() {
    // The first camera to wake becomes the main one, and later ones do not displace it.
    if (!engine().mainCamera()) engine().SetMainCamera(this);
}
void Camera::OnDestroy() {
    if (engine().mainCamera() == this) engine().SetMainCamera(nullptr);
}

float Camera::aspect() const {
    const Engine& e = engine();
    return static_cast<float>(e.screenWidth()) / static_cast<float>(e.screenHeight());
}

float Camera::pixelsPerUnit() const {
    return engine().screenHeight() / (2 * orthographicSize);
}

// With a 1280x720 screen, size 6 and the camera at (2, 1), ppu is 60 and the offsets are 520 and
// 300, so the camera's own position lands on (640, 360).
Affine Camera::WorldToScreen() const {
    const Engine& e = engine();
    float ppu = pixelsPerUnit();
    Vec2 c = object().position().xy();
    // World point p goes to ((p - c) * ppu + screen centre).
    return {ppu, 0, 0, ppu, e.screenWidth() / 2.0f - c.x * ppu, e.screenHeight() / 2.0f - c.y * ppu};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec2 w = WorldToScreen().Inverse().Apply(screen.xy());
    return {w.x, w.y, 0};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec2 s = WorldToScreen().Apply(world.xy());
    return {s.x, s.y, 0};
}

// ---- renderers ----

void PictureRenderer::Draw(DrawList& dl, const Affine& w2s) {
    if (!picture) return;
    dl.SetTransform(w2s * object().WorldMatrix());
    picture->Draw(dl, material ? material->color * color : color);
}

bool PictureRenderer::GetDrawKey(const Affine& w2s, DrawKey& key) const {
    // Must mirror what Draw uses. Without a picture the values are fixed, so moving an empty
    // renderer does not change its key.
    key.transform = picture ? w2s * object().WorldMatrix() : Affine{};
    key.tint = picture ? (material ? material->color * color : color) : Color();
    key.source = picture;
    key.detail = picture ? picture->shapes.size() : 0;
    return true;
}

void CustomRenderer::Draw(DrawList& dl, const Affine& w2s) {
    if (!draw) return;
    dl.SetTransform(w2s * object().WorldMatrix());
    draw(dl);
}

void LineRenderer::SetPosition(int index, Vec3 p) {
    if (index < 0) return;
    // Setting index 4 on an empty line makes five points, the first four left at their default.
    if (index >= static_cast<int>(positions.size())) positions.resize(index + 1);
    positions[index] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= static_cast<int>(positions.size())) return {};
    return positions[index];
}

void LineRenderer::Draw(DrawList& dl, const Affine& w2s) {
    if (positions.size() < 2) return;
    dl.SetTransform(useWorldSpace ? w2s : w2s * object().WorldMatrix());
    std::vector<Vec2> pts;
    pts.reserve(positions.size());
    for (auto& p : positions) pts.push_back(p.xy());
    Color c = material ? material->color * color : color;
    // Width is in world units whatever the space of the points.
    const float toLocal = useWorldSpace ? 1 : 1 / std::max(1e-6f, object().WorldMatrix().Scale());
    // At object scale 2, a width of 0.1 becomes 0.05 here and the transform doubles it again.
    const float w = width * toLocal;
    if (outlineWidth > 0 && outline.a > 0)
        dl.Polyline(pts, w + 2 * outlineWidth * toLocal, outline, roundCaps);
    dl.Polyline(pts, w, c, roundCaps);
}

void TrailRenderer::Update() {
    double now = engine().time.time;
    // Runs even when not emitting, so a stopped trail still dies away.
    std::erase_if(points_, [&](const Point& p) { return now - p.born > time; });
    if (!emitting) return;
    Vec2 pos = object().position().xy();
    if (points_.empty() || Distance(points_.back().pos, pos) > 0.02f) points_.push_back({pos, now});
}

void TrailRenderer::Draw(DrawList& dl, const Affine& w2s) {
    if (points_.size() < 2) return;
    double now = engine().time.time;
    std::vector<Vec2> pts;
    std::vector<float> widths;
    std::vector<Color> colors;
    Color base = material ? material->color * color : color;
    for (auto& p : points_) {
        // Clamped because a point may pass its lifetime between Update and Draw.
        float age = static_cast<float>(Clamp(static_cast<float>((now - p.born) / time), 0, 1));
        pts.push_back(p.pos);
        widths.push_back(Lerp(startWidth, endWidth, age));
        colors.push_back(base.WithAlpha(base.a * (1 - age)));
    }
    dl.SetTransform(w2s);
    dl.Ribbon(pts, widths, colors);
}

void ParticleBurst::Emit(int count) {
    Vec2 origin = object().position().xy();
    for (int i = 0; i < count; ++i) {
        // A spread of 60 around 90 gives angles from 60 to 120 degrees.
        float ang = (directionDeg + engine().random.Range(-spreadDeg / 2, spreadDeg / 2)) * kDeg2Rad;
        float sp = engine().random.Range(minSpeed, maxSpeed);
        particles_.push_back(
            {origin, {std::cos(ang) * sp, std::sin(ang) * sp}, engine().random.Range(minSize, maxSize), 0});
    }
}

void ParticleBurst::Update() {
    float dt = engine().time.deltaTime;
    for (auto& p : particles_) {
        p.vel.y -= gravity * dt;
        p.pos += p.vel * dt;
        p.age += dt;
    }
    // Removing expired particles here keeps the age fraction in Draw below 1.
    std::erase_if(particles_, [&](const Particle& p) { return p.age >= lifetime; });
}

void ParticleBurst::Draw(DrawList& dl, const Affine& w2s) {
    dl.SetTransform(w2s);
    for (auto& p : particles_) {
        float t = p.age / lifetime;
        dl.Circle(p.pos, p.size * (1 - 0.5f * t), Lerp(startColor, endColor, t));
    }
}

void TextRenderer::Draw(DrawList& dl, const Affine& w2s) {
    if (text.empty()) return;
    Affine m = w2s * object().WorldMatrix();
    // Text is placed in screen pixels, so the object's position and scale affect it but its
    // rotation does not.
    dl.SetTransform(Affine{});
    TextItem item;
    item.text = ShownDigits(text);
    item.pos = m.Apply({0, 0});
    item.sizePx = size * m.Scale();
    item.bold = bold;
    if (outline.a > 0) {
        TextItem o = item;
        o.color = outline;
        // The outline is six shifted copies beneath the text, at least one pixel out; 40-pixel
        // text shifts by 2.8.
        float d = std::max(1.0f, item.sizePx * 0.07f);
        for (Vec2 off : {Vec2{d, 0}, Vec2{-d, 0}, Vec2{0, d}, Vec2{0, -d}, Vec2{d, d}, Vec2{-d, -d}}) {
            o.pos = item.pos + off;
            dl.Text(o);
        }
    }
    item.color = color;
    dl.Text(item);
}

}  // namespace eng
