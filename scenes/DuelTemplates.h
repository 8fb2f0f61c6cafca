#pragma once
// The duel's templates: the player's archer, the seven kinds of enemy, and every projectile.
// Each builds on the stick-figure rig and puts the duel's components on top of it.
#include "platform/Engine.h"
#include "platform/Render.h"
#include "scenes/Rig.h"

namespace duel {

// Shared materials of the bow string and of the player's arrow trail; the player's archer sets
// their colours from the equipped bow and arrow.
eng::Material& BowStringMaterial();
eng::Material& TrailMaterial();

eng::Template PlayerArcher();
eng::Template Enemy(art::Weapon weapon);
eng::Template PlayerArrow();
eng::Template EnemyProjectile(art::Weapon kind);

}  // namespace duel
