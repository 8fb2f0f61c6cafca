#pragma once
// The proportions of a fighter and the pictures of its body, shared by the rig that builds the
// bones and the art that draws on them. All numbers are in the fighter's own units (scale 1, hips
// at the origin, facing +x).
#include "platform/Render.h"
#include "scenes/Rig.h"

namespace art {

constexpr float kLimbWidth = 0.36f;
constexpr float kSole = -3.12f;  // 1.17 world units below the root at kFighterScale
constexpr float kHip = -0.35f;   // the legs start a little below the root, for shorter legs
constexpr eng::Vec2 kShoulder{0.05f, 1.42f};
constexpr eng::Vec2 kNeck{0.05f, 1.62f};
constexpr eng::Vec2 kHeadPos{0.1f, 2.2f};
constexpr float kHeadRadius = 0.55f;
constexpr float kHeadTop = kHeadPos.y + kHeadRadius;
constexpr float kUpperArm = 0.85f, kForearm = 0.8f;
constexpr float kHandRadius = 0.2f;
// The bow arm ends a little above its own axis, so the arrow line passes over the shoulder and
// the drawing arm never has to fold through it.
constexpr eng::Vec2 kBowForearmEnd{0.8f, 0.36f};
// Health bar.
constexpr float kBarWidth = 3.0f, kBarHeight = 0.34f, kBarY = kHeadTop + 0.95f;

eng::PictureRef TorsoPicture(const FighterLook& look);
eng::PictureRef LegPicture(const FighterLook& look, bool front);
// An arm bone along +x (or to end when given), with a hand at its tip when hand is set.
eng::PictureRef BonePicture(const FighterLook& look, float length, bool hand, bool back,
                            eng::Vec2 end = {0, 0});
eng::PictureRef HeadPicture(const FighterLook& look);
// Equipment on the torso: behind it (back) or over it (front).
void AddGear(eng::Picture& back, eng::Picture& front, const FighterLook& look);
eng::PictureRef BarBackPicture();
eng::PictureRef BarFillPicture();

}  // namespace art
