// Contacts: after each step, one walk over Bullet's persistent manifolds collects the pairs of colliders
// that touch, and comparing them with the previous step's pairs yields Enter and Exit (see the contract
// in PhysicsWorld.h for why the events do not come from Bullet's callbacks).
#include "engine/physics/PhysicsWorldInternal.h"

#include <algorithm>

namespace Engine::Physics {

ContactEvent ContactEvent::Flipped() const {
    ContactEvent e = *this;
    std::swap(e.BodyA, e.BodyB);
    std::swap(e.ColliderA, e.ColliderB);
    std::swap(e.UserValueA, e.UserValueB);
    std::swap(e.BodyUserValueA, e.BodyUserValueB);
    e.RelativeVelocity = -RelativeVelocity;
    for (int i = 0; i < PointCount; ++i) {
        e.Points[i].PointOnA = Points[i].PointOnB;
        e.Points[i].PointOnB = Points[i].PointOnA;
        e.Points[i].Normal = -Points[i].Normal;
    }
    return e;
}

void PhysicsWorld::Impl::WakeTouching(const BodyRecord& b) {
    for (const Pair& p : pairs) {
        uint32_t other = p.bodyA == b.slot ? p.bodyB : p.bodyB == b.slot ? p.bodyA : NoSlot;
        if (other != NoSlot && bodies[other]->type == BodyType::Dynamic) bodies[other]->rigid->activate(true);
    }
}

void PhysicsWorld::Impl::ForgetPairsOfBody(uint32_t bodySlot) {
    std::erase_if(pairs, [&](const Pair& p) { return p.bodyA == bodySlot || p.bodyB == bodySlot; });
}

void PhysicsWorld::Impl::ForgetPairsOfCollider(uint32_t colliderSlot) {
    std::erase_if(pairs,
                  [&](const Pair& p) { return p.colliderA == colliderSlot || p.colliderB == colliderSlot; });
}

glm::vec3 PhysicsWorld::Impl::EventVelocity(const BodyRecord& b) const {
    switch (b.type) {
    case BodyType::Dynamic:
        return ToGlm(b.preStepVelocity);
    case BodyType::Kinematic:
        return ToGlm(b.rigid->getLinearVelocity()); // its motion during this step
    case BodyType::Static:
        break;
    }
    return glm::vec3(0.0f);
}

ContactEvent PhysicsWorld::Impl::MakeEvent(const Pair& p, bool enter) const {
    const BodyRecord& a = *bodies[p.bodyA];
    const BodyRecord& b = *bodies[p.bodyB];
    ContactEvent e;
    if (p.trigger)
        e.Type = enter ? ContactEventType::TriggerEnter : ContactEventType::TriggerExit;
    else
        e.Type = enter ? ContactEventType::CollisionEnter : ContactEventType::CollisionExit;
    e.BodyA = a.Handle();
    e.BodyB = b.Handle();
    e.ColliderA = HandleOf(p.colliderA);
    e.ColliderB = HandleOf(p.colliderB);
    e.UserValueA = colliders[p.colliderA].desc.UserValue;
    e.UserValueB = colliders[p.colliderB].desc.UserValue;
    e.BodyUserValueA = a.userValue;
    e.BodyUserValueB = b.userValue;
    if (enter && !p.trigger) {
        e.RelativeVelocity = EventVelocity(a) - EventVelocity(b);
        e.PointCount = p.pointCount;
        e.Points = p.points;
    }
    return e;
}

void PhysicsWorld::Impl::CollectEvents() {
    scratch.clear();
    const int count = dispatcher.getNumManifolds();
    btPersistentManifold** manifolds = dispatcher.getInternalManifoldPointer();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = manifolds[i];
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const BodyRecord* b0 = RecordOf(o0);
        const BodyRecord* b1 = RecordOf(o1);
        if (!b0 || !b1) continue;
        const int part0 = o0->getUserIndex2(), part1 = o1->getUserIndex2();
        // Trigger overlaps are often deep, and a deep box-box manifold keeps points whose normal came
        // from the far side: they never fall beyond the breaking distance, so the pair would look
        // touching until the bounding boxes part. Nothing solves trigger contacts, so start each
        // step's trigger manifolds empty and read only what that step found.
        const bool triggerPair = part0 == TriggerPart || part1 == TriggerPart;
        const size_t first = scratch.size();
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            uint32_t c0 = ColliderSlotAt(*b0, part0, pt.m_index0);
            uint32_t c1 = ColliderSlotAt(*b1, part1, pt.m_index1);
            if (c0 == NoSlot || c1 == NoSlot) continue;
            const bool swap = c1 < c0;
            const uint64_t key = swap ? (uint64_t(c1) << 32 | c0) : (uint64_t(c0) << 32 | c1);
            // Points of one manifold almost always belong to one pair; look among this manifold's.
            Pair* pair = nullptr;
            for (size_t j = first; j < scratch.size(); ++j)
                if (scratch[j].key == key) pair = &scratch[j];
            if (!pair) {
                pair = &scratch.emplace_back();
                pair->key = key;
                pair->colliderA = swap ? c1 : c0;
                pair->colliderB = swap ? c0 : c1;
                pair->bodyA = swap ? b1->slot : b0->slot;
                pair->bodyB = swap ? b0->slot : b1->slot;
                pair->trigger = triggerPair;
            }
            if (pair->pointCount < pair->points.size()) {
                // Bullet's normal points from body 1 towards body 0.
                ContactPoint& cp = pair->points[pair->pointCount++];
                glm::vec3 onA = ToGlm(pt.getPositionWorldOnA()), onB = ToGlm(pt.getPositionWorldOnB());
                glm::vec3 n = ToGlm(pt.m_normalWorldOnB);
                cp.PointOnA = swap ? onB : onA;
                cp.PointOnB = swap ? onA : onB;
                cp.Normal = swap ? -n : n;
                cp.Separation = pt.getDistance();
            }
        }
        // When both sides sleep Bullet skips the pair next step, so its points must stay.
        if (triggerPair && (o0->isActive() || o1->isActive())) m->clearManifold();
    }
    std::sort(scratch.begin(), scratch.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });
    // A pair split over two manifolds would appear twice; keep the first.
    scratch.erase(std::unique(scratch.begin(), scratch.end(),
                              [](const Pair& a, const Pair& b) { return a.key == b.key; }),
                  scratch.end());

    size_t i = 0, j = 0;
    while (i < scratch.size() || j < pairs.size()) {
        if (j == pairs.size() || (i < scratch.size() && scratch[i].key < pairs[j].key)) {
            events.push_back(MakeEvent(scratch[i++], true));
        } else if (i == scratch.size() || pairs[j].key < scratch[i].key) {
            events.push_back(MakeEvent(pairs[j++], false));
        } else {
            ++i;
            ++j;
        }
    }
    pairs.swap(scratch);
}

} // namespace Engine::Physics
