// Draws a World with SDL2's renderer: each enabled camera (by depth) fills its viewport with its
// background colour and draws the sprite renderers through its orthographic projection by sorting
// order (later in the hierarchy in front among equals); then the screen-space UI canvases by
// sorting order, each element after its parent and earlier siblings: images (colour, alpha,
// horizontal fill), text labels, their shadows, all under the alpha of their canvas groups.
// Pictures come from PNG files (or in-memory PNG bytes) through SDL2_image.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/text_renderer.h"
#include "platform/scene2d/sprite.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace Quillon::Platform {

class World;
class GameObject;

class SceneRenderer {
public:
    // Throws std::runtime_error when the text or picture engines cannot start.
    SceneRenderer(SDL_Renderer* renderer, std::vector<FontFace> fonts);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws one frame of `world` over the whole output (`screen` pixels); the caller presents it.
    void Draw(const World& world, Vector2 screen);

    // The picture of a texture on this renderer (decoded once while the texture is alive), or
    // nullptr when it cannot be decoded.
    SDL_Texture* TextureOf(const std::shared_ptr<const Texture>& texture);

private:
    struct Quad;
    void DrawSprites(const World& world, Vector2 screen);
    void DrawCanvas(const GameObject& canvas, Vector2 screen);
    void DrawElement(const GameObject& object, Vector2 screen, float canvasScale);
    void DrawQuad(const Quad& quad, SDL_Texture* texture, Color color);

    SDL_Renderer* renderer_;
    TextRenderer text_;
    struct CachedTexture {
        std::weak_ptr<const Texture> owner;
        SDL_Texture* texture = nullptr;
    };
    std::map<const Texture*, CachedTexture> textures_;
};

}  // namespace Quillon::Platform
