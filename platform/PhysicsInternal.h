#pragma once
// Box2D behind the physics components, for platform/*.cpp only: the build refuses this header
// (and every third-party header) anywhere else, so game code cannot reach around the components.
#include <box2d/box2d.h>

#include "platform/Physics.h"

namespace eng {

struct PhysicsAccess {
    static b2Body* Body(const RigidBody& rb) { return rb.body_; }
    static b2World& World(PhysicsWorld& w) { return *w.world_; }
    static void ShapesChanged(RigidBody& rb) { rb.densityMass_ = -1; }
};

}  // namespace eng
