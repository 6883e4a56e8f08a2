/*
 * Hands out memory for components from free lists, one per 16-byte size step, and cuts new blocks
 * from 64 KiB chunks when a list is empty. Released blocks return to their list for reuse; the
 * chunks are never given back. Nothing here locks, so calls must not overlap between threads.
 */
#include "platform/core/ComponentPool.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

namespace engine {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 32;  // pooled sizes up to 512 bytes
constexpr std::size_t kChunkBytes = std::size_t{64} * 1024;

struct FreeNode {
    FreeNode* next;
};

struct Pools {
    std::array<FreeNode*, kClasses> free{};
    std::vector<std::unique_ptr<std::byte[]>> chunks;
    std::byte* cursor = nullptr;
    std::size_t left = 0;

    void* carve(std::size_t bytes) {
        if (left < bytes) {
            chunks.push_back(std::make_unique<std::byte[]>(kChunkBytes));
            cursor = chunks.back().get();
            left = kChunkBytes;
        }
        void* p = cursor;
        cursor += bytes;
        left -= bytes;
        return p;
    }
};

Pools& pools() {
    // Never destroyed: components kept by static objects may be released after main returns.
    static Pools* p = new Pools();
    return *p;
}

// 40 bytes give class 2, a block of 48. Zero wraps around to a huge class and so goes to operator
// new.
std::size_t classOf(std::size_t bytes) { return (bytes + kGranule - 1) / kGranule - 1; }

}  // namespace

void* ComponentPool::allocate(std::size_t bytes) {
    const std::size_t c = classOf(bytes);
    if (c >= kClasses) return ::operator new(bytes);
    Pools& p = pools();
    if (FreeNode* n = p.free[c]) {
        p.free[c] = n->next;
        return n;
    }
    return p.carve((c + 1) * kGranule);
}

void ComponentPool::release(void* ptr, std::size_t bytes) noexcept {
    if (!ptr) return;
    const std::size_t c = classOf(bytes);
    if (c >= kClasses) {
        ::operator delete(ptr);
        return;
    }
    Pools& p = pools();
    // The link is stored in the freed block itself. The size must fall in the class used by
    // allocate, or the block joins the wrong list.
    auto* n = static_cast<FreeNode*>(ptr);
    n->next = p.free[c];
    p.free[c] = n;
}

}  // namespace engine
