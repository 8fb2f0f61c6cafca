// The menu's smaller panels: settings, the rate prompt, the exit menu, the coins-short popup, and
// the intro splash of the first menu of a run.
#include "economy/Catalogue.h"
#include "economy/SaveKeys.h"
#include "economy/ShopPanelScript.h"
#include "frontend/UIControl.h"
#include "localisation/LanguageChoices.h"
#include "localisation/TextManager.h"
#include "platform/Settings.h"
#include "scenes/MenuArt.h"
#include "scenes/MenuPanels.h"
#include "scenes/Rig.h"
#include "scenes/Splash.h"
#include "scenes/Theme.h"
#include "services/Ads.h"

using namespace eng;
using namespace theme;

namespace {

// The choice of the language in use stands out; checked each time the settings panel opens, which
// a language switch also does.
class CurrentLanguageMark : public Component {
public:
    std::string file;
    void OnEnable() override {
        const bool current =
            engine().settings().GetString(SaveKeys::UsedLanguage, SaveKeys::UsedLanguageFallback) == file;
        ButtonStyle style = current ? Green() : Blue();
        if (auto* face = GetComponent<UIPanel>()) {
            face->color = style.face;
            face->gradientTop = style.faceTop;
        }
    }
};

Object* CardButton(Engine& e, Object* card, const std::string& name, Icon icon, const std::string& caption,
                   float x, float width, ButtonStyle style, std::function<void()> onClick) {
    Object* b = KeyedCaption(
        PillButton(e, card, name, icon, caption, {0.5f, 0}, {x, 30}, {width, 78}, style, std::move(onClick)));
    b->Get<UIRect>()->pivot = {0.5f, 0};
    return b;
}

// The rate and quit cards: a question and two answers, each answer wide enough to keep "PLUS
// TARD", "MÁS TARDE" and "MAIS TARDE" on one line.
constexpr float kAskCard = 680, kAskButton = 280, kAskApart = 155;

// A card's buttons side by side read as one row: one caption size, in the language's direction.
void OneRow(Object* card, std::initializer_list<Object*> buttons) {
    auto* row = card->Add<eng::UITextRow>();
    auto* order = card->Add<MirroredRow>();
    for (Object* b : buttons) {
        row->labels.push_back(b->FindChild("Caption")->Get<UILabel>());
        order->items.push_back(b->Get<UIRect>());
    }
}

UILabel* Text(Engine& e, Object* card, const std::string& name, const std::string& text, float y,
              float size = type::kButton, float width = 560) {
    UILabel* l = Keyed(Label(e, card, name, text, {0.5f, 1}, {0, y}, {width, 40}, size, kCream, false));
    return l;
}

// Every way to play, one line each, reached from the settings: opened over them and closed with
// them (the back key closes the settings, this card with them).
void ControlsCard(Engine& e, Object* settingsDim, Object* settingsCard, UIControl& ui) {
    // As wide as the safe area of the narrowest screen (4:3) allows, close control included.
    constexpr Vec2 kControlsCard{860, 560};
    Object* card = nullptr;
    Object* dim =
        Modal(e, settingsDim, "ControlsMenu", kControlsCard, "CONTROLS", nullptr, &card, kGreen, kGreenTop);
    Ref<Object> self(dim);
    Ref<UIControl> ref(&ui);
    menu::CloseButton(e, card, "HideControls", [self, ref] {
        if (UIControl* m = ref.get()) m->PlayClickSound();
        if (Object* d = self.get()) d->SetActive(false);
    });
    const char* lines[] = {"Mouse or finger: drag back from the enemy, let go to shoot",
                           "Keys: arrows or W A S D aim, Space shoots",
                           "Two players: W A S D and Left Shift, arrows and Right Shift",
                           "Gamepad: hold the right trigger or A, aim with the left stick, let go to shoot",
                           "Menus: arrows or d-pad move, Enter or A presses, Escape or B goes back"};
    // Each line as wide as the card but for a margin, so that a line that just fails to fit
    // (Arabic's pad line) leaves no word alone below it; one that needs two lines breaks them
    // even, so that no word stands alone under a full line ("loslassen", "shoot").
    float y = -96;
    for (const char* line : lines) {
        UILabel* l = Keyed(Label(e, card, "ControlsLine", line, {0.5f, 1}, {0, y}, {kControlsCard.x - 24, 80},
                                 type::kBody, kCream, false));
        l->object().Get<UIRect>()->pivot = {0.5f, 1};
        l->balanceLines = true;
        y -= 88;
    }
    // In the corner across from the close button, so it changes sides with it under Arabic.
    Object* show = RoundButton(e, settingsCard, "ShowControls", Icon::Target, {0, 1}, {16, -16}, 64, Green(),
                               [self, ref] {
                                   if (UIControl* m = ref.get()) m->PlayClickSound();
                                   if (Object* d = self.get()) d->SetActive(true);
                               });
    show->Add<MirroredRow>()->items = {show->Get<UIRect>()};
    dim->SetActive(false);
}

void SettingsPanel(Engine& e, Object* canvas, UIControl& ui) {
    Object* card = nullptr;
    Object* dim = Modal(e, canvas, "SettingsMenu", {700, 540}, "SETTINGS", nullptr, &card, kBlue, kBlueTop);
    menu::CloseButton(e, card, "HideSettings", menu::MenuClick(ui, &UIControl::HideSettings));
    Keyed(Label(e, card, "LanguageCaption", "LANGUAGE", {0.5f, 1}, {0, -72}, {600, 36}, type::kBody, kGold));
    // The language choices, three to a row, each named after its file.
    Object* languages = theme::Rect(e, card, "LanguageList", {0.5f, 1}, {0, -100}, {640, 240});
    const int columns = 3;
    int i = 0;
    auto* languageOrder = languages->Add<MirroredRow>();  // each row of three read in order
    for (const auto& choice : LanguageChoices::kChoices) {
        const float x = (i % columns - 1) * 214.0f, y = 80 - (i / columns) * 80.0f;
        const std::string file = choice.file;
        Ref<UIControl> ref(&ui);
        Object* b = PillButton(e, languages, file, Icon::Star, choice.name, {0.5f, 0.5f}, {x, y}, {200, 66},
                               Blue(), [ref, file] {
                                   if (UIControl* m = ref.get()) m->PlayClickSound();
                                   TextManager::SetLanguage(file);
                               });
        b->Get<UIRect>()->pivot = {0.5f, 0.5f};
        b->FindChild("Icon")->SetActive(false);
        b->FindChild("Caption")->Get<UIRect>()->anchoredPosition = {0, 0};
        b->FindChild("Caption")->Get<UIRect>()->sizeDelta = {180, 66};
        b->Add<CurrentLanguageMark>()->file = file;
        languageOrder->items.push_back(b->Get<UIRect>());
        ++i;
    }
    struct Button {
        const char* name;
        Icon icon;
        const char* caption;
        ButtonStyle style;
        void (UIControl::*op)();
    };
    const Button buttons[] = {{"MoreGames", Icon::Grid, "GAMES", Green(), &UIControl::MoreGames},
                              {"PrivacyPolicy", Icon::Lock, "PRIVACY", Blue(), &UIControl::PrivacyPolicy},
                              {"Reset", Icon::Power, "RESTART", Orange(), &UIControl::Reset},
                              {"QuitApp", Icon::Door, "QUIT", Red(), &UIControl::QuitApp}};
    // Two rows of two, wide enough for the longest of the nine languages' words at a readable
    // size; the four captions share one size.
    auto* row = card->Add<eng::UITextRow>();
    auto* order = card->Add<MirroredRow>();
    for (int i = 0; i < 4; ++i) {
        const Button& b = buttons[i];
        Object* o = CardButton(e, card, b.name, b.icon, b.caption, (i % 2 - 0.5f) * 316, 300, b.style,
                               menu::MenuClick(ui, b.op));
        o->Get<UIRect>()->anchoredPosition.y = i < 2 ? 98 : 24;
        o->Get<UIRect>()->sizeDelta = {300, 64};
        auto* caption = o->FindChild("Caption")->Get<UILabel>();
        caption->fontSize = type::kBody;
        caption->object().Get<UIRect>()->sizeDelta.y = 64;
        row->labels.push_back(caption);
        order->items.push_back(o->Get<UIRect>());
    }
    ControlsCard(e, dim, card, ui);
    dim->SetActive(false);
    ui.settingsMenu = dim;
}

void RateMenu(Engine& e, Object* canvas, UIControl& ui) {
    Object* card = nullptr;
    Object* dim = Modal(e, canvas, "RateMenu", {kAskCard, 400}, "RATE US", nullptr, &card, kRed, kRedTop);
    // Five stars, the first where a line of the language starts: on the right under Arabic.
    auto* stars = card->Add<MirroredRow>();
    for (int i = 0; i < 5; ++i)
        stars->items.push_back(Image(e, card, "Star" + std::to_string(i + 1), IconPicture(Icon::Star),
                                     {0.5f, 1}, {(i - 2) * 76.0f, -106}, {66, 66}, kGold)
                                   ->object()
                                   .Get<UIRect>());
    // The line stands midway between the stars and the buttons, clear of both.
    Text(e, card, "Text", "Enjoying the duel? A rating helps a lot!", -192, type::kButton, kAskCard - 60);
    OneRow(card, {CardButton(e, card, "Rate", Icon::Star, "RATE", -kAskApart, kAskButton, Green(),
                             menu::MenuClick(ui, &UIControl::Rate)),
                  CardButton(e, card, "HideRateMenu", Icon::Clock, "LATER", kAskApart, kAskButton, Blue(),
                             menu::MenuClick(ui, &UIControl::HideRateMenu))});
    dim->SetActive(false);
    ui.rateMenu = dim;
}

void ExitMenu(Engine& e, Object* canvas, UIControl& ui) {
    Object* card = nullptr;
    Object* dim = Modal(e, canvas, "ExitMenu", {kAskCard, 360}, "QUIT?", nullptr, &card, kRed, kRedTop);
    Text(e, card, "Text", "Leave the battlefield for now?", -110, type::kButton, kAskCard - 60);
    OneRow(card, {CardButton(e, card, "QuitApp", Icon::Door, "QUIT", -kAskApart, kAskButton, Red(),
                             menu::MenuClick(ui, &UIControl::QuitApp)),
                  CardButton(e, card, "HideExitMenu", Icon::Play, "STAY", kAskApart, kAskButton, Green(),
                             menu::MenuClick(ui, &UIControl::HideExitMenu))});
    dim->SetActive(false);
    ui.exitMenu = dim;
}

// The coins-short card is as tall as what it offers: without a video to watch it ends below its
// line of text instead of holding an empty half. On the video button, so the card has its size
// the moment the button shows or goes, before anything is drawn or tapped.
class CardFitsOffer : public Component {
public:
    Ref<UIRect> card;
    float withOffer = 0, without = 0;
    void OnEnable() override { Fit(withOffer); }
    void OnDisable() override { Fit(without); }

private:
    void Fit(float h) {
        if (UIRect* r = card.get()) r->sizeDelta.y = h;
    }
};

// The coins-short card's video offer, on the card: whoever opens it (the shop or the prize wheel),
// it opens with the video as it stands, not as it was left, and follows the video's readiness
// while it shows.
class CardFollowsVideo : public Component {
public:
    Ref<Object> video;
    void OnEnable() override {
        Follow();
        Ads::VideoReadyChanged.Add(this, kListener, [this] { Follow(); });
    }
    void OnDisable() override { Ads::VideoReadyChanged.Remove(this, kListener); }

private:
    static constexpr const char* kListener = "FollowVideoReady";
    void Follow() { SetActive(video, Ads::VideoReady()); }
};

// Opened by the shop and by the prize wheel. Its video pays through the shop while the shop is
// open (the shop's placement pays only then) and through the menu otherwise.
void NoEnoughCoins(Engine& e, Object* canvas, UIControl& ui) {
    Object* card = nullptr;
    Object* dim = Modal(e, canvas, "NoEnoughCoins", {640, 420}, "NOT ENOUGH COINS", nullptr, &card);
    menu::CloseButton(e, card, "HideNoEnoughCoins", menu::MenuClick(ui, &UIControl::HideNoEnoughCoins));
    Image(e, card, "Coin", IconPicture(Icon::Coin), {0.5f, 1}, {-40, -104}, {84, 84});
    Image(e, card, "Coin", IconPicture(Icon::Coin), {0.5f, 1}, {30, -96}, {70, 70});
    // How many coins the purchase lacks, set by whoever opens the card, then how to earn them.
    UILabel* missing = Label(e, card, "Missing", "", {0.5f, 1}, {0, -194}, {560, 40}, type::kButton, kGold);
    missing->outline = kInk.WithAlpha(0.6f);  // clear of the coins above
    ui.coinsMissingText = missing;
    Text(e, card, "Text", "Win duels to earn more coins.", -238, 26);
    Ref<UIControl> ref(&ui);
    Object* video = CardButton(e, card, "WatchVideo", Icon::Film, "+200 COINS", 0, 300, Green(), [ref] {
        UIControl* m = ref.get();
        if (!m) return;
        m->PlayClickSound();
        m->HideNoEnoughCoins();
        ShopPanelScript* shop = m->shopPanel ? m->shopPanel->Get<ShopPanelScript>() : nullptr;
        if (shop && shop->isActiveAndEnabled())
            shop->WatchVideo();
        else
            m->WatchVideo();
    });
    Text(e, video, "Offer", "Or watch a short video:", 48, 24)->object().Get<UIRect>()->pivot = {0.5f, 0};
    video->SetActive(false);
    auto* fit = video->Add<CardFitsOffer>();
    fit->card = card->Get<UIRect>();
    fit->withOffer = 484;
    fit->without = 318;
    card->Get<UIRect>()->sizeDelta.y = fit->without;
    dim->Add<CardFollowsVideo>()->video = video;
    dim->SetActive(false);
    ui.noEnoughCoins = dim;
    if (ShopPanelScript* shop = ui.shopPanel ? ui.shopPanel->Get<ShopPanelScript>() : nullptr) {
        shop->noEnoughCoinsPopup = dim;
        shop->watchVideoButtonNEC = video;
    }
}

}  // namespace

namespace menu {

void BuildMenuPopups(Engine& e, Object* canvas, UIControl& ui) {
    SettingsPanel(e, canvas, ui);
    RateMenu(e, canvas, ui);
    ExitMenu(e, canvas, ui);
    NoEnoughCoins(e, canvas, ui);
}

void BuildIntroSplash(Engine& e, Object* canvas, UIControl& ui) {
    // The loading screen's splash, in place to the pixel, so that the hand-over shows no jump.
    splash::Splash screen = splash::Build(e, canvas, "FakeIntroSplash");
    Object* splash = screen.root;
    ui.loadingProgress = screen.progress;
    Object* cont =
        PillButton(e, splash, "ContinueFromIntro", Icon::Play, "CONTINUE", {0.5f, 0.5f},
                   {0, splash::kControlY}, {340, 90}, Green(), MenuClick(ui, &UIControl::ContinueFromIntro));
    KeyedCaption(cont);
    cont->SetActive(false);
    ui.ContinueBtn = cont;
    splash->SetActive(false);
    ui.FakeIntroSplash = splash;
}

}  // namespace menu
