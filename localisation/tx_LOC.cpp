#include "localisation/tx_LOC.h"

#include <exception>
#include <stdexcept>

#include "localisation/TextManager.h"
#include "platform/ArabicShaper.h"
#include "platform/Log.h"
#include "platform/UI.h"

tx_LOC* tx_LOC::Attach(eng::UILabel* label) {
    if (!label) return nullptr;
    auto* loc = label->object().Add<tx_LOC>();
    loc->STRING = label->text;
    return loc;
}

void tx_LOC::OnEnable() {
    if (!TextManager::setLng) return;
    try {
        std::string text = TextManager::GetText(STRING);
        if (TextManager::isArabic)
            text = eng::ShapeArabic(text, {.keepDiacritics = false, .easternDigits = true});
        auto* label = GetComponent<eng::UILabel>();
        if (!label)
            throw std::runtime_error("no label on " + object().name + " for the key \"" + STRING + "\"");
        label->text = std::move(text);
    } catch (const std::exception& e) {
        eng::Log::Line(e.what());
    }
}
