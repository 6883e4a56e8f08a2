#include "platform/core/ResidentMemory.h"

#include <cstdio>

#include <unistd.h>

namespace engine {

std::size_t residentMemoryBytes() {
    // statm: total program size, then the resident set, both in pages.
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long long size = 0;
    unsigned long long resident = 0;
    const int read = std::fscanf(f, "%llu %llu", &size, &resident);
    std::fclose(f);
    const long page = ::sysconf(_SC_PAGESIZE);
    if (read != 2 || page <= 0) return 0;
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(page);
}

}  // namespace engine
