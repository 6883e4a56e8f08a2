/*
 * Routes each proxy to one of two Bullet trees that write their pairs into one cache. The sorter
 * is asked once, at creation; m_apartProxies then remembers the choice for moves and removal. Ray
 * and box queries visit both trees. Each tree finds only the pairs within itself, so
 * calculateOverlappingPairs afterwards probes the set-apart tree with the sorter's meeters to add
 * the pairs between the two.
 */
#include "platform/physics/SplitBroadphase.h"

#include <algorithm>

namespace engine::physics {

SplitBroadphase::SplitBroadphase(const Sorter& sorter) : m_sorter(sorter) {}

SplitBroadphase::~SplitBroadphase() = default;

btBroadphaseProxy* SplitBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                btDispatcher* dispatcher) {
    const bool apart = m_sorter.setApart(userPtr);
    btDbvtBroadphase& tree = apart ? m_apart : m_main;
    // One id sequence over both trees, as one broadphase gives: the pair cache keys pairs by ids.
    tree.m_gid = m_nextId;
    btBroadphaseProxy* proxy =
        tree.createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher);
    // The tree has advanced its counter, so it is taken back for the next proxy: creating in main,
    // apart, main gives ids 1, 2, 3.
    m_nextId = tree.m_gid;
    if (apart) m_apartProxies.insert(proxy);
    return proxy;
}

void SplitBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    // The entry must go along with the proxy: a later proxy at the same address would otherwise be
    // taken for a set-apart one.
    if (m_apartProxies.erase(proxy)) {
        m_apart.destroyProxy(proxy, dispatcher);
    } else {
        m_main.destroyProxy(proxy, dispatcher);
    }
}

void SplitBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
    (isApart(proxy) ? m_apart : m_main).setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void SplitBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void SplitBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
    // Both trees feed the same callback, so hits arrive tree by tree and not in order of distance.
    m_main.rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    m_apart.rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
}

void SplitBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
    m_main.aabbTest(aabbMin, aabbMax, callback);
    m_apart.aabbTest(aabbMin, aabbMax, callback);
}

void SplitBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    m_main.calculateOverlappingPairs(dispatcher);
    m_apart.calculateOverlappingPairs(dispatcher);
    if (m_apartProxies.empty()) return;
    struct Collect : btBroadphaseAabbCallback {
        std::vector<btBroadphaseProxy*>* out = nullptr;
        bool process(const btBroadphaseProxy* p) override {
            out->push_back(const_cast<btBroadphaseProxy*>(p));
            return true;
        }
    } collect;
    collect.out = &m_foundScratch;
    m_meeterScratch.clear();
    m_sorter.meeters(m_meeterScratch);
    for (btBroadphaseProxy* m : m_meeterScratch) {
        // Cleared for each meeter, or the proxies found for the previous one would be paired with
        // this one too.
        m_foundScratch.clear();
        m_apart.aabbTest(m->m_aabbMin, m->m_aabbMax, collect);
        // The filter is asked first; a pair already there is kept as it is.
        for (btBroadphaseProxy* other : m_foundScratch) m_pairs.addOverlappingPair(m, other);
    }
}

void SplitBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    btVector3 lo, hi, apartLo, apartHi;
    m_main.getBroadphaseAabb(lo, hi);
    m_apart.getBroadphaseAabb(apartLo, apartHi);
    // An empty Bullet tree reports a zero box at the origin. Merging it would stretch a main box
    // of 10..20 to 0..20.
    if (m_apartProxies.empty()) {
        aabbMin = lo;
        aabbMax = hi;
        return;
    }
    lo.setMin(apartLo);
    hi.setMax(apartHi);
    aabbMin = lo;
    aabbMax = hi;
}

void SplitBroadphase::resetPool(btDispatcher* dispatcher) {
    // A tree may restart its own id counter here; createProxy overwrites it from m_nextId, so the
    // shared sequence goes on.
    m_main.resetPool(dispatcher);
    m_apart.resetPool(dispatcher);
}

}  // namespace engine::physics
