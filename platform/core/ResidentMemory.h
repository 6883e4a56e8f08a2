#pragma once

#include <cstddef>

namespace engine {

/// The process's resident memory in bytes: the pages it holds in RAM at this moment (Linux reads
/// /proc/self/statm). 0 where the system does not tell. A read of a small file: for reports and
/// checks, not per frame.
std::size_t residentMemoryBytes();

}  // namespace engine
