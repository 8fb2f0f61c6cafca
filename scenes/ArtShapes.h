#pragma once
// Geometry helpers for drawing the duel's pictures: rotations, curves, tapered bands, glows.
#include <functional>
#include <string>
#include <vector>

#include "platform/Render.h"

namespace art {

constexpr float kPi = 3.14159265f;

eng::Color Shade(eng::Color c, float f);  // f < 0 darkens toward black, f > 0 lightens toward white
eng::Vec2 Rot(eng::Vec2 v, float deg);
std::vector<eng::Vec2> Moved(std::vector<eng::Vec2> pts, eng::Vec2 by, float rotDeg = 0,
                             eng::Vec2 scale = {1, 1});
std::vector<eng::Vec2> Mirrored(std::vector<eng::Vec2> pts);  // about the x axis, order kept valid
std::vector<eng::Vec2> Ellipse(eng::Vec2 c, eng::Vec2 r, int n = 24, float rotDeg = 0);
eng::Vec2 Bezier(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, float t);
std::vector<eng::Vec2> Curve(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, int n = 12);
// A band of varying width along a path: bow limbs, blades, tapering shapes.
std::vector<eng::Vec2> Taper(const std::vector<eng::Vec2>& path, float w0, float w1);
std::vector<eng::Vec2> Concat(std::vector<eng::Vec2> a, const std::vector<eng::Vec2>& b);
// Soft glow: translucent discs growing outwards.
void Glow(eng::Picture& p, eng::Vec2 c, float r, eng::Color col, int rings = 4);
// A named picture built once by build.
eng::PictureRef Make(std::function<void(eng::Picture&)> build, const std::string& name);
// Deterministic "random" numbers in [0, 1] for block widths and tufts: the same picture every run.
float Hash(int i);

}  // namespace art
