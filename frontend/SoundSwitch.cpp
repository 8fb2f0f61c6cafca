/*
 * Flips the stored mute flag, then sets the button's picture and the sound player to match, each
 * only if present. Any stored value other than 0 counts as muted, so that branch writes 0 and
 * turns sound on.
 */
#include "frontend/SoundSwitch.h"

#include "economy/SaveKeys.h"
#include "economy/SavedValues.h"
#include "frontend/AudioManager.h"
#include "platform/Engine.h"
#include "platform/Settings.h"

void ToggleStoredSound(const eng::Ref<eng::UIImage>& indicator, const eng::PictureRef& onSprite,
                       const eng::PictureRef& offSprite) {
    eng::Settings& store = eng::Engine::Get().settings();
    if (SavedValues::ReadInt(store, SaveKeys::soundOn, SaveKeys::soundOnDefault) != 0) {
        store.SetInt(SaveKeys::soundOn, 0);
        if (auto* img = indicator.get()) img->picture = onSprite;
        if (AudioManager::Instance) AudioManager::Instance->EnableAudio();
    } else {
        store.SetInt(SaveKeys::soundOn, 1);
        if (auto* img = indicator.get()) img->picture = offSprite;
        if (AudioManager::Instance) AudioManager::Instance->MuteAudio();
    }
    // Written out at once, so the choice does not wait for a later flush.
    store.Flush();
}
