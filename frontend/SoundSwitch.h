#pragma once
// The sound switch that the menu and the match share: the stored "soundOn" (1 means muted), the
// button's picture and the sound player follow one another.
#include "platform/Object.h"
#include "platform/UI.h"

void ToggleStoredSound(const eng::Ref<eng::UIImage>& indicator, const eng::PictureRef& onSprite,
                       const eng::PictureRef& offSprite);
