#include "platform/input/keyboard_input.h"

#include <cctype>
#include <utility>

#include "platform/core/world.h"

namespace Quillon::Platform {

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    if (name.size() != 1) return std::nullopt;
    const unsigned char c = static_cast<unsigned char>(name[0]);
    if (std::isalpha(c)) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (std::toupper(c) - 'A'));
    if (std::isdigit(c)) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    return std::nullopt;
}

KeyboardInput::KeyboardInput(World& world) {
    // With the pointer events: a frame's steps all see the same keys down.
    world.AddFrameStep(FrameStep::Pointer, [this] { down_ = std::exchange(pressed_, {}); });
}

void KeyboardInput::Press(KeyCode key) {
    // Held keys repeat on most systems; a repeat is not a new press.
    if (held_.insert(key).second) pressed_.insert(key);
}

void KeyboardInput::Release(KeyCode key) { held_.erase(key); }

}  // namespace Quillon::Platform
