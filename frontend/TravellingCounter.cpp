/*
 * Makes a counter's number run up to its new value while icons fly to it from where an award was
 * earned. Send queues or launches an award, and Launch gives the flights to one active counter
 * that accepts its key. LateUpdate then drops landed icons, compares the label's text with the
 * last target, counts and swells, while FlightLayer draws the icons. The label's text stays the
 * real value; only its shown override changes. The counter list and the queue of waiting awards
 * are shared by all counters.
 */
#include "frontend/TravellingCounter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "frontend/AudioManager.h"
#include "platform/Engine.h"

using namespace eng;

namespace {

// The label's number, or nothing for a text that is not a plain integer, perhaps signed ("+80";
// not "3:00", "").
std::optional<long long> Number(const std::string& text) {
    // At most 18 characters always fit a long long, so strtoll cannot overflow. Leading space is
    // refused here because strtoll would skip it.
    if (text.empty() || text.size() > 18 || std::isspace(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || *end) return std::nullopt;
    return v;
}

void Tick() {
    if (AudioManager::Instance) AudioManager::Instance->PlayCounterTickSound();
}

void SwellSound() {
    if (AudioManager::Instance) AudioManager::Instance->PlayCounterSwellSound();
}

}  // namespace

// Drops counters that no longer exist before handing out the shared list itself. A loop over the
// result must not register a counter, since growing the list could invalidate the loop.
const std::vector<Ref<TravellingCounter>>& TravellingCounter::All() {
    std::erase_if(all_, [](const Ref<TravellingCounter>& r) { return !r.get(); });
    return all_;
}

void TravellingCounter::Register() {
    for (const auto& r : All())
        if (r.get() == this) return;
    all_.push_back(this);
}

void TravellingCounter::Awake() {
    if (!label) label = GetComponent<UILabel>();
    Register();
}

void TravellingCounter::OnDestroy() {
    std::erase_if(all_, [this](const Ref<TravellingCounter>& r) { return !r.get() || r.get() == this; });
}

// Marking 0 as a known value makes the next LateUpdate see a text of "80" as a change and count to
// it; with known_ false it would simply adopt 80.
void TravellingCounter::OnEnable() {
    // A card's total counts up from nothing as the card opens.
    if (fromZeroOnShow) known_ = true, shown_ = target_ = 0, counting_ = false;
}

void TravellingCounter::OnDisable() {
    Settle();
}

// Without an object or a UIRect the result is an empty rectangle at the middle of the screen, so a
// flight still has a place to start or land.
Rect TravellingCounter::ScreenRectOf(const Object* o) {
    if (o)
        if (const UIRect* r = o->Get<UIRect>()) return r->ScreenRect();
    const Engine& e = Engine::Get();
    return {e.screenWidth() / 2.0f, e.screenHeight() / 2.0f, 0, 0};
}

Vec2 TravellingCounter::LandingPoint() const {
    if (const UIRect* r = landing.get()) return r->ScreenRect().center();
    if (const UILabel* l = label.get()) return ScreenRectOf(&l->object()).center();
    return ScreenRectOf(&object()).center();
}

bool TravellingCounter::Takes(const std::string& key) const {
    return std::any_of(accepts.begin(), accepts.end(), [&](const Accepts& a) { return a.key == key; });
}

// For a delayed award, true only means it was queued; whether a counter takes it is decided when
// it is launched.
bool TravellingCounter::Send(const std::string& key, Rect from, int amount, float delay) {
    if (delay <= 0) return Launch(key, from, amount);
    Engine& e = Engine::Get();
    pending_.push_back({key, e.sceneName(), from, amount, e.time.unscaledTime + delay});
    return true;
}

// Forgets the awards still waiting and settles each active travelling counter outside the panel.
// The walk up the parents starts at the counter's own object, so a counter on the panel itself
// counts as inside.
void TravellingCounter::PanelOpened(const Object* panel) {
    pending_.clear();
    for (const auto& r : All()) {
        TravellingCounter* c = r.get();
        if (!c || !c->object().activeInHierarchy() || !c->Travelling()) continue;
        bool inside = false;
        for (const Object* o = &c->object(); o && !inside; o = o->parent()) inside = o == panel;
        if (!inside) c->Settle();
    }
}

void EndsFlightsBeneath::OnEnable() {
    TravellingCounter::PanelOpened(&object());
}

// Each counter's LateUpdate calls this, but the first call in a frame removes what is due, so an
// award is launched once. A delay of more than 60 seconds would look stale and be dropped.
void TravellingCounter::LaunchDue(double now) {
    if (pending_.empty()) return;
    const std::string scene = Engine::Get().sceneName();
    std::vector<Pending> due;
    std::erase_if(pending_, [&](const Pending& p) {
        // Another scene's award, or one from a clock that has since started again, is dropped.
        const bool stale = p.scene != scene || p.due > now + 60;
        if (!stale && p.due <= now) due.push_back(p);
        return stale || p.due <= now;
    });
    for (const Pending& p : due) Launch(p.key, p.from, p.amount);
}

// The highest priority wins, and on a tie the counter registered first. An amount of zero or less
// sends no icons but still returns true if some counter takes the key.
bool TravellingCounter::Launch(const std::string& key, Rect from, int amount) {
    TravellingCounter* best = nullptr;
    const Accepts* kind = nullptr;
    for (const auto& r : All()) {
        TravellingCounter* c = r.get();
        if (!c || !c->object().activeInHierarchy()) continue;
        for (const Accepts& a : c->accepts)
            if (a.key == key && (!best || c->priority > best->priority)) best = c, kind = &a;
    }
    if (!best || amount <= 0) return best != nullptr;
    // With perIcon 50, an amount of 350 asks for 7 icons and 20 still gets one; the upper limit is
    // kMostIcons.
    const int icons = std::clamp(amount / std::max(1, kind->perIcon), 1, kMostIcons);
    Engine& e = Engine::Get();
    const double now = e.time.unscaledTime;
    const float spread = 0.075f * static_cast<float>(e.screenHeight());
    for (int i = 0; i < icons; ++i) {
        // A fixed scatter (golden angle), the same on every run and every build.
        const float a = static_cast<float>(i) * 2.39996f;
        // The term (i * 7) % 5 runs 0, 2, 4, 1, 3, so neighbouring icons reach 0.55, 0.775, 1,
        // 0.6625 and 0.8875 of the spread.
        const float reach = spread * (0.55f + 0.45f * static_cast<float>((i * 7) % 5) / 4);
        Flight f;
        f.from =
            from.center() + Vec2{from.w * 0.18f * std::cos(a * 1.7f), from.h * 0.12f * std::sin(a * 1.3f)};
        f.offset = Vec2{std::cos(a), std::sin(a)} * reach;
        f.start = now + kStagger * i;
        f.icon = kind->icon;
        f.tint = kind->tint;
        best->flights_.push_back(f);
    }
    return true;
}

// Returns false before the flight starts and once it has landed, leaving at and size untouched.
// The landing point is read afresh on each call, so icons follow a counter that moves.
bool TravellingCounter::FlightAt(const Flight& f, double now, Vec2& at, float& size) const {
    const float t = static_cast<float>((now - f.start) / kFlightSeconds);
    if (t < 0 || t >= 1) return false;
    // Out in a burst from where it was earned, then drawn in to the counter.
    const Vec2 to = LandingPoint();
    const Vec2 mid = f.from + f.offset * 2.2f;
    // Out quickly to a fifth of the way, then accelerating into the counter.
    const float v = t < 0.25f ? 0.2f * (1 - (1 - t / 0.25f) * (1 - t / 0.25f))
                              : 0.2f + 0.8f * ((t - 0.25f) / 0.75f) * ((t - 0.25f) / 0.75f);
    // A quadratic Bezier curve with mid as its control point. Both halves of v give 0.2 at t =
    // 0.25, so the speed changes without a jump in place; at t = 0.5, v is about 0.29.
    at = f.from * ((1 - v) * (1 - v)) + mid * (2 * v * (1 - v)) + to * (v * v);
    // Grows to full size in the first eighth of the flight while shrinking slowly to 0.7 at the
    // landing.
    size = std::min(1.0f, t * 8) * (1 - 0.3f * t);
    return true;
}

// The moment a waiting count may begin. With nothing on its way this is now, so a change without
// icons counts at once.
double TravellingCounter::FirstLanding(double now) const {
    double first = -1;
    for (const Flight& f : flights_) {
        const double land = f.start + kFlightSeconds;
        if (land > now && (first < 0 || land < first)) first = land;
    }
    // Awards still waiting to leave for this counter land later still.
    for (const Pending& p : pending_)
        if (Takes(p.key) && (first < 0 || p.due + kFlightSeconds < first)) first = p.due + kFlightSeconds;
    return first < 0 ? now : std::max(now, first);
}

double TravellingCounter::LastLanding(double now) const {
    double last = now;
    for (const Flight& f : flights_) last = std::max(last, static_cast<double>(f.start) + kFlightSeconds);
    // How many icons a waiting award will have is settled only in Launch, so half of the maximum
    // is assumed.
    for (const Pending& p : pending_)
        if (Takes(p.key)) last = std::max(last, p.due + kFlightSeconds + kStagger * (kMostIcons / 2));
    return last;
}

// Jumps to the final state without sound or a call to arrived. Taking the written number as both
// shown_ and target_ keeps the next LateUpdate from counting to it again.
void TravellingCounter::Settle() {
    flights_.clear();
    counting_ = false;
    swellStart_ = -1;
    if (UIRect* s = swell.get()) s->scale = 1;
    if (UILabel* l = label.get()) {
        l->shown.reset();
        if (auto v = Number(l->text)) shown_ = target_ = *v, known_ = true;
    }
}

void TravellingCounter::Show() {
    UILabel* l = label.get();
    if (!l) return;
    if (shown_ == target_) {
        l->shown.reset();
    } else {
        // Shown the way the text is written: "+80" counts "+0", "+20", ...
        std::string number = std::to_string(shown_);
        if (!l->text.empty() && l->text[0] == '+' && shown_ >= 0) number.insert(number.begin(), '+');
        l->shown = number;
    }
}

void TravellingCounter::LateUpdate() {
    const double now = engine().time.unscaledTime;
    LaunchDue(now);
    // Taken after LaunchDue, so newly added flights cannot hide the ones that land in this frame.
    const size_t before = flights_.size();
    // Icons that have landed leave the list; each landing on a target without a number ticks.
    std::erase_if(flights_, [now](const Flight& f) { return now >= f.start + kFlightSeconds; });
    const bool landed = flights_.size() < before;
    UILabel* l = label.get();
    if (!l) {
        if (landed) {
            Tick();
            if (flights_.empty()) swellStart_ = now, SwellSound();
        }
    } else if (auto v = Number(l->text)) {
        // The first number seen is adopted without a count.
        if (!known_) shown_ = target_ = *v, known_ = true;
        if (*v != target_) {
            // A new value: count on from what shows now. A count under way goes on at once (a second
            // award adds to it); else the count waits for the first icon to land.
            if (!counting_) runFrom_ = shown_;
            // from_ starts this leg and runFrom_ the whole run. If 100 is counting to 180 and the
            // text becomes 230 while 140 shows, from_ is 140, runFrom_ stays 100 and arrived gets
            // 130.
            from_ = shown_;
            target_ = *v;
            countStart_ = counting_ ? now : FirstLanding(now);
            // The count should outlast the last icon by 0.15 seconds. A larger difference also
            // lengthens it, up to a difference of 500, but the clamp below has the last word.
            const double span = LastLanding(countStart_) - countStart_ + 0.15;
            const float bySize =
                kMinCountSeconds + (kMaxCountSeconds - kMinCountSeconds) *
                                       std::min(1.0f, std::abs(static_cast<float>(target_ - from_)) / 500);
            countSeconds_ =
                std::clamp(std::max(bySize, static_cast<float>(span)), kMinCountSeconds, kMaxCountSeconds);
            counting_ = true;
        }
        if (counting_) {
            // Before countStart_ this is held at 0, so the number stands still until the first
            // icon lands.
            const float k = std::clamp(static_cast<float>((now - countStart_) / countSeconds_), 0.0f, 1.0f);
            // Truncated toward where the count began, so the shown number never passes the written one.
            const long long step = static_cast<long long>(static_cast<double>(target_ - from_) * k);
            const long long next = k >= 1 ? target_ : from_ + step;
            // Ticks are kept at least kTickSeconds apart, however fast the number changes.
            if (next != shown_ && now - lastTick_ >= kTickSeconds) lastTick_ = now, Tick();
            shown_ = next;
            if (shown_ == target_) {
                counting_ = false;
                swellStart_ = now;
                SwellSound();
                // Reports the change over the whole run, negative if the value fell, and nothing
                // if it came back to where it began.
                if (arrived && target_ != runFrom_) arrived(target_ - runFrom_);
            }
        }
        Show();
    } else {
        // Not a number (yet): shown as written.
        l->shown.reset();
        // Forgetting the value means the next number is adopted at once, not counted from the old
        // one.
        known_ = counting_ = false;
    }
    if (UIRect* s = swell.get(); s && swellStart_ >= 0) {
        const float t = static_cast<float>((now - swellStart_) / kSwellSeconds);
        // Half a sine wave: the scale goes from 1 to 1.2 and back, then is set to exactly 1; a
        // swellStart_ of -1 means no swell is running.
        s->scale = t >= 1 ? 1 : 1 + 0.2f * std::sin(t * 3.14159f);
        if (t >= 1) swellStart_ = -1;
    }
}

void FlightLayer::DrawUI(DrawList& dl, const Rect&, float scale) {
    const double now = engine().time.unscaledTime;
    for (const auto& r : TravellingCounter::All()) {
        const TravellingCounter* c = r.get();
        if (!c || !c->object().activeInHierarchy()) continue;
        for (const TravellingCounter::Flight& f : c->flights()) {
            Vec2 at;
            float size = 0;
            if (!f.icon || !c->FlightAt(f, now, at, size)) continue;
            const float half = TravellingCounter::kIconSize / 2 * scale * size;
            const Affine saved = dl.transform();
            // Built from the saved transform and restored after each icon, otherwise the moves and
            // scales would pile up from one icon to the next.
            dl.SetTransform(saved * Affine::TRS(at, 0, {half, half}));
            f.icon->Draw(dl, f.tint);
            dl.SetTransform(saved);
        }
    }
}
