#pragma once
// The UI toolkit: a canvas scaled from a reference resolution, rectangles anchored in their
// parents, panels, labels, images with fill amount, buttons and drag regions.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Draw.h"
#include "platform/Object.h"
#include "platform/Render.h"

namespace eng {

class Canvas;
class Engine;

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // screen pixels, origin bottom left
    Vec2 center() const { return {x + w / 2, y + h / 2}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

// Placement of a UI object in its parent's rectangle (or the whole screen for a canvas child).
// Units are reference pixels of the canvas.
class UIRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
    // Extra scale for effects (button press, pop-in animations); children are scaled with it.
    float scale = 1;
    Rect ScreenRect() const;
    // This rectangle's effect scale times its parents'.
    float InheritedScale() const;
    // Handy set-ups.
    UIRect& Anchor(Vec2 anchor, Vec2 pos, Vec2 size) {
        anchorMin = anchorMax = pivot = anchor;
        anchoredPosition = pos;
        sizeDelta = size;
        return *this;
    }
    UIRect& Stretch(float inset = 0) {
        anchorMin = {0, 0}, anchorMax = {1, 1}, pivot = {0.5f, 0.5f};
        anchoredPosition = {}, sizeDelta = {-2 * inset, -2 * inset};
        return *this;
    }

private:
    void UpdateLinks() const;
    // What the rectangle hangs on, as of linksVersion_ of the scene's structure.
    mutable unsigned linksVersion_ = ~0u;
    mutable const Canvas* canvas_ = nullptr;
    mutable const UIRect* parentRect_ = nullptr;
    mutable const Canvas* parentCanvas_ = nullptr;
};

class UIGraphic;
class UIButton;

class Canvas : public Component {
public:
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 1;  // 0 scales with width, 1 with height
    int sortOrder = 0;
    // The host activity's own canvas: while the host covers the game, it is drawn over the game's
    // last frame, which stays as it was (as a phone's app stays behind another activity).
    bool hostLayer = false;
    float ScaleFactor() const;
    Rect ScreenRect() const;
    enum class Layer { All, Game, Host };
    // The canvases of the layer in their sort order (host canvases, drawn over the game, after
    // every game canvas when drawn apart).
    static void DrawAll(Engine& e, DrawList& dl, Layer layer = Layer::All);
    // Routes this frame's pointer and touches to buttons and drag regions.
    static void ProcessInput(Engine& e);
    // Topmost graphic that accepts pointer input at a screen point, if any.
    static Object* HitTest(Engine& e, Vec2 screen);

    // Keyboard and pad focus: while keys do not aim, the arrow keys and a pad's d-pad move a ring
    // between the buttons a tap could press now (shown, usable and not under another panel), and
    // Enter or a pad's A taps the one it is on (Input::PressAt, so it is a tap like any other).
    // The first such press shows the ring on the first button in reading order; the pointer
    // hides it again.
    static UIButton* Focused();
    static bool FocusShown();
    // The buttons the ring can reach now, in reading order (top to bottom, then left to right),
    // a button marked focusFirst ahead of them.
    static std::vector<UIButton*> Focusable(Engine& e);
    static inline Color focusRingColor{1, 1, 1, 1};

private:
    std::vector<UIGraphic*> graphics_;  // in drawing order, as of graphicsVersion_
    unsigned graphicsVersion_ = ~0u;
};

// Something drawn in a UI rectangle.
class UIGraphic : public Component {
public:
    Color color;
    bool raycastTarget = true;
    virtual void DrawUI(DrawList& dl, const Rect& r, float scale) = 0;
};

class UIPanel : public UIGraphic {
public:
    float cornerRadius = 16;  // reference pixels
    Color outline = Color(0, 0, 0, 0);
    float outlineWidth = 0;
    Color shadow = Color(0, 0, 0, 0);
    Vec2 shadowOffset{0, -6};
    Color gradientTop = Color(0, 0, 0, 0);  // when alpha > 0, a vertical gradient to this colour
    // Only the outline, round the rectangle: a frame over what lies beneath.
    bool hollow = false;
    void DrawUI(DrawList& dl, const Rect& r, float scale) override;
};

class UIImage : public UIGraphic {
public:
    enum class Fill { None, Horizontal, Vertical, Radial360 };
    PictureRef picture;  // drawn to fit the rectangle; none draws a plain rectangle
    bool preserveAspect = true;
    Vec2 pictureSize{1, 1};  // the picture's own extent (its units), centred on its origin
    Fill fillMethod = Fill::None;
    float fillAmount = 1;
    const Material* material = nullptr;
    // Reference pixels: a plain image (no picture) with a horizontal or vertical fill draws its
    // filled part with corners this round, so a bar's fill has the ends of its frame.
    float cornerRadius = 0;
    // A horizontal fill grows from the right edge instead of the left while right-to-left text is
    // in use (EasternDigits), so that a progress bar runs the way the words around it read.
    bool fillsInReadingOrder = false;
    void DrawUI(DrawList& dl, const Rect& r, float scale) override;
};

class UILabel : public UIGraphic {
public:
    std::string text;
    // Drawn in place of text while set: a counter on its way to the value in text.
    std::optional<std::string> shown;
    // What is drawn: shown while set, else text.
    const std::string& Drawn() const { return shown ? *shown : text; }
    float fontSize = 32;  // reference pixels
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool wrap = false;
    Color outline = Color(0, 0, 0, 0);
    // Shrinks the font until the text fits its rectangle (its width; with wrap, its height),
    // so a long word in another language never spills out of its box.
    bool shrinkToFit = true;
    float minFontSize = 10;  // reference pixels; shrinking stops here (never below TextSizeFloor)
    // A one-line label may break between words onto this many lines before it shrinks. Shaped
    // (right-to-left) text keeps one line: its runs are in display order.
    int maxLines = 2;
    // Shrinks rather than break where a break would leave its last word alone on a line (either
    // word of two), as long as one line holds it at the floor: a button's caption.
    bool shrinkBeforeBreak = false;
    // Broken onto lines, the text breaks at the narrowest width that keeps its number of lines,
    // so the lines come out even instead of full ones above a word or two left over (a card of
    // centred instructions).
    bool balanceLines = false;
    // Set by a UITextRow: the size (reference pixels) the whole row is drawn at; 0 for none.
    float rowSize = 0;
    UILabel() { raycastTarget = false; }
    void DrawUI(DrawList& dl, const Rect& r, float scale) override;
    // The pixel size the text is drawn at in a rectangle, after breaking and shrinking to fit and
    // after its row's size.
    float FittedSize(const Rect& r, float scale);
    // The size it would take on its own, without its row's size.
    float OwnSize(const Rect& r, float scale);
    // Whether, as last fitted, the text is broken onto more than one line.
    bool broken() const { return wrap || fit_.broken; }
    // The width (pixels) its lines break at as drawn in r: r's, or less for balanced lines.
    float WrapWidth(const Rect& r, float scale);
    // The part of r the text covers as drawn there: its width as measured (a text too long for r
    // runs past it), one em per line high, placed by the alignment and centred on r's middle. All of r
    // without a backend to measure with.
    Rect TextRect(const Rect& r, float scale);

private:
    void Shape();
    std::string shapedFor_, shaped_;
    bool shapedEastern_ = false;
    struct Fit {
        std::string text;
        float size = 0, w = 0, h = 0, least = 0, row = 0;
        bool wrap = false;
        int maxLines = 2;
        bool shrinkFirst = false;
        float own = 0, fitted = 0;
        bool ownBroken = false, broken = false;
        // The balanced lines' width, for the text, size and box width it was found at.
        std::string balancedText = {};
        float balancedSize = 0, balancedBox = 0, balanced = 0;
    } fit_;
};

// While Arabic is the language in use every label shows its digits as Eastern Arabic ones
// (U+0660..U+0669), so prices, counters and timers read in one style with the translated words.
void SetEasternDigits(bool on);
bool EasternDigits();
// The text as shown: its ASCII digits Eastern while EasternDigits(), else unchanged. For text
// drawn outside a label (the wheel's sectors, text in the world).
std::string ShownDigits(const std::string& utf8);

// The smallest pixel size any text is drawn at on a screen of that size: a capital's height
// (Comfortaa's is 0.781 of the size) of 2.2 % of the short side, readable on a phone.
constexpr float kTextFloorShare = 0.022f, kCapHeightShare = 0.781f;
float TextSizeFloor(int screenWidth, int screenHeight);

// Buttons of one row read as one: every label of the row is drawn at the size of the one that
// needs the smallest (each still breaks and shrinks on its own first).
class UITextRow : public Component {
public:
    std::vector<Ref<UILabel>> labels;
    void LateUpdate() override;
};

class UIButton : public Component {
public:
    std::function<void()> onClick;
    bool interactable = true;
    // Where the keys' and pads' focus ring starts among the buttons shown with it.
    bool focusFirst = false;
    bool pressed() const { return pressed_; }
    void SetPressed(bool p) { pressed_ = p; }
    void Click();  // what a finished tap does

private:
    bool pressed_ = false;
};

struct PointerEvent {
    Vec2 position;  // screen pixels
    long pointerId = -1;
};

class UIDragRegion : public Component {
public:
    std::function<void(const PointerEvent&)> onBeginDrag, onDrag, onEndDrag;
    float dragThreshold = 10;  // pixels before a press becomes a drag
};

// A new object under parent with a rect anchored at anchor, at pos from there and of that size.
Object* CreateRectObject(Engine& e, Object* parent, const std::string& name, Vec2 anchor, Vec2 pos,
                         Vec2 size);
// Such an object with a label: its text, size, colour and weight; the rest at the label's defaults.
UILabel* CreateLabelObject(Engine& e, Object* parent, const std::string& name, const std::string& text,
                           Vec2 anchor, Vec2 pos, Vec2 size, float fontSize, Color color, bool bold);

// Where a tap on the UI object of that name presses (input scripts, tests): the centre of the
// last shown object of that name with a rectangle; none while none is shown.
std::optional<Vec2> TapPoint(const Engine& e, const std::string& name);

}  // namespace eng
