/*
 * Turns an SDL finger event into a finger_event in window pixels. finger_on looks up the window's
 * size and the device's type and hands them to finger_of, which converts from its arguments alone
 * and so needs no window.
 */
#include "platform/sdl/sdl_touch.hpp"

#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/touch_gestures.hpp"

namespace platform::sdl {
namespace {

// The window pixel a share of SIZE falls in, as SDL places the mouse.
int pixel(float share, int size) { return static_cast<int>(std::floor(static_cast<double>(share) * size)); }

}  // namespace

std::optional<finger_event> finger_of(const SDL_Event& e, SDL_TouchDeviceType type, int width, int height) {
    if (type != SDL_TOUCH_DEVICE_DIRECT) return std::nullopt;
    finger_change change{};
    switch (e.type) {
        case SDL_FINGERDOWN:
            change = finger_change::down;
            break;
        case SDL_FINGERMOTION:
            change = finger_change::move;
            break;
        case SDL_FINGERUP:
            change = finger_change::up;
            break;
        default:
            return std::nullopt;
    }
    // A share of 0.25 in a window 1000 pixels wide gives x 250.
    return finger_event{.change = change,
                        .finger = static_cast<int64_t>(e.tfinger.fingerId),
                        .x = pixel(e.tfinger.x, width),
                        .y = pixel(e.tfinger.y, height),
                        .ms = e.tfinger.timestamp};
}

std::optional<finger_event> finger_on(const SDL_Event& e, SDL_Window* window) {
    // The type is checked before e.tfinger is read: SDL_Event is a union, and for another event
    // the touchId below would be some other member's bytes.
    if (!window || (e.type != SDL_FINGERDOWN && e.type != SDL_FINGERMOTION && e.type != SDL_FINGERUP)) {
        return std::nullopt;
    }
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return finger_of(e, SDL_GetTouchDeviceType(e.tfinger.touchId), width, height);
}

}  // namespace platform::sdl
