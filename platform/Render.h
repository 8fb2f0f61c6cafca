#pragma once
// Drawing components: pictures (vector art), line renderers, trails, particle bursts, world text,
// shared materials and colour gradients, and the orthographic main camera.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Draw.h"
#include "platform/Object.h"

namespace eng {

// A shared material: every renderer that uses it reads its colour when drawing.
struct Material {
    std::string name;
    Color color;
};

// A colour gradient with colour keys at times 0..1.
struct Gradient {
    struct Key {
        float time;
        Color color;
    };
    std::vector<Key> keys;
    Color Evaluate(float t) const;
};

// One element of a vector picture, in the picture's own units (world units when drawn in world).
struct Shape {
    enum Kind { Polygon, Circle, Ring, Line, Polyline, RoundedRect } kind = Polygon;
    std::vector<Vec2> points;  // polygon outline, line ends, rect min/max
    float radius = 0;          // circle, ring, rounded-rect corner
    float width = 0;           // line and ring thickness
    Color color;
    bool tinted = true;  // multiplied by the renderer's colour
};

// A picture: what a sprite would be in a bitmap engine, here drawn from shapes, or from decoded
// pixels (the player's picture, promo banners), centred on its origin.
struct Picture {
    std::string name;
    std::vector<Shape> shapes;
    BitmapRef bitmap;  // drawn under the shapes, over -extent/2 .. extent/2
    Vec2 extent;
    // The whole image, pivot at its centre, at the given pixels per unit.
    static std::shared_ptr<Picture> FromBitmap(BitmapRef bitmap, float pixelsPerUnit = 100);
    void Draw(DrawList& dl, Color tint) const;
    Picture& Poly(std::vector<Vec2> pts, Color c, bool tinted = true);
    Picture& Disc(Vec2 center, float r, Color c, bool tinted = true);
    Picture& Circle(Vec2 center, float r, float width, Color c, bool tinted = true);
    Picture& Stroke(Vec2 a, Vec2 b, float width, Color c, bool tinted = true);
    Picture& Strokes(std::vector<Vec2> pts, float width, Color c, bool tinted = true);
    Picture& Box(Vec2 min, Vec2 max, float radius, Color c, bool tinted = true);
    // Draws by tessellating every shape now, as Draw did before pictures kept their meshes (for
    // comparing the two, and for transforms a mesh cannot follow).
    void DrawTessellated(DrawList& dl, Color tint) const;

private:
    // The shapes tessellated once per level of detail (the picture's scale on screen, in steps of
    // a quarter octave) and then only moved, turned and tinted. Shapes are expected to stay as
    // they are once the picture is drawn; a copy of a picture starts without meshes.
    struct MeshCache {
        struct Entry {
            int level;
            size_t shapeCount;
            Mesh mesh;
        };
        std::vector<Entry> entries;  // most recently used first
        MeshCache() = default;
        MeshCache(const MeshCache&) {}
        MeshCache& operator=(const MeshCache&) {
            entries.clear();
            return *this;
        }
        MeshCache(MeshCache&&) = default;
        MeshCache& operator=(MeshCache&&) = default;
    };
    const Mesh& MeshFor(int level, float refScale) const;
    mutable MeshCache meshes_;
};
using PictureRef = std::shared_ptr<const Picture>;

class Camera : public Component {
public:
    float orthographicSize = 6;  // half the visible height in world units
    Color background = Color::Hex(0x87c5ea);

    void Awake() override;
    void OnDestroy() override;
    float aspect() const;
    // Screen pixels (origin bottom left) to world units and back, at depth 0.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Affine WorldToScreen() const;
    float pixelsPerUnit() const;
};

// Base of everything drawn in the world. Lower sortingOrder draws first.
class Renderer : public Component {
public:
    int sortingOrder = 0;
    virtual void Draw(DrawList& dl, const Affine& worldToScreen) = 0;
    // What Draw would draw depends on, when a key can say it all; false when it cannot (the
    // engine then compares what is drawn to keep last frame's triangles).
    virtual bool GetDrawKey(const Affine& /*worldToScreen*/, DrawKey& /*key*/) const { return false; }
};

// Draws a picture with a tint colour; the picture can be swapped at run time.
class PictureRenderer : public Renderer {
public:
    PictureRef picture;
    Color color;
    const Material* material = nullptr;  // when set, its colour is the tint
    void Draw(DrawList& dl, const Affine& worldToScreen) override;
    // The picture, its place on screen and its tint: like its meshes, a picture is expected to
    // keep its shapes once drawn (a change in their number is noticed).
    bool GetDrawKey(const Affine& worldToScreen, DrawKey& key) const override;
};

// Free drawing in the object's frame, for art that is easier as code than as shapes.
class CustomRenderer : public Renderer {
public:
    std::function<void(DrawList&)> draw;
    void Draw(DrawList& dl, const Affine& worldToScreen) override;
};

// A line through settable points, in world space (or in the object's frame).
class LineRenderer : public Renderer {
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    float width = 0.05f;
    Color color;
    const Material* material = nullptr;
    bool roundCaps = true;
    // A darker edge drawn under the line, this much wider on each side (world units; none at 0).
    Color outline = Color(0, 0, 0, 0);
    float outlineWidth = 0;
    void SetPosition(int index, Vec3 p);
    Vec3 GetPosition(int index) const;
    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(n); }
    void Draw(DrawList& dl, const Affine& worldToScreen) override;
};

// A fading ribbon behind a moving object.
class TrailRenderer : public Renderer {
public:
    float time = 0.35f;  // seconds a point lives
    float startWidth = 0.08f, endWidth = 0;
    Color color;
    const Material* material = nullptr;
    bool emitting = true;
    void Clear() { points_.clear(); }
    void Update() override;
    void OnEnable() override { points_.clear(); }
    void Draw(DrawList& dl, const Affine& worldToScreen) override;

private:
    struct Point {
        Vec2 pos;
        double born;
    };
    std::vector<Point> points_;
};

// A burst of particles emitted on request (blood, sparks, smoke).
class ParticleBurst : public Renderer {
public:
    Color startColor = Color(0.7f, 0, 0);
    Color endColor = Color(0.4f, 0, 0, 0);
    float minSpeed = 1, maxSpeed = 4;
    float minSize = 0.05f, maxSize = 0.12f;
    float lifetime = 0.8f;
    float gravity = 9.81f;
    float spreadDeg = 360;  // cone around directionDeg
    float directionDeg = 90;
    void Emit(int count);
    size_t liveCount() const { return particles_.size(); }
    void Update() override;
    void Draw(DrawList& dl, const Affine& worldToScreen) override;

private:
    struct Particle {
        Vec2 pos, vel;
        float size, age;
    };
    std::vector<Particle> particles_;
};

// Text in the world (the headshot text), drawn in the object's frame; size in world units.
class TextRenderer : public Renderer {
public:
    std::string text;
    float size = 0.6f;
    Color color;
    Color outline = Color(0, 0, 0, 0);
    bool bold = true;
    void Draw(DrawList& dl, const Affine& worldToScreen) override;
};

}  // namespace eng
