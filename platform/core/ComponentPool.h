#pragma once

#include <cstddef>

namespace engine {

/// Size-class pool behind `Component::operator new`. Components of a scene are allocated next to one
/// another instead of between their objects' transforms and names, so the per-frame passes over them
/// stay in cache. Main thread only, like everything that creates components.
class ComponentPool {
public:
    static void* allocate(std::size_t bytes);
    static void release(void* p, std::size_t bytes) noexcept;
};

}  // namespace engine
