#pragma once
// The main menu's own pictures: icons for its buttons in the 2 x 2 box and stroke weight of the
// theme's icons, the shop's tab faces, the prize-wheel badge and the default player picture.
#include "platform/Render.h"

namespace menuart {

enum class MenuIcon { Gear, Trophy, Podium, Film, Grid, ThumbUp, Lock, Power, Door };

// Single-colour icons, tinted by the image colour like the theme's.
eng::PictureRef IconPicture(MenuIcon icon);
// A small prize wheel in its own colours, for the spin button.
eng::PictureRef WheelBadge();
// The picture shown for a player who is not signed in.
eng::PictureRef DefaultPlayerPicture();
// The shop's tab faces: the chosen tab and the other one.
eng::PictureRef TabPicture(bool active);
// A soft ray burst behind a featured item.
eng::PictureRef Glow(eng::Color c);

}  // namespace menuart
