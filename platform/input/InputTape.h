#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/MathUtil.h"

namespace engine::input {

/// One change handed to the input layer from outside a frame, as a tape keeps it.
struct TapeEvent {
    enum class Kind : std::uint8_t { Platform, Axis, Key, Clear, Pointer };
    Kind kind = Kind::Key;
    std::int64_t frame = 0;  ///< the input frame that first sees the change (1 = the world's first frame)
    std::string source;      ///< virtual source (axis, key, clear)
    std::string name;        ///< axis or key name
    float value = 0.f;       ///< axis value
    bool down = false;       ///< key or pointer held
    int id = 0;              ///< scripted pointer id
    Vec2 position{0.f};      ///< scripted pointer position, screen pixels
    std::string platform;    ///< the platform event's bytes (an SDL_Event), for Kind::Platform
};

/// What reached the input layer from outside the simulation during a run, frame by frame, and each
/// frame's real time: everything a replay needs besides the options and the play script.
///
/// Outside means between frames: the platform events a window hands in, and the virtual-source changes
/// a play script makes between ticks. Changes made inside a frame come from the world's own components
/// (touch widgets, bots) and are not kept, because a replay makes them again.
class InputTape {
public:
    void add(TapeEvent event) { m_events.push_back(std::move(event)); }
    /// The real frame time of the next frame, as the runner handed it to the world.
    void addFrameTime(float seconds) { m_frameTimes.push_back(seconds); }

    const std::vector<TapeEvent>& events() const { return m_events; }
    const std::vector<float>& frameTimes() const { return m_frameTimes; }

    /// {"frame_times": [[count, seconds], ...], "events": [{"frame": 3, "kind": "key", ...}, ...]}
    nlohmann::json toJson() const;
    /// Reads what `toJson` wrote; throws engine::LoadError naming `file` and the bad entry.
    static InputTape fromJson(const nlohmann::json& j, const std::string& file);

private:
    std::vector<TapeEvent> m_events;  // in the order they were handed in, so by frame
    std::vector<float> m_frameTimes;
};

}  // namespace engine::input
