#pragma once

#include <unordered_set>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace engine::physics {

/// Bullet's tree broadphase in two trees that share one pair cache. Bodies on layers that meet only
/// a few others (a detection sphere meets the player only) live in a tree of their own: a crowd of
/// walkers re-fitting its boxes among a crowd of 30 m spheres then visits none of them, where one
/// tree had every walker's re-fit meet every sphere near it. Pairs across the trees are looked for
/// once per step, from the few bodies of the main tree whose layers the set-apart ones meet.
class SplitBroadphase : public btBroadphaseInterface {
public:
    /// Which tree a new proxy goes to, and which main-tree proxies are tried against the other.
    class Sorter {
    public:
        virtual ~Sorter() = default;
        /// `clientObject` is the btCollisionObject the proxy stands for.
        virtual bool setApart(const void* clientObject) const = 0;
        /// Appends the main tree's proxies whose bodies the set-apart ones may meet.
        virtual void meeters(std::vector<btBroadphaseProxy*>& out) const = 0;
    };

    explicit SplitBroadphase(const Sorter& sorter);
    ~SplitBroadphase() override;
    SplitBroadphase(const SplitBroadphase&) = delete;
    SplitBroadphase& operator=(const SplitBroadphase&) = delete;

    bool isApart(const btBroadphaseProxy* proxy) const { return m_apartProxies.count(proxy) != 0; }
    int apartCount() const { return static_cast<int>(m_apartProxies.size()); }

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &m_pairs; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &m_pairs; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher* dispatcher) override;
    void printStats() override {}

private:
    const Sorter& m_sorter;
    btHashedOverlappingPairCache m_pairs;
    btDbvtBroadphase m_main{&m_pairs};
    btDbvtBroadphase m_apart{&m_pairs};
    int m_nextId = 0;  // the last proxy id given, by either tree
    std::unordered_set<const btBroadphaseProxy*> m_apartProxies;
    std::vector<btBroadphaseProxy*> m_meeterScratch;
    std::vector<btBroadphaseProxy*> m_foundScratch;
};

}  // namespace engine::physics
