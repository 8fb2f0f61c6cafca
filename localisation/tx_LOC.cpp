/*
 * Turns the text a scene wrote into a label into its lookup key, then on each enable replaces what
 * is shown with TextManager's text for that key.
 */
#include "localisation/tx_LOC.h"

#include <exception>
#include <stdexcept>

#include "localisation/TextManager.h"
#include "platform/ArabicShaper.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/UI.h"

namespace {
tx_LOC* AttachKey(eng::Object& o, const std::string& key) {
    auto* loc = o.Get<tx_LOC>();
    if (!loc) loc = o.Add<tx_LOC>();
    loc->STRING = key;
    return loc;
}
}  // namespace

// Call this while the label still shows its key: after a Refresh in another language, label->text
// is the translation and would become the key.
tx_LOC* tx_LOC::Attach(eng::UILabel* label) {
    return label ? AttachKey(label->object(), label->text) : nullptr;
}

tx_LOC* tx_LOC::Attach(eng::TextRenderer* text) {
    return text ? AttachKey(text->object(), text->text) : nullptr;
}

void tx_LOC::OnEnable() {
    Refresh();
}

void tx_LOC::Refresh() {
    if (!TextManager::setLng) return;
    try {
        std::string text = TextManager::GetText(STRING);
        if (TextManager::isArabic)
            text = eng::ShapeArabic(text, {.keepDiacritics = false, .easternDigits = true});
        if (auto* label = GetComponent<eng::UILabel>())
            label->text = std::move(text);
        else if (auto* world = GetComponent<eng::TextRenderer>())
            world->text = std::move(text);
        else
            throw std::runtime_error("no label on " + object().name + " for the key \"" + STRING + "\"");
    } catch (const std::exception& e) {
        // The throw above ends here, so an object with nothing to write to costs one log line.
        eng::Log::Line(e.what());
    }
}
