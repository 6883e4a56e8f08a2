#include "platform/input/PlatformEvent.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <SDL.h>
#include <fmt/format.h>

namespace engine::input {
namespace {

// Fields are read by value from the raw bytes: an enum is read as its underlying integer, so an
// out-of-range value is seen and refused instead of loaded as the enum.
template <typename T>
T fieldAt(std::string_view bytes, std::size_t offset) {
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

constexpr int kMouseButtonBits = 32;  // SDL_BUTTON(b) is 1 << (b - 1) in a 32-bit mask

}  // namespace

std::string platformEventProblem(std::string_view bytes) {
    if (bytes.size() != sizeof(SDL_Event)) {
        return fmt::format("a platform event must be {} bytes, this one is {}", sizeof(SDL_Event), bytes.size());
    }
    const auto type = fieldAt<std::uint32_t>(bytes, offsetof(SDL_Event, type));
    switch (type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const auto scancode = fieldAt<std::uint32_t>(bytes, offsetof(SDL_Event, key.keysym.scancode));
            if (scancode >= SDL_NUM_SCANCODES) {
                return fmt::format("key event with scan code {}, outside 0..{}", scancode, SDL_NUM_SCANCODES - 1);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const auto button = fieldAt<std::uint8_t>(bytes, offsetof(SDL_Event, button.button));
            if (button < 1 || button > kMouseButtonBits) {
                return fmt::format("mouse button event with button {}, outside 1..{}", button, kMouseButtonBits);
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const auto button = fieldAt<std::uint8_t>(bytes, offsetof(SDL_Event, cbutton.button));
            if (button >= SDL_CONTROLLER_BUTTON_MAX) {
                return fmt::format("gamepad button event with button {}, outside 0..{}", button,
                                   SDL_CONTROLLER_BUTTON_MAX - 1);
            }
            break;
        }
        default: break;
    }
    return {};
}

}  // namespace engine::input
