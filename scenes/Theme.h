#pragma once
// The look of every screen: the colours of scenes/Palette.h, one rounded display font (Comfortaa,
// bold for headings; Arabic runs in Noto Sans Arabic) at the sizes of one type scale, rounded
// buttons and vector icons of one stroke weight. Screens are built from these pieces so that the
// menu and the match panels read as one game.
#include <functional>
#include <string>
#include <vector>

#include "frontend/TravellingCounter.h"
#include "platform/Engine.h"
#include "platform/UI.h"
#include "scenes/Palette.h"

namespace theme {

using eng::Color;
using eng::Vec2;

// The screens' colours, from the one palette.
using palette::kInk;
using palette::kCard;
using palette::kCardTop;
using palette::kCardEdge;
using palette::kCream;
using palette::kGreen;
using palette::kGreenTop;
using palette::kOrange;
using palette::kOrangeTop;
using palette::kBlue;
using palette::kBlueTop;
using palette::kRed;
using palette::kRedTop;
using palette::kGold;
using palette::kGoldDark;
using palette::kIce;
using palette::kShieldBlue;
using palette::kHud;
using palette::kHudBar;
using palette::kHudBarEdge;
using palette::kHudPill;
using palette::kDim;

enum class Icon {
    Pause,
    Play,
    Replay,
    Home,
    SoundOn,
    SoundOff,
    Heart,
    Shield,
    Snowflake,
    Coin,
    Star,
    Clock,
    Close,
    Person,
    Duo,
    Target,
    // The main menu's own buttons.
    Gear,
    Trophy,
    Podium,
    Film,
    Grid,
    ThumbUp,
    Lock,
    Power,
    Door
};

// The one stroke weight of every line icon, in icon units.
constexpr float kIconStroke = 0.24f;
// Points along a circular arc from one angle to another (degrees), n segments.
std::vector<Vec2> ArcPoints(Vec2 c, float r, float fromDeg, float toDeg, int n);

// Icons are drawn in a 2 x 2 box centred on the origin. Single-colour icons are tinted by the
// image colour; the coin, heart, shield and snowflake carry their own colours.
eng::PictureRef IconPicture(Icon icon);

// The type scale: every label of the game is set at one of these sizes (reference pixels), so
// that a caption, a button or a title reads the same on every screen. A label too long for its
// box is shrunk to fit from its size here.
namespace type {
constexpr float kCaption = 18;  // tags, badges, prices, lines under a button's title
constexpr float kBody = 24;     // running text, captions of counters and tiles
constexpr float kButton = 30;   // button captions, card lines, the coin counter
constexpr float kHeading = 40;  // card titles, counters of the HUD, the winner's line
constexpr float kTitle = 50;    // large numbers on cards: the score box, prizes, countdowns in rings
constexpr float kNumber = 68;   // the score on the pause card
constexpr float kDisplay = 92;  // the game's name on the menu, the final scores
constexpr float kHero = 130;    // the start screen's name, the ad countdown
}  // namespace type

// The canvas's reference size; every screen scales it with the height.
constexpr Vec2 kReferenceSize{1280, 720};

// Building blocks. Positions and sizes are reference pixels of a 1280 x 720 canvas scaled with
// the screen height; anchor is the point of the parent the element is pinned to (and its pivot).
eng::Object* MakeCanvas(eng::Engine& e, const std::string& name, int sortOrder = 0);
eng::Object* Rect(eng::Engine& e, eng::Object* parent, const std::string& name, Vec2 anchor, Vec2 pos,
                  Vec2 size);
eng::UIPanel* Panel(eng::Engine& e, eng::Object* parent, const std::string& name, Vec2 anchor, Vec2 pos,
                    Vec2 size, Color color, float radius);
eng::UILabel* Label(eng::Engine& e, eng::Object* parent, const std::string& name, const std::string& text,
                    Vec2 anchor, Vec2 pos, Vec2 size, float fontSize, Color color = kCream, bool bold = true,
                    eng::TextAlign align = eng::TextAlign::Center);
eng::UIImage* Image(eng::Engine& e, eng::Object* parent, const std::string& name, eng::PictureRef picture,
                    Vec2 anchor, Vec2 pos, Vec2 size, Color color = kCream);

// Gives a label its text key (its English text), so it shows the loaded language whenever it
// becomes visible; KeyedCaption does it for a button's caption. Both return what they were given.
eng::UILabel* Keyed(eng::UILabel* label);
eng::Object* KeyedCaption(eng::Object* button);

// A round button with an icon. The object is named after the operation it calls, so scripted
// runs can tap it by that name. Returns the button object.
struct ButtonStyle {
    Color face = kGreen, faceTop = kGreenTop;
    Color iconColor = kCream;
};
ButtonStyle Green();
ButtonStyle Orange();
ButtonStyle Blue();
ButtonStyle Red();
ButtonStyle Light();  // cream face, for icons with their own colours
eng::Object* RoundButton(eng::Engine& e, eng::Object* parent, const std::string& name, Icon icon, Vec2 anchor,
                         Vec2 pos, float diameter, ButtonStyle style, std::function<void()> onClick);
// A pill button with an icon on the left and a caption.
eng::Object* PillButton(eng::Engine& e, eng::Object* parent, const std::string& name, Icon icon,
                        const std::string& caption, Vec2 anchor, Vec2 pos, Vec2 size, ButtonStyle style,
                        std::function<void()> onClick);

// Keeps a pill button's icon one gap before its caption's first letter (to its right while Arabic
// is in use), however long the
// caption is in the current language (a long one can take the icon no further left than leftmost).
class IconBesideCaption : public eng::Component {
public:
    eng::Ref<eng::UIRect> icon;
    eng::Ref<eng::UILabel> caption;
    float gap = 14, leftmost = 0;  // reference pixels
    void LateUpdate() override;

private:
    std::string measured_;
    float measuredSize_ = 0, captionX_ = 0;
    bool mirrored_ = false, placed_ = false;
};

// Icons with their numbers (a counter pill's, a calendar tile's rows) as one group centred across
// their parent: each icon one gap before its number (after it while Arabic is in use), the numbers
// lined up and the group as wide as the widest of them at the moment. Pairs that are hidden are
// left out. Places its items itself, so they belong to no MirroredRow.
class CentredPairs : public eng::Component {
public:
    struct Pair {
        eng::Ref<eng::UIRect> icon;
        eng::Ref<eng::UILabel> number;
    };
    std::vector<Pair> pairs;
    float gap = 12;  // reference pixels
    void LateUpdate() override;

private:
    std::vector<std::string> measured_;
    float measuredSize_ = 0;
    bool mirrored_ = false, placed_ = false;
};

// The safe margin every element keeps from the screen's edges (phones round their corners and cut
// notches): 4 % of the short side, which the canvas scales to 720 reference pixels.
constexpr float kSafeMargin = 0.04f * kReferenceSize.y;
// A modal card's title ribbon sits across its top edge, reaching this far above it; the card's
// centre sits below the screen's so that the card with its ribbon keeps to the safe margins (a
// card may be as tall as 2 x (360 + kCardCentre - kSafeMargin)).
constexpr float kRibbonHeight = 80, kRibbonOverhang = 44;
constexpr float kCardCentre = -(kRibbonOverhang / 2);
// The widest card a 4:3 screen (960 reference pixels across) holds inside its safe margins.
constexpr float kWidestCard = 960 - 2 * kSafeMargin;

// A row read right to left while Arabic is in use: each item's place is mirrored about its
// parent's vertical middle (its position, anchors and pivot, and a label item's left or right
// alignment), and mirrored back with another language. Items are added once they are placed.
class MirroredRow : public eng::Component {
public:
    std::vector<eng::Ref<eng::UIRect>> items;
    void LateUpdate() override;

private:
    bool mirrored_ = false;
};

// A modal: a full-screen dimmer that swallows touches, holding a centred card. Returns the
// dimmer (the object to show and hide); *card receives the card.
eng::Object* Modal(eng::Engine& e, eng::Object* canvas, const std::string& name, Vec2 cardSize,
                   const std::string& title, eng::UILabel** titleLabel, eng::Object** card,
                   Color ribbon = kOrange, Color ribbonTop = kOrangeTop);

// A HUD pill (translucent dark, fully rounded) to put a counter on.
eng::UIPanel* HudPill(eng::Engine& e, eng::Object* parent, const std::string& name, Vec2 anchor, Vec2 pos,
                      Vec2 size);

// Scales a button down while it is held, so a press is felt.
class ButtonFeel : public eng::Component {
public:
    void Update() override;
};

// Makes a card grow into place when its modal opens; runs on real time, since modals open while
// game time stands still.
class PopIn : public eng::Component {
public:
    eng::UIRect* target = nullptr;
    float duration = 0.18f;
    void OnEnable() override;
    void Update() override;

private:
    float t_ = 1;
};

// A counter's answer to a change: its pill pops, and the change ("+20", "-60") rises and fades
// beside the number. Watches the counter label's text, so the code that counts need not know; a
// travelling counter calls Answer as its count ends instead.
class CounterFeedback : public eng::Component {
public:
    eng::Ref<eng::UILabel> counter, gain;
    Color gainColor = kGold, lossColor = kRed;
    bool watchText = true;
    // How much the pill grows at most, about its centre: two neighbours on the HUD swelling at
    // once (a kill's coins and score) keep clear of each other.
    static constexpr float kSwell = 0.05f;
    void Start() override;
    void Update() override;
    void Answer(long long change);

private:
    bool known_ = false;
    long long last_ = 0;
    float t_ = 1;  // of the current answer, 0 to 1
};

// Adds the feedback to a counter pill: a gain label inside the pill, right-aligned.
CounterFeedback* AddCounterFeedback(eng::Engine& e, eng::UIPanel* pill, eng::UILabel* counter,
                                    Color gainColor);

// Makes a pill's counter travel (frontend/TravellingCounter): awards to the accepted keys fly to
// `landing` (the pill's icon; the label when null) and the number counts; the pill's
// CounterFeedback, if it has one, answers as the count ends, else the pill swells.
TravellingCounter* Travelling(eng::UIPanel* pill, eng::UILabel* counter, eng::UIRect* landing,
                              std::vector<TravellingCounter::Accepts> accepts, int priority = 0);
// The canvas the awards' icons fly on, above every panel of the scene (under the save notice).
eng::Object* AddFlightLayer(eng::Engine& e);
// The picture that flies for each stored key an award can add to (coins and the power-ups).
eng::PictureRef AwardIcon(const std::string& key);

}  // namespace theme
