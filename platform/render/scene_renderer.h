// Draws a World with SDL2's renderer: each enabled camera (by depth) fills its viewport with its
// background colour and draws the sprite renderers through its orthographic projection by sorting
// order (later in the hierarchy in front among equals); then the screen-space UI canvases by
// sorting order, each element after its parent and earlier siblings: images (colour, alpha,
// horizontal fill), text labels, their shadows, all under the alpha of their canvas groups.
// Pictures come from PNG files (or in-memory PNG bytes) through SDL2_image.
#pragma once

#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/text_renderer.h"
#include "platform/scene2d/sprite.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Color;

namespace Quillon::Platform {

class World;
class GameObject;

// A text label of the last frame that did not draw cleanly.
struct TextFault {
    std::string objectPath;
    std::string text;
    int missingGlyphs = 0;  // characters no font of the chain can draw
    bool overflows = false;  // the text is wider or taller than its label
};

class SceneRenderer {
public:
    // Throws std::runtime_error when the text or picture engines cannot start.
    SceneRenderer(SDL_Renderer* renderer, std::vector<FontFace> fonts);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws one frame of `world` over the whole output (`screen` pixels); the caller presents it.
    void Draw(const World& world, Vector2 screen);
    // The labels of the last Draw with characters no font has or text that overflows them.
    const std::vector<TextFault>& TextFaults() const { return textFaults_; }

    // The picture of a texture on this renderer (decoded once while the texture is alive), or
    // nullptr when it cannot be decoded.
    SDL_Texture* TextureOf(const std::shared_ptr<const Texture>& texture);

private:
    struct Quad;
    void DrawSprites(const World& world, Vector2 screen);
    void DrawCanvas(const GameObject& canvas, Vector2 screen);
    void DrawElement(const GameObject& object, Vector2 screen, float canvasScale);
    void DrawQuad(const Quad& quad, SDL_Texture* texture, Color color);
    void DrawQuadDirect(const Quad& quad, SDL_Texture* texture, Color color);
    struct ShapedTexture;
    // Software rendering only: the picture already turned, scaled and tinted to the quad's shape,
    // to be drawn with its top-left corner at (x, y).
    const ShapedTexture* Shaped(const Quad& quad, SDL_Texture* texture, SDL_Color color, int& x, int& y);
    void DropShaped(const SDL_Texture* base);
    void DestroyTexture(SDL_Texture* texture);

    SDL_Renderer* renderer_;
    TextRenderer text_;
    std::vector<TextFault> textFaults_;
    struct CachedTexture {
        std::weak_ptr<const Texture> owner;
        SDL_Texture* texture = nullptr;
    };
    std::map<const Texture*, CachedTexture> textures_;
    // A software renderer scales and turns pictures pixel by pixel on every draw; pictures drawn
    // the same way frame after frame are shaped once instead and then only copied.
    bool software_ = false;
    struct ShapedTexture {
        const SDL_Texture* base = nullptr;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        bool opaque = false;      // every pixel opaque: drawn fully visible, it needs no blending
        bool alphaBaked = false;  // the draw's translucency is in the pixels
        long long lastUsed = 0;
    };
    struct AlphaSeen {
        unsigned char alpha = 255;
        long long since = 0;
        long long lastSeen = 0;
    };
    std::map<std::vector<int>, AlphaSeen> alphaSeen_;  // per shape: the translucency of its last draws
    std::map<std::vector<int>, ShapedTexture> shaped_;
    size_t shapedBytes_ = 0;
    std::set<const SDL_Texture*> opaque_;
    long long frame_ = 0;
};

}  // namespace Quillon::Platform
