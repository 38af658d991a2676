#include "platform/render/scene_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/render/ad_layer.h"
#include "platform/core/world.h"
#include "platform/scene2d/camera_projection.h"
#include "platform/scene2d/components2d.h"
#include "platform/scene2d/ui_layout.h"

namespace Quillon::Platform {

namespace {

constexpr long long kShapedKeepFrames = 30;
constexpr size_t kShapedBudgetBytes = 24u << 20;

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// Whether every pixel of the picture is fully opaque (copying it then needs no blending).
bool IsOpaque(SDL_Surface* surface) {
    if (!surface->format->Amask) return true;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return false;
    bool opaque = true;
    for (int y = 0; y < argb->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 0xff) {
                opaque = false;
                break;
            }
    }
    SDL_FreeSurface(argb);
    return opaque;
}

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

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::vector<FontFace> fonts)
    : renderer_(renderer), text_(renderer, std::move(fonts)) {
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) throw std::runtime_error(std::string("PNG decoding did not start: ") + IMG_GetError());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SceneRenderer::~SceneRenderer() {
    for (auto& [key, t] : shaped_) SDL_DestroyTexture(t.texture);
    for (auto& [key, t] : textures_) SDL_DestroyTexture(t.texture);
    // IMG_Quit is left out: it does not count its users and would stop decoding for all of them.
}

void SceneRenderer::DropShaped(const SDL_Texture* base) {
    for (auto it = shaped_.begin(); it != shaped_.end();) {
        if (it->second.base == base) {
            shapedBytes_ -= static_cast<size_t>(it->second.w) * it->second.h * 4;
            SDL_DestroyTexture(it->second.texture);
            it = shaped_.erase(it);
        } else {
            ++it;
        }
    }
}

void SceneRenderer::DestroyTexture(SDL_Texture* texture) {
    DropShaped(texture);
    opaque_.erase(texture);
    SDL_DestroyTexture(texture);
}

const SceneRenderer::ShapedTexture* SceneRenderer::Shaped(const Quad& q, SDL_Texture* texture, SDL_Color c, int& x, int& y) {
    float minX = q.corner[0].x, minY = q.corner[0].y, maxX = minX, maxY = minY;
    for (const Vector2& corner : q.corner) {
        minX = std::min(minX, corner.x);
        minY = std::min(minY, corner.y);
        maxX = std::max(maxX, corner.x);
        maxY = std::max(maxY, corner.y);
    }
    x = static_cast<int>(std::lround(minX));
    y = static_cast<int>(std::lround(minY));
    // The shape to half a pixel, relative to where it is drawn, so that moving a picture keeps it.
    const auto address = reinterpret_cast<uintptr_t>(texture);
    std::vector<int> key{static_cast<int>(address & 0x7fffffff), static_cast<int>(address >> 31),
                         static_cast<int>(q.source.x), static_cast<int>(q.source.y), static_cast<int>(q.source.w),
                         static_cast<int>(q.source.h), (c.r << 16 | c.g << 8 | c.b)};
    for (const Vector2& corner : q.corner) {
        key.push_back(static_cast<int>(std::lround((corner.x - x) * 2)));
        key.push_back(static_cast<int>(std::lround((corner.y - y) * 2)));
    }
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
        ShapedTexture shaped;
        shaped.base = texture;
        shaped.w = std::max(1, static_cast<int>(std::ceil(maxX - x)));
        shaped.h = std::max(1, static_cast<int>(std::ceil(maxY - y)));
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
        DrawQuadDirect(local, texture, {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, bake / 255.0f});
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(renderer_, previous);
        shaped.opaque = bake == 255 && opaque_.count(texture) && q.AxisAligned();
        shaped.alphaBaked = bake != 255;
        shapedBytes_ += static_cast<size_t>(shaped.w) * shaped.h * 4;
        it = shaped_.emplace(std::move(key), shaped).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

SDL_Texture* SceneRenderer::TextureOf(const std::shared_ptr<const Texture>& texture) {
    if (!texture) return nullptr;
    if (auto it = textures_.find(texture.get()); it != textures_.end()) {
        if (!it->second.owner.expired()) return it->second.texture;
        DestroyTexture(it->second.texture);
        textures_.erase(it);
    }
    SDL_Surface* surface = nullptr;
    if (texture->bytes)
        surface = IMG_Load_RW(SDL_RWFromConstMem(texture->bytes->data(), static_cast<int>(texture->bytes->size())), 1);
    else
        surface = IMG_Load(texture->file.string().c_str());
    SDL_Texture* t = nullptr;
    bool opaque = false;
    if (surface) {
        opaque = IsOpaque(surface);
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        t = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
    }
    if (!t) {
        Log::Warning("render: the picture '" + texture->address + "' could not be decoded: " + IMG_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    if (opaque) opaque_.insert(t);
    // Pictures of textures nobody holds any more are let go as new ones arrive.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    textures_[texture.get()] = {texture, t};
    return t;
}

void SceneRenderer::DrawQuad(const Quad& q, SDL_Texture* texture, Color color) {
    const SDL_Color c = ToSdl(color);
    if (c.a == 0) return;
    const bool oneToOne = q.AxisAligned() && std::fabs((q.corner[1].x - q.corner[0].x) - q.source.w) < 0.5f &&
                          std::fabs((q.corner[3].y - q.corner[0].y) - q.source.h) < 0.5f;
    const bool plain = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
    if (software_ && texture && !(oneToOne && plain)) {
        int x = 0, y = 0;
        if (const ShapedTexture* shaped = Shaped(q, texture, c, x, y)) {
            SDL_SetTextureAlphaMod(shaped->texture, shaped->alphaBaked ? 255 : c.a);
            SDL_SetTextureBlendMode(shaped->texture, shaped->opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            const SDL_Rect dst{x, y, shaped->w, shaped->h};
            SDL_RenderCopy(renderer_, shaped->texture, nullptr, &dst);
            return;
        }
    }
    DrawQuadDirect(q, texture, color);
}

void SceneRenderer::DrawQuadDirect(const Quad& q, SDL_Texture* texture, Color color) {
    const SDL_Color c = ToSdl(color);
    if (q.AxisAligned()) {
        const SDL_FRect dst{q.corner[0].x, q.corner[0].y, q.corner[1].x - q.corner[0].x, q.corner[3].y - q.corner[0].y};
        if (dst.w <= 0 || dst.h <= 0) return;
        if (!texture) {
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer_, &dst);
            return;
        }
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        const SDL_Rect src{static_cast<int>(std::lround(q.source.x)), static_cast<int>(std::lround(q.source.y)),
                           std::max(1, static_cast<int>(std::lround(q.source.w))), std::max(1, static_cast<int>(std::lround(q.source.h)))};
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
        return;
    }
    int tw = 1, th = 1;
    if (texture) {
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    const float u0 = q.source.x / tw, v0 = q.source.y / th, u1 = (q.source.x + q.source.w) / tw, v1 = (q.source.y + q.source.h) / th;
    const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{q.corner[i].x, q.corner[i].y}, c, uv[i]};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, kIndices, 6);
}

void SceneRenderer::Draw(const World& world, Vector2 screen) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    textFaults_.clear();
    DrawSprites(world, screen);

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
    for (const Root& root : roots) DrawCanvas(*root.object, screen);
    DrawAdLayer(renderer_, text_, screen);  // adverts cover everything
    text_.EndFrame();
    // Shaped pictures not drawn for a while go, and so do those not drawn this frame while they
    // take more than the budget (a picture scaled anew on every frame of a tween).
    std::vector<std::map<std::vector<int>, ShapedTexture>::iterator> idle;
    for (auto it = shaped_.begin(); it != shaped_.end(); ++it)
        if (it->second.lastUsed < frame_) idle.push_back(it);
    std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a->second.lastUsed < b->second.lastUsed; });
    for (const auto& it : idle) {
        if (frame_ - it->second.lastUsed <= kShapedKeepFrames && shapedBytes_ <= kShapedBudgetBytes) break;
        shapedBytes_ -= static_cast<size_t>(it->second.w) * it->second.h * 4;
        SDL_DestroyTexture(it->second.texture);
        shaped_.erase(it);
    }
    std::erase_if(alphaSeen_, [this](const auto& entry) { return frame_ - entry.second.lastSeen > kShapedKeepFrames; });
    ++frame_;
}

void SceneRenderer::DrawSprites(const World& world, Vector2 screen) {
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
        const SDL_Rect clip{static_cast<int>(std::lround(px.x)), static_cast<int>(std::lround(px.y)),
                            static_cast<int>(std::lround(px.width)), static_cast<int>(std::lround(px.height))};
        if (clip.w <= 0 || clip.h <= 0) continue;
        SDL_RenderSetClipRect(renderer_, &clip);
        const SDL_Color bg = ToSdl(camera->backgroundColor);
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        SDL_RenderFillRect(renderer_, &clip);
        for (const SpriteRenderer* s : sprites) {
            const Sprite& sprite = *s->sprite;
            SDL_Texture* texture = TextureOf(sprite.texture);
            if (!texture) continue;
            const Vector2 size = sprite.WorldSize();
            const float x0 = -sprite.pivot.x * size.x, x1 = (1 - sprite.pivot.x) * size.x;
            const float y0 = -sprite.pivot.y * size.y, y1 = (1 - sprite.pivot.y) * size.y;
            const Affine m = s->transform().LocalToWorld();
            const Vector3 local[4] = {{x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}};
            Quad q;
            for (int i = 0; i < 4; ++i) q.corner[i] = WorldToScreen(*camera, m.Apply(local[i]), screen);
            q.source = {sprite.rect.x, sprite.rect.y, sprite.rect.width, sprite.rect.height};
            DrawQuad(q, texture, s->color);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SceneRenderer::DrawCanvas(const GameObject& canvas, Vector2 screen) {
    const CanvasSpace space = ComputeCanvasSpace(canvas.GetComponent<CanvasScaler>(), screen);
    // Pre-order: an element draws over its parent and its earlier siblings.
    std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
        if (!o.ActiveInHierarchy()) return;
        DrawElement(o, screen, space.scale);
        for (size_t i = 0; i < o.ChildCount(); ++i) visit(o.Child(i));
    };
    visit(canvas);
}

void SceneRenderer::DrawElement(const GameObject& o, Vector2 screen, float canvasScale) {
    const Image* image = o.GetComponent<Image>();
    const TextLabel* label = o.GetComponent<TextLabel>();
    if (image && !image->Enabled()) image = nullptr;
    if (label && (!label->Enabled() || label->text.empty())) label = nullptr;
    if (!image && !label) return;
    const auto canvasRect = CanvasRectOf(o, screen);
    const GameObject* canvasRoot = &o;
    while (canvasRoot->Parent() && CanvasOf(*canvasRoot->Parent())) canvasRoot = canvasRoot->Parent();
    if (!canvasRect) return;
    const CanvasSpace space{canvasScale, {screen.x / canvasScale, screen.y / canvasScale}};
    const Rect box = CanvasToScreen(*canvasRect, space, screen);

    // Scales and turns of this element and its ancestors below the canvas, innermost first.
    std::vector<UiTurn> turns;
    for (const GameObject* n = &o; n && n != canvasRoot; n = n->Parent()) {
        const Vector3 s = n->transform().LocalScale();
        const float z = n->transform().LocalEulerAngles().z;
        if (s.x == 1 && s.y == 1 && z == 0) continue;
        const auto r = CanvasRectOf(*n, screen);
        const auto& data = n->transform().RectIfAny();
        if (!r || !data) continue;
        const Rect sr = CanvasToScreen(*r, space, screen);
        turns.push_back({{sr.x + data->pivot.x * sr.width, sr.y + (1 - data->pivot.y) * sr.height}, {s.x, s.y}, z * 3.14159265f / 180});
    }
    auto place = [&](Quad q) {
        for (const UiTurn& t : turns)
            for (Vector2& c : q.corner) c = Apply(t, c);
        return q;
    };

    const float alpha = GroupAlpha(o);
    const Shadow* shadow = o.GetComponent<Shadow>();
    if (shadow && !shadow->Enabled()) shadow = nullptr;
    const Vector2 shadowOffset = shadow ? Vector2{shadow->effectDistance.x * canvasScale, -shadow->effectDistance.y * canvasScale} : Vector2{};
    auto draw = [&](Quad q, SDL_Texture* texture, Color color) {
        if (shadow) {
            Quad s = q;
            s.Offset(shadowOffset);
            Color sc = shadow->effectColor;
            sc.a *= color.a;
            DrawQuad(place(s), texture, sc);
        }
        DrawQuad(place(q), texture, color);
    };

    if (image) {
        Quad q = Quad::FromRect(box);
        SDL_Texture* texture = nullptr;
        if (image->sprite) {
            texture = TextureOf(image->sprite->texture);
            const Rect& r = image->sprite->rect;
            q.source = {r.x, r.y, r.width, r.height};
        }
        if (image->type == ImageType::Filled) q.FillFromLeft(std::clamp(image->fillAmount, 0.0f, 1.0f));
        Color color = image->color;
        color.a *= alpha;
        if (!image->sprite || texture) draw(q, texture, color);
    }
    if (label) {
        TextRequest request;
        request.text = label->text;
        request.fontSize = label->fontSize;
        request.pixelsPerUnit = canvasScale;
        request.alignment = label->alignment;
        request.wrap = label->wrap;
        request.richText = label->richText;
        request.lineSpacing = label->lineSpacing;
        request.boxWidth = box.width;
        request.boxHeight = box.height;
        const TextImage& text = text_.Render(request);
        if (text.missingGlyphs > 0 || text.overflows) textFaults_.push_back({o.Path(), label->text, text.missingGlyphs, text.overflows});
        if (!text.texture) return;
        Quad q = Quad::FromRect({std::round(box.x + text.offsetX), std::round(box.y + text.offsetY), static_cast<float>(text.width),
                                 static_cast<float>(text.height)});
        q.source = {0, 0, static_cast<float>(text.width), static_cast<float>(text.height)};
        Color color = label->color;
        color.a *= alpha;
        draw(q, text.texture, color);
    }
}

}  // namespace Quillon::Platform
