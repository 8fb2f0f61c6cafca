#pragma once
// The splash the game opens on: the loading screen of the start-up scene and the intro splash of
// the first menu are built by this one builder, so the hand-over from one to the other shows the
// same title, art and bar in the same places.
#include <string>

#include "platform/Engine.h"
#include "platform/UI.h"

namespace splash {

// Where the control under the bar (the loading line, the continue button) sits, reference pixels
// from the screen's centre: a button there keeps a gap of a third of its height under the bar.
constexpr float kControlY = -250;

struct Splash {
    eng::Object* root;       // stretched over its parent, drawing the backdrop
    eng::UIImage* progress;  // the bar's fill, from 0 to 1
};

// Builds the splash over the whole of parent, named name.
Splash Build(eng::Engine& e, eng::Object* parent, const std::string& name);

}  // namespace splash
