#pragma once
// The main menu's own pictures: the shop's tab faces, the prize-wheel badge and the default player
// picture (its buttons' icons are the theme's, theme::Icon).
#include "platform/Render.h"

namespace menuart {

// A small prize wheel in its own colours, for the spin button.
eng::PictureRef WheelBadge();
// The picture shown for a player who is not signed in.
eng::PictureRef DefaultPlayerPicture();
// The shop's tab faces: the chosen tab and the other one.
eng::PictureRef TabPicture(bool active);
// A soft ray burst behind a featured item.
eng::PictureRef Glow(eng::Color c);

}  // namespace menuart
