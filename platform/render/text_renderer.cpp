#include "platform/render/text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "platform/core/log.h"
#include "platform/render/rich_text.h"

namespace Quillon::Platform {

namespace {

constexpr long long kKeepFrames = 120;
// The size a face is first opened at, to learn which characters it has.
constexpr int kProbeSize = 16;

// Decodes one UTF-8 sequence at `at`, advancing it; malformed bytes read as U+FFFD.
char32_t NextCodepoint(const std::string& s, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = byte(at);
    int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (length == 0 || at + length > s.size()) {
        ++at;
        return 0xFFFD;
    }
    char32_t cp = length == 1 ? b : (b & (0x7F >> length));
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    at += length;
    return cp;
}

// Marks and joiners that belong to the character before them: they never start a line and are
// drawn with that character's font.
bool IsCombining(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0900 && c <= 0x0903) || (c >= 0x093A && c <= 0x094F) ||
           (c >= 0x0951 && c <= 0x0957) || (c >= 0x0962 && c <= 0x0963) || c == 0x200C || c == 0x200D ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0x3099 || c == 0x309A;
}

// Scripts written without spaces: a line may break between any two of their characters.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Japanese line-breaking rules: closing punctuation, small kana and the long-vowel mark never
// start a line; opening brackets never end one.
bool NoLineStart(char32_t c) {
    static constexpr std::u32string_view kChars = U"、。，．・：；？！ー）」』】〕〉》〙〗’”ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ)]}!?,.:;%";
    return kChars.find(c) != std::u32string_view::npos;
}
bool NoLineEnd(char32_t c) {
    static constexpr std::u32string_view kChars = U"（「『【〔〈《〘〖‘“([{";
    return kChars.find(c) != std::u32string_view::npos;
}

}  // namespace

std::vector<std::filesystem::path> DefaultFontFolders(const std::filesystem::path& installContent) {
    return {installContent / "Fonts", "/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto",
            "/usr/share/fonts/truetype/dejavu"};
}

std::vector<FontFace> FindFontChain(const std::vector<std::filesystem::path>& folders) {
    const FontFace wanted[] = {{"NotoSans-Regular.ttf", 0, ""},
                               {"NotoSansCJK-Regular.ttc", 0, ""},
                               {"NotoSansDevanagari-Regular.ttf", 0, "Deva"},
                               {"DejaVuSans.ttf", 0, ""}};
    std::vector<FontFace> chain;
    for (const FontFace& face : wanted)
        for (const auto& folder : folders) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(folder / face.file, ec)) {
                chain.push_back({folder / face.file, face.index, face.script});
                break;
            }
        }
    return chain;
}

// The font file mapped into memory once for all its sizes: the font engine reads its tables and
// glyphs from there as they are needed, where reading the file through a stream costs a seek and
// a read for each, and again for every size opened.
struct TextRenderer::Face {
    FontFace face;
    void* data = MAP_FAILED;
    size_t bytes = 0;
    std::map<int, TTF_Font*> sizes;
    TTF_Font* probe = nullptr;  // any opened size, for glyph coverage
    bool failed = false;        // it did not open: the chain goes on without it
    ~Face() {
        for (auto& [size, font] : sizes) TTF_CloseFont(font);
        if (data != MAP_FAILED) munmap(data, bytes);
    }
    bool Map() {
        const int fd = open(face.file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat info{};
        if (fstat(fd, &info) == 0 && info.st_size > 0 && info.st_size <= std::numeric_limits<int>::max()) {
            bytes = static_cast<size_t>(info.st_size);
            data = mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE, fd, 0);
        }
        close(fd);
        return data != MAP_FAILED;
    }
};

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::vector<FontFace> chain) : renderer_(renderer) {
    // TTF_Init and TTF_Quit count, so several renderers can share the font engine.
    if (TTF_Init() != 0) throw std::runtime_error(std::string("the font engine did not start: ") + TTF_GetError());
    for (FontFace& f : chain) {
        auto face = std::make_unique<Face>();
        face->face = std::move(f);
        faces_.push_back(std::move(face));
    }
    // The first font that opens draws most texts; the others open when a text first needs a
    // character it lacks (opening the CJK collection alone takes milliseconds of a start).
    while (!faces_.empty() && !Opened(0)) faces_.erase(faces_.begin());
    if (faces_.empty()) {
        TTF_Quit();
        throw std::runtime_error("no font could be opened for text labels");
    }
}

TextRenderer::~TextRenderer() {
    for (auto& [key, c] : cache_)
        if (c.image.texture) SDL_DestroyTexture(c.image.texture);
    faces_.clear();
    TTF_Quit();
}

TTF_Font* TextRenderer::Font(size_t index, int pixelSize) {
    Face& face = *faces_[index];
    if (auto it = face.sizes.find(pixelSize); it != face.sizes.end()) return it->second;
    if (face.data == MAP_FAILED && !face.Map()) {
        TTF_SetError("%s cannot be read", face.face.file.c_str());
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFontIndexRW(SDL_RWFromConstMem(face.data, static_cast<int>(face.bytes)), 1, pixelSize, face.face.index);
    if (!font) return nullptr;
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (!face.face.script.empty()) TTF_SetFontScriptName(font, face.face.script.c_str());
    face.sizes[pixelSize] = font;
    if (!face.probe) face.probe = font;
    return font;
}

bool TextRenderer::Opened(size_t index) {
    Face& face = *faces_[index];
    if (face.probe) return true;
    if (face.failed) return false;
    if (Font(index, kProbeSize)) return true;
    Log::Warning("text: the font " + face.face.file.string() + " could not be opened: " + TTF_GetError());
    face.failed = true;
    return false;
}

size_t TextRenderer::FaceFor(char32_t c, size_t current, bool& missing) {
    missing = false;
    // Joiners and variation selectors draw nothing; marks are drawn with their base's font, so
    // that is the font that must have them.
    if (IsSpace(c) || c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F)) return current;
    if (IsCombining(c)) {
        missing = !TTF_GlyphIsProvided32(faces_[current]->probe, c);
        return current;
    }
    for (size_t i = 0; i < faces_.size(); ++i)
        if (Opened(i) && TTF_GlyphIsProvided32(faces_[i]->probe, c)) return i;
    missing = true;
    return 0;  // drawn as the first font's missing-glyph box
}

// ---- layout

namespace {

// Text of one font and one size.
struct Run {
    size_t face;
    int size;
    std::string text;
    int width = 0;
};

// The unit the line breaker places: a word, a run of spaces, one character of a script without
// spaces, or a forced line break.
struct Piece {
    enum Kind { Word, Space, Break } kind = Word;
    std::vector<Run> runs;
    int width = 0;
};

struct Line {
    std::vector<Run> runs;
    bool wrapped = false;  // begun by wrapping (not by a line break of the text)
    int width = 0;
    int ascent = 0;
    int height = 0;
};

}  // namespace

TextImage TextRenderer::Build(const TextRequest& req) {
    const std::vector<TextSpan> spans =
        req.richText ? ParseRichText(req.text, req.fontSize) : std::vector<TextSpan>{{req.text, req.fontSize}};
    const auto pixelSize = [&](float size) { return std::max(1, static_cast<int>(std::lround(size * req.pixelsPerUnit))); };

    auto measure = [&](Run& run) {
        int w = 0, h = 0;
        if (TTF_Font* font = Font(run.face, run.size); font && !run.text.empty()) TTF_SizeUTF8(font, run.text.c_str(), &w, &h);
        run.width = w;
        return w;
    };
    auto addChar = [&](Piece& piece, size_t face, int size, const std::string& bytes) {
        if (piece.runs.empty() || piece.runs.back().face != face || piece.runs.back().size != size)
            piece.runs.push_back({face, size, {}});
        piece.runs.back().text += bytes;
    };
    auto finish = [&](Piece& piece) {
        piece.width = 0;
        for (Run& r : piece.runs) piece.width += measure(r);
    };

    // 1. Pieces.
    std::vector<Piece> pieces;
    size_t face = 0;
    int missingGlyphs = 0;
    for (const TextSpan& span : spans) {
        const int size = pixelSize(span.size);
        Piece piece;
        bool pieceAlone = false;  // the piece is one character of a script without spaces
        bool holdOpen = false;    // the last character was an opening bracket: the next one joins it
        auto close = [&] {
            if (piece.runs.empty()) return;
            finish(piece);
            pieces.push_back(std::move(piece));
            piece = Piece{};
        };
        for (size_t at = 0; at < span.text.size();) {
            const size_t start = at;
            const char32_t c = NextCodepoint(span.text, at);
            const std::string bytes = span.text.substr(start, at - start);
            if (c == '\r') continue;
            if (c == '\n') {
                close();
                Piece br;
                br.kind = Piece::Break;
                br.runs.push_back({face, size, {}});
                pieces.push_back(std::move(br));
                continue;
            }
            if (IsCombining(c) && !piece.runs.empty()) {
                bool missing = false;
                FaceFor(c, face, missing);
                missingGlyphs += missing;
                addChar(piece, face, size, bytes);
                continue;
            }
            const Piece::Kind kind = IsSpace(c) ? Piece::Space : Piece::Word;
            const bool alone = BreaksAnywhere(c);
            const bool staysWithPrevious = NoLineStart(c) && piece.kind == Piece::Word && !piece.runs.empty();
            if (!staysWithPrevious && !holdOpen && (piece.kind != kind || alone || pieceAlone)) close();
            holdOpen = NoLineEnd(c);
            piece.kind = kind;
            pieceAlone = alone;
            bool missing = false;
            face = FaceFor(c, face, missing);
            missingGlyphs += missing;
            addChar(piece, face, size, bytes);
        }
        close();
    }

    // 2. Lines.
    const int maxWidth = static_cast<int>(std::floor(req.boxWidth));
    std::vector<Line> lines(1);
    auto place = [&](const Piece& p) {
        Line& line = lines.back();
        for (const Run& r : p.runs) {
            if (!line.runs.empty() && line.runs.back().face == r.face && line.runs.back().size == r.size) {
                line.runs.back().text += r.text;
                line.runs.back().width += r.width;
            } else {
                line.runs.push_back(r);
            }
        }
        line.width += p.width;
    };
    // Whether `p` still fits on the current line. Pieces are measured one by one, but a line is
    // shaped and drawn as whole runs, which can come out a few pixels wider than the sum of its
    // pieces; near the edge the line is measured as it will be drawn.
    auto fits = [&](const Line& line, const Piece& p) {
        const int sum = line.width + p.width;
        if (sum > maxWidth) return false;
        if (sum * 5 < maxWidth * 4) return true;
        Line with = line;
        for (const Run& r : p.runs) {
            if (!with.runs.empty() && with.runs.back().face == r.face && with.runs.back().size == r.size)
                with.runs.back().text += r.text;
            else
                with.runs.push_back(r);
        }
        int width = 0;
        for (Run& r : with.runs) width += measure(r);
        return width <= maxWidth;
    };
    // Splits a word wider than the box between its characters (marks stay with their base).
    auto placeLongWord = [&](const Piece& word) {
        for (const Run& run : word.runs) {
            for (size_t at = 0; at < run.text.size();) {
                const size_t start = at;
                NextCodepoint(run.text, at);
                while (at < run.text.size()) {
                    size_t next = at;
                    if (!IsCombining(NextCodepoint(run.text, next))) break;
                    at = next;
                }
                Piece one;
                one.runs.push_back({run.face, run.size, run.text.substr(start, at - start)});
                finish(one);
                if (req.wrap && lines.back().width > 0 && lines.back().width + one.width > maxWidth) lines.push_back({{}, true});
                place(one);
            }
        }
    };
    for (const Piece& p : pieces) {
        Line& line = lines.back();
        if (p.kind == Piece::Break) {
            if (line.runs.empty()) line.runs.push_back(p.runs.front());  // keeps the empty line's height
            lines.emplace_back();
            continue;
        }
        if (req.wrap && p.kind == Piece::Word && line.width > 0 && !fits(line, p)) lines.push_back({{}, true});
        // Spaces where a line was wrapped vanish; those after a line break of the text indent.
        if (p.kind == Piece::Space && lines.back().wrapped && lines.back().width == 0) continue;
        if (req.wrap && p.kind == Piece::Word && p.width > maxWidth)
            placeLongWord(p);
        else
            place(p);
    }

    // 3. Metrics; trailing spaces do not count towards a line's width when aligning.
    int totalHeight = 0;
    const int baseSize = pixelSize(req.fontSize);
    for (Line& line : lines) {
        while (!line.runs.empty()) {
            Run& last = line.runs.back();
            size_t keep = last.text.find_last_not_of(" \t");
            if (keep == std::string::npos) {
                if (line.runs.size() == 1) {
                    last.text.clear();
                    break;
                }
                line.runs.pop_back();
                continue;
            }
            last.text.erase(keep + 1);
            break;
        }
        line.width = 0;
        for (Run& r : line.runs) line.width += measure(r);
        if (line.runs.empty()) line.runs.push_back({0, baseSize, {}});
        for (const Run& r : line.runs)
            if (TTF_Font* font = Font(r.face, r.size)) {
                line.ascent = std::max(line.ascent, TTF_FontAscent(font));
                line.height = std::max(line.height, TTF_FontLineSkip(font));
            }
    }
    std::vector<int> tops;
    for (size_t i = 0; i < lines.size(); ++i) {
        tops.push_back(totalHeight);
        const Line& line = lines[i];
        totalHeight += i + 1 < lines.size() ? static_cast<int>(std::lround(line.height * req.lineSpacing)) : line.height;
    }

    const int column = static_cast<int>(req.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(req.alignment) / 3;     // upper, middle, lower
    const float blockTop = row == 0 ? 0 : row == 1 ? (req.boxHeight - totalHeight) * 0.5f : req.boxHeight - totalHeight;
    std::vector<float> lefts;
    float minX = 0, maxX = 0;
    bool any = false;
    for (const Line& line : lines) {
        const float x = column == 0 ? 0 : column == 1 ? (req.boxWidth - line.width) * 0.5f : req.boxWidth - line.width;
        lefts.push_back(std::floor(x));
        if (line.width == 0) continue;
        minX = any ? std::min(minX, lefts.back()) : lefts.back();
        maxX = any ? std::max(maxX, lefts.back() + line.width) : lefts.back() + line.width;
        any = true;
    }
    TextImage image;
    image.missingGlyphs = missingGlyphs;
    missingGlyphs_ += missingGlyphs;
    // A pixel of slack for rounding; text in a box of no size shows nothing wrong by itself.
    image.overflows = any && req.boxWidth > 0 && req.boxHeight > 0 &&
                      (maxX - minX > req.boxWidth + 1 || totalHeight > req.boxHeight + 1);
    if (!any || totalHeight <= 0) return image;

    // 4. Raster: white glyph coverage on a white, fully transparent surface, so that blending
    // the runs keeps the colour white and only the alpha carries the shapes.
    const int width = static_cast<int>(std::ceil(maxX - minX)) + 2;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, totalHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return image;
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 0));
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        float x = lefts[i] - minX;
        for (const Run& r : line.runs) {
            TTF_Font* font = Font(r.face, r.size);
            if (!font || r.text.empty()) continue;
            if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, r.text.c_str(), white)) {
                SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
                SDL_Rect at{static_cast<int>(x), tops[i] + line.ascent - TTF_FontAscent(font), glyphs->w, glyphs->h};
                SDL_BlitSurface(glyphs, nullptr, surface, &at);
                SDL_FreeSurface(glyphs);
            }
            x += r.width;
        }
    }
    image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    image.width = surface->w;
    image.height = surface->h;
    SDL_FreeSurface(surface);
    if (image.texture) SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    image.offsetX = minX;
    image.offsetY = blockTop;
    return image;
}

const TextImage& TextRenderer::Render(const TextRequest& req) {
    std::string key = req.text;
    key += '\0';
    key += std::to_string(req.fontSize) + ',' + std::to_string(req.pixelsPerUnit) + ',' + std::to_string(static_cast<int>(req.alignment)) + ',' + (req.wrap ? 'w' : 'n') +
           (req.richText ? 'r' : 'p') + ',' + std::to_string(req.lineSpacing) + ',' + std::to_string(req.boxWidth) + ',' +
           std::to_string(req.boxHeight);
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        it = cache_.emplace(key, Cached{Build(req), 0}).first;
        ++built_;
    }
    it->second.lastUsed = frame_;
    return it->second.image;
}

void TextRenderer::EndFrame() {
    ++frame_;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.image.texture) SDL_DestroyTexture(it->second.image.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Quillon::Platform
