// The keyboard, where the device has one: the host reports key presses and releases as they come,
// and game code asks, during a frame, which keys went down in it (a press counts in the first
// frame after it) and which are held. A phone without a keyboard reports nothing. The run's
// keyboard is KeyboardInput::Current().
#pragma once

#include <optional>
#include <set>
#include <string_view>

#include "platform/core/run_service.h"

namespace Quillon::Platform {

class World;

// Letters and digits: what development tools bind to.
enum class KeyCode {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9
};

// "P" or "p" -> KeyCode::P, "7" -> Alpha7; nothing for any other text.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

class KeyboardInput : public RunService<KeyboardInput> {
public:
    static constexpr const char* kNoCurrent = "no keyboard input is running";
    explicit KeyboardInput(World& world);

    // From the host, between frames (main thread).
    void Press(KeyCode key);
    void Release(KeyCode key);

    // During a frame: the key went down since the previous frame began.
    bool GetKeyDown(KeyCode key) const { return down_.contains(key); }
    bool GetKey(KeyCode key) const { return held_.contains(key); }

private:
    std::set<KeyCode> pressed_;  // since the current frame began
    std::set<KeyCode> down_;     // the current frame's
    std::set<KeyCode> held_;
};

}  // namespace Quillon::Platform
