/*
 * Turns a content address into a texture, and a texture into a sprite, without decoding any
 * pixels. The texture loader reads just enough of the PNG to learn its size. The sprite loader
 * asks the content for that texture, starts from the whole-picture sprite of MakeSprite and lets
 * an optional sidecar replace its rectangle, pivot and density.
 */
#include "platform/scene2d/sprite.h"

#include <fstream>
#include <iterator>

#include "platform/content/content_error.h"
#include "platform/content/field_codec.h"
#include "platform/content/json_document.h"

namespace Quillon::Platform {

// Needs the first 24 bytes: 8 of signature, 4 of chunk length, 4 of chunk type, then 4 each for
// width and height. The outputs are written only on success.
bool ReadPngSize(const std::string& bytes, int& width, int& height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24) return false;
    for (int i = 0; i < 8; ++i)
        if (static_cast<unsigned char>(bytes[i]) != kSignature[i]) return false;
    if (bytes.compare(12, 4, "IHDR") != 0) return false;
    // PNG stores numbers high byte first: 00 00 04 38 is 4 * 256 + 56 = 1080. The cast to unsigned
    // char keeps bytes from 0x80 up from being sign-extended over the higher bits.
    auto be32 = [&](size_t at) {
        return (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
               (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
    };
    const uint32_t w = be32(16), h = be32(20);
    // The upper bound also keeps both casts to int in range.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::filesystem::path HalfRenditionOf(const std::filesystem::path& png) {
    std::filesystem::path half = png;
    return half.replace_extension(".half.png");
}

// The texture must not be null. It is moved into the sprite last, because the address and size are
// read through it first.
std::shared_ptr<const Sprite> MakeSprite(std::shared_ptr<const Texture> texture) {
    auto s = std::make_shared<Sprite>();
    s->address = texture->address;
    s->rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    s->texture = std::move(texture);
    return s;
}

std::shared_ptr<const Texture> AssetLoader<Texture>::Load(ContentSource& content, const std::string& address) {
    const auto path = content.Resolve(address, {".png"});
    if (!path) throw ContentError("no picture at address '" + address + "'");
    std::ifstream in(*path, std::ios::binary);
    // Pre-filled with zeros, so a file that cannot be opened fails the signature test and ends in
    // the same error as a file of another format.
    std::string head(24, '\0');
    in.read(head.data(), 24);
    auto t = std::make_shared<Texture>();
    t->address = address;
    t->file = *path;
    if (!ReadPngSize(head, t->width, t->height)) throw ContentError(path->string() + ": not a PNG picture");
    return t;
}

namespace {
// The negative width and height stand for "no rectangle given"; the other defaults match those of
// Sprite.
struct SpriteSidecar {
    Rect rect{0, 0, -1, -1};
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = kDefaultPixelsPerUnit;
};
}  // namespace

template <>
struct Record<SpriteSidecar> {
    static constexpr const char* name = "Sprite";
    template <class F>
    static constexpr void Fields(F&& f) {
        f("rect", &SpriteSidecar::rect);
        f("pivot", &SpriteSidecar::pivot);
        f("pixelsPerUnit", &SpriteSidecar::pixelsPerUnit);
    }
};

std::shared_ptr<const Sprite> AssetLoader<Sprite>::Load(ContentSource& content, const std::string& address) {
    auto texture = content.LoadAsset<Texture>(address);
    // MakeSprite returns a const sprite, so a copy is made that the sidecar can change. The copy
    // shares the texture.
    auto sprite = std::make_shared<Sprite>(*MakeSprite(texture));
    if (const auto sidecar = content.Resolve(address, {".sprite.json"})) {
        std::ifstream in(*sidecar, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ReadContext ctx{sidecar->string(), "", {}, nullptr};
        const JsonDocument j = JsonDocument::Parse(text, ctx.file);
        SpriteSidecar side;
        FieldCodec<SpriteSidecar>::Read(j.View(), side, ctx);
        // Both sides must be positive to count: a sidecar with width 64 and height 0 keeps the
        // whole picture.
        if (side.rect.width > 0 && side.rect.height > 0) sprite->rect = side.rect;
        sprite->pivot = side.pivot;
        // WorldSize divides by the density: 200 pixels at 100 per unit are 2 world units.
        if (side.pixelsPerUnit <= 0) ctx.Fail("pixelsPerUnit must be positive");
        sprite->pixelsPerUnit = side.pixelsPerUnit;
    }
    return sprite;
}

}  // namespace Quillon::Platform
