#pragma once
// Every picture of the duel that is not part of a fighter's body: bows, arrows, thrown weapons,
// platforms, power-ups, effects, the tutorial hint and the backdrop. Clean vector shapes in a
// small palette (scenes/Palette.h); pictures are built once and shared.
#include <string>
#include <vector>

#include "duel/EnemySpawner.h"
#include "duel/WeaponKinds.h"
#include "platform/Object.h"
#include "platform/Render.h"

namespace art {

// The art draws each kind of weapon by its art id in the duel's table of kinds.
using Weapon = WeaponKind;

// Placement numbers shared by the scene builders.
// Fighters are authored at scale 1 and placed at this scale, their hips kRootAbovePlatform above the
// centre of the platform they stand on.
constexpr float kFighterScale = EnemySpawner::kEnemyScale;
constexpr float kRootAbovePlatform = EnemySpawner::kPlayerOffsetOnPlatform.y;
// Sorting orders: the backdrop uses -100..-90, fighters kFighter..kFighter+9.
constexpr int kOrderPlatform = 0;
constexpr int kOrderFighter = 10;
constexpr int kOrderProjectile = 20;  // in front of the fighters, so a nocked arrow shows
constexpr int kOrderEffect = 30;      // burst, ice, collectables
constexpr int kOrderHint = 40;        // tutorial hand and dots

// String ends shared by every bow (grip at the origin), and the string's middle at rest: the
// bow node's string reference nodes sit on them.
constexpr eng::Vec2 kStringTop{-0.62f, 1.45f};
constexpr eng::Vec2 kStringBottom{-0.62f, -1.45f};
constexpr eng::Vec2 kStringRest{-0.62f, 0};

// The outline of a star of `points` spikes around c (spikes, shuriken, sparkles).
std::vector<eng::Vec2> StarPoints(eng::Vec2 c, float outer, float inner, int points, float rotDeg);

// Pictures. Bows and arrows: one each per item of the shop catalogue (economy/Catalogue.h), indexed
// like it; an index outside it draws the nearest item. Bows are drawn in the
// fighter's units (they live on the bow node), everything else in world units at scale 1.
// A bow's grip is at its origin and every bow puts its string ends at the same two points.
eng::PictureRef BowPicture(int index);
// The enemy archers' bow: the longbow's wood with a leather grip banded in their red.
eng::PictureRef EnemyBowPicture();
constexpr float kArrowLength = 0.8f;
// Tip at +x, length 0.8 world units at scale 1; the origin is the nock (the arrow sits on the
// string there), so the trail streams from the arrow's tail.
eng::PictureRef ArrowPicture(int index);
// Tip at -x (enemies shoot to the left). Arrows have their nock at the origin like the player's;
// the thrown weapons are held at their origin: the middle of a spear, the grip of an axe, knife
// or mace, the centre of a bomb or shuriken.
eng::PictureRef EnemyProjectilePicture(Weapon kind);
// Where a projectile picture reaches, in its own units: a trigger box of this size and centre
// covers the visible weapon.
struct Extent {
    eng::Vec2 min, max;
    eng::Vec2 size() const { return max - min; }
    eng::Vec2 center() const { return (min + max) * 0.5f; }
};
Extent ArrowExtent();
Extent EnemyProjectileExtent(Weapon kind);
// One per catalogue index: bow string by bow index, trail by arrow index.
std::vector<eng::Color> WeaponColors();
eng::PictureRef PlatformPicture(eng::Vec2 size);
eng::PictureRef ObstaclePicture(eng::Vec2 size);
// A token of radius kCollectableRadius centred on the origin.
constexpr float kCollectableRadius = 0.45f;
eng::PictureRef CollectablePicture(const std::string& kind);  // "Health", "Shield", "Freeze"
// The energy shield, kShieldSize in world units centred on the origin (the player's shield node
// undoes the fighter's scale).
constexpr eng::Vec2 kShieldSize{0.55f, 2.7f};
eng::PictureRef ShieldPicture();
// Frost that encases a frozen enemy: centred on the fighter's hips, so an object at the enemy
// platform's centre + (0, kRootAbovePlatform) covers the whole figure.
eng::PictureRef IcePicture();
eng::PictureRef BombBurstPicture();  // about 1.8 across, centred
eng::PictureRef HandPicture();       // the tutorial hand: the fingertip is at the origin
eng::PictureRef DotPicture();        // a trajectory dot
// The background: sky gradient, far hills, ground; drawn behind everything (sortingOrder -100).
void BuildBackdrop(eng::Engine& e, float worldHeight, float aspect);

}  // namespace art
