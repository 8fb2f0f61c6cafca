#include "scenes/Splash.h"

#include "economy/Catalogue.h"
#include "scenes/Art.h"
#include "scenes/Theme.h"

using namespace eng;
using namespace theme;

namespace splash {

Splash Build(Engine& e, Object* parent, const std::string& name) {
    Object* root = e.CreateObject(name, parent);
    root->Add<UIRect>()->Stretch();
    auto* back = root->Add<UIPanel>();
    back->cornerRadius = 0;
    back->color = Color::Hex(0x16243a);
    back->gradientTop = Color::Hex(0x2c4a7a);

    UILabel* title = Label(e, root, "Title", "VARNHOLT", {0.5f, 0.5f}, {0, 176}, {900, 140}, type::kHero);
    title->outline = kInk;
    Keyed(Label(e, root, "Caption", "ARCHERY DUEL", {0.5f, 0.5f}, {0, 84}, {500, 44}, type::kButton, kGold));
    // The first and the last bow of the shop, side by side under the title.
    for (int i : {0, kBowCount - 1}) {
        UIImage* b = Image(e, root, "Bow", art::BowPicture(i), {0.5f, 0.5f}, {i == 0 ? -56.0f : 56.0f, -34},
                           {80, 170}, Color(1, 1, 1));
        b->pictureSize = {1.6f, 4.0f};
    }
    // The bar: a dark track in a light frame, and a gold fill with the same round ends inside it,
    // growing the way the language reads.
    UIPanel* track = Panel(e, root, "ProgressTrack", {0.5f, 0.5f}, {0, -156}, {600, 34}, kCardEdge, 17);
    track->outline = kCream.WithAlpha(0.6f);
    track->outlineWidth = 3;
    track->raycastTarget = false;
    Object* fill = e.CreateObject("Progress", &track->object());
    fill->Add<UIRect>()->Stretch(5);
    auto* fillImg = fill->Add<UIImage>();
    fillImg->color = kGold;
    fillImg->fillMethod = UIImage::Fill::Horizontal;
    fillImg->fillAmount = 0;
    fillImg->cornerRadius = 12;
    fillImg->fillsInReadingOrder = true;
    fillImg->raycastTarget = false;
    return {root, fillImg};
}

}  // namespace splash
