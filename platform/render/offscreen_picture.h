// Pictures of a world without any window: a software renderer over a memory surface draws the
// frame exactly as the window would, and writes it as a PNG. Walkthroughs and tools use it to
// take screenshots of headless runs.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace Quillon::Platform {

class World;
class SceneRenderer;
struct TextFault;

class OffscreenPicture {
public:
    // `builtinContent` is where the install's own fonts are looked for first. Throws
    // std::runtime_error when the drawing engines cannot start.
    OffscreenPicture(int width, int height, const std::filesystem::path& builtinContent);
    ~OffscreenPicture();
    OffscreenPicture(const OffscreenPicture&) = delete;
    OffscreenPicture& operator=(const OffscreenPicture&) = delete;

    // Draws the current frame of `world` into the picture (TextFaults then tells its labels).
    void Draw(const World& world);
    // Draws the current frame of `world` and writes it; false with `error` set on failure.
    bool Save(const World& world, const std::filesystem::path& file, std::string& error);
    Vector2 Size() const { return size_; }
    // The labels of the last saved picture that did not draw cleanly.
    const std::vector<TextFault>& TextFaults() const;

private:
    Vector2 size_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
};

}  // namespace Quillon::Platform
