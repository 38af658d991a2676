// Draws a World with SDL2's renderer: each enabled camera (by depth) fills its viewport with its
// background colour and draws the sprite renderers through its orthographic projection by sorting
// order (later in the hierarchy in front among equals); then the screen-space UI canvases by
// sorting order, each element after its parent and earlier siblings: images (colour, alpha,
// horizontal fill), text labels, their shadows, all under the alpha of their canvas groups and
// inside the rectangles of the viewport masks above them.
// Pictures come from PNG files (or in-memory PNG bytes), read through libpng (picture_decoder.h).
//
// A frame is first listed, then drawn: what an opaque picture or fill in front hides entirely is
// left out (and its picture not even decoded), and a frame whose list is the last frame's draws
// nothing, so a still screen costs next to nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/picture_decoder.h"
#include "platform/render/text_renderer.h"
#include "platform/scene2d/sprite.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Color;
struct SDL_Surface;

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
    // Throws std::runtime_error when the text or picture engines cannot start. A software
    // renderer's `output`, the picture it draws into, lets shaped pictures be composited straight
    // into it (SDL's own blitter is several times slower), with the same pixels.
    SceneRenderer(SDL_Renderer* renderer, std::vector<FontFace> fonts, std::function<SDL_Surface*()> output = {});
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws one frame of `world` over the whole output (`screen` pixels); the caller presents it.
    // Returns false when the frame would be the one drawn last, which the output still holds: then
    // nothing was drawn, and presenting the output again is not needed either.
    bool Draw(const World& world, Vector2 screen);
    // The next Draw draws in any case: for a caller whose output no longer holds the last frame
    // (drawn over, or lost by the display).
    void Invalidate() { drawn_.clear(); }

    // One call to SDL's renderer, as the last frame drew it, back to front.
    struct DrawOp {
        enum class Kind : unsigned char { Fill, Copy, Geometry };
        Kind kind = Kind::Fill;
        SDL_Texture* texture = nullptr;
        int blend = -1;                      // the SDL_BlendMode set first; -1 leaves the texture's own
        unsigned char rgba[4] = {0, 0, 0, 0};  // fill colour, or the texture's colour and alpha modulation
        int clip[4] = {0, 0, 0, 0};          // x, y, w, h; w == 0: not clipped
        float dst[4] = {0, 0, 0, 0};         // Fill, Copy: x, y, w, h
        int src[4] = {0, 0, 0, 0};           // Copy: x, y, w, h; w == 0: the whole texture
        float xy[8] = {};                    // Geometry: the four corners
        float uv[8] = {};
        const uint32_t* pixels = nullptr;    // Copy: the renderer's own ARGB pixels (dst w and h), in place of a texture
        bool operator==(const DrawOp&) const = default;
    };
    const std::vector<DrawOp>& LastFrame() const { return drawn_; }
    // Bytes of the pictures kept shaped for the software renderer, and what those not drawn in
    // the last frame may take (two screens of pixels).
    size_t ShapedBytes() const { return shapedBytes_; }
    size_t ShapedBudget() const;
    // Pictures decoded since this renderer started.
    size_t Decoded() const { return decoded_; }
    // Bytes of the decoded pictures kept (shaped copies aside).
    size_t PictureBytes() const;
    // The labels of the last Draw with characters no font has or text that overflows them.
    const std::vector<TextFault>& TextFaults() const { return textFaults_; }

    // The picture of a texture on this renderer (decoded once while the texture is alive), or
    // nullptr when it cannot be decoded.
    SDL_Texture* TextureOf(const std::shared_ptr<const Texture>& texture);

private:
    // A texture of the renderer holding the decoded pixels; nullptr when it cannot be made.
    SDL_Texture* TextureFrom(const DecodedPicture& decoded);
    struct Quad;
    struct Command;
    struct CachedTexture;
    void ListSprites(const World& world, Vector2 screen);
    void ListCanvas(const GameObject& canvas, Vector2 screen);
    void ListElement(const GameObject& object, Vector2 screen, float canvasScale);
    // Narrows the clip of what is listed next to the mask's rectangle on the screen; false when
    // nothing of it is left.
    bool ClipToMask(const GameObject& mask, Vector2 screen, float canvasScale);
    // A quad of a UI element's screen box under the scales and turns of the element and its
    // ancestors below the canvas.
    static Quad Placed(const GameObject& object, Vector2 screen, float canvasScale, Quad quad);
    void List(const Quad& quad, const std::shared_ptr<const Texture>* picture, SDL_Texture* texture, Color color);
    // Drops the commands hidden behind opaque ones and decodes the pictures of the others; true
    // when opaque commands cover the whole screen. With `ahead`, decodes nothing: the pictures that
    // show as far as the pictures already decoded tell go there, to be decoded side by side first.
    bool Cull(Vector2 screen, std::vector<DecodeJob>* ahead = nullptr);
    // Starts decoding side by side what the frame is going to need; Finish waits for it and keeps
    // the pictures for the frame's culling to take.
    void StartDecodeAhead(Vector2 screen);
    void FinishDecodeAhead();
    struct DecodingAhead;
    std::unique_ptr<DecodingAhead> decoding_;
    // A text label listed, whose text image is made once the pictures are decoding.
    struct PendingLabel {
        const GameObject* object = nullptr;
        TextRequest request;
        Rect box;
        float canvasScale = 1;
        Color color;
        bool shadow = false;
        Vector2 shadowOffset;
        Color shadowColor;
        size_t command = 0;  // its commands: the shadow's first, if any, then its own
    };
    std::vector<PendingLabel> labels_;
    void MakeLabels(Vector2 screen);
    // Of a picture, or else of a text image `texture`.
    void AddOps(const Quad& quad, CachedTexture* picture, SDL_Texture* texture, Color color, const int* clip, std::vector<DrawOp>& out);
    void DirectOps(const Quad& quad, SDL_Texture* texture, Color color, const int* clip, std::vector<DrawOp>& out);
    // Draws the part of the quad inside (0, 0, w, h) of the current target.
    void DrawInside(const Quad& quad, SDL_Texture* texture, SDL_Color color, int w, int h);
    void Execute(const DrawOp& op, bool setClip = true);
    struct ShapedTexture;
    // Software rendering only: the picture already turned, scaled and tinted to the quad's shape,
    // to be drawn with its top-left corner at (x, y).
    const ShapedTexture* Shaped(const Quad& quad, CachedTexture* picture, SDL_Texture* texture, SDL_Color color, int& x, int& y);
    // What names a shape in the cache; `area` is where it goes (see ShapedArea), without the
    // translucency Shaped appends.
    std::vector<int> ShapeKey(const Quad& quad, const CachedTexture* picture, SDL_Texture* texture, SDL_Color color, int area[4],
                              bool& clipped) const;
    // The picture or text image a shape key was made from, whatever its shape and tint.
    static std::pair<int, int> ShapeSource(const std::vector<int>& key);
    // Where Shaped would put the quad's picture: {x, y, w, h}. True when that is only the part on
    // the screen (of a picture far larger than the screen).
    bool ShapedArea(const Quad& quad, int area[4]) const;
    void DropShaped(long long base);

    SDL_Renderer* renderer_;
    TextRenderer text_;
    std::vector<TextFault> textFaults_;
    // A decoded picture. On the software renderer the decoded original is let go once only its
    // shaped copies are drawn (they hold all that shows), and decoded again if a new shape needs it.
    // A picture drawn only well below its own size is decoded at the size drawn (`w` x `h`); a
    // draw larger than that decodes it again at its own size.
    struct CachedTexture {
        std::weak_ptr<const Texture> owner;
        SDL_Texture* texture = nullptr;  // nullptr: let go
        long long id = 0;                // names the picture's shapes, whichever decoding drew them
        bool opaque = false;             // every pixel opaque
        long long lastUsed = 0;          // the frame the decoded original was last drawn or shaped from
        int w = 0, h = 0;                // the decoded size
        float fx = 1, fy = 1;            // the decoded size over the picture's own
    };
    std::map<const Texture*, CachedTexture> textures_;
    long long nextId_ = 1;
    // The largest scale (of its own size, on each axis) each picture is drawn at this frame.
    std::map<const Texture*, Vector2> frameScale_;
    // Pictures decoded ahead of this frame's culling, until it takes them; on the software
    // renderer decoded straight into the texture that draws them.
    struct DecodedAhead {
        DecodedPicture decoded;
        SDL_Texture* texture = nullptr;
    };
    std::map<const Texture*, DecodedAhead> decodedAhead_;
    void DropDecodedAhead();
    Vector2 ScaleOf(const Texture& texture) const;
    // Whether the picture as decoded serves draws at `scale`.
    static bool Fits(const CachedTexture& picture, Vector2 scale);
    // The picture decoded for draws at `scale`, or nullptr when it cannot be decoded. With
    // `ahead`, a picture not decoded at a fitting size yet is put there (once) instead.
    CachedTexture* PictureOf(const std::shared_ptr<const Texture>& texture, Vector2 scale, std::vector<DecodeJob>* ahead = nullptr);
    SDL_Texture* Original(CachedTexture& picture);
    void Forget(std::map<const Texture*, CachedTexture>::iterator it);
    // The quad with its part of the picture in the decoded picture's pixels.
    static Quad InDecoded(const Quad& quad, const CachedTexture* picture);
    // A software renderer scales and turns pictures pixel by pixel on every draw; pictures drawn
    // the same way frame after frame are shaped once instead and then only copied.
    bool software_ = false;
    struct ShapedTexture {
        long long base = 0;  // the picture's id
        SDL_Texture* texture = nullptr;  // or, composited by the renderer itself:
        std::vector<uint32_t> pixels;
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
    long long frame_ = 0;
    Vector2 screen_;
    std::vector<Command> commands_;  // this frame's, back to front
    std::vector<DrawOp> ops_;        // this frame's
    std::vector<DrawOp> drawn_;      // the last frame drawn
    size_t decoded_ = 0;
    size_t textBuilt_ = 0;          // the text engine's count of laid-out texts at the last frame drawn
    size_t made_ = 0;               // textures made: pictures decoded and shaped
    size_t madeDrawn_ = 0;          // made_ at the last frame drawn
    Vector2 drawnScreen_;
    int listClip_[4] = {0, 0, 0, 0};  // the clip of the commands being listed
    int clip_[4] = {0, 0, 0, 0};      // the renderer's clip while a frame is drawn
    bool clipKnown_ = false;
    bool adsDrawn_ = false;  // the last frame drawn had adverts over it
    std::function<SDL_Surface*()> output_;
    bool sdlQueued_ = false;  // SDL has drawing queued that must land before the renderer's own
    SDL_Surface* OwnOutput() const;
    // Draws the op straight into the software renderer's output where the renderer can; false
    // leaves it to SDL.
    bool ExecuteOwn(const DrawOp& op);
};

}  // namespace Quillon::Platform
