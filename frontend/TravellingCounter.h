#pragma once
// A counter that travels: the number on screen counts to the value the game wrote into its label
// (over 0.4 to 0.8 s, ticking, with a swell at the end) instead of jumping, and an award's coins or
// item icons fly to it from where they were earned. The game writes the stored value and the
// label's text exactly when it always has; only what the label shows lags behind, never past the
// written value. A second award while one travels adds to it; a counter that leaves the screen
// shows its final value at once.
#include <functional>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/UI.h"

class TravellingCounter : public eng::Component {
public:
    // What flies to it: an award to `key` (a stored key such as "coins", or a match counter's own
    // name) sends one `icon` for every `perIcon` of its amount (at least one, at most kMostIcons).
    struct Accepts {
        std::string key;
        eng::PictureRef icon;
        int perIcon = 1;
        eng::Color tint = eng::Color(1, 1, 1, 1);  // for single-colour icons (the star)
    };
    std::vector<Accepts> accepts;
    // The label the game writes; empty for a target without a number (a button that receives the
    // icons, such as the shop's for power-ups).
    eng::Ref<eng::UILabel> label;
    // Where the icons land (a pill's icon); the label's box, else this object's, when unset.
    eng::Ref<eng::UIRect> landing;
    // Swells as the count ends; unset where the counter's pill has its own answer to a change.
    eng::Ref<eng::UIRect> swell;
    // Called as a count ends, with the whole change it showed (both awards of a second one that
    // came while the first travelled): the pill's own answer ("+150") waits for the count.
    std::function<void(long long change)> arrived;
    // Of the counters of one key on screen, the flight goes to the one of highest priority (a
    // panel's own counter over the one behind its dim); the others count without icons.
    int priority = 0;
    // Counts up from 0 each time it shows (a card's total), instead of showing its value at once.
    bool fromZeroOnShow = false;

    static constexpr float kFlightSeconds = 0.55f, kStagger = 0.05f, kIconSize = 50;
    static constexpr float kMinCountSeconds = 0.4f, kMaxCountSeconds = 0.8f;
    static constexpr float kSwellSeconds = 0.28f, kTickSeconds = 0.055f;
    static constexpr int kMostIcons = 10;

    // An award of `amount` to `key`, earned at `from` (screen pixels): its icons leave after `delay`
    // seconds (real time) and fly to the counter of that key shown then, whose count waits for the
    // first to land. The caller stores the value and writes the label as ever. A delayed award
    // waits for a counter hidden behind a closing panel; one that finds no counter on screen (or
    // another scene) flies nowhere, and the value is simply shown as written. Without a delay,
    // false when no counter of that key is on screen.
    static bool Send(const std::string& key, eng::Rect from, int amount, float delay = 0);
    // The screen rectangle of an object with a UIRect; an empty one at the screen's middle without.
    static eng::Rect ScreenRectOf(const eng::Object* o);
    // A panel opens over the screen: the flights to every counter outside it land at once (each
    // such counter shows its written value), and the awards still waiting to leave are dropped, so
    // that no icon crosses a panel opened after it. What an award credits was written as it was
    // sent, so nothing is lost; the panel's own counters go on as they were.
    static void PanelOpened(const eng::Object* panel);

    // The number shown now (the label's value when it is not travelling).
    long long Shown() const { return shown_; }
    // A count or a flight is under way.
    bool Travelling() const { return counting_ || !flights_.empty(); }
    // Shows the written value at once and drops the flights (the screen is left).
    void Settle();

    struct Flight {
        eng::Vec2 from, offset;
        double start = 0;  // real time the icon leaves
        eng::PictureRef icon;
        eng::Color tint;
    };
    const std::vector<Flight>& flights() const { return flights_; }
    eng::Vec2 LandingPoint() const;
    // Where an icon is at real time `now`, and its size factor; false before it leaves or after it
    // lands.
    bool FlightAt(const Flight& f, double now, eng::Vec2& at, float& size) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The counters alive, for the flight layer.
    static const std::vector<eng::Ref<TravellingCounter>>& All();

    // Class-wide: the counters alive, and the delayed awards still waiting to leave.
    struct Pending {
        std::string key, scene;
        eng::Rect from;
        int amount = 0;
        double due = 0;
    };
    static inline std::vector<eng::Ref<TravellingCounter>> all_;
    static inline std::vector<Pending> pending_;

private:
    static bool Launch(const std::string& key, eng::Rect from, int amount);
    static void LaunchDue(double now);
    bool Takes(const std::string& key) const;
    void Register();
    void Show();
    // The earliest landing of the flights in the air after `now`, or now.
    double FirstLanding(double now) const;
    double LastLanding(double now) const;

    bool known_ = false, counting_ = false;
    long long shown_ = 0, target_ = 0, from_ = 0, runFrom_ = 0;
    double countStart_ = 0, lastTick_ = -1, swellStart_ = -1;
    float countSeconds_ = kMinCountSeconds;
    std::vector<Flight> flights_;
};

// On a panel's dimmer: its opening ends the flights beneath it (TravellingCounter::PanelOpened).
class EndsFlightsBeneath : public eng::Component {
public:
    void OnEnable() override;
};

// Draws the icons in flight to every counter of the scene: one per scene, on a full-screen
// rectangle of a canvas above all others, so icons fly over panels and their dims (the panels
// open as they left: one that opens later ends them, see PanelOpened).
class FlightLayer : public eng::UIGraphic {
public:
    FlightLayer() { raycastTarget = false; }
    void DrawUI(eng::DrawList& dl, const eng::Rect& r, float scale) override;
};
