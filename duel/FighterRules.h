#pragma once
// What the player's archer and every enemy do alike: the screen band where a drag may start a
// draw, the short hit animations and the switch-off that ends them, the health bar, the last knock
// of a killed fighter and the fall of its bow.
#include <string>

#include "platform/Animation.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Render.h"

namespace fighter {

// A draw may start between these fractions of the screen height (clear of the HUD and the
// power-up buttons).
constexpr float kDrawBandBottom = 0.2f, kDrawBandTop = 0.77f;
// How long a hit animation plays before the owner's switch-off operation stops it.
constexpr float kHitAnimationSeconds = 0.5f;

// Switches a hit animator on, plays state from its start and has owner call disableOp (its named
// switch-off operation) after kHitAnimationSeconds.
void PlayHit(eng::Component& owner, eng::Animator& anim, const char* state, const char* disableOp);
void SwitchOff(eng::Animator& anim);

// The bar's fill: its width and colour for a health of 0..100.
void ShowHealth(eng::PictureRenderer& fillBar, int health, eng::Color color);

// Knocks the struck part of a killed fighter (its physics body) with the shot's force; a part
// without a body (or none) knocks "Body" instead, and says so in the log.
void DeathImpulse(eng::Object& fighter, eng::Vec2 force, const std::string& partName);

// The bow of a killed archer stops holding still and the arm that carried it hangs from the
// fighter's top node. An enemy's bow may have been removed already (bowRB then null).
void LetBowFall(eng::RigidBody* bowRB, eng::Object& bowHoldingArm, eng::Object& fighter);

}  // namespace fighter
