// Every screen at every shipped size in every language: a panel owns the screen while it shows
// (how dark its dim draws is ScreenPixelsTest's), and nothing of a screen leaves the screen's safe area or
// the element it sits in, nor covers its neighbour.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "economy/DailyChallangeScript.h"
#include "scenes/Theme.h"
#include "support/EveryScreen.h"

using eng::Object;
using eng::Rect;
using every::Case;

namespace {

class ScreenLayoutTest : public every::ScreenTest, public testing::WithParamInterface<size_t> {
protected:
    const every::Screen& screen() const { return every::Screens()[GetParam()]; }
};

class ScreenLayoutTest_Banner : public every::ScreenTest {};

bool Under(const Object* o, const Object* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// The button an element is part of, if any.
const Object* ControlOf(const Object* o) {
    for (; o; o = o->parent())
        if (o->Get<eng::UIButton>()) return o;
    return nullptr;
}

}  // namespace

TEST_P(ScreenLayoutTest, EveryControlDrawnAboveAPanelsDimIsPartOfThatPanel) {
    if (!screen().modal) GTEST_SKIP() << "no panel";
    ForEachCase(screen(), [&](const Case& c) {
        const std::vector<eng::UIGraphic*> order = every::DrawingOrder(*engine);
        size_t first = order.size();
        for (size_t i = 0; i < order.size() && first == order.size(); ++i)
            if (Under(&order[i]->object(), c.root)) first = i;
        ASSERT_LT(first, order.size()) << c.Name() << ": the panel draws nothing";
        std::vector<const Object*> reported;
        for (size_t i = first; i < order.size(); ++i) {
            const Object* control = ControlOf(&order[i]->object());
            if (!control || Under(control, c.root) ||
                std::find(reported.begin(), reported.end(), control) != reported.end())
                continue;
            reported.push_back(control);
            ADD_FAILURE() << c.Name() << ": " << control->name << " is drawn above the panel's dim";
        }
    });
}

namespace {

// Elements that hang over their container's edge by design: a card's title ribbon across its top
// edge, the free-use badge on a power-up's corner and its price tag under it, the coins-short
// card's line above its video button (it goes with the button). Each keeps to the container's own
// container instead.
bool Overhangs(const Object* o) {
    static const char* const kNames[] = {"Ribbon", "FreeHealth", "FreeShield", "FreeFreeze", "Offer"};
    for (const char* n : kNames)
        if (o->name == n) return true;
    // The power-ups' price tags (a shop card's tags sit inside the card).
    return o->name == "Price" && o->parent() && o->parent()->Get<eng::UIButton>() &&
           o->parent()->Get<eng::UIRect>()->sizeDelta.x == o->parent()->Get<eng::UIRect>()->sizeDelta.y;
}

// A backdrop spread over its parent along a side (a dimmer, a sky, the HUD's bar) reaches the
// screen's edges by design.
bool Spread(const Object* o) {
    const auto* r = o->Get<eng::UIRect>();
    return r->anchorMin.x != r->anchorMax.x || r->anchorMin.y != r->anchorMax.y;
}

Rect SafeArea(every::Size s) {
    const float m = 0.04f * static_cast<float>(std::min(s.w, s.h));
    return {m, m, s.w - 2 * m, s.h - 2 * m};
}

bool IsText(const Object* o) {
    return o->Get<eng::UILabel>() != nullptr;
}

}  // namespace

TEST_P(ScreenLayoutTest, EveryElementKeepsToTheSafeAreaAndToWhatItSitsIn) {
    ForEachCase(screen(), [&](const Case& c) {
        const Rect safe = SafeArea(c.size);
        for (Object* o : every::Elements(c.root)) {
            const Rect r = every::Drawn(o);
            if (r.w <= 0 || r.h <= 0) continue;
            const std::string where = c.Name() + ": " + every::PathOf(o, c.root) + every::Describe(r);
            if (!Spread(o)) {
                EXPECT_TRUE(every::Inside(r, safe)) << where << " outside the safe area";
            }
            Object* in = every::Container(o);
            if (in && Overhangs(o)) in = every::Container(in);
            if (in && Under(in, c.root) && !Spread(in)) {
                EXPECT_TRUE(every::Inside(r, every::Drawn(in)))
                    << where << " outside " << every::PathOf(in, c.root) << every::Describe(every::Drawn(in));
            }
        }
    });
}

TEST_P(ScreenLayoutTest, NoTextOrControlCoversAnotherElementOfTheSameContainer) {
    ForEachCase(screen(), [&](const Case& c) {
        const std::vector<Object*> elements = every::Elements(c.root);
        for (size_t i = 0; i < elements.size(); ++i)
            for (size_t j = i + 1; j < elements.size(); ++j) {
                Object *a = elements[i], *b = elements[j];
                if (every::Container(a) != every::Container(b) || Spread(a) || Spread(b)) continue;
                if (!IsText(a) && !IsText(b) && !ControlOf(a) && !ControlOf(b)) continue;
                // A control's own parts (a caption beside its icon) are the text checks' business.
                if (ControlOf(a) && ControlOf(a) == ControlOf(b)) continue;
                if (a->name == "Glow" || b->name == "Glow") continue;  // light behind the item
                const Rect ra = every::Drawn(a), rb = every::Drawn(b);
                if (ra.w <= 0 || rb.w <= 0) continue;
                EXPECT_FALSE(every::Overlap(ra, rb))
                    << c.Name() << ": " << every::PathOf(a, c.root) << every::Describe(ra) << " and "
                    << every::PathOf(b, c.root) << every::Describe(rb);
            }
    });
}

namespace {

// A shown, non-empty label as drawn: its box, the part its text covers and its pixel size.
struct Caption {
    Object* o;
    eng::UILabel* label;
    Rect box, drawn;
    float size, scale;
};

std::optional<Caption> ShownText(Object* o) {
    auto* label = o->Get<eng::UILabel>();
    auto* canvas = o->GetInParent<eng::Canvas>();
    if (!label || !canvas || !o->activeInHierarchy() || !label->enabled() || label->text.empty()) return {};
    const Rect box = o->Get<eng::UIRect>()->ScreenRect();
    if (box.w <= 0 || box.h <= 0) return {};
    const float scale = canvas->ScaleFactor() * o->Get<eng::UIRect>()->InheritedScale();
    const float size = label->FittedSize(box, scale);
    return Caption{o, label, box, label->TextRect(box, scale), size, scale};
}

std::vector<Caption> Texts(const std::vector<Object*>& elements) {
    std::vector<Caption> out;
    for (Object* o : elements)
        if (auto t = ShownText(o)) out.push_back(*t);
    return out;
}

// Something that shows a picture: an image, or a well holding only images (a tile's picture).
bool IsPicture(const Object* o) {
    if (o->Get<eng::UIImage>()) return true;
    if (!o->Get<eng::UIPanel>() || o->children().empty()) return false;
    for (const Object* c : o->children())
        if (c->activeInHierarchy() && (!c->Get<eng::UIImage>() || !c->children().empty())) return false;
    return true;
}

// How far apart two rectangles stand: along whichever axis separates them; negative when they
// overlap.
float Separation(const Rect& a, const Rect& b) {
    const float x = std::max(a.x - (b.x + b.w), b.x - (a.x + a.w));
    const float y = std::max(a.y - (b.y + b.h), b.y - (a.y + a.h));
    return std::max(x, y);
}

// On one line: each covers the other's vertical middle.
bool SameLine(const Rect& a, const Rect& b) {
    const float ca = a.y + a.h / 2, cb = b.y + b.h / 2;
    return ca >= b.y && ca <= b.y + b.h && cb >= a.y && cb <= a.y + a.h;
}

bool Ancestor(const Object* a, const Object* o) {
    for (const Object* p = o->parent(); p; p = p->parent())
        if (p == a) return true;
    return false;
}

// What a picture and a caption belong to as a pair: the button they are part of, else the element
// they sit in; inside a button, a drawn part of it that holds them (a list row's price chip pairs
// its coin with its price, not with the row's other words).
const Object* Owner(const Object* o) {
    const Object* in = every::Container(o);
    if (const Object* b = ControlOf(o)) return in && in != b && Ancestor(b, in) ? in : b;
    return in;
}

// Buttons of one row: shown siblings whose middles are level and that stand close together, from
// left to right (a row's main button may be the larger, as the game-over card's restart).
std::vector<std::vector<Object*>> ButtonRows(Object* root) {
    std::vector<std::vector<Object*>> rows;
    std::function<void(Object*)> walk = [&](Object* o) {
        if (!o->activeInHierarchy()) return;
        std::vector<Object*> buttons;
        for (Object* c : o->children())
            if (c->activeInHierarchy() && c->Get<eng::UIButton>() && c->Get<eng::UIRect>() &&
                every::IsElement(c))
                buttons.push_back(c);
        std::vector<bool> used(buttons.size());
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (used[i]) continue;
            const Rect a = buttons[i]->Get<eng::UIRect>()->ScreenRect();
            std::vector<Object*> row{buttons[i]};
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                const Rect b = buttons[j]->Get<eng::UIRect>()->ScreenRect();
                if (!used[j] && std::abs(a.center().y - b.center().y) <= 1) {
                    used[j] = true;
                    row.push_back(buttons[j]);
                }
            }
            // Neighbours: buttons far apart on one level (the menu's two columns) are no row.
            std::sort(row.begin(), row.end(), [](const Object* x, const Object* y) {
                return x->Get<eng::UIRect>()->ScreenRect().x < y->Get<eng::UIRect>()->ScreenRect().x;
            });
            std::vector<Object*> run{row[0]};
            for (size_t k = 1; k <= row.size(); ++k) {
                if (k < row.size()) {
                    const Rect l = run.back()->Get<eng::UIRect>()->ScreenRect();
                    const Rect r = row[k]->Get<eng::UIRect>()->ScreenRect();
                    if (r.x - (l.x + l.w) <= std::max(l.w, r.w) / 2) {
                        run.push_back(row[k]);
                        continue;
                    }
                }
                if (run.size() > 1) rows.push_back(run);
                if (k < row.size()) run = {row[k]};
            }
        }
        for (Object* c : o->children()) walk(c);
    };
    walk(root);
    return rows;
}

}  // namespace

// No text is drawn below the readable floor (a capital 2.2 % of the screen's short side high),
// and none runs past its box, across or up and down: a long word breaks onto two lines where the
// box has room for them, or shrinks, never further; a button's caption leaves no word alone on a
// line where one line holds it at the floor.
TEST_P(ScreenLayoutTest, EveryTextKeepsTheReadableFloorInsideItsBox) {
    ForEachCase(screen(), [&](const Case& c) {
        const float floor = eng::TextSizeFloor(c.size.w, c.size.h);
        for (const Caption& t : Texts(every::Elements(c.root))) {
            const std::string where =
                c.Name() + ": " + every::PathOf(t.o, c.root) + " \"" + t.label->text + "\"";
            EXPECT_GE(t.size, floor - 0.01f) << where << " at " << t.size << " px";
            EXPECT_LE(t.drawn.w, t.box.w + 1)
                << where << every::Describe(t.drawn) << " past its box" << every::Describe(t.box);
            // Broken onto more lines than its box is high for, it runs into what is above and below.
            EXPECT_LE(t.drawn.h, t.box.h + 1)
                << where << every::Describe(t.drawn) << " taller than its box" << every::Describe(t.box);
            // A button's caption leaves no word alone on a line where one line holds it at the floor.
            const std::string& text = t.label->text;
            if (ControlOf(t.o) && t.label->broken() && !t.label->wrap &&
                backend().MeasureText(text, floor, t.label->bold) <= t.box.w * 0.96f) {
                EXPECT_GT(backend().MeasureText(text.substr(0, text.rfind(' ')), t.size, t.label->bold),
                          t.box.w)
                    << where
                    << " leaves its last word alone on a line, though one line holds it at the floor";
            }
        }
    });
}

// Buttons of one row read as one: a caption has the size of its neighbours' (a label of one name
// in each), and so has every label of a row the game sizes as one.
TEST_P(ScreenLayoutTest, ButtonsOfOneRowShareOneTextSize) {
    // Every caption of texts at the first one's size.
    const auto oneSize = [&](const Case& c, const std::vector<Caption>& texts, const char* first) {
        for (const Caption& t : texts)
            EXPECT_NEAR(t.size, texts[0].size, 0.01f)
                << c.Name() << ": " << every::PathOf(t.o, c.root) << " at " << t.size << " px, "
                << every::PathOf(texts[0].o, c.root) << first << texts[0].size;
    };
    ForEachCase(screen(), [&](const Case& c) {
        for (const std::vector<Object*>& row : ButtonRows(c.root)) {
            std::map<std::string, std::vector<Caption>> byName;
            for (Object* b : row)
                for (const Caption& t : Texts(every::Elements(b))) byName[every::PathOf(t.o, b)].push_back(t);
            for (const auto& [name, texts] : byName) oneSize(c, texts, " in its row at ");
        }
        for (eng::UITextRow* row : engine->FindComponents<eng::UITextRow>()) {
            if (!Under(&row->object(), c.root)) continue;
            std::vector<Caption> texts;
            for (const auto& l : row->labels)
                if (l.get())
                    if (auto t = ShownText(&l->object())) texts.push_back(*t);
            oneSize(c, texts, " at ");
        }
    });
}

// A caption keeps a quarter of its text's height clear of every picture of its button or pill.
TEST_P(ScreenLayoutTest, NoCaptionComesCloserToItsIconThanAQuarterOfItsHeight) {
    ForEachCase(screen(), [&](const Case& c) {
        const std::vector<Object*> elements = every::Elements(c.root);
        for (const Caption& t : Texts(elements))
            for (Object* p : elements) {
                if (p == t.o || !IsPicture(p) || p->name == "Glow" || Ancestor(p, t.o) || Ancestor(t.o, p) ||
                    Spread(p) || Owner(p) != Owner(t.o) || !Owner(p))
                    continue;
                const Rect pr = every::Drawn(p);
                if (pr.w <= 0 || pr.h <= 0) continue;
                EXPECT_GE(Separation(t.drawn, pr), t.size * 0.25f - 1)
                    << c.Name() << ": \"" << t.label->text << "\" (" << every::PathOf(t.o, c.root)
                    << every::Describe(t.drawn) << ") and " << every::PathOf(p, c.root)
                    << every::Describe(pr);
            }
    });
}

// Under Arabic a layout reads right to left: the buttons of a row stand in the mirror of their
// order in English, what the game mirrors stands in the mirror of its English place, and a picture beside its
// caption (an icon, a coin beside an amount) stands right of it; every other language reads left to right.
// The desktop host's own overlays speak English and keep its direction.
TEST_P(ScreenLayoutTest, RowsAndPicturesBesideTheirWordsRunInTheLanguagesDirection) {
    std::map<std::string, std::vector<std::string>> english;  // a row's buttons, left to right
    std::map<std::string, float> placed;                      // a mirrored item's place in English
    ForEachCase(screen(), [&](const Case& c) {
        for (const Object* o = c.root; o; o = o->parent())
            if (o->name == "HostOverlay") return;
        const bool rtl = c.language == "local_ar";
        const char* const way = rtl ? " should run right to left" : " should run left to right";
        const std::string size = std::to_string(c.size.w) + "x" + std::to_string(c.size.h);
        for (const auto& row : ButtonRows(c.root)) {
            std::vector<std::string> names;
            for (const Object* b : row) names.push_back(every::PathOf(b, c.root));
            std::vector<std::string> key = names;
            std::sort(key.begin(), key.end());
            std::string id = size;
            for (const auto& n : key) id += " " + n;
            if (c.language == "local_en") {
                english[id] = names;
                continue;
            }
            auto it = english.find(id);
            if (it == english.end()) continue;
            std::vector<std::string> expected = it->second;
            if (rtl) std::reverse(expected.begin(), expected.end());
            EXPECT_EQ(names, expected) << c.Name() << ": a row of " << names.size() << " buttons" << way;
        }
        // English records where an item stands across its parent (0 at the left, 1 at the right);
        // every other language finds it there, mirrored under Arabic, to within a pixel and a half.
        const auto standsAsInEnglish = [&](const std::string& id, float x, float parentWidth,
                                           const std::string& what) {
            if (c.language == "local_en") {
                placed[id] = x;
                return;
            }
            auto it = placed.find(id);
            if (it == placed.end()) return;
            EXPECT_NEAR(x, rtl ? 1 - it->second : it->second, 1.5f / parentWidth)
                << c.Name() << ": " << what
                << (rtl ? " does not stand where English has it, mirrored"
                        : " does not stand where English has it");
        };
        // What the game mirrors stands in English's place mirrored about its parent's middle.
        for (theme::MirroredRow* row : engine->FindComponents<theme::MirroredRow>()) {
            if (!Under(&row->object(), c.root)) continue;
            for (size_t i = 0; i < row->items.size(); ++i) {
                const auto& r = row->items[i];
                if (!r.get() || !r->object().activeInHierarchy() || !r->object().parent()) continue;
                const auto* in = r->object().parent()->Get<eng::UIRect>();
                if (!in) continue;
                const Rect p = in->ScreenRect(), o = r->ScreenRect();
                const float x = (o.center().x - p.x) / p.w;  // 0 at the parent's left, 1 at its right
                // Items may share a name: the row and the item's place in it tell them apart.
                const std::string id = size + " " + every::PathOf(&row->object(), c.root) + " " +
                                       std::to_string(i) + " " + every::PathOf(&r->object(), c.root);
                standsAsInEnglish(id, x, p.w, every::PathOf(&r->object(), c.root) + every::Describe(o));
            }
        }
        const std::vector<Object*> elements = every::Elements(c.root);
        // The controls across a card's top (its close button in one corner, the settings' controls
        // button in the other, the shop's tabs) stand in English's place mirrored about the card's
        // middle: a right-to-left reader finds the close button where the card's lines end.
        for (Object* b : elements) {
            if (!b->Get<eng::UIButton>() || !b->parent()) continue;
            const auto* in = b->parent()->Get<eng::UIRect>();
            const auto* r = b->Get<eng::UIRect>();
            if (!in || !r) continue;
            const Rect p = in->ScreenRect(), o = r->ScreenRect();
            if (p.w <= 0 || p.h <= 0 || (p.y + p.h - o.center().y) / p.h > 0.2f) continue;  // y runs up
            const float x = (o.center().x - p.x) / p.w;
            standsAsInEnglish(size + " button " + every::PathOf(b, c.root), x, p.w,
                              "the button " + every::PathOf(b, c.root) + every::Describe(o));
        }
        // Beyond its top, a card's own parts (the wheel and the column beside it) stand mirrored too,
        // the rating's stars with them (the first on the right under Arabic), but for what stands
        // for a side of the screen (the two players' halves) and the pictures strewn for their
        // looks (the coins of the card that asks for more).
        for (Object* o : elements) {
            static const char* const kKeepTheirPlace[] = {"PauseLeftScore", "PauseRightScore",
                                                          "MultiplayerLeftPlayer", "MultiplayerRightPlayer",
                                                          "Coin"};
            Object* card = o->parent();
            if (!card || card->name != "Card" || !card->Get<eng::UIRect>() ||
                std::any_of(std::begin(kKeepTheirPlace), std::end(kKeepTheirPlace),
                            [&](const char* n) { return o->name == n; }))
                continue;
            const Rect p = card->Get<eng::UIRect>()->ScreenRect(), r = o->Get<eng::UIRect>()->ScreenRect();
            if (p.w <= 0 || p.h <= 0 || (p.y + p.h - r.center().y) / p.h <= 0.2f) continue;  // the top's
            standsAsInEnglish(size + " part " + every::PathOf(o, c.root), (r.center().x - p.x) / p.w, p.w,
                              every::PathOf(o, c.root) + every::Describe(r));
        }
        for (const Caption& t : Texts(elements)) {
            // The picture nearest the caption on its line, of its button or pill.
            Object* nearest = nullptr;
            float best = 0;
            for (Object* p : elements) {
                if (!IsPicture(p) || p->name == "Glow" || Ancestor(p, t.o) || Ancestor(t.o, p) || Spread(p) ||
                    !Owner(p) || Owner(p) != Owner(t.o))
                    continue;
                const Rect pr = every::Drawn(p);
                if (pr.w <= 0 || pr.h <= 0 || !SameLine(pr, t.drawn) || every::Overlap(pr, t.drawn)) continue;
                const float d = Separation(pr, t.drawn);
                if (!nearest || d < best) nearest = p, best = d;
            }
            if (!nearest) continue;
            const Rect pr = every::Drawn(nearest);
            EXPECT_EQ(pr.center().x > t.drawn.center().x, rtl)
                << c.Name() << ": " << every::PathOf(nearest, c.root) << every::Describe(pr) << " beside \""
                << t.label->text << "\"" << every::Describe(t.drawn) << way;
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Every, ScreenLayoutTest, testing::Range(size_t{0}, every::Screens().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             return std::string(every::Screens()[info.param].name);
                         });

TEST_F(ScreenLayoutTest_Banner, TheHostsBannerAndThePromoRowNeverShareAPlace) {
    const every::Screen menu{"MenuWithBanner", "MainMenu", false, [](every::ScreenTest& t) {
                                 t.Desktop();
                                 t.engine->CallHost("ShowBanner");
                                 t.Step(2);
                                 for (int i = 0; i < 3; ++i)
                                     t.engine->Find("PromoBanner" + std::to_string(i))->SetActive(true);
                                 return every::Obj(t.Menu()->mainMenu);
                             }};
    ForEachCase(menu, [&](const Case& c) {
        Object* banner = engine->Find("Banner");
        ASSERT_TRUE(banner && banner->activeInHierarchy()) << c.Name();
        const Rect b = banner->Get<eng::UIRect>()->ScreenRect();
        for (Object* o : every::Elements(c.root))
            EXPECT_FALSE(every::Overlap(every::Drawn(o), b))
                << c.Name() << ": " << every::PathOf(o, c.root) << " under the host's banner"
                << every::Describe(b);
    });
}

namespace {
class ScreenLayoutTest_AfterCollecting : public every::ScreenTest {};
}  // namespace

// The calendar's collect burst plays on over the menu for a moment after its panel has closed. A
// panel opened while it plays owns the screen all the same: nothing of the menu's canvas outside
// the panel is drawn above the panel's first layer, its dim.
TEST_F(ScreenLayoutTest_AfterCollecting, APanelOpenedWhileTheCollectBurstPlaysIsDrawnOverIt) {
    using T = every::ScreenTest;
    struct Later {
        const char* name;
        std::function<Object*(T&)> open;
    };
    const Later panels[] = {{"ShopBows",
                             [](T& t) {
                                 t.Menu()->ShowShop();
                                 return every::Obj(t.Menu()->shopPanel);
                             }},
                            {"Wheel",
                             [](T& t) {
                                 t.Menu()->ShowSpinMenu();
                                 return every::Obj(t.Menu()->spinMenu);
                             }},
                            {"Settings", [](T& t) {
                                 t.Menu()->ShowSettings();
                                 return every::Obj(t.Menu()->settingsMenu);
                             }}};
    for (const Later& later : panels) {
        const every::Screen screen{
            later.name, "MainMenu", true, [&later](T& t) {
                t.Menu()->dailyRewardMenu->SetActive(true);
                t.Step();
                t.Menu()->dailyRewardMenu->Get<DailyChallangeScript>()->CollectReward();
                t.Step(10);
                return later.open(t);
            }};
        ForEachCase(
            screen,
            [&](const Case& c) {
                const Object* burst = engine->Find("DailyCollectEffect");
                ASSERT_TRUE(burst && burst->activeInHierarchy()) << c.Name() << ": the burst no longer plays";
                const eng::Canvas* canvas = c.root->GetInParent<eng::Canvas>();
                const std::vector<eng::UIGraphic*> order = every::DrawingOrder(*engine);
                bool panelDrawn = false;
                for (const eng::UIGraphic* g : order) {
                    const Object* o = &g->object();
                    panelDrawn = panelDrawn || Under(o, c.root);
                    if (panelDrawn && !Under(o, c.root) && o->GetInParent<eng::Canvas>() == canvas)
                        ADD_FAILURE() << c.Name() << ": " << o->name << " is drawn above the panel's dim";
                }
            },
            {"local_en"});
    }
}

namespace {

class ScreenLayoutTest_Balance : public every::ScreenTest {};

Rect Union(const std::vector<Object*>& objects) {
    Rect u;
    bool any = false;
    for (Object* o : objects) {
        const Rect r = every::Drawn(o);
        if (!any) {
            u = r, any = true;
            continue;
        }
        const float x0 = std::min(u.x, r.x), y0 = std::min(u.y, r.y);
        const float x1 = std::max(u.x + u.w, r.x + r.w), y1 = std::max(u.y + u.h, r.y + r.h);
        u = {x0, y0, x1 - x0, y1 - y0};
    }
    return u;
}

// The shown elements among an object's direct children with these names.
std::vector<Object*> ShownChildren(Object* parent, std::initializer_list<const char*> names) {
    std::vector<Object*> out;
    for (Object* o : parent->children())
        for (const char* n : names)
            if (o->name == n && every::IsElement(o)) out.push_back(o);
    return out;
}

}  // namespace

// Cards and pills whose contents change keep them together, with no hole where something hides:
// the wheel's column in each of its states stands packed and centred on the wheel's height, a
// calendar tile's rewards stand centred under its day label, and a counter pill's icon and number
// stand centred in the pill as one group.
TEST_F(ScreenLayoutTest_Balance, ContentsThatChangeStayTogetherAndCentred) {
    using T = every::ScreenTest;
    // The free spin, the spin turning, its prize shown, and the wheel after Claim (the next spin
    // to pay for or watch a video for, with a video ready and without).
    enum State { Free, Turning, Won, ClaimedWithVideo, ClaimedWithoutVideo };
    auto wheel = [](State state) {
        return [=](T& t) {
            t.Menu()->ShowSpinMenu();
            if (state != Free) t.Wheel()->StartSpinning();
            if (state >= Won) {
                EXPECT_TRUE(t.StepUntilShown(t.Wheel()->claimButton, 1200)) << "the wheel did not stop";
            }
            if (state >= ClaimedWithVideo) {
                Ads::IHaveWW = state == ClaimedWithVideo;
                t.Wheel()->Claim();
            }
            return every::Obj(t.Menu()->spinMenu);
        };
    };
    const every::Screen wheels[] = {
        {"WheelFree", "MainMenu", true, wheel(Free)},
        {"WheelTurning", "MainMenu", true, wheel(Turning)},
        {"WheelWon", "MainMenu", true, wheel(Won)},
        {"WheelClaimedWithVideo", "MainMenu", true, wheel(ClaimedWithVideo)},
        {"WheelClaimedWithoutVideo", "MainMenu", true, wheel(ClaimedWithoutVideo)}};
    for (const every::Screen& s : wheels)
        ForEachCase(s,
                    [&](const Case& c) {
                        Object* card = c.root->FindDescendant("Card");
                        ASSERT_TRUE(card) << c.Name();
                        std::vector<Object*> column =
                            ShownChildren(card, {"SpinTimerPill", "StartSpinning", "Claim", "PayToSpin",
                                                 "WatchVideoToSpin", "Holdings"});
                        std::sort(column.begin(), column.end(),
                                  [](Object* a, Object* b) { return every::Drawn(a).y > every::Drawn(b).y; });
                        const float scale = card->GetInParent<eng::Canvas>()->ScaleFactor();
                        for (size_t i = 1; i < column.size(); ++i) {
                            const Rect above = every::Drawn(column[i - 1]), below = every::Drawn(column[i]);
                            EXPECT_LE(above.y - (below.y + below.h), 16 * scale + 1)
                                << c.Name() << ": a hole between " << column[i - 1]->name << " and "
                                << column[i]->name;
                        }
                        column.push_back(card->FindChild("JackpotLegend"));
                        const Rect wheelRect = card->FindChild("Wheel")->Get<eng::UIRect>()->ScreenRect();
                        const Rect all = Union(column);
                        EXPECT_NEAR(all.center().y, wheelRect.center().y, 2)
                            << c.Name() << ": the column is off the wheel's height";
                    },
                    {"local_en"});
    const every::Screen calendar{"Calendar", "MainMenu", true, [](T& t) {
                                     t.Menu()->dailyRewardMenu->SetActive(true);
                                     return every::Obj(t.Menu()->dailyRewardMenu);
                                 }};
    ForEachCase(
        calendar,
        [&](const Case& c) {
            for (int day = 0; day < 7; ++day) {
                Object* tile = c.root->FindDescendant("Day" + std::to_string(day));
                ASSERT_TRUE(tile) << c.Name();
                const Rect t = every::Drawn(tile);
                const Rect label = every::Drawn(tile->FindChild("DayDisplay"));
                const Rect rewards = Union(ShownChildren(tile, {"RewardIcon", "RewardAmount", "Checkmark"}));
                EXPECT_NEAR(rewards.center().x, t.center().x, 1.5f)
                    << c.Name() << ": Day" << day << "'s rewards";
                const float above = label.y - (rewards.y + rewards.h), below = rewards.y - t.y;
                EXPECT_LE(std::abs(above - below), 0.1f * t.h)
                    << c.Name() << ": Day" << day << "'s rewards stand " << above
                    << " px under its label and " << below << " px above its foot";
            }
        },
        {"local_en", "local_ar"});
    // A day's label keeps its number beside its word in every language ("GIORNO 7" on one line).
    ForEachCase(calendar, [&](const Case& c) {
        for (int day = 0; day < 7; ++day) {
            Object* label = c.root->FindDescendant("Day" + std::to_string(day))->FindChild("DayDisplay");
            ASSERT_TRUE(label) << c.Name();
            EXPECT_FALSE(label->Get<eng::UILabel>()->broken())
                << c.Name() << ": Day" << day << "'s label \"" << label->Get<eng::UILabel>()->text
                << "\" breaks onto two lines";
        }
    });
    const every::Screen menu{"Menu", "MainMenu", false, [](T& t) { return every::Obj(t.Menu()->mainMenu); }};
    ForEachCase(
        menu,
        [&](const Case& c) {
            for (const char* pill : {"Coins", "Best"}) {
                Object* p = c.root->FindChild(pill);
                ASSERT_TRUE(p) << c.Name();
                const Rect group =
                    Union(ShownChildren(p, {"CoinIcon", "CoinsDisplay", "StarIcon", "BestScoreDisplay"}));
                EXPECT_NEAR(group.center().x, every::Drawn(p).center().x, 1.5f)
                    << c.Name() << ": the " << pill << " pill's icon and number" << every::Describe(group);
            }
        },
        {"local_en", "local_ar"});
}

namespace {
class ScreenLayoutTest_PowerUps : public every::ScreenTest {};
class ScreenLayoutTest_Lines : public every::ScreenTest {};
}  // namespace

// Held free, the power-ups' tags show the language's word, the widest of them (ÜCRETSİZ) at the
// text floor; two neighbours keep a clear gap, at least two fifths of their words' size, so they
// read as three tags and not one band. Where the bar has room beyond the narrowest screen's (all
// but 4:3), the word is the menu's whole word, not the tag's short one (БЕСПЛ.).
TEST_F(ScreenLayoutTest_PowerUps, FreeTagsStandClearOfEachOther) {
    const every::Screen& free =
        *std::find_if(every::Screens().begin(), every::Screens().end(),
                      [](const every::Screen& s) { return s.name == std::string("MatchHudFree"); });
    ForEachCase(free, [&](const Case& c) {
        std::vector<Rect> tags;
        float size = 0;
        for (const char* button : {"BuyHealth", "BuyShield", "BuyFreeze"}) {
            Object* tag = c.root->FindDescendant(button)->FindChild("Price");
            ASSERT_TRUE(tag) << c.Name();
            tags.push_back(tag->Get<eng::UIRect>()->ScreenRect());
            const auto t = ShownText(tag->FindChild("FreeLabel"));
            if (!t) continue;
            size = std::max(size, t->size);
            if (c.size.w * 3 > c.size.h * 4 && c.language != "local_ar") {
                EXPECT_EQ(t->label->text, TextManager::GetText("FREE"))
                    << c.Name() << ": " << button << "'s tag";
            }
        }
        ASSERT_GT(size, 0) << c.Name() << ": no tag shows its word";
        std::sort(tags.begin(), tags.end(), [](const Rect& a, const Rect& b) { return a.x < b.x; });
        for (size_t i = 1; i < tags.size(); ++i)
            EXPECT_GE(tags[i].x - (tags[i - 1].x + tags[i - 1].w), 0.4f * size)
                << c.Name() << ": tags" << every::Describe(tags[i - 1]) << " and" << every::Describe(tags[i])
                << " with their words at " << size << " px";
    });
}

// The shop's free-coins button holds its caption on one line in every language, the longest
// (БЕСПЛАТНЫЕ МОНЕТЫ) at the text floor, instead of a word on each of two lines.
TEST_F(ScreenLayoutTest_Lines, TheShopsFreeCoinsCaptionKeepsToOneLine) {
    const every::Screen& shop =
        *std::find_if(every::Screens().begin(), every::Screens().end(),
                      [](const every::Screen& s) { return s.name == std::string("ShopBows"); });
    ForEachCase(shop, [&](const Case& c) {
        Object* button = c.root->FindDescendant("ChooseBetweenVideos");
        ASSERT_TRUE(button) << c.Name();
        const auto t = ShownText(button->FindChild("Caption"));
        ASSERT_TRUE(t) << c.Name() << ": the free-coins button shows no caption";
        EXPECT_FALSE(t->label->broken()) << c.Name() << ": \"" << t->label->text << "\" breaks";
    });
}

// The controls card's lines are as wide as the card allows, so Arabic's, the longest of which just
// failed to fit, each keep to one line instead of leaving a word alone on a second; a line that
// needs two in another language breaks them even, its last at least half as wide as its widest,
// instead of leaving a word or two under a full line.
TEST_F(ScreenLayoutTest_Lines, TheControlsCardsLinesLeaveNoWordAloneBelowAFullOne) {
    const every::Screen& controls =
        *std::find_if(every::Screens().begin(), every::Screens().end(),
                      [](const every::Screen& s) { return s.name == std::string("Controls"); });
    ForEachCase(controls, [&](const Case& c) {
        for (Object* o : every::Elements(c.root)) {
            if (o->name != "ControlsLine") continue;
            const auto t = ShownText(o);
            if (!t) continue;
            const std::string where = c.Name() + ": \"" + t->label->text + "\"";
            if (c.language == "local_ar") {
                EXPECT_FALSE(t->label->broken()) << where;
                continue;
            }
            if (!t->label->broken()) continue;
            const std::vector<std::string> lines = backend().Lines(t->label->text, t->size, t->label->bold,
                                                                   t->label->WrapWidth(t->box, t->scale));
            ASSERT_GE(lines.size(), 2u) << where;
            float widest = 0;
            for (const std::string& line : lines)
                widest = std::max(widest, backend().MeasureText(line, t->size, t->label->bold));
            EXPECT_GE(backend().MeasureText(lines.back(), t->size, t->label->bold), 0.5f * widest)
                << where << " ends on \"" << lines.back() << "\" under a line " << widest << " px wide";
        }
    });
}
