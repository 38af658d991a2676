// Sprites and textures as assets. A sprite address names a PNG in the content; a sidecar file
// "<address>.sprite.json" may give a sub-rectangle, a pivot and a pixel density. Headless code
// only needs sizes, so loading a sprite reads the PNG header; the renderer decodes pixels itself.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/core/prototype.h"

namespace Quillon::Platform {

constexpr float kDefaultPixelsPerUnit = 100.0f;

struct Texture {
    std::string address;
    std::filesystem::path file;  // empty for textures made in memory (downloaded icons)
    int width = 0;
    int height = 0;
    std::shared_ptr<const std::string> bytes;  // encoded image for textures made in memory
};

struct Sprite {
    std::string address;
    std::shared_ptr<const Texture> texture;
    Rect rect;                      // pixels, inside the texture, from its top-left corner
    Vector2 pivot{0.5f, 0.5f};      // 0..1 of the rect
    float pixelsPerUnit = kDefaultPixelsPerUnit;

    // Size in world units.
    Vector2 WorldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

// The content build writes a large picture's half-size rendition beside it ("door.png",
// "door.half.png"); a draw at half the picture's size or less decodes the rendition, a quarter of
// the bytes to inflate. Nothing else addresses it.
std::filesystem::path HalfRenditionOf(const std::filesystem::path& png);

// Reads width and height from PNG bytes; false if they are not a PNG.
bool ReadPngSize(const std::string& bytes, int& width, int& height);

// A sprite covering the whole texture with a centred pivot and the default density.
std::shared_ptr<const Sprite> MakeSprite(std::shared_ptr<const Texture> texture);

template <>
struct AssetLoader<Texture> {
    // Throws ContentError when the address has no PNG or the file is not one.
    static std::shared_ptr<const Texture> Load(ContentSource& content, const std::string& address);
};
template <>
struct AssetLoader<Sprite> {
    static std::shared_ptr<const Sprite> Load(ContentSource& content, const std::string& address);
};

}  // namespace Quillon::Platform
