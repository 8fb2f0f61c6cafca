#include "scenes/SaveNotice.h"

#include "localisation/TextManager.h"
#include "localisation/tx_LOC.h"
#include "platform/Engine.h"
#include "platform/Settings.h"
#include "scenes/Theme.h"

using namespace eng;

namespace {
constexpr float kStripHeight = 20;  // reference pixels
}  // namespace

SaveNotice* SaveNotice::EnsureExists(Engine& e) {
    if (Object* o = e.Find(kObjectName))
        if (auto* n = o->Get<SaveNotice>()) return n;
    // Above the match and the menu, below the desktop host's stand-in ads.
    Object* root = theme::MakeCanvas(e, kObjectName, 900);
    root->keepOnLoad = true;
    // A thin strip along the very top edge, clear of the menu's and the match's counters.
    UIPanel* pill = theme::Panel(e, root, "SaveNoticeBanner", {0.5f, 1}, {0, 0}, {0, kStripHeight},
                                 theme::kRed.WithAlpha(0.92f), 0);
    pill->raycastTarget = false;
    UIRect* strip = pill->object().Get<UIRect>();
    strip->anchorMin = {0, 1};
    strip->anchorMax = {1, 1};
    UILabel* text = theme::Label(e, &pill->object(), "SaveNoticeText", TextManager::GetText(kTextKey),
                                 {0.5f, 0.5f}, {0, 0}, {900, kStripHeight - 2}, kStripHeight - 4,
                                 theme::kCream, true, TextAlign::Center);
    // Shown long after it is built: the language of that moment is the one it must speak.
    tx_LOC::Attach(text)->STRING = kTextKey;
    pill->object().SetActive(false);
    auto* n = root->Add<SaveNotice>();
    n->banner = &pill->object();
    return n;
}

void SaveNotice::Update() {
    const double now = engine().time.unscaledTime;
    if (shownAt_ < 0) {
        if (engine().settings().CanSave()) return;
        shownAt_ = now;
        if (Object* b = banner.get()) b->SetActive(true);
        return;
    }
    if (now - shownAt_ >= kShowSeconds)
        if (Object* b = banner.get(); b && b->activeSelf()) b->SetActive(false);
}
