// The physics library's broad phase gathers, for every proxy that moved in a step, each proxy whose
// box overlaps it into a pair buffer, and only afterwards asks whether the two may touch at all.
// The buffer never shrinks. N projectiles leaving one launch point together, which never pair with
// each other, overlapped pairwise and grew it to N²/2 pairs: 36 MB for 3000, 400 MB for 10000.
//
// As with the library's timer (platform/Physics.cpp), the library is a shared object that calls
// this member through its symbol table, so the definition below, in the program itself, is the
// one it runs. It is the library's own (version 2.4.1), with its cheap refusals moved ahead of the
// buffer: the same body, a filter that keeps the two apart (the world keeps the library's default
// filter), or neither body dynamic. The pairs it drops are the ones the contact manager would
// have dropped at once, and those it keeps come in the same order, so the contacts made are the
// same; the buffer holds only pairs that can touch, linear in the number of bodies.
#include <box2d/b2_body.h>
#include <box2d/b2_broad_phase.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <cstring>

#include "platform/Physics.h"

static_assert(sizeof(b2Pair) == 2 * sizeof(int32));

bool b2BroadPhase::QueryCallback(int32 proxyId) {
    // A proxy cannot form a pair with itself.
    if (proxyId == m_queryProxyId) return true;
    // Both proxies are moving: the pair is made once, from the one with the larger id.
    if (m_tree.WasMoved(proxyId) && proxyId > m_queryProxyId) return true;

    const b2Fixture* a = static_cast<b2FixtureProxy*>(m_tree.GetUserData(m_queryProxyId))->fixture;
    const b2Fixture* b = static_cast<b2FixtureProxy*>(m_tree.GetUserData(proxyId))->fixture;
    const b2Body* bodyA = a->GetBody();
    const b2Body* bodyB = b->GetBody();
    if (bodyA == bodyB) return true;
    if (bodyA->GetType() != b2_dynamicBody && bodyB->GetType() != b2_dynamicBody) return true;
    const b2Filter& fa = a->GetFilterData();
    const b2Filter& fb = b->GetFilterData();
    if (fa.groupIndex == fb.groupIndex && fa.groupIndex != 0) {
        if (fa.groupIndex < 0) return true;
    } else if ((fa.maskBits & fb.categoryBits) == 0 || (fa.categoryBits & fb.maskBits) == 0) {
        return true;
    }

    if (m_pairCount == m_pairCapacity) {
        b2Pair* old = m_pairBuffer;
        m_pairCapacity = m_pairCapacity + (m_pairCapacity >> 1);
        m_pairBuffer = static_cast<b2Pair*>(b2Alloc(m_pairCapacity * static_cast<int32>(sizeof(b2Pair))));
        std::memcpy(m_pairBuffer, old, static_cast<size_t>(m_pairCount) * sizeof(b2Pair));
        b2Free(old);
    }
    m_pairBuffer[m_pairCount].proxyIdA = b2Min(proxyId, m_queryProxyId);
    m_pairBuffer[m_pairCount].proxyIdB = b2Max(proxyId, m_queryProxyId);
    ++m_pairCount;
    return true;
}

namespace {
// An explicit instantiation may name a private member; this one lends the broad phase's buffer
// size, which the library keeps to itself, to the reader below.
template <int32 b2BroadPhase::*Member>
struct PairCapacityOf {
    friend int32 PairCapacity(const b2BroadPhase& bp) { return bp.*Member; }
};
template struct PairCapacityOf<&b2BroadPhase::m_pairCapacity>;
int32 PairCapacity(const b2BroadPhase& bp);
}  // namespace

namespace eng {

size_t PhysicsWorld::LibraryPairCapacity() const {
    return static_cast<size_t>(PairCapacity(world_->GetContactManager().m_broadPhase));
}

size_t PhysicsWorld::LibraryContactCount() const {
    return static_cast<size_t>(world_->GetContactCount());
}

}  // namespace eng
