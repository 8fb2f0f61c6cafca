/*
 * Previews the shot by the same arithmetic as the flight itself. While the player lives and the
 * tutorial runs, a press shows the dots, each later frame of holding places them anew from the
 * bow's current pull, and the release hides them. Empty entries in the dot list are skipped
 * throughout.
 */
#include "duel/TrajectoryScript.h"

#include <cmath>

#include "duel/BowControl.h"
#include "duel/PlayerControl.h"
#include "duel/WeaponKinds.h"
#include "match/GameUIControl.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Render.h"

namespace {
constexpr float kDotSpacing = 0.1f;  // seconds of flight between two dots
}  // namespace

void TrajectoryScript::Start() {
    if (!trajectoryPoints.empty() && trajectoryPoints.front()) DeactivateDots();
}

void TrajectoryScript::Update() {
    if (!PlayerControl::isAlive || !GameUIControl::isTutorial) return;
    const eng::Input& in = engine().input;
    if (in.GetMouseButtonDown()) {
        ActivateDots();
    } else if (in.GetMouseButton()) {
        eng::Vec3 v = BowControl::vel;
        // The shot applies the pull as an impulse to the arrow, so velocity = impulse / mass.
        float k = BowControl::bowPower / kArrowMass;
        setTrajectoryPoints(object().position(), {v.x * k, v.y * k, v.z * k});
    } else if (in.GetMouseButtonUp()) {
        DeactivateDots();
    }
}

void TrajectoryScript::ActivateDots() {
    for (auto& d : trajectoryPoints)
        if (auto* o = d.get()) o->SetActive(true);
}

void TrajectoryScript::DeactivateDots() {
    for (auto& d : trajectoryPoints)
        if (auto* o = d.get()) o->SetActive(false);
}

void TrajectoryScript::setTrajectoryPoints(eng::Vec3 start, eng::Vec3 velocity) {
    float speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
    float angle = std::atan2(velocity.y, velocity.x);
    float t = kDotSpacing;
    eng::PhysicsWorld& physics = engine().physics();
    for (auto& d : trajectoryPoints) {
        eng::Object* dot = d.get();
        if (dot) {
            // Only the length of gravity is used, so it is taken to point straight down. For a
            // launch at (3, 4) and gravity 10, the first dot (t = 0.1) lies 0.3 right and 0.4 -
            // 0.05 = 0.35 up.
            float g2 = physics.gravity.Length();
            float x = start.x + speed * t * std::cos(angle);
            float y = start.y + speed * t * std::sin(angle) - 0.5f * g2 * t * t;
            dot->SetPosition({x, y, 2});
            if (auto* r = dot->Get<eng::PictureRenderer>()) r->SetEnabled(true);
            float g3 = physics.gravity3D.Length();
            dot->SetRotation(std::atan2(velocity.y - g3 * t, velocity.x) * eng::kRad2Deg);
        }
        // Time advances for a missing dot too, so the others keep their places.
        t += kDotSpacing;
    }
}
