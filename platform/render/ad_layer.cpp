/*
 * Paints the simulated ad network's banners and full-screen video with plain SDL rectangles,
 * triangles and text. Both public functions read the run's current simulated network and give it
 * the same scaled safe area, so the test for showing and the drawing ask about the same banners.
 * Nothing here changes the network's state: a frame is a picture of what it reports at that
 * moment. Shapes are painted back to front, so the order of the calls decides what covers what.
 */
#include "platform/render/ad_layer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ads/simulated_ad_network.h"
#include "platform/device/device_services.h"
#include "platform/render/text_renderer.h"

namespace Quillon::Platform {

namespace {

// Alpha defaults to 255, so a colour written with three numbers is opaque.
struct Rgba {
    Uint8 r, g, b, a = 255;
};

void Fill(SDL_Renderer* renderer, const Rect& rect, Rgba c) {
    // Blend mode and colour are renderer state that outlasts the call, so each fill sets both and
    // relies on nothing drawn before it.
    SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    const SDL_FRect r{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderFillRectF(renderer, &r);
}

// The four bars lie inside `rect`, so a frame never grows past its box. They overlap at the
// corners, where a translucent colour would be blended twice; the callers here pass opaque ones.
void Frame(SDL_Renderer* renderer, const Rect& rect, float width, Rgba c) {
    Fill(renderer, {rect.x, rect.y, rect.width, width}, c);
    Fill(renderer, {rect.x, rect.y + rect.height - width, rect.width, width}, c);
    Fill(renderer, {rect.x, rect.y, width, rect.height}, c);
    Fill(renderer, {rect.x + rect.width - width, rect.y, width, rect.height}, c);
}

// Approximates the circle with 48 triangles of 7.5 degrees each. The flat edges miss the true
// circle by about 0.2% of the radius, some 0.1 pixel at radius 50.
void Disc(SDL_Renderer* renderer, Vector2 centre, float radius, Rgba c) {
    constexpr int kSegments = 48;
    std::vector<SDL_Vertex> fan;
    const SDL_Color colour{c.r, c.g, c.b, c.a};
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2 * static_cast<float>(M_PI) * i / kSegments, a1 = 2 * static_cast<float>(M_PI) * (i + 1) / kSegments;
        fan.push_back({{centre.x, centre.y}, colour, {0, 0}});
        fan.push_back({{centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0)}, colour, {0, 0}});
        fan.push_back({{centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1)}, colour, {0, 0}});
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // Without an index list SDL takes the vertices three by three, which is why the centre is
    // pushed again for each triangle; without a texture the vertex colours are drawn as they are.
    SDL_RenderGeometry(renderer, nullptr, fan.data(), static_cast<int>(fan.size()), nullptr, 0);
}

// Lays `line` out in a box of the given size and draws it at the box's corner plus the offset the
// text renderer reports.
void Write(SDL_Renderer* renderer, TextRenderer& text, const std::string& line, const Rect& box, float size, Rgba c,
           TextAlignment alignment = TextAlignment::MiddleCenter) {
    TextRequest request;
    request.text = line;
    request.fontSize = size;
    request.alignment = alignment;
    request.richText = false;
    request.boxWidth = box.width;
    request.boxHeight = box.height;
    const TextImage& image = text.Render(request);
    if (!image.texture) return;
    // The mods multiply the texture's own pixels and stay set on it, so both are set before each
    // copy; otherwise a reused image would keep the last caller's colour.
    SDL_SetTextureColorMod(image.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(image.texture, c.a);
    // A whole-pixel position and the image's own size keep the glyphs from being resampled, which
    // would blur them.
    const SDL_FRect to{std::round(box.x + image.offsetX), std::round(box.y + image.offsetY), static_cast<float>(image.width),
                       static_cast<float>(image.height)};
    SDL_RenderCopyF(renderer, image.texture, nullptr, &to);
}

constexpr Rgba kInk{250, 246, 236};
constexpr Rgba kDim{170, 176, 190};
constexpr Rgba kAccent{232, 163, 58};

// Everything scales with the strip's height. At height 100 the badge starts 25 in and is 90 by 50;
// the text starts at 145 and is the strip's width less 190, ending 45 before the right edge.
void DrawBanner(SDL_Renderer* renderer, TextRenderer& text, const AdBanner& banner) {
    const Rect& r = banner.rect;
    Fill(renderer, r, {38, 44, 58});
    Frame(renderer, r, 2, {92, 102, 124});
    const float h = r.height;
    const Rect badge{r.x + h * 0.25f, r.y + h * 0.25f, h * 0.9f, h * 0.5f};
    Fill(renderer, badge, kAccent);
    Write(renderer, text, "Ad", badge, h * 0.34f, {38, 44, 58});
    Write(renderer, text, "Local ad network  ·  " + banner.unitId, {badge.x + badge.width + h * 0.3f, r.y, r.width - badge.width - h, h},
          h * 0.3f, kInk, TextAlignment::MiddleLeft);
}

void DrawVideo(SDL_Renderer* renderer, TextRenderer& text, const AdVideo& video, Vector2 screen) {
    const AdVideoLayout layout = LayoutAdVideo(screen);
    // Text sizes follow the shorter side, so they are the same in portrait and landscape: 1080 by
    // 1920 gives a heading of 81 pixels either way round.
    const float unit = std::min(screen.x, screen.y);
    Fill(renderer, {0, 0, screen.x, screen.y}, {14, 16, 22});

    // The "video": a picture whose light travels across it as the advert plays.
    const Rect& p = layout.picture;
    Fill(renderer, p, {34, 52, 82});
    // A video without a duration counts as fully played, which also avoids dividing by zero.
    const float progress = video.duration > 0 ? static_cast<float>(video.elapsed / video.duration) : 1.0f;
    const float phase = static_cast<float>(std::fmod(video.elapsed, 2.0) / 2.0);
    const float band = p.width * 0.22f;
    // The cosine moves the band from the left edge to the right and back every 2 seconds, slowing
    // at both ends. At 0.5 s it is in the middle, at 1 s at the right, at 2 s at the left again.
    // Travelling over the width less the band keeps it inside the picture.
    const float x = p.x + (p.width - band) * (0.5f - 0.5f * std::cos(phase * 2 * static_cast<float>(M_PI)));
    Fill(renderer, {x, p.y, band, p.height}, {64, 96, 142});
    Frame(renderer, p, 3, {92, 102, 124});
    const bool rewarded = video.format == AdFormat::Rewarded;
    Write(renderer, text, rewarded ? "Rewarded video" : "Advertisement", {p.x, p.y + p.height * 0.22f, p.width, p.height * 0.3f},
          unit * 0.075f, kInk);
    Write(renderer, text, "Local ad network  ·  " + video.unitId, {p.x, p.y + p.height * 0.55f, p.width, p.height * 0.2f}, unit * 0.04f,
          kDim);
    // How far it has played.
    const Rect track{p.x, p.y + p.height + unit * 0.03f, p.width, unit * 0.015f};
    Fill(renderer, track, {52, 58, 72});
    Fill(renderer, {track.x, track.y, track.width * std::clamp(progress, 0.0f, 1.0f), track.height}, kAccent);

    // Rounds up, so 2.4 s left reads 3 and the count reaches 0 only at the end. The tiny
    // subtraction keeps a rounding error such as 3.0000001 from reading 4.
    const int seconds = static_cast<int>(std::ceil(video.Remaining() - 1e-6));
    std::string status;
    // A rewarded video goes by whether the reward is earned, any other by whether it has finished.
    if (rewarded)
        status = video.rewardEarned ? "Reward earned! Tap ✕ to go back." : "Reward in " + std::to_string(seconds) + " s";
    else
        status = video.Finished() ? "Tap ✕ to go back." : "The advert ends in " + std::to_string(seconds) + " s";
    Write(renderer, text, status, {screen.x * 0.05f, track.y + unit * 0.05f, screen.x * 0.9f, unit * 0.12f}, unit * 0.05f, kInk);
    if (rewarded && !video.rewardEarned)
        Write(renderer, text, "Closing it now gives no reward.", {screen.x * 0.05f, track.y + unit * 0.16f, screen.x * 0.9f, unit * 0.08f},
              unit * 0.038f, kDim);

    // The close control, usable at any time.
    const Rect& c = layout.closeButton;
    const Vector2 centre{c.x + c.width / 2, c.y + c.height / 2};
    Disc(renderer, centre, c.width / 2, {92, 102, 124});
    // The smaller light disc leaves a ring of the darker one showing, at least 2 pixels wide: a
    // button 60 wide gets 3.6, one 30 wide gets 2 instead of 1.8.
    Disc(renderer, centre, c.width / 2 - std::max(2.0f, c.width * 0.06f), {250, 246, 236});
    Write(renderer, text, "✕", c, c.height * 0.5f, {38, 44, 58});
}

// The device's safe area is in its screen's pixels; a picture of another size scales it.
Rect SafeArea(Vector2 screen) {
    // The whole screen counts as safe when there is no device service or its screen has no size;
    // the size test also guards the divisions below.
    Rect safe{0, 0, screen.x, screen.y};
    if (const DeviceServices* device = DeviceServices::CurrentIfAny(); device && device->Screen().width > 0 && device->Screen().height > 0) {
        // For a device screen of 1080 by 2400 drawn at 540 by 1200, both factors are 0.5 and a
        // safe area starting at y 100 starts at 50.
        const float sx = screen.x / static_cast<float>(device->Screen().width);
        const float sy = screen.y / static_cast<float>(device->Screen().height);
        const Rect& s = device->Screen().safeArea;
        safe = {s.x * sx, s.y * sy, s.width * sx, s.height * sy};
    }
    return safe;
}

}  // namespace

bool AdLayerShows(Vector2 screen) {
    const SimulatedAdNetwork* ads = SimulatedAdNetwork::CurrentSimulated();
    return ads && (ads->Video() || !ads->Banners(SafeArea(screen)).empty());
}

void DrawAdLayer(SDL_Renderer* renderer, TextRenderer& text, Vector2 screen) {
    const SimulatedAdNetwork* ads = SimulatedAdNetwork::CurrentSimulated();
    if (!ads) return;
    for (const AdBanner& banner : ads->Banners(SafeArea(screen))) DrawBanner(renderer, text, banner);
    // Comes after the banners because its background fills the screen and must cover them.
    if (auto video = ads->Video()) DrawVideo(renderer, text, *video, screen);
}

}  // namespace Quillon::Platform
