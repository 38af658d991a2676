#include "platform/render/scene_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/render/argb_pixels.h"
#include "platform/render/ad_layer.h"
#include "platform/core/world.h"
#include "platform/scene2d/camera_projection.h"
#include "platform/scene2d/components2d.h"
#include "platform/scene2d/ui_layout.h"

namespace Quillon::Platform {

namespace {

constexpr long long kShapedKeepFrames = 30;
// Long enough for a picture that is scaled anew on every frame of a tween to keep its original.
constexpr long long kOriginalKeepFrames = 10;
// Shaped pictures not drawn this frame are kept while they take no more than this many screens.
constexpr size_t kShapedBudgetScreens = 2;

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
float Length(Vector2 v) { return std::hypot(v.x, v.y); }

// A picture is decoded at the size it is drawn when that keeps at most this part of its pixels.
constexpr float kDecodeSmallerBelow = 0.5f;
// A draw this little larger than the decoded size still counts as fitting (rounding).
constexpr float kScaleSlack = 1.01f;

// Screen coordinates far enough out that nothing there shows, and small enough for an int.
float OnScreenRange(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -1e7f, 1e7f); }

bool IsRootCanvas(const GameObject& o) { return !o.Parent() || !CanvasOf(*o.Parent()); }

// A UI element's own scale and rotation, applied about its pivot to itself and its children.
struct UiTurn {
    Vector2 pivot;  // screen pixels
    Vector2 scale;
    float radians;
};

Vector2 Apply(const UiTurn& t, Vector2 p) {
    const float x = (p.x - t.pivot.x) * t.scale.x, y = (p.y - t.pivot.y) * t.scale.y;
    const float c = std::cos(t.radians), s = std::sin(t.radians);
    // Screen y points down, so a counter-clockwise turn of the world is clockwise here.
    return {t.pivot.x + x * c + y * s, t.pivot.y - x * s + y * c};
}

}  // namespace

// Four corners on the screen (top-left, top-right, bottom-right, bottom-left of the picture)
// and the part of the texture (pixels) that covers them.
struct SceneRenderer::Quad {
    Vector2 corner[4];
    SDL_FRect source{0, 0, 0, 0};

    static Quad FromRect(const Rect& r) {
        return {{{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}}, {}};
    }
    bool AxisAligned() const {
        constexpr float e = 1e-3f;
        return std::fabs(corner[0].y - corner[1].y) < e && std::fabs(corner[0].x - corner[3].x) < e &&
               std::fabs(corner[2].x - corner[1].x) < e && std::fabs(corner[2].y - corner[3].y) < e &&
               corner[1].x >= corner[0].x && corner[3].y >= corner[0].y;
    }
    // Keeps the left part of the picture, `amount` of its width.
    void FillFromLeft(float amount) {
        corner[1] = corner[0] + (corner[1] - corner[0]) * amount;
        corner[2] = corner[3] + (corner[2] - corner[3]) * amount;
        source.w *= amount;
    }
    void Offset(Vector2 d) {
        for (Vector2& c : corner) c = c + d;
    }
};

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::vector<FontFace> fonts, std::function<SDL_Surface*()> output)
    : renderer_(renderer), text_(renderer, std::move(fonts)), output_(std::move(output)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Every texture made from here on, text images and shaped pictures among them, scales smoothly.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SceneRenderer::~SceneRenderer() {
    decoding_.reset();
    DropDecodedAhead();
    for (auto& [key, t] : shaped_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [key, t] : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
}

void SceneRenderer::DropShaped(long long base) {
    for (auto it = shaped_.begin(); it != shaped_.end();) {
        if (it->second.base == base) {
            shapedBytes_ -= static_cast<size_t>(it->second.w) * it->second.h * 4;
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = shaped_.erase(it);
        } else {
            ++it;
        }
    }
}

// A picture shaped whole takes its bounding box, which for a picture scaled far past the screen
// is far more than can be seen; past this many screens of pixels only the visible part is shaped.
constexpr long long kShapeWholeScreens = 4;

bool SceneRenderer::ShapedArea(const Quad& q, int area[4]) const {
    float minX = OnScreenRange(q.corner[0].x), minY = OnScreenRange(q.corner[0].y), maxX = minX, maxY = minY;
    for (const Vector2& corner : q.corner) {
        minX = std::min(minX, OnScreenRange(corner.x));
        minY = std::min(minY, OnScreenRange(corner.y));
        maxX = std::max(maxX, OnScreenRange(corner.x));
        maxY = std::max(maxY, OnScreenRange(corner.y));
    }
    const int x = static_cast<int>(std::lround(minX)), y = static_cast<int>(std::lround(minY));
    const int w = std::max(1, static_cast<int>(std::ceil(maxX - x))), h = std::max(1, static_cast<int>(std::ceil(maxY - y)));
    area[0] = x;
    area[1] = y;
    area[2] = w;
    area[3] = h;
    const int sw = static_cast<int>(screen_.x), sh = static_cast<int>(screen_.y);
    if (static_cast<long long>(w) * h <= kShapeWholeScreens * sw * sh) return false;
    const int x0 = std::clamp(x, 0, sw), y0 = std::clamp(y, 0, sh);
    const int x1 = static_cast<int>(std::clamp<long long>(static_cast<long long>(x) + w, 0, sw));
    const int y1 = static_cast<int>(std::clamp<long long>(static_cast<long long>(y) + h, 0, sh));
    area[0] = x0;
    area[1] = y0;
    area[2] = std::max(1, x1 - x0);
    area[3] = std::max(1, y1 - y0);
    return true;
}

std::vector<int> SceneRenderer::ShapeKey(const Quad& q, const CachedTexture* picture, SDL_Texture* texture, SDL_Color c, int area[4],
                                         bool& clipped) const {
    float minX = q.corner[0].x, minY = q.corner[0].y;
    for (const Vector2& corner : q.corner) {
        minX = std::min(minX, corner.x);
        minY = std::min(minY, corner.y);
    }
    // The corners are kept relative to the box's corner, the part shaped relative to the screen.
    const int boxX = static_cast<int>(std::lround(minX)), boxY = static_cast<int>(std::lround(minY));
    clipped = ShapedArea(q, area);
    // The shape to half a pixel, relative to where it is drawn, so that moving a picture keeps it.
    // A picture by its id, a text image by its address.
    const auto address = picture ? static_cast<uintptr_t>(picture->id) : reinterpret_cast<uintptr_t>(texture);
    std::vector<int> key{static_cast<int>(address & 0x7fffffff), picture ? -1 : static_cast<int>(address >> 31),
                         static_cast<int>(q.source.x), static_cast<int>(q.source.y), static_cast<int>(q.source.w),
                         static_cast<int>(q.source.h), (c.r << 16 | c.g << 8 | c.b)};
    for (const Vector2& corner : q.corner) {
        key.push_back(static_cast<int>(std::lround((corner.x - boxX) * 2)));
        key.push_back(static_cast<int>(std::lround((corner.y - boxY) * 2)));
    }
    // Only part of it shaped: which part, relative to the picture.
    if (clipped) key.insert(key.end(), {area[0] - boxX, area[1] - boxY, area[2], area[3]});
    return key;
}

std::pair<int, int> SceneRenderer::ShapeSource(const std::vector<int>& key) { return {key[0], key[1]}; }

const SceneRenderer::ShapedTexture* SceneRenderer::Shaped(const Quad& q, CachedTexture* picture, SDL_Texture* texture, SDL_Color c,
                                                          int& x, int& y) {
    int area[4];
    bool clipped = false;
    std::vector<int> key = ShapeKey(q, picture, texture, c, area, clipped);
    x = area[0];
    y = area[1];
    // Translucency is baked in only once it has held for a couple of frames: a fade would
    // otherwise shape the picture anew on every frame.
    Uint8 bake = 255;
    if (c.a < 255) {
        AlphaSeen& seen = alphaSeen_[key];
        if (seen.alpha != c.a) seen = {c.a, frame_, frame_};
        seen.lastSeen = frame_;
        if (frame_ - seen.since >= 2) bake = c.a;
    }
    key.push_back(bake);
    auto it = shaped_.find(key);
    if (it == shaped_.end()) {
        if (picture) texture = Original(*picture);
        if (!texture) return nullptr;
        ShapedTexture shaped;
        shaped.base = picture ? picture->id : 0;
        shaped.w = area[2];
        shaped.h = area[3];
        shaped.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, shaped.w, shaped.h);
        if (!shaped.texture) return nullptr;
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, shaped.texture);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        // Copies the picture's own alpha, tinted (and faded when baked): drawing the shaped picture
        // then blends without any modulation, which is the software blitter's fast path.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        Quad local = q;
        local.Offset({static_cast<float>(-x), static_cast<float>(-y)});
        std::vector<DrawOp> ops;
        const Color tint{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, bake / 255.0f};
        if (clipped) {
            DrawInside(local, texture, ToSdl(tint), shaped.w, shaped.h);
        } else {
            DirectOps(local, texture, tint, nullptr, ops);
            for (const DrawOp& op : ops) Execute(op, false);
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        if (OwnOutput()) {
            // Kept as plain pixels, composited by the renderer itself.
            shaped.pixels.resize(static_cast<size_t>(shaped.w) * shaped.h);
            if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shaped.pixels.data(), shaped.w * 4) != 0)
                shaped.pixels.clear();
        }
        SDL_SetRenderTarget(renderer_, previous);
        if (!shaped.pixels.empty()) {
            SDL_DestroyTexture(shaped.texture);
            shaped.texture = nullptr;
        }
        shaped.opaque = bake == 255 && picture && picture->opaque && q.AxisAligned();
        shaped.alphaBaked = bake != 255;
        shapedBytes_ += static_cast<size_t>(shaped.w) * shaped.h * 4;
        ++made_;
        it = shaped_.emplace(std::move(key), std::move(shaped)).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

size_t SceneRenderer::ShapedBudget() const {
    return kShapedBudgetScreens * 4 * static_cast<size_t>(std::max(0.0f, screen_.x)) * static_cast<size_t>(std::max(0.0f, screen_.y));
}

size_t SceneRenderer::PictureBytes() const {
    size_t bytes = 0;
    for (const auto& [key, picture] : textures_)
        if (picture.texture) bytes += static_cast<size_t>(picture.w) * picture.h * 4;
    return bytes;
}

void SceneRenderer::Forget(std::map<const Texture*, CachedTexture>::iterator it) {
    DropShaped(it->second.id);
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
}

bool SceneRenderer::Fits(const CachedTexture& picture, Vector2 scale) {
    return picture.fx >= 1 || (scale.x <= picture.fx * kScaleSlack && scale.y <= picture.fy * kScaleSlack);
}

Vector2 SceneRenderer::ScaleOf(const Texture& texture) const {
    const auto it = frameScale_.find(&texture);
    return it == frameScale_.end() ? Vector2{1, 1} : it->second;
}

SceneRenderer::CachedTexture* SceneRenderer::PictureOf(const std::shared_ptr<const Texture>& texture, Vector2 scale,
                                                        std::vector<DecodeJob>* ahead) {
    if (!texture) return nullptr;
    bool own = false;  // decoded at its own size, after a draw that the decoded size did not fit
    if (auto it = textures_.find(texture.get()); it != textures_.end()) {
        if (!it->second.owner.expired() && Fits(it->second, scale)) return &it->second;
        own = !it->second.owner.expired();
        Forget(it);
    }
    // Its own size, unless it is drawn well below that.
    int w = texture->width, h = texture->height;
    if (!own && scale.x < 1 && scale.y < 1 && scale.x * scale.y <= kDecodeSmallerBelow && w > 0 && h > 0) {
        w = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * scale.x)));
        h = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * scale.y)));
    }
    DecodedPicture decoded;
    SDL_Texture* decodedInto = nullptr;
    if (auto ready = decodedAhead_.find(texture.get()); ready != decodedAhead_.end()) {
        decoded = std::move(ready->second.decoded);
        decodedInto = ready->second.texture;
        decodedAhead_.erase(ready);
        if (decoded.Decoded() && (decoded.width < w || decoded.height < h)) {
            // Decoded for a smaller draw than this one.
            if (decodedInto) SDL_DestroyTexture(std::exchange(decodedInto, nullptr));
            decoded = DecodePicture(*texture, w, h);
        }
    } else if (ahead) {
        if (std::none_of(ahead->begin(), ahead->end(), [&](const DecodeJob& job) { return job.texture == texture.get(); }))
            ahead->push_back({texture.get(), w, h, {}, {}});
        return nullptr;
    } else {
        decoded = DecodePicture(*texture, w, h);
    }
    CachedTexture picture;
    picture.owner = texture;
    picture.id = nextId_++;
    picture.lastUsed = frame_;
    picture.opaque = decoded.opaque;
    if (decoded.Decoded()) {
        picture.w = decoded.width;
        picture.h = decoded.height;
        picture.texture = decodedInto ? decodedInto : TextureFrom(decoded);
    }
    if (!picture.texture) {
        Log::Warning("render: the picture '" + texture->address + "' could not be decoded: " +
                     (decoded.error.empty() ? std::string(SDL_GetError()) : decoded.error));
        return nullptr;
    }
    if (texture->width > 0 && texture->height > 0 && (picture.w != texture->width || picture.h != texture->height)) {
        picture.fx = static_cast<float>(picture.w) / static_cast<float>(texture->width);
        picture.fy = static_cast<float>(picture.h) / static_cast<float>(texture->height);
    }
    ++decoded_;
    ++made_;
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
    // Pictures of textures nobody holds any more are let go as new ones arrive.
    for (auto it = textures_.begin(); it != textures_.end();) {
        auto next = std::next(it);
        if (it->second.owner.expired()) Forget(it);
        it = next;
    }
    return &(textures_[texture.get()] = picture);
}

SDL_Texture* SceneRenderer::Original(CachedTexture& picture) {
    picture.lastUsed = frame_;
    if (picture.texture) return picture.texture;
    const auto owner = picture.owner.lock();
    if (!owner) return nullptr;
    // At the size it was decoded at before, which its shapes were made from.
    const DecodedPicture decoded = DecodePicture(*owner, picture.w, picture.h);
    if (decoded.Decoded()) picture.texture = TextureFrom(decoded);
    if (!picture.texture) return nullptr;
    ++decoded_;
    ++made_;
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
    return picture.texture;
}

SDL_Texture* SceneRenderer::TextureFrom(const DecodedPicture& decoded) {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, decoded.width, decoded.height);
    if (texture && SDL_UpdateTexture(texture, nullptr, decoded.argb.data(), decoded.width * 4) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

SceneRenderer::Quad SceneRenderer::InDecoded(const Quad& quad, const CachedTexture* picture) {
    Quad q = quad;
    if (!picture || (picture->fx == 1 && picture->fy == 1)) return q;
    q.source = {q.source.x * picture->fx, q.source.y * picture->fy, q.source.w * picture->fx, q.source.h * picture->fy};
    return q;
}

SDL_Texture* SceneRenderer::TextureOf(const std::shared_ptr<const Texture>& texture) {
    CachedTexture* picture = PictureOf(texture, {1, 1});
    return picture ? Original(*picture) : nullptr;
}

namespace {
void SetClip(SceneRenderer::DrawOp& op, const int* clip) {
    if (clip) std::copy(clip, clip + 4, op.clip);
}
void SetRgba(SceneRenderer::DrawOp& op, SDL_Color c) {
    op.rgba[0] = c.r;
    op.rgba[1] = c.g;
    op.rgba[2] = c.b;
    op.rgba[3] = c.a;
}
}  // namespace

void SceneRenderer::AddOps(const Quad& q, CachedTexture* picture, SDL_Texture* texture, Color color, const int* clip,
                           std::vector<DrawOp>& out) {
    const SDL_Color c = ToSdl(color);
    if (c.a == 0) return;
    const bool oneToOne = q.AxisAligned() && std::fabs((q.corner[1].x - q.corner[0].x) - q.source.w) < 0.5f &&
                          std::fabs((q.corner[3].y - q.corner[0].y) - q.source.h) < 0.5f;
    const bool plain = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
    if (software_ && (picture || texture) && !(oneToOne && plain)) {
        int x = 0, y = 0;
        if (const ShapedTexture* shaped = Shaped(q, picture, texture, c, x, y)) {
            DrawOp op;
            op.kind = DrawOp::Kind::Copy;
            op.texture = shaped->texture;
            op.pixels = shaped->pixels.empty() ? nullptr : shaped->pixels.data();
            op.blend = shaped->opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            SetRgba(op, {255, 255, 255, shaped->alphaBaked ? Uint8{255} : c.a});
            SetClip(op, clip);
            const float dst[4] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(shaped->w), static_cast<float>(shaped->h)};
            std::copy(dst, dst + 4, op.dst);
            out.push_back(op);
            return;
        }
    }
    if (picture) texture = Original(*picture);
    if (picture && !texture) return;
    const size_t before = out.size();
    DirectOps(q, texture, color, clip, out);
    // An opaque picture drawn at its decoded size, untinted, replaces what is below it.
    if (picture && picture->opaque && c.a == 255 && out.size() > before && out.back().kind == DrawOp::Kind::Copy)
        out.back().blend = SDL_BLENDMODE_NONE;
}

void SceneRenderer::DrawInside(const Quad& q, SDL_Texture* texture, SDL_Color c, int w, int h) {
    // SDL draws a picture that overhangs its target through a temporary picture of its whole size,
    // so the quad is cut to the target first (a convex polygon, clipped edge by edge), and each
    // point keeps its place in the picture (the quad is a parallelogram, so that is affine).
    int tw = 1, th = 1;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const Vector2 o = q.corner[0], ex = q.corner[1] - q.corner[0], ey = q.corner[3] - q.corner[0];
    const float det = ex.x * ey.y - ex.y * ey.x;
    if (std::fabs(det) < 1e-6f) return;
    std::vector<Vector2> poly(q.corner, q.corner + 4), next;
    auto clip = [&](auto inside, auto cross) {
        next.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            const Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
            if (inside(a)) next.push_back(a);
            if (inside(a) != inside(b)) next.push_back(cross(a, b));
        }
        poly.swap(next);
    };
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    auto atX = [](float x) { return [x](Vector2 a, Vector2 b) { return Vector2{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; }; };
    auto atY = [](float y) { return [y](Vector2 a, Vector2 b) { return Vector2{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; }; };
    clip([](Vector2 p) { return p.x >= 0; }, atX(0));
    clip([fw](Vector2 p) { return p.x <= fw; }, atX(fw));
    clip([](Vector2 p) { return p.y >= 0; }, atY(0));
    clip([fh](Vector2 p) { return p.y <= fh; }, atY(fh));
    if (poly.size() < 3) return;
    std::vector<SDL_Vertex> v;
    for (const Vector2& p : poly) {
        const Vector2 d = p - o;
        const float s = (d.x * ey.y - d.y * ey.x) / det, t = (ex.x * d.y - ex.y * d.x) / det;
        v.push_back({{p.x, p.y}, c, {(q.source.x + s * q.source.w) / tw, (q.source.y + t * q.source.h) / th}});
    }
    std::vector<int> indices;
    for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderGeometry(renderer_, texture, v.data(), static_cast<int>(v.size()), indices.data(), static_cast<int>(indices.size()));
}

void SceneRenderer::DirectOps(const Quad& q, SDL_Texture* texture, Color color, const int* clip, std::vector<DrawOp>& out) {
    const SDL_Color c = ToSdl(color);
    DrawOp op;
    SetClip(op, clip);
    SetRgba(op, c);
    if (q.AxisAligned()) {
        const float dst[4] = {q.corner[0].x, q.corner[0].y, q.corner[1].x - q.corner[0].x, q.corner[3].y - q.corner[0].y};
        if (dst[2] <= 0 || dst[3] <= 0) return;
        std::copy(dst, dst + 4, op.dst);
        if (!texture) {
            // An opaque fill replaces what is below it, which blending would only compute again.
            op.kind = DrawOp::Kind::Fill;
            op.blend = c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            out.push_back(op);
            return;
        }
        op.kind = DrawOp::Kind::Copy;
        op.texture = texture;
        const int src[4] = {static_cast<int>(std::lround(q.source.x)), static_cast<int>(std::lround(q.source.y)),
                            std::max(1, static_cast<int>(std::lround(q.source.w))), std::max(1, static_cast<int>(std::lround(q.source.h)))};
        std::copy(src, src + 4, op.src);
        out.push_back(op);
        return;
    }
    int tw = 1, th = 1;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    op.kind = DrawOp::Kind::Geometry;
    op.texture = texture;
    const float u0 = q.source.x / tw, v0 = q.source.y / th, u1 = (q.source.x + q.source.w) / tw, v1 = (q.source.y + q.source.h) / th;
    const float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
    std::copy(uv, uv + 8, op.uv);
    for (int i = 0; i < 4; ++i) {
        op.xy[2 * i] = q.corner[i].x;
        op.xy[2 * i + 1] = q.corner[i].y;
    }
    out.push_back(op);
}

SDL_Surface* SceneRenderer::OwnOutput() const {
    if (!software_ || !output_) return nullptr;
    SDL_Surface* out = output_();
    // The blend of an XRGB picture differs from an ARGB one's only in the unused byte.
    if (!out || SDL_MUSTLOCK(out) || (out->format->format != SDL_PIXELFORMAT_ARGB8888 && out->format->format != SDL_PIXELFORMAT_RGB888))
        return nullptr;
    return out;
}

bool SceneRenderer::ExecuteOwn(const DrawOp& op) {
    const bool copy = op.kind == DrawOp::Kind::Copy && op.pixels && (op.blend == SDL_BLENDMODE_BLEND || op.rgba[3] == 255);
    const bool fill = op.kind == DrawOp::Kind::Fill && (op.blend == SDL_BLENDMODE_BLEND || op.blend == SDL_BLENDMODE_NONE);
    SDL_Surface* out = copy || fill ? OwnOutput() : nullptr;
    if (!out) return false;
    if (sdlQueued_) SDL_RenderFlush(renderer_);
    sdlQueued_ = false;
    // Where SDL would put it: a fill's corner and size cut to whole pixels (at least one), a copy's
    // as they are; then clipped.
    const int w = op.kind == DrawOp::Kind::Fill ? std::max(static_cast<int>(op.dst[2]), 1) : static_cast<int>(op.dst[2]);
    const int h = op.kind == DrawOp::Kind::Fill ? std::max(static_cast<int>(op.dst[3]), 1) : static_cast<int>(op.dst[3]);
    int x0 = static_cast<int>(op.dst[0]), y0 = static_cast<int>(op.dst[1]), x1 = x0 + w, y1 = y0 + h;
    int cx0 = 0, cy0 = 0, cx1 = out->w, cy1 = out->h;
    if (op.clip[2] > 0) {
        cx0 = std::max(cx0, op.clip[0]);
        cy0 = std::max(cy0, op.clip[1]);
        cx1 = std::min(cx1, op.clip[0] + op.clip[2]);
        cy1 = std::min(cy1, op.clip[1] + op.clip[3]);
    }
    const int sx = std::max(0, cx0 - x0), sy = std::max(0, cy0 - y0);
    x0 = std::max(x0, cx0);
    y0 = std::max(y0, cy0);
    x1 = std::min(x1, cx1);
    y1 = std::min(y1, cy1);
    if (x0 >= x1 || y0 >= y1) return true;
    const int pitch = out->pitch / 4;
    uint32_t* dst = static_cast<uint32_t*>(out->pixels) + static_cast<long>(y0) * pitch + x0;
    if (fill) {
        if (op.blend == SDL_BLENDMODE_NONE)
            FillArgb(dst, pitch, x1 - x0, y1 - y0, SDL_MapRGBA(out->format, op.rgba[0], op.rgba[1], op.rgba[2], op.rgba[3]));
        else
            BlendFillArgb(dst, pitch, x1 - x0, y1 - y0, op.rgba[0], op.rgba[1], op.rgba[2], op.rgba[3]);
        return true;
    }
    const uint32_t* src = op.pixels + static_cast<long>(sy) * w + sx;
    if (op.blend == SDL_BLENDMODE_NONE)
        CopyArgb(src, w, dst, pitch, x1 - x0, y1 - y0);
    else
        BlendArgb(src, w, dst, pitch, x1 - x0, y1 - y0, op.rgba[3]);
    return true;
}

void SceneRenderer::Execute(const DrawOp& op, bool setClip) {
    if (setClip && ExecuteOwn(op)) return;
    if (op.pixels) {
        // No picture of our own to draw into any more: through a texture of the pixels.
        DrawOp copy = op;
        copy.pixels = nullptr;
        copy.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, static_cast<int>(op.dst[2]),
                                         static_cast<int>(op.dst[3]));
        if (!copy.texture) return;
        SDL_UpdateTexture(copy.texture, nullptr, op.pixels, static_cast<int>(op.dst[2]) * 4);
        Execute(copy, setClip);
        SDL_DestroyTexture(copy.texture);
        return;
    }
    sdlQueued_ = true;
    if (setClip && (!clipKnown_ || !std::equal(op.clip, op.clip + 4, clip_))) {
        const SDL_Rect r{op.clip[0], op.clip[1], op.clip[2], op.clip[3]};
        SDL_RenderSetClipRect(renderer_, op.clip[2] > 0 ? &r : nullptr);
        std::copy(op.clip, op.clip + 4, clip_);
        clipKnown_ = true;
    }
    switch (op.kind) {
        case DrawOp::Kind::Fill: {
            SDL_SetRenderDrawBlendMode(renderer_, static_cast<SDL_BlendMode>(op.blend));
            SDL_SetRenderDrawColor(renderer_, op.rgba[0], op.rgba[1], op.rgba[2], op.rgba[3]);
            const SDL_FRect dst{op.dst[0], op.dst[1], op.dst[2], op.dst[3]};
            SDL_RenderFillRectF(renderer_, &dst);
            break;
        }
        case DrawOp::Kind::Copy: {
            if (op.blend >= 0) SDL_SetTextureBlendMode(op.texture, static_cast<SDL_BlendMode>(op.blend));
            SDL_SetTextureColorMod(op.texture, op.rgba[0], op.rgba[1], op.rgba[2]);
            SDL_SetTextureAlphaMod(op.texture, op.rgba[3]);
            const SDL_Rect src{op.src[0], op.src[1], op.src[2], op.src[3]};
            const SDL_FRect dst{op.dst[0], op.dst[1], op.dst[2], op.dst[3]};
            SDL_RenderCopyF(renderer_, op.texture, op.src[2] > 0 ? &src : nullptr, &dst);
            break;
        }
        case DrawOp::Kind::Geometry: {
            if (op.texture) {
                SDL_SetTextureColorMod(op.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(op.texture, 255);
            }
            const SDL_Color c{op.rgba[0], op.rgba[1], op.rgba[2], op.rgba[3]};
            SDL_Vertex v[4];
            for (int i = 0; i < 4; ++i) v[i] = {{op.xy[2 * i], op.xy[2 * i + 1]}, c, {op.uv[2 * i], op.uv[2 * i + 1]}};
            static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(renderer_, op.texture, v, 4, kIndices, 6);
            break;
        }
    }
}

// One thing to draw, as listed from the scene: a quad of a picture (decoded only if it shows), of
// a text image or of a plain colour, or a camera's background.
struct SceneRenderer::Command {
    Quad quad;
    const std::shared_ptr<const Texture>* picture = nullptr;
    CachedTexture* decoded = nullptr;  // the picture's, once it shows
    SDL_Texture* texture = nullptr;    // a text image's
    Color color;
    int clip[4] = {0, 0, 0, 0};
    bool background = false;
    bool label = false;  // a text label's (or its shadow's): not drawn while it has no text image
    bool shown = true;
};

namespace {
struct PixelBox {
    int x0, y0, x1, y1;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    bool Inside(const PixelBox& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
    PixelBox Meet(const PixelBox& o) const { return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)}; }
};
PixelBox BoxOf(const int r[4]) { return {r[0], r[1], r[0] + r[2], r[1] + r[3]}; }
}  // namespace

// Pictures decoding on other threads while the frame's labels are made, with the software
// textures they go into (locked until the decoding is done).
struct SceneRenderer::DecodingAhead {
    DecodingAhead(std::vector<DecodeJob> jobs, std::map<const Texture*, SDL_Texture*> textures)
        : into(std::move(textures)), decoding(std::move(jobs)) {}
    std::map<const Texture*, SDL_Texture*> into;
    PictureDecoding decoding;
};

void SceneRenderer::StartDecodeAhead(Vector2 screen) {
    frameScale_.clear();
    for (const Command& c : commands_) {
        if (!c.picture || !*c.picture || c.quad.source.w <= 0 || c.quad.source.h <= 0) continue;
        const Quad& q = c.quad;
        const Vector2 scale{Length(q.corner[1] - q.corner[0]) / q.source.w, Length(q.corner[3] - q.corner[0]) / q.source.h};
        auto [it, fresh] = frameScale_.try_emplace(c.picture->get(), scale);
        if (!fresh) it->second = {std::max(it->second.x, scale.x), std::max(it->second.y, scale.y)};
    }
    // Most frames show only pictures decoded already: then there is nothing to decode ahead.
    const bool allDecoded = std::all_of(commands_.begin(), commands_.end(), [this](const Command& c) {
        if (!c.picture || !*c.picture) return true;
        const auto it = textures_.find(c.picture->get());
        return it != textures_.end() && !it->second.owner.expired() && Fits(it->second, ScaleOf(**c.picture));
    });
    if (allDecoded) return;
    std::vector<DecodeJob> jobs;
    Cull(screen, &jobs);
    if (jobs.empty()) return;
    // The software renderer's textures are plain memory: the pictures are decoded straight into
    // them, locked here before the decoding threads start (SDL is only called on this thread), so
    // no copy of each picture is made, filled, copied over and freed.
    std::map<const Texture*, SDL_Texture*> into;
    if (software_)
        for (DecodeJob& job : jobs) {
            int w = 0, h = 0;
            DecodedSize(*job.texture, job.width, job.height, w, h);
            if (w <= 0 || h <= 0) continue;
            SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
            void* pixels = nullptr;
            int pitch = 0;
            if (texture && SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
                job.target = {static_cast<uint32_t*>(pixels), pitch / 4, w, h};
                into[job.texture] = texture;
            } else if (texture) {
                SDL_DestroyTexture(texture);
            }
        }
    decoding_ = std::make_unique<DecodingAhead>(std::move(jobs), std::move(into));
}

void SceneRenderer::FinishDecodeAhead() {
    if (!decoding_) return;
    const std::unique_ptr<DecodingAhead> decoding = std::move(decoding_);
    for (DecodeJob& job : decoding->decoding.Finish()) {
        SDL_Texture* texture = nullptr;
        if (const auto it = decoding->into.find(job.texture); it != decoding->into.end()) {
            texture = it->second;
            SDL_UnlockTexture(texture);
            // Decoded elsewhere after all (the file's size differs from what the texture said), or not at all.
            if (!job.result.inTarget) SDL_DestroyTexture(std::exchange(texture, nullptr));
        }
        decodedAhead_[job.texture] = {std::move(job.result), texture};
    }
}

void SceneRenderer::DropDecodedAhead() {
    for (auto& [key, ahead] : decodedAhead_)
        if (ahead.texture) SDL_DestroyTexture(ahead.texture);
    decodedAhead_.clear();
}

bool SceneRenderer::Cull(Vector2 screen, std::vector<DecodeJob>* ahead) {
    const PixelBox whole{0, 0, static_cast<int>(screen.x), static_cast<int>(screen.y)};
    // Boxes whose every pixel an opaque command in front writes over.
    std::vector<PixelBox> covers;
    constexpr size_t kMaxCovers = 32;
    bool wholeCovered = false;
    for (auto it = commands_.rbegin(); it != commands_.rend(); ++it) {
        Command& c = *it;
        const Quad& q = c.quad;
        float minX = OnScreenRange(q.corner[0].x), minY = OnScreenRange(q.corner[0].y), maxX = minX, maxY = minY;
        for (const Vector2& corner : q.corner) {
            minX = std::min(minX, OnScreenRange(corner.x));
            minY = std::min(minY, OnScreenRange(corner.y));
            maxX = std::max(maxX, OnScreenRange(corner.x));
            maxY = std::max(maxY, OnScreenRange(corner.y));
        }
        // Every pixel the command may touch, with a pixel to spare for rounding and filtering.
        PixelBox touched{static_cast<int>(std::floor(minX)) - 1, static_cast<int>(std::floor(minY)) - 1,
                         static_cast<int>(std::ceil(maxX)) + 1, static_cast<int>(std::ceil(maxY)) + 1};
        touched = touched.Meet(whole);
        if (c.clip[2] > 0) touched = touched.Meet(BoxOf(c.clip));
        c.shown = !touched.Empty() && ToSdl(c.color).a > 0 && !(c.label && !c.texture);
        for (const PixelBox& cover : covers)
            if (c.shown && touched.Inside(cover)) c.shown = false;
        if (!c.shown) continue;
        if (c.picture) {
            c.decoded = *c.picture ? PictureOf(*c.picture, ScaleOf(**c.picture), ahead) : nullptr;
            if (!c.decoded) {
                // Waiting to be decoded ahead: it shows, and what it covers is not known yet.
                if (!ahead || !*c.picture) c.shown = false;
                continue;
            }
        }
        if (covers.size() >= kMaxCovers || ToSdl(c.color).a != 255 || !q.AxisAligned()) continue;
        PixelBox cover{};
        if (c.background) {
            cover = BoxOf(c.clip);
        } else if (!c.decoded && !c.texture) {
            cover = {static_cast<int>(std::ceil(minX)) + 1, static_cast<int>(std::ceil(minY)) + 1, static_cast<int>(std::floor(maxX)) - 1,
                     static_cast<int>(std::floor(maxY)) - 1};
        } else if (software_ && c.decoded && c.decoded->opaque) {
            const SDL_Color sc = ToSdl(c.color);
            const Quad dq = InDecoded(q, c.decoded);
            const bool oneToOne = std::fabs((dq.corner[1].x - dq.corner[0].x) - dq.source.w) < 0.5f &&
                                  std::fabs((dq.corner[3].y - dq.corner[0].y) - dq.source.h) < 0.5f;
            if (oneToOne && sc.r == 255 && sc.g == 255 && sc.b == 255) continue;  // copied with blending
            // Shaped opaque pictures are copied over their whole area: that of the shape already
            // made for it (for a picture of nearly the same shape it may be a pixel narrower), or
            // of the one to be made.
            int area[4];
            bool clipped = false;
            std::vector<int> key = ShapeKey(dq, c.decoded, nullptr, sc, area, clipped);
            key.push_back(255);
            if (const auto made = shaped_.find(key); made != shaped_.end()) {
                area[2] = made->second.w;
                area[3] = made->second.h;
            }
            cover = BoxOf(area);
        } else {
            continue;
        }
        if (c.clip[2] > 0) cover = cover.Meet(BoxOf(c.clip));
        if (cover.Empty()) continue;
        covers.push_back(cover);
        if (whole.Inside(cover)) wholeCovered = true;
    }
    return wholeCovered;
}

bool SceneRenderer::Draw(const World& world, Vector2 screen) {
    screen_ = screen;
    commands_.clear();
    textFaults_.clear();
    ListSprites(world, screen);

    struct Root {
        const GameObject* object;
        int sortingOrder;
    };
    std::vector<Root> roots;
    world.ForEachActiveObject([&](GameObject& o) {
        if (const Canvas* c = o.GetComponent<Canvas>(); c && c->Enabled() && IsRootCanvas(o)) roots.push_back({&o, c->sortingOrder});
        return false;
    });
    std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) { return a.sortingOrder < b.sortingOrder; });
    for (const Root& root : roots) ListCanvas(*root.object, screen);

    // The labels are made while the pictures decode: both are on the way to a new view's frame.
    StartDecodeAhead(screen);
    MakeLabels(screen);
    FinishDecodeAhead();
    const bool covered = Cull(screen);
    // Decoded ahead for a picture that turned out hidden behind another decoded with it.
    DropDecodedAhead();
    ops_.clear();
    for (const Command& c : commands_) {
        if (!c.shown) continue;
        if (c.background) {
            DrawOp op;
            op.kind = DrawOp::Kind::Fill;
            op.blend = SDL_BLENDMODE_NONE;
            SetRgba(op, ToSdl(c.color));
            SetClip(op, c.clip);
            const float dst[4] = {static_cast<float>(c.clip[0]), static_cast<float>(c.clip[1]), static_cast<float>(c.clip[2]),
                                  static_cast<float>(c.clip[3])};
            std::copy(dst, dst + 4, op.dst);
            ops_.push_back(op);
        } else {
            AddOps(InDecoded(c.quad, c.decoded), c.decoded, c.texture, c.color, c.clip[2] > 0 ? c.clip : nullptr, ops_);
        }
    }
    // A frame like the last one drawn (the same calls, and no picture, shaped picture or text made
    // anew in between that could have taken a freed one's place) is still on the output.
    // Adverts are drawn over every frame they show on (a playing video changes on each), and the
    // frame after they went is drawn anew.
    const bool ads = AdLayerShows(screen);
    const bool same = !drawn_.empty() && ops_ == drawn_ && screen == drawnScreen_ && made_ == madeDrawn_ && text_.Built() == textBuilt_ &&
                      !ads && !adsDrawn_;
    if (!same) {
        sdlQueued_ = true;  // whatever came before this frame
        if (!covered) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        clipKnown_ = false;
        for (const DrawOp& op : ops_) Execute(op);
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (ads) DrawAdLayer(renderer_, text_, screen);  // adverts cover everything
        adsDrawn_ = ads;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        std::swap(drawn_, ops_);
        drawnScreen_ = screen;
        madeDrawn_ = made_;
        textBuilt_ = text_.Built();
    }
    text_.EndFrame();
    // Shaped pictures not drawn for a while go, and so do those not drawn this frame while they
    // take more than the budget. Those of a picture or text drawn this frame in another shape go
    // at once: a label that pulses or turns is shaped anew on every frame of its tween, and its
    // earlier shapes would only fill the budget (and the heap) until they aged out.
    std::vector<std::map<std::vector<int>, ShapedTexture>::iterator> idle;
    std::set<std::pair<int, int>> drawnSources;
    for (auto it = shaped_.begin(); it != shaped_.end(); ++it) {
        if (it->second.lastUsed < frame_)
            idle.push_back(it);
        else
            drawnSources.insert(ShapeSource(it->first));
    }
    std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a->second.lastUsed < b->second.lastUsed; });
    for (const auto& it : idle) {
        const bool superseded = drawnSources.contains(ShapeSource(it->first));
        if (!superseded && frame_ - it->second.lastUsed <= kShapedKeepFrames && shapedBytes_ <= ShapedBudget()) continue;
        shapedBytes_ -= static_cast<size_t>(it->second.w) * it->second.h * 4;
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        shaped_.erase(it);
    }
    std::erase_if(alphaSeen_, [this](const auto& entry) { return frame_ - entry.second.lastSeen > kShapedKeepFrames; });
    if (software_)
        for (auto& [asset, picture] : textures_)
            if (picture.texture && frame_ - picture.lastUsed > kOriginalKeepFrames) {
                SDL_DestroyTexture(picture.texture);
                picture.texture = nullptr;
            }
    ++frame_;
    return !same;
}

void SceneRenderer::List(const Quad& q, const std::shared_ptr<const Texture>* picture, SDL_Texture* texture, Color color) {
    Command c;
    c.quad = q;
    c.picture = picture;
    c.texture = texture;
    c.color = color;
    std::copy(listClip_, listClip_ + 4, c.clip);
    commands_.push_back(c);
}

void SceneRenderer::ListSprites(const World& world, Vector2 screen) {
    std::vector<Camera*> cameras;
    for (Camera* c : world.FindComponents<Camera>())
        if (c->Enabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    if (cameras.empty()) return;

    std::vector<SpriteRenderer*> sprites;
    for (SpriteRenderer* s : world.FindComponents<SpriteRenderer>())
        if (s->Enabled() && s->sprite && s->color.a > 0) sprites.push_back(s);
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](const SpriteRenderer* a, const SpriteRenderer* b) { return a->sortingOrder < b->sortingOrder; });

    for (const Camera* camera : cameras) {
        const Rect px = CameraPixelRect(*camera, screen);
        const int clip[4] = {static_cast<int>(std::lround(px.x)), static_cast<int>(std::lround(px.y)), static_cast<int>(std::lround(px.width)),
                             static_cast<int>(std::lround(px.height))};
        if (clip[2] <= 0 || clip[3] <= 0) continue;
        std::copy(clip, clip + 4, listClip_);
        Command background;
        background.quad = Quad::FromRect({static_cast<float>(clip[0]), static_cast<float>(clip[1]), static_cast<float>(clip[2]),
                                          static_cast<float>(clip[3])});
        background.color = camera->backgroundColor;
        background.color.a = 1;
        background.background = true;
        std::copy(clip, clip + 4, background.clip);
        commands_.push_back(background);
        for (const SpriteRenderer* s : sprites) {
            const Sprite& sprite = *s->sprite;
            const Vector2 size = sprite.WorldSize();
            const float x0 = -sprite.pivot.x * size.x, x1 = (1 - sprite.pivot.x) * size.x;
            const float y0 = -sprite.pivot.y * size.y, y1 = (1 - sprite.pivot.y) * size.y;
            const Affine m = s->transform().LocalToWorld();
            const Vector3 local[4] = {{x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}};
            Quad q;
            for (int i = 0; i < 4; ++i) q.corner[i] = WorldToScreen(*camera, m.Apply(local[i]), screen);
            q.source = {sprite.rect.x, sprite.rect.y, sprite.rect.width, sprite.rect.height};
            List(q, &sprite.texture, nullptr, s->color);
        }
    }
    std::fill(listClip_, listClip_ + 4, 0);
}

void SceneRenderer::ListCanvas(const GameObject& canvas, Vector2 screen) {
    const CanvasSpace space = ComputeCanvasSpace(canvas.GetComponent<CanvasScaler>(), screen);
    // Pre-order: an element draws over its parent and its earlier siblings.
    std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
        if (!o.ActiveInHierarchy()) return;
        ListElement(o, screen, space.scale);
        int outer[4];
        std::copy(listClip_, listClip_ + 4, outer);
        if (const ViewportMask* mask = o.GetComponent<ViewportMask>(); mask && mask->Enabled())
            // A mask with nothing of it on the screen (or outside the mask around it) hides all below it.
            if (!ClipToMask(o, screen, space.scale)) return;
        for (size_t i = 0; i < o.ChildCount(); ++i) visit(o.Child(i));
        std::copy(outer, outer + 4, listClip_);
    };
    visit(canvas);
    std::fill(listClip_, listClip_ + 4, 0);
}

bool SceneRenderer::ClipToMask(const GameObject& mask, Vector2 screen, float canvasScale) {
    const auto rect = CanvasRectOf(mask, screen);
    if (!rect) return true;  // not a UI element: nothing to clip to
    const CanvasSpace space{canvasScale, {screen.x / canvasScale, screen.y / canvasScale}};
    const Quad q = Placed(mask, screen, canvasScale, Quad::FromRect(CanvasToScreen(*rect, space, screen)));
    float minX = q.corner[0].x, minY = q.corner[0].y, maxX = minX, maxY = minY;
    for (const Vector2& c : q.corner) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    // A turned mask clips to the box around it.
    int x0 = static_cast<int>(std::lround(OnScreenRange(minX))), y0 = static_cast<int>(std::lround(OnScreenRange(minY)));
    int x1 = static_cast<int>(std::lround(OnScreenRange(maxX))), y1 = static_cast<int>(std::lround(OnScreenRange(maxY)));
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, static_cast<int>(std::lround(screen.x))), y1 = std::min(y1, static_cast<int>(std::lround(screen.y)));
    if (listClip_[2] > 0) {
        x0 = std::max(x0, listClip_[0]), y0 = std::max(y0, listClip_[1]);
        x1 = std::min(x1, listClip_[0] + listClip_[2]), y1 = std::min(y1, listClip_[1] + listClip_[3]);
    }
    if (x1 <= x0 || y1 <= y0) return false;
    const int clip[4] = {x0, y0, x1 - x0, y1 - y0};
    std::copy(clip, clip + 4, listClip_);
    return true;
}

SceneRenderer::Quad SceneRenderer::Placed(const GameObject& o, Vector2 screen, float canvasScale, Quad q) {
    const GameObject* canvasRoot = &o;
    while (canvasRoot->Parent() && CanvasOf(*canvasRoot->Parent())) canvasRoot = canvasRoot->Parent();
    const CanvasSpace space{canvasScale, {screen.x / canvasScale, screen.y / canvasScale}};
    // Scales and turns of this element and its ancestors below the canvas, innermost first.
    for (const GameObject* n = &o; n && n != canvasRoot; n = n->Parent()) {
        const Vector3 s = n->transform().LocalScale();
        const float z = n->transform().LocalEulerAngles().z;
        if (s.x == 1 && s.y == 1 && z == 0) continue;
        const auto r = CanvasRectOf(*n, screen);
        const auto& data = n->transform().RectIfAny();
        if (!r || !data) continue;
        const Rect sr = CanvasToScreen(*r, space, screen);
        const UiTurn t{{sr.x + data->pivot.x * sr.width, sr.y + (1 - data->pivot.y) * sr.height}, {s.x, s.y}, z * 3.14159265f / 180};
        for (Vector2& c : q.corner) c = Apply(t, c);
    }
    return q;
}

void SceneRenderer::ListElement(const GameObject& o, Vector2 screen, float canvasScale) {
    const Image* image = o.GetComponent<Image>();
    const TextLabel* label = o.GetComponent<TextLabel>();
    if (image && !image->Enabled()) image = nullptr;
    if (label && (!label->Enabled() || label->text.empty())) label = nullptr;
    if (!image && !label) return;
    const auto canvasRect = CanvasRectOf(o, screen);
    if (!canvasRect) return;
    const CanvasSpace space{canvasScale, {screen.x / canvasScale, screen.y / canvasScale}};
    const Rect box = CanvasToScreen(*canvasRect, space, screen);
    auto place = [&](Quad q) { return Placed(o, screen, canvasScale, q); };

    const float alpha = GroupAlpha(o);
    const Shadow* shadow = o.GetComponent<Shadow>();
    if (shadow && !shadow->Enabled()) shadow = nullptr;
    const Vector2 shadowOffset = shadow ? Vector2{shadow->effectDistance.x * canvasScale, -shadow->effectDistance.y * canvasScale} : Vector2{};
    auto draw = [&](Quad q, const std::shared_ptr<const Texture>* picture, Color color) {
        if (shadow) {
            Quad s = q;
            s.Offset(shadowOffset);
            Color sc = shadow->effectColor;
            sc.a *= color.a;
            List(place(s), picture, nullptr, sc);
        }
        List(place(q), picture, nullptr, color);
    };

    if (image) {
        Quad q = Quad::FromRect(box);
        const std::shared_ptr<const Texture>* picture = nullptr;
        if (image->sprite) {
            picture = &image->sprite->texture;
            const Rect& r = image->sprite->rect;
            q.source = {r.x, r.y, r.width, r.height};
        }
        if (image->type == ImageType::Filled) q.FillFromLeft(std::clamp(image->fillAmount, 0.0f, 1.0f));
        Color color = image->color;
        color.a *= alpha;
        draw(q, picture, color);
    }
    if (label) {
        // Made after the pictures have started decoding (MakeLabels); listed here, in its place.
        PendingLabel pending;
        pending.object = &o;
        pending.canvasScale = canvasScale;
        pending.box = box;
        TextRequest& request = pending.request;
        request.text = label->text;
        request.fontSize = label->fontSize;
        request.pixelsPerUnit = canvasScale;
        request.alignment = label->alignment;
        request.wrap = label->wrap;
        request.richText = label->richText;
        request.lineSpacing = label->lineSpacing;
        request.boxWidth = box.width;
        request.boxHeight = box.height;
        pending.color = label->color;
        pending.color.a *= alpha;
        if (shadow) {
            pending.shadow = true;
            pending.shadowOffset = shadowOffset;
            pending.shadowColor = shadow->effectColor;
            pending.shadowColor.a *= pending.color.a;
        }
        pending.command = commands_.size();
        for (int i = pending.shadow ? 2 : 1; i > 0; --i) {
            List({}, nullptr, nullptr, {});
            commands_.back().label = true;
        }
        labels_.push_back(std::move(pending));
    }
}

void SceneRenderer::MakeLabels(Vector2 screen) {
    for (const PendingLabel& l : labels_) {
        const TextImage& text = text_.Render(l.request);
        if (text.missingGlyphs > 0 || text.overflows) textFaults_.push_back({l.object->Path(), l.request.text, text.missingGlyphs, text.overflows});
        if (!text.texture) continue;  // its commands stay without a text image: not drawn
        Quad q = Quad::FromRect({std::round(l.box.x + text.offsetX), std::round(l.box.y + text.offsetY), static_cast<float>(text.width),
                                 static_cast<float>(text.height)});
        q.source = {0, 0, static_cast<float>(text.width), static_cast<float>(text.height)};
        size_t at = l.command;
        auto fill = [&](const Quad& quad, Color color) {
            Command& c = commands_[at++];
            c.quad = Placed(*l.object, screen, l.canvasScale, quad);
            c.texture = text.texture;
            c.color = color;
        };
        if (l.shadow) {
            Quad s = q;
            s.Offset(l.shadowOffset);
            fill(s, l.shadowColor);
        }
        fill(q, l.color);
    }
    labels_.clear();
}

}  // namespace Quillon::Platform
