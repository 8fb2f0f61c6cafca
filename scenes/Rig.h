#pragma once
// The look of the duel as scene data: stick-figure fighters with their bones, colliders, ragdoll
// joints and animations, and every picture the duel shows. Templates in scenes/ put the game's
// components on top of these trees.
#include <string>
#include <vector>

#include "platform/Animation.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Render.h"

namespace art {

// Collision layers of the duel (category bits). A fighter's own projectiles never touch the
// fighter's side, and the player's arrows fly through the player's own shield.
enum Layer : unsigned short {
    kWorld = 1 << 0,             // ground, walls, platforms, obstacle, dropped bows
    kPlayerBody = 1 << 1,        // body parts tagged "Player"
    kEnemyBody = 1 << 2,         // body parts tagged "Enemy"
    kPlayerProjectile = 1 << 3,  // the left player's arrows
    kEnemyProjectile = 1 << 4,   // enemy arrows and thrown weapons (and the right-hand player's)
    kCollectable = 1 << 5,
    kShield = 1 << 6,
};
unsigned short MaskFor(Layer category);

enum class Side { Player, Enemy };
enum class Weapon { Bow, Spear, Axe, Knife, Bomb, Shuriken, Mace };

// Placement numbers shared by the scene builders.
constexpr float kFighterScale = 0.375f;      // fighters are authored at scale 1 and placed at this scale
constexpr float kRootAbovePlatform = 1.47f;  // hips above the centre of the platform they stand on
// Sorting orders: the backdrop uses -100..-90, fighters kFighter..kFighter+9.
constexpr int kOrderPlatform = 0;
constexpr int kOrderFighter = 10;
constexpr int kOrderProjectile = 20;  // in front of the fighters, so a nocked arrow shows
constexpr int kOrderEffect = 30;      // burst, ice, collectables
constexpr int kOrderHint = 40;        // tutorial hand and dots

// What a built fighter consists of. Names in quotes are the objects' names.
struct FighterRig {
    eng::Object* root = nullptr;        // the fighter's top object: dynamic box standing on its feet
    eng::Object* body = nullptr;        // "Body": torso, physics body (the ragdoll's core)
    eng::Object* head = nullptr;        // "Head"
    eng::Object* legFront = nullptr;    // "leg"
    eng::Object* legBack = nullptr;     // "LegB" on the player, "leg" on enemies
    eng::Object* armBow = nullptr;      // the arm that holds the bow or weapon (turned with the aim)
    eng::Object* armDraw = nullptr;     // the other arm (draw pose)
    eng::Object* forearmBow = nullptr;  // elbow joints: children of the two arms
    eng::Object* forearmDraw = nullptr;
    // Bow users.
    eng::Object* bow = nullptr;        // the bow node: turns with the aim; first child is its picture
    eng::Object* stringTop = nullptr;  // string reference nodes: top tip, middle at rest, bottom tip
    eng::Object* stringMid = nullptr;
    eng::Object* stringBottom = nullptr;
    eng::Object* grip = nullptr;    // arrowSpawnPoint: where the pull is measured from
    eng::Object* finger = nullptr;  // the drawing hand: layer 1 of the animator carries it back with the pull
    eng::LineRenderer* bowString = nullptr;    // three points, on the bow node
    eng::RigidBody* bowBody = nullptr;         // kinematic and not simulated while held
    eng::EdgeCollider* bowCollider = nullptr;  // off while held
    // Throwers.
    eng::Object* thrower = nullptr;     // the thrower node: turns with the aim
    eng::Object* weaponHold = nullptr;  // spearPos: where the raised weapon is held
    // Health bar above the head: the bar and its fill (a picture whose parent is the bar).
    eng::Object* healthBar = nullptr;
    eng::Object* healthFill = nullptr;
    eng::PictureRenderer* healthFillRenderer = nullptr;
    // Animation: the whole-body animator (layer 0 idle, layer 1 draw pose or raise pose) and two
    // small hit animators with states "legHitAnim" and "bodyhitAnim".
    eng::Animator* animator = nullptr;
    eng::Animator* legHitAnimator = nullptr;
    eng::Animator* bodyHitAnimator = nullptr;
    // The player's shield (hidden), in front of the archer.
    eng::Object* shield = nullptr;
    // Every limb body of the ragdoll (kinematic while alive), the torso first.
    std::vector<eng::RigidBody*> limbs;
};

// Keeps the drawing hand of an archer on the finger node whatever the aim and the pull: a two-bone
// reach of the drawing arm, with the elbow kept below the arrow. It stands still while the
// fighter's animator is off (the ragdoll) or the arm is no longer kinematic.
class DrawArmReach : public eng::Component {
public:
    // References, not pointers: a dead enemy's bow (which holds target, rest and aimFrame) is
    // removed before its body.
    eng::Ref<eng::Object> upper;     // the drawing arm, a child of "Body", drawn along +x
    eng::Ref<eng::Object> forearm;   // its child at (upperLength, 0), drawn along +x
    eng::Ref<eng::Object> target;    // the finger node
    eng::Ref<eng::Object> rest;      // the string's middle at rest: held until the finger passes it
    eng::Ref<eng::Object> aimFrame;  // the bow node: its up side is where the elbow must not go
    eng::Ref<eng::Animator> animator;
    float upperLength = 1, forearmLength = 1;
    void Solve();
    void LateUpdate() override { Solve(); }
};

struct FighterLook {
    Side side = Side::Player;
    Weapon weapon = Weapon::Bow;
    eng::Color skin = eng::Color::Hex(0x2b2d42);    // limb colour
    eng::Color accent = eng::Color::Hex(0x3a86ff);  // headband, belt
};

// Builds a fighter under root (root at the hips, authored facing right, sized for scale 0.375).
// Tags body parts "Player" or "Enemy" by side and puts their colliders in that side's layer,
// with one negative collision group per fighter (pass a unique group per fighter).
FighterRig BuildFighter(eng::Object& root, const FighterLook& look, int collisionGroup);

// The usual colours of each kind of fighter: the player in blue, each enemy kind its own.
FighterLook DefaultLook(Side side, Weapon weapon);

// The outline of a star of `points` spikes around c (spikes, shuriken, sparkles).
std::vector<eng::Vec2> StarPoints(eng::Vec2 c, float outer, float inner, int points, float rotDeg);

// Pictures. Bows and arrows: five each, indexed like the shop catalogue. Bows are drawn in the
// fighter's units (they live on the bow node), everything else in world units at scale 1.
// A bow's grip is at its origin and every bow puts its string ends at the same two points.
eng::PictureRef BowPicture(int index);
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
std::vector<eng::Color> WeaponColors();  // five: bow string by bow index, trail by arrow index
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
