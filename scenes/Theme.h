#pragma once
// The look of every screen: one palette, one font (the renderer's DejaVu Sans, bold for
// headings), rounded buttons and vector icons of one stroke weight. Screens are built from these
// pieces so that the menu and the match panels read as one game.
#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/UI.h"

namespace theme {

using eng::Color;
using eng::Vec2;

// Palette.
constexpr Color kInk = Color::Hex(0x1b2a41);       // dark text, outlines
constexpr Color kCard = Color::Hex(0x22344f);      // modal cards
constexpr Color kCardTop = Color::Hex(0x2c4466);   // the lighter upper band of cards
constexpr Color kCardEdge = Color::Hex(0x0f1a2b);  // card outlines
constexpr Color kCream = Color::Hex(0xfff4dc);     // light text and button faces
constexpr Color kGreen = Color::Hex(0x3fb37f);     // go: play, resume, replay
constexpr Color kGreenTop = Color::Hex(0x62cf9b);
constexpr Color kOrange = Color::Hex(0xf39c3c);  // secondary: home, menus
constexpr Color kOrangeTop = Color::Hex(0xf8b866);
constexpr Color kBlue = Color::Hex(0x3d7fd9);  // the left player, neutral buttons
constexpr Color kBlueTop = Color::Hex(0x64a0ef);
constexpr Color kRed = Color::Hex(0xe0524a);  // the right player, hearts, warnings
constexpr Color kRedTop = Color::Hex(0xf07c70);
constexpr Color kGold = Color::Hex(0xffc83d);  // coins, best score
constexpr Color kGoldDark = Color::Hex(0xd99a12);
constexpr Color kIce = Color::Hex(0x7fd3f2);  // freeze
constexpr Color kShieldBlue = Color::Hex(0x4f8ff7);
constexpr Color kHud = Color(0.07f, 0.11f, 0.18f, 0.62f);  // translucent HUD pills
constexpr Color kDim = Color(0.03f, 0.05f, 0.1f, 0.6f);    // behind modal cards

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
    Target
};

// Icons are drawn in a 2 x 2 box centred on the origin. Single-colour icons are tinted by the
// image colour; the coin, heart, shield and snowflake carry their own colours.
eng::PictureRef IconPicture(Icon icon);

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

}  // namespace theme
