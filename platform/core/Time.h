#pragma once

#include <cstdint>

namespace engine {

/// The world's clock, updated once per frame (and per physics step for `deltaTime` inside steps).
struct Time {
    float deltaTime = 0.f;          ///< scaled frame time, seconds (the fixed step inside physics steps)
    float unscaledDeltaTime = 0.f;  ///< real frame time after the cap, seconds
    double time = 0.0;              ///< scaled seconds since the world started
    double unscaledTime = 0.0;      ///< real seconds since the world started, capped frames
    double realtimeSinceStartup = 0.0;
    float timeScale = 1.f;
    float fixedDeltaTime = 0.02f;        ///< physics step, seconds of scaled time
    float maximumDeltaTime = 1.f / 3.f;  ///< frame time cap, seconds
    std::int64_t frameCount = 0;
    int targetFrameRate = 60;
    bool inPhysicsStep = false;
};

}  // namespace engine
