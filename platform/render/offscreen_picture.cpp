/*
 * Draws a world into a memory surface and writes that surface out as a PNG. The software renderer
 * and the scene both work on this one surface, so it is made first and freed last. Saving draws
 * the frame anew, then encodes the surface through SDL_image.
 */
#include "platform/render/offscreen_picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

#include "platform/render/image_library.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/text_renderer.h"

namespace Quillon::Platform {

OffscreenPicture::OffscreenPicture(int width, int height, const std::filesystem::path& builtinContent)
    : size_{static_cast<float>(width), static_cast<float>(height)} {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(std::string("offscreen picture: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        // The destructor does not run when a constructor throws, so the surface is freed here.
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("offscreen picture: ") + SDL_GetError());
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    scene_ = std::make_unique<SceneRenderer>(renderer_, FindFontChain(DefaultFontFolders(builtinContent)), [this] { return surface_; });
}

OffscreenPicture::~OffscreenPicture() {
    scene_.reset();  // its textures belong to the renderer
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

const std::vector<TextFault>& OffscreenPicture::TextFaults() const { return scene_->TextFaults(); }

void OffscreenPicture::Draw(const World& world) {
    scene_->Draw(world, size_);
    // SDL may queue drawing commands; presenting runs them, so the surface holds the whole frame
    // before Save reads it.
    SDL_RenderPresent(renderer_);
}

bool OffscreenPicture::Save(const World& world, const std::filesystem::path& file, std::string& error) {
    Draw(world);
    std::error_code ec;
    // A folder that cannot be made is not reported here: writing the file then fails and sets the
    // error.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!ImageLibrary().Available(&error)) return false;
    if (IMG_SavePNG(surface_, file.string().c_str()) != 0) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace Quillon::Platform
