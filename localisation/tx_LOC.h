#pragma once
// A label that carries a text key: each time it becomes visible it shows the key's text in the
// loaded language (Arabic shaped for right-to-left display). Before any language is loaded it
// keeps the text the scene gave it.
#include <string>

#include "platform/Object.h"

namespace eng {
class UILabel;
class TextRenderer;
}  // namespace eng

class tx_LOC : public eng::Component {
public:
    std::string STRING;  // the text key

    // Gives a scene label its key: the text the scene wrote into it, which is the English text.
    // A label that has a key already keeps its one component, with the key updated.
    static tx_LOC* Attach(eng::UILabel* label);
    // The same for text drawn in the world (the headshot text, the tutorial hint).
    static tx_LOC* Attach(eng::TextRenderer* text);

    void OnEnable() override;
    // Shows the key's text now, as becoming visible does (after the key changed).
    void Refresh();
};
