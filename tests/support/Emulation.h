#pragma once

// Test programs of a cross build run under an emulator (qemu, with Mesa's softpipe): the code is the
// same, but the wall clock runs many times faster than the program. Tests whose script is timed by the
// wall clock scale their times by this; tests that measure real-time performance skip there, saying so.

namespace testing_support {

#ifdef VELSTRAND_EMULATED
inline constexpr bool kEmulated = true;
inline constexpr double kRealTimeScale = 10.0;
#else
inline constexpr bool kEmulated = false;
inline constexpr double kRealTimeScale = 1.0;
#endif

}  // namespace testing_support
