// A libFuzzer entry point for one kind of designer input, chosen at build time (FUZZ_KIND).
// Built by scripts/fuzz with clang (-fsanitize=fuzzer,address,undefined); see FuzzTarget.h.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::runOne(FUZZ_KIND, data, size);
    return 0;
}
