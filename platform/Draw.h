#pragma once
// Immediate-mode vector drawing: everything on screen is triangles and text items collected into
// a DrawList each frame and handed to the render backend. Coordinates given to the drawing calls
// go through the list's current transform into screen pixels (origin bottom left, y up).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace eng {

// Decoded pixels (a PNG, for one): RGBA8, row major, top row first. The id tells the render
// backend which of its textures holds these pixels; it is unique for the life of the process.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    uint64_t id = 0;
    Bitmap();
    Bitmap(int w, int h, std::vector<unsigned char> pixels);
};
using BitmapRef = std::shared_ptr<const Bitmap>;

struct Vertex {
    Vec2 pos;  // screen pixels, origin bottom left
    Color color;
};

// Triangles tessellated once and drawn many times (a picture at one level of detail). Positions
// are in the mesh's own frame; the vertices of each run share one colour, given when it is drawn.
struct Mesh {
    std::vector<Vec2> positions;
    std::vector<int> indices;
    std::vector<int> runEnds;  // one past the last vertex of each run
};

// What a drawing depends on, when its maker can tell without drawing: two drawings with equal keys
// are the same triangles (compared bit for bit, so a NaN is equal to itself and -0 is not 0).
struct DrawKey {
    Affine transform;
    Color tint;
    std::shared_ptr<const void> source;  // held, so no other source can take its address
    size_t detail = 0;
    bool operator==(const DrawKey& o) const;
};

enum class TextAlign { Left, Center, Right };

struct TextItem {
    std::string text;  // UTF-8, already in display order (Arabic shaped by the caller)
    Vec2 pos;          // screen pixels of the anchor: the vertical middle of the line
    float sizePx = 24;
    Color color;
    TextAlign align = TextAlign::Center;
    bool bold = false;
    float maxWidthPx = 0;  // wrap width; 0 means one line
};

class DrawList {
public:
    // A command is either a run of triangles or a text item, kept in drawing order.
    struct Command {
        bool isText = false;
        // A bitmap drawn on a quad: corners in screen pixels, in the order top left, top right,
        // bottom right, bottom left of the picture, each multiplied by tint.
        BitmapRef image;
        Vec2 corners[4];
        Color tint;
        size_t firstIndex = 0, indexCount = 0;
        TextItem text;
        // Scissor rectangle in pixels (x, y, w, h, origin bottom left); w < 0 means none.
        float clip[4] = {0, 0, -1, -1};
    };

    void Clear();
    // Starts the next frame like Clear but keeps the first vertexCount vertices and indexCount
    // indices as they are, for drawings known to be the same as last frame's. They must be the
    // start of the first command, triangles without a clip, at least one of them; otherwise the
    // list is simply cleared and false returned.
    bool KeepStart(size_t vertexCount, size_t indexCount);
    // Every frame of every list has a number of its own (Clear and KeepStart begin a frame, a copy
    // is one). The first unchangedIndices() indices, with every vertex they use, are what they
    // were in frame previousFrame(): a backend that kept pixels of that frame's start can trust
    // them without comparing.
    uint64_t frame() const { return frame_.value; }
    uint64_t previousFrame() const { return previous_; }
    size_t unchangedIndices() const { return unchanged_; }
    void SetTransform(const Affine& t) { xf_ = t; }
    const Affine& transform() const { return xf_; }
    // The clip goes through the current transform too (its bounding box, if rotated). Changing it
    // starts a new command.
    void SetClip(float x, float y, float w, float h);
    void ClearClip();

    // Primitives (in the current transform's source coordinates).
    void Triangle(Vec2 a, Vec2 b, Vec2 c, Color col);
    void Polygon(const std::vector<Vec2>& pts, Color col);  // simple polygon, convex or not
    void Quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color ca, Color cb, Color cc, Color cd);
    void Rect(Vec2 min, Vec2 max, Color col);
    void GradientRect(Vec2 min, Vec2 max, Color bottom, Color top);
    void RoundedRect(Vec2 min, Vec2 max, float radius, Color col);
    void Circle(Vec2 center, float radius, Color col);
    // Rings and arcs are centred on radius: they reach from radius - width/2 to radius + width/2.
    void Ring(Vec2 center, float radius, float width, Color col);
    // Angles in degrees, counterclockwise from +x in source coordinates; toDeg < fromDeg sweeps back.
    void Arc(Vec2 center, float radius, float width, float fromDeg, float toDeg, Color col);
    // A pie slice from fromDeg to toDeg (for wheel sectors and fill amounts).
    void Pie(Vec2 center, float radius, float fromDeg, float toDeg, Color col);
    // Thick lines; round caps add a disc at each end.
    void Line(Vec2 a, Vec2 b, float width, Color col, bool roundCaps = true);
    void Polyline(const std::vector<Vec2>& pts, float width, Color col, bool roundCaps = true);
    // Width and colour along the line, for trails.
    void Ribbon(const std::vector<Vec2>& pts, const std::vector<float>& widths,
                const std::vector<Color>& colors);
    // Text at a point in the transform's source coordinates; size in pixels. Empty or fully
    // transparent text is dropped.
    void Text(const TextItem& item);
    // A bitmap stretched over the rectangle min..max of the source coordinates (min is its
    // bottom left corner). An empty bitmap is dropped.
    void Image(const BitmapRef& bitmap, Vec2 min, Vec2 max, Color tint);
    // A mesh through meshToSource and then the current transform, run r in runColors[r].
    void AddMesh(const Mesh& mesh, const Affine& meshToSource, const Color* runColors);

    const std::vector<Vertex>& vertices() const { return verts_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<Command>& commands() const { return cmds_; }

private:
    Command& Geometry();
    Vec2 P(Vec2 p) const { return xf_.Apply(p); }
    int SegmentsFor(float radiusPx) const;
    float RadiusPx(float r) const;
    int AddVertex(Vec2 px, Color c);
    void AddTriangle(int a, int b, int c);
    void Close(Command& g);
    void FanPx(int centerIndex, Vec2 centerPx, Vec2 fromOffset, float sweepRad, Color col);
    void StrokePx(const Vec2* px, size_t n, float half, Color col, bool roundCaps);
    // A number no other frame has: copies and assignments take a new one.
    struct FrameNumber {
        uint64_t value;
        FrameNumber();
        FrameNumber(const FrameNumber&) : FrameNumber() {}
        FrameNumber& operator=(const FrameNumber&) {
            *this = FrameNumber();
            return *this;
        }
        FrameNumber& operator=(FrameNumber&&) = default;
    };
    std::vector<Vec2> scratch_;
    FrameNumber frame_;
    uint64_t previous_ = 0;
    size_t unchanged_ = 0;
    std::vector<Vertex> verts_;
    std::vector<int> indices_;
    std::vector<Command> cmds_;
    Affine xf_;
    float clip_[4] = {0, 0, -1, -1};
};

}  // namespace eng
