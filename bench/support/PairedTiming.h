#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include <benchmark/benchmark.h>

namespace bench_support {

/// Times our call and the raw library call it wraps in the same loop, each on its own, so machine
/// noise hits both alike; the order flips every iteration because the second call of a pair finds
/// the data in cache. Both calls take the iteration number. Sets the counters `engine_ns`,
/// `<rawName>_ns` and `ratio` (ours over raw).
template <class Ours, class Raw>
void timePaired(benchmark::State& state, const std::string& rawName, Ours&& ours, Raw&& raw) {
    auto time = [](auto&& fn) {
        const auto t0 = std::chrono::steady_clock::now();
        fn();
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    };
    double oursNs = 0.0, rawNs = 0.0;
    std::size_t n = 0;
    for (auto _ : state) {
        const std::size_t i = n;
        if (n++ % 2 == 0) {
            oursNs += time([&] { ours(i); });
            rawNs += time([&] { raw(i); });
        } else {
            rawNs += time([&] { raw(i); });
            oursNs += time([&] { ours(i); });
        }
    }
    if (n == 0) return;
    state.counters["engine_ns"] = oursNs / static_cast<double>(n);
    state.counters[rawName + "_ns"] = rawNs / static_cast<double>(n);
    state.counters["ratio"] = rawNs > 0.0 ? oursNs / rawNs : 0.0;
}

}  // namespace bench_support
