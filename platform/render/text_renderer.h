// Text labels drawn with SDL2_ttf, shaped by HarfBuzz, through a chain of fonts: each character
// is drawn with the first font of the chain that has it (Latin, then Japanese and Korean, then
// Devanagari). Laid-out text becomes a white texture with alpha coverage that the renderer tints
// with the label's colour (and a shadow's), kept while it is drawn frame after frame.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene2d/components2d.h"

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace Quillon::Platform {

struct FontFace {
    std::filesystem::path file;
    long index = 0;      // the face inside a collection (.ttc)
    std::string script;  // the ISO 15924 script the face is shaped as ("Deva"); empty: guessed
};

// The fallback chain from the font files found in `folders` (the install folder's fonts first,
// then the system's): Noto Sans, Noto Sans CJK (the Japanese face, which also has Hangul), Noto
// Sans Devanagari, DejaVu Sans for the remaining symbols. Faces that are not installed are left
// out.
std::vector<FontFace> FindFontChain(const std::vector<std::filesystem::path>& folders);
// The install folder's "Fonts" and the Debian font folders.
std::vector<std::filesystem::path> DefaultFontFolders(const std::filesystem::path& installContent);

// What a text label asks for. Sizes (the label's and those of <size=N> tags) are in the label's
// units; `pixelsPerUnit` turns them into screen pixels. The box is in screen pixels.
struct TextRequest {
    std::string text;
    float fontSize = 36;
    float pixelsPerUnit = 1;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1;
    float boxWidth = 0;
    float boxHeight = 0;
};

struct TextImage {
    SDL_Texture* texture = nullptr;  // nullptr for text that shows nothing
    int width = 0;
    int height = 0;
    // Where the image's top-left corner sits relative to the box's top-left (text may overflow
    // the box, so this can be negative).
    float offsetX = 0;
    float offsetY = 0;
    // Characters that no font of the chain can draw (shown as the first font's missing-glyph
    // box), and whether the laid-out text is wider or taller than the box.
    int missingGlyphs = 0;
    bool overflows = false;
};

class TextRenderer {
public:
    // Throws std::runtime_error when SDL_ttf cannot start or no font of the chain opens.
    TextRenderer(SDL_Renderer* renderer, std::vector<FontFace> chain);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The laid-out text; the same request on later frames reuses the image.
    const TextImage& Render(const TextRequest& request);
    // Frees the images no label asked for during the last few frames.
    void EndFrame();
    // Characters no font could draw, over every text laid out so far.
    long long MissingGlyphCount() const { return missingGlyphs_; }
    // How many texts were laid out so far: a new image may take the place of a freed one.
    size_t Built() const { return built_; }

private:
    struct Face;
    _TTF_Font* Font(size_t face, int pixelSize);
    // Opens the face on first use; false, with a warning the first time, when it cannot be.
    bool Opened(size_t face);
    // The face that draws `codepoint`; `missing` is set when none has it.
    size_t FaceFor(char32_t codepoint, size_t current, bool& missing);
    TextImage Build(const TextRequest& request);

    SDL_Renderer* renderer_;
    std::vector<std::unique_ptr<Face>> faces_;
    struct Cached {
        TextImage image;
        long long lastUsed = 0;
    };
    std::map<std::string, Cached> cache_;
    long long frame_ = 0;
    long long missingGlyphs_ = 0;
    size_t built_ = 0;
};

}  // namespace Quillon::Platform
