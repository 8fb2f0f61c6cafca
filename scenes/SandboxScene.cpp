// A small scene that shows the engine at work: bodies falling on a platform, a trigger that
// lights up, text in Latin and Arabic, and a button that drops another crate.
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/UI.h"
#include "scenes/Scenes.h"
#include "scenes/Theme.h"

using namespace eng;

namespace {

// Corners lie half the size either side of the origin, so the picture covers a BoxCollider of the
// same size on the same object. The lighter face is inset 0.06 on each side: a 0.9 box runs to
// 0.45 and its face to 0.39. A side of 0.12 or less would leave no face.
PictureRef BoxPicture(Vec2 size, Color c) {
    auto p = std::make_shared<Picture>();
    Vec2 h = size * 0.5f;
    p->Box({-h.x, -h.y}, {h.x, h.y}, 0.06f, c);
    p->Box({-h.x + 0.06f, -h.y + 0.06f}, {h.x - 0.06f, h.y - 0.06f}, 0.04f, Lerp(c, Color(1, 1, 1), 0.2f));
    return p;
}

// Keeps a count rather than a flag, so with two bodies inside, the first to leave calls Set(1) and
// the lamp stays lit until the second has gone.
class TriggerLamp : public Component {
public:
    PictureRenderer* lamp = nullptr;
    UILabel* label = nullptr;
    int inside = 0;
    void OnTriggerEnter(Collider&) override { Set(++inside); }
    void OnTriggerExit(Collider&) override { Set(--inside); }
    // Only paints the state for n and leaves the count alone; either pointer may be null.
    void Set(int n) {
        if (lamp) lamp->color = n > 0 ? Color::Hex(0xffd54a, 0.8f) : Color::Hex(0x4a90d9, 0.35f);
        if (label) label->text = n > 0 ? "Trigger: something inside" : "Trigger: empty";
    }
};

void Crate(Engine& e, Vec2 at, float angle) {
    Object* o = e.CreateObject("Crate");
    o->SetLocalPosition(at);
    o->SetLocalRotation(angle);
    auto* rb = o->Add<RigidBody>();
    rb->mass = 2;
    auto* box = o->Add<BoxCollider>();
    // Must match the size given to BoxPicture below, or the crate collides where it isn't drawn.
    box->size = {0.9f, 0.9f};
    auto* r = o->Add<PictureRenderer>();
    r->picture = BoxPicture({0.9f, 0.9f}, Color::Hex(0xb5793a));
    r->sortingOrder = 2;
}

void Ball(Engine& e, Vec2 at) {
    Object* o = e.CreateObject("Ball");
    o->SetLocalPosition(at);
    auto* rb = o->Add<RigidBody>();
    rb->mass = 1;
    auto* c = o->Add<CircleCollider>();
    c->radius = 0.4f;
    c->restitution = 0.5f;
    auto* r = o->Add<PictureRenderer>();
    auto pic = std::make_shared<Picture>();
    // The first disc has the collider's radius; the pale highlight reaches about 0.27 from the
    // centre, well within it.
    pic->Disc({0, 0}, 0.4f, Color::Hex(0xd94a4a)).Disc({-0.12f, 0.12f}, 0.1f, Color(1, 1, 1, 0.5f));
    r->picture = pic;
    r->sortingOrder = 2;
}

void BuildSandbox(Engine& e) {
    Object* cam = e.CreateObject("Main Camera");
    cam->Add<Camera>()->background = Color::Hex(0x9fd3f0);

    Object* ground = e.CreateObject("Ground");
    // One unit thick, so its top is at -4, which is also the bottom edge of the 3 x 3 trigger
    // below.
    ground->SetLocalPosition({0, -4.5f});
    ground->Add<BoxCollider>()->size = {14, 1};
    ground->Add<PictureRenderer>()->picture = BoxPicture({14, 1}, Color::Hex(0x7d8a96));

    Object* trig = e.CreateObject("Trigger");
    trig->SetLocalPosition({3, -2.5f});
    auto* tc = trig->Add<BoxCollider>();
    tc->size = {3, 3};
    tc->isTrigger = true;
    auto* lamp = trig->Add<PictureRenderer>();
    auto lampPic = std::make_shared<Picture>();
    // Drawn in white because TriggerLamp::Set supplies the colour through the renderer.
    lampPic->Box({-1.5f, -1.5f}, {1.5f, 1.5f}, 0.2f, Color(1, 1, 1));
    lamp->picture = lampPic;
    lamp->sortingOrder = 1;

    // A rising staircase from (-4, 1) to (2.5, 5.5), the last crate turned by 85. The 1.3 step
    // exceeds a crate's diagonal of about 1.27, so none overlap at any angle.
    for (int i = 0; i < 6; ++i) Crate(e, {-4.0f + i * 1.3f, 1.0f + i * 0.9f}, i * 17.0f);
    for (int i = 0; i < 3; ++i) Ball(e, {-2.5f + i * 2.5f, 4.5f});

    Object* canvas = e.CreateObject("Canvas");
    canvas->Add<Canvas>();
    auto* title = e.CreateObject("Title", canvas);
    title->Add<UIRect>()->Anchor({0.5f, 1}, {0, -60}, {900, 70});
    auto* tl = title->Add<UILabel>();
    tl->text = "Engine sandbox";
    tl->fontSize = theme::type::kTitle;
    tl->bold = true;
    tl->color = Color::Hex(0x1d3557);
    auto* ar = e.CreateObject("ArabicText", canvas);
    ar->Add<UIRect>()->Anchor({0.5f, 1}, {0, -125}, {900, 60});
    auto* al = ar->Add<UILabel>();
    al->text = "مرحبا بالعالم 123";
    al->fontSize = theme::type::kHeading;
    al->color = Color::Hex(0x1d3557);
    auto* state = e.CreateObject("TriggerState", canvas);
    state->Add<UIRect>()->Anchor({0, 1}, {40, -190}, {600, 40});
    auto* sl = state->Add<UILabel>();
    sl->fontSize = theme::type::kButton;
    sl->align = TextAlign::Left;
    sl->color = Color::Hex(0x1d3557);

    auto* btn = e.CreateObject("DropCrate", canvas);
    btn->Add<UIRect>()->Anchor({1, 0}, {-40, 40}, {260, 90});
    auto* bp = btn->Add<UIPanel>();
    bp->color = Color::Hex(0xf4a261);
    bp->gradientTop = Color::Hex(0xf6b27d);
    bp->cornerRadius = 24;
    bp->shadow = Color(0, 0, 0, 0.25f);
    auto* bl = e.CreateObject("Label", btn);
    bl->Add<UIRect>()->Stretch();
    auto* blt = bl->Add<UILabel>();
    blt->text = "Drop crate";
    blt->fontSize = theme::type::kButton;
    blt->bold = true;
    blt->color = Color(1, 1, 1);
    // Holds the engine by reference, so the engine must outlive the button. With x within 5 of the
    // middle, a crate starts wholly above the platform, which reaches 7 each way.
    btn->Add<UIButton>()->onClick = [&e] {
        // Two draws, one statement each: the order of a call's arguments is the compiler's choice.
        float x = e.random.Range(-5.0f, 5.0f);
        float angle = e.random.Range(0.0f, 90.0f);
        Crate(e, {x, 5}, angle);
    };

    // Added last because it needs the label made above. Set(0) gives the lamp its dim colour and
    // the label its first text, which would otherwise wait for something to enter.
    auto* lampComp = trig->Add<TriggerLamp>();
    lampComp->lamp = lamp;
    lampComp->label = sl;
    lampComp->Set(0);
}

}  // namespace

// Hands over the function without calling it, so no objects are made here.
void RegisterSandboxScene(Engine& engine) {
    engine.RegisterScene("Sandbox", BuildSandbox);
}
