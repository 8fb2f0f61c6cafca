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
#include "scenes/Art.h"
#include "scenes/Palette.h"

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
    // The reach corrects the pose the animator has just set, so in each late step it must run
    // after that animator: both sit on the fighter's root, where components run in the order they
    // were added, and Start checks that the animator came first.
    void Start() override;
    void LateUpdate() override { Solve(); }
};

struct FighterLook {
    Side side = Side::Player;
    Weapon weapon = Weapon::Bow;
    eng::Color skin = palette::kPlayerSkin;    // limb colour
    eng::Color accent = palette::kPlayerBlue;  // headband, belt
};

// Builds a fighter under root (root at the hips, authored facing right, sized for scale 0.375).
// Tags body parts "Player" or "Enemy" by side and puts their colliders in that side's layer,
// with one negative collision group per fighter (pass a unique group per fighter).
FighterRig BuildFighter(eng::Object& root, const FighterLook& look, int collisionGroup);

// The usual colours of each kind of fighter: the player in blue, each enemy kind its own.
FighterLook DefaultLook(Side side, Weapon weapon);

}  // namespace art
