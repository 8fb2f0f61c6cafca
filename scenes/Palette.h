#pragma once
// Every named colour of the game: the screens, the duel's pictures and the colours the duel's
// components are handed by their templates. A colour that means something (a side, a power-up, a
// material) is defined here once; shading of a single shape stays with the shape.
#include <iterator>

#include "economy/Catalogue.h"
#include "platform/Math.h"

namespace palette {

using eng::Color;

// ---- screens: cards, buttons, text ----
constexpr Color kInk = Color::Hex(0x1b2a41);       // dark text, outlines
constexpr Color kCard = Color::Hex(0x22344f);      // modal cards
constexpr Color kCardTop = Color::Hex(0x2c4466);   // the lighter upper band of cards
constexpr Color kCardEdge = Color::Hex(0x0f1a2b);  // card outlines
constexpr Color kCream = Color::Hex(0xfff4dc);     // light text and button faces
// A button's face and its lighter upper band both keep cream captions and icons at 3:1 at least.
constexpr Color kGreen = Color::Hex(0x23875a);  // go: play, resume, replay
constexpr Color kGreenTop = Color::Hex(0x2e9a68);
constexpr Color kOrange = Color::Hex(0xc45f14);  // secondary: home, menus
constexpr Color kOrangeTop = Color::Hex(0xd2701c);
constexpr Color kBlue = Color::Hex(0x3d7fd9);  // the left player, neutral buttons
constexpr Color kBlueTop = Color::Hex(0x4a8be0);
constexpr Color kRed = Color::Hex(0xe0524a);  // the right player, hearts, warnings
constexpr Color kRedTop = Color::Hex(0xe45c54);
constexpr Color kGold = Color::Hex(0xffc83d);  // coins, best score
constexpr Color kGoldDark = Color::Hex(0xd99a12);
constexpr Color kIce = Color::Hex(0x7fd3f2);  // freeze
constexpr Color kShieldBlue = Color::Hex(0x4f8ff7);
constexpr Color kHud = Color(0.07f, 0.11f, 0.18f, 0.62f);  // translucent HUD pills
constexpr Color kHudBar = Color::Hex(0x14213a);            // the match's top bar, opaque
constexpr Color kHudBarEdge = Color::Hex(0x0a1220);
constexpr Color kHudPill = Color::Hex(0x22344f);  // counters on the bar, opaque
// The daily calendar's today: its tile lifted above the cards' upper band, pulsing between the two
// tones, and its day label in a light green that reads at 4.5:1 on both.
constexpr Color kTodayTile = Color::Hex(0x3b5171);
constexpr Color kTodayTileBright = Color::Hex(0x435977);
constexpr Color kTodayLabel = Color::Hex(0x8ee6b4);
// Behind modal cards: what lies behind keeps at most 30 % of its brightness (white comes out at
// 0.22 + 0.78 x 0.07 < 0.3 in every channel), so the card alone holds the eye.
constexpr Color kDim = Color(0.02f, 0.03f, 0.07f, 0.78f);

// ---- the prize wheel: a sector's colour says what it pays ----
constexpr Color kWheelHeal = Color::Hex(0xe0524a);
constexpr Color kWheelShield = Color::Hex(0x3d7fd9);
constexpr Color kWheelFreeze = Color::Hex(0x2a9dc4);
constexpr Color kWheelJackpot = Color::Hex(0x7b2cbf);
constexpr Color kWheelCoins = Color::Hex(0xf5b82e);
constexpr Color kWheelCoinsAlt = Color::Hex(0xf39c3c);
constexpr Color kWheelRim = Color::Hex(0x5a3a1e);

// ---- the duel's materials ----
constexpr Color kWhite = Color::Hex(0xffffff);
constexpr Color kOutline = Color::Hex(0x1d2233);  // dark lines and backs of the duel's pictures
constexpr Color kCharcoal = Color::Hex(0x2b2b2b);
constexpr Color kNight = Color::Hex(0x1b1b24);  // the darkest cloth and iron
constexpr Color kSteel = Color::Hex(0xc9d1da);
constexpr Color kSteelLight = Color::Hex(0xf1f5f9);
constexpr Color kSteelDark = Color::Hex(0x6f7b88);
constexpr Color kWood = Color::Hex(0xa8733f);
constexpr Color kWoodDark = Color::Hex(0x6e4624);
constexpr Color kLeather = Color::Hex(0x7a4a2a);  // quivers, wrapped grips
constexpr Color kRope = Color::Hex(0xd9b48a);     // fuses, arrow shafts in the quiver
constexpr Color kBrass = Color::Hex(0xf2c230);    // gold fittings of bows and arrows
constexpr Color kStone = Color::Hex(0xa3a7b1);
constexpr Color kStoneDark = Color::Hex(0x6f7380);
constexpr Color kMoss = Color::Hex(0x6dbb4d);
constexpr Color kLeaf = Color::Hex(0x43aa8b);
constexpr Color kLeafDark = Color::Hex(0x1f6b45);
constexpr Color kCrimson = Color::Hex(0xe63946);     // the enemy archer, the red bow and arrow
constexpr Color kPlayerBlue = Color::Hex(0x3a86ff);  // the player's band, first bow and arrow
constexpr Color kPlayerBlueDark = Color::Hex(0x1f5fc4);
constexpr Color kFlame = Color::Hex(0xff9f1c);
constexpr Color kFlameYellow = Color::Hex(0xffd23f);
constexpr Color kSpark = Color::Hex(0xffe27a);      // glints, trajectory dots
constexpr Color kGlowCream = Color::Hex(0xfff3c4);  // the hot centre of fire and gold
constexpr Color kFrost = Color::Hex(0xf0fbff);      // rims of ice

// ---- fighters ----
constexpr Color kPlayerSkin = Color::Hex(0x2b2d42);
constexpr Color kEnemySkin = Color::Hex(0x33262e);
// The headband and belt of each enemy kind, by art id (duel/WeaponKinds.h).
constexpr Color kEnemyAccent[] = {kCrimson,
                                  Color::Hex(0xf4a261),   // spear
                                  Color::Hex(0xb5562f),   // axe
                                  Color::Hex(0x2a9d8f),   // knife
                                  Color::Hex(0xfb8500),   // bomb
                                  Color::Hex(0x7b2cbf),   // shuriken
                                  Color::Hex(0xc9a227)};  // mace

// Health bars run from empty (time 0) to full (time 1); every bar starts a fight at kFullHealth.
constexpr Color kFullHealth = Color(0, 1, 0);
struct HealthColors {
    Color empty, half, full;
};
constexpr HealthColors kPlayerHealth{Color(0.9f, 0.12f, 0.1f), Color(1, 0.82f, 0.1f),
                                     Color(0.2f, 0.85f, 0.3f)};
constexpr HealthColors kEnemyHealth{Color(1, 0, 0), Color(1, 0.9215686f, 0.0156863f), kFullHealth};

// ---- effects of the match ----
constexpr Color kHeal = Color::Hex(0x7dff9a);  // the heal's sparkles and its number
constexpr Color kHealFade = Color::Hex(0xd9ffe0, 0);
constexpr Color kHealOutline = Color::Hex(0x145a2a);
constexpr Color kHeadshotText = kFlameYellow;
constexpr Color kHeadshotOutline = Color::Hex(0x7a1010);
// A light, saturated red that fades out in the same hue: the old dark red turned brown against
// the green hills and vanished on the dark fighters.
constexpr Color kBlood = Color::Hex(0xf01830);
constexpr Color kBloodFade = Color::Hex(0xc8102a, 0);
constexpr Color kBombSpark = Color::Hex(0xffd166);
constexpr Color kBombSmoke = Color::Hex(0x5a5a5a, 0);
constexpr Color kAimLeft = kWhite;                  // the drag indicator of the left-hand player
constexpr Color kAimRight = Color::Hex(0xffd6d6);   // and of the right-hand player
constexpr float kAimLineOpacity = 0.8f;             // of a drag indicator's line
constexpr Color kHint = Color(1, 1, 1, 0.75f);      // the tutorial hint's pull line
constexpr Color kHintRing = Color(1, 1, 1, 0.85f);  // where its finger goes down
// The dark edge of every aim aid (the flight preview's dots, the hint's pull line and ring, the
// drag indicators): the light mark reads on the hills and the dark edge on the sky, the sun and
// the clouds.
constexpr Color kAimEdge = Color::Hex(0x1b2a41);
constexpr float kAimEdgeWidth = 0.025f;  // world units on each side of a line
constexpr int kTrajectoryDots = 10;

// ---- the duel's backdrop, far to near ----
constexpr Color kSkyTop = Color::Hex(0x3d8fd6);
constexpr Color kSkyMid = Color::Hex(0x86c8ef);
constexpr Color kSkyLow = Color::Hex(0xe3f4fb);
constexpr Color kSunGlow = Color::Hex(0xfff6c9, 0.55f);
constexpr Color kSunRim = Color::Hex(0xffe9a0);
constexpr Color kSunFace = Color::Hex(0xfff5cf);
constexpr Color kCloud = Color(1, 1, 1, 0.95f);
constexpr Color kCloudShade = Color::Hex(0xdcecf7);
constexpr Color kRidge = Color::Hex(0xa9c6df);
constexpr Color kSnow = Color::Hex(0xeef6fb);
constexpr Color kFarHill = Color::Hex(0x9fcf9a);
constexpr Color kCastleWall = Color::Hex(0xb9c3d3);
constexpr Color kCastleRoof = Color::Hex(0x6f86a8);
constexpr Color kCastleFlag = Color::Hex(0xe07a7a);
constexpr Color kTreeLeaf = Color::Hex(0x5fae62);
constexpr Color kTreeTrunk = Color::Hex(0x6b5a45);
constexpr Color kNearHill = Color::Hex(0x7cc46a);
constexpr Color kNearHillLow = Color::Hex(0x63b157);
constexpr Color kGround = Color::Hex(0x4e9a45);
constexpr Color kGrass = Color::Hex(0x79c35f);
constexpr Color kFlowerPink = Color::Hex(0xffb4c2);
// Every colour the backdrop paints (the flowers' cream and white are kGlowCream and kWhite).
constexpr Color kBackdropColors[] = {
    kSkyTop,   kSkyMid,      kSkyLow,  kSunGlow,    kSunRim,     kSunFace,    kCloud,    kCloudShade,
    kRidge,    kSnow,        kFarHill, kCastleWall, kCastleRoof, kCastleFlag, kTreeLeaf, kTreeTrunk,
    kNearHill, kNearHillLow, kGround,  kGrass,      kFlowerPink, kGlowCream,  kWhite};

// ---- bows and arrows, indexed like the shop catalogue (economy/Catalogue.h) ----
// Bow i and arrow i make a set of one tint: the bow string takes the tint of the bow, the trail the
// tint of the arrow.
constexpr Color kWeaponTint[] = {kPlayerBlue, Color::Hex(0x9b59d0), Color::Hex(0x43c46b), kCrimson, kBrass};
static_assert(std::size(kWeaponTint) == kCatalogueRanks, "a tint for every bow and arrow index");
// The shop card of the items of each index: the colours climb with the price, so the dearer items
// read as the better ones at a glance. Both tones keep the cream names and figures at 3:1, so the
// dearest row is a deep amber rather than the coins' gold.
struct CardColors {
    Color face, top;
};
constexpr CardColors kShopCard[] = {
    {Color::Hex(0x4a6484), Color::Hex(0x6482a6)}, {Color::Hex(0x6c3fa0), Color::Hex(0x8e5cc8)},
    {Color::Hex(0x2a7f51), Color::Hex(0x36905f)}, {Color::Hex(0xa8323a), Color::Hex(0xd2474f)},
    {Color::Hex(0x9c6508), Color::Hex(0xb87a0c)},
};
static_assert(std::size(kShopCard) == kCatalogueRanks, "a card colour for every bow and arrow index");
constexpr Color kTrail = Color(1, 1, 1, 0.55f);  // multiplied by the trail material's tint

struct ArrowColors {
    Color shaft, head, headDark, fletch, fletchDark;
};
constexpr ArrowColors kArrowColors[] = {
    {Color::Hex(0xb5834e), kSteel, kSteelDark, kPlayerBlue, kPlayerBlueDark},
    {Color::Hex(0x3b2d4f), Color::Hex(0xc7a6e8), Color::Hex(0x6a3d9a), kWeaponTint[1], Color::Hex(0x5e2d8c)},
    {Color::Hex(0xd2a56d), kLeaf, kLeafDark, Color::Hex(0x7bd389), Color::Hex(0x2f8f5b)},
    {kCharcoal, kCrimson, Color::Hex(0x8f1d2c), kCrimson, kCharcoal},
    {kBrass, kGlowCream, kBrass, kFlame, Color::Hex(0xd9730d)},
};
static_assert(std::size(kArrowColors) == kArrowCount, "colours for every arrow of the catalogue");
// The enemy archer's arrows: dark iron and red fletching.
constexpr ArrowColors kEnemyArrowColors{Color::Hex(0x7a5230), Color::Hex(0x5c6670), Color::Hex(0x39414a),
                                        kCrimson, Color::Hex(0x9e1f2c)};

}  // namespace palette
