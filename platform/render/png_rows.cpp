#include "platform/render/png_rows.h"

#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace Quillon::Platform {

namespace {

struct Input {
    std::string_view bytes;
    size_t at = 0;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto& in = *static_cast<Input*>(png_get_io_ptr(png));
    if (count > in.bytes.size() - in.at) png_error(png, "the picture ends early");
    std::memcpy(out, in.bytes.data() + in.at, count);
    in.at += count;
}

// Everything the reader touches lives here, made before libpng can jump back on an error.
struct Reader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Input input;
    std::vector<png_byte> row;            // one row of the picture: RGB or RGBA bytes
    std::vector<png_bytep> rows;          // an interlaced picture, whole
    std::vector<png_byte> whole;
    std::vector<uint32_t> sums;           // per output pixel of the row being built: sum a*b, a*g, a*r, a
    std::vector<int> x0;                  // the first picture column each output column covers
    std::string error;
    ~Reader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

void OnError(png_structp png, png_const_charp message) {
    static_cast<Reader*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// Output row `oy`, from the sums of the `rowsIn` picture rows it covers.
void Emit(Reader& r, PngPixels& out, uint32_t* line, int rowsIn) {
    for (int ox = 0; ox < out.width; ++ox) {
        const uint32_t* s = &r.sums[static_cast<size_t>(ox) * 4];
        uint32_t pixel = 0;
        if (s[3] > 0) {
            const float pixels = static_cast<float>((r.x0[ox + 1] - r.x0[ox]) * rowsIn);
            const float perAlpha = 1.0f / static_cast<float>(s[3]);
            const auto a = static_cast<uint32_t>(static_cast<float>(s[3]) / pixels + 0.5f);
            const auto channel = [&](int i) { return std::min<uint32_t>(255, static_cast<uint32_t>(static_cast<float>(s[i]) * perAlpha + 0.5f)); };
            pixel = a << 24 | channel(2) << 16 | channel(1) << 8 | channel(0);
        }
        line[ox] = pixel;
    }
    std::fill(r.sums.begin(), r.sums.end(), 0);
}

// Adds a row of RGBA pixels, each colour weighted by its alpha.
void AccumulateRgba(Reader& r, const png_byte* rgba, PngPixels& out) {
    for (int ox = 0; ox < out.width; ++ox) {
        uint32_t* s = &r.sums[static_cast<size_t>(ox) * 4];
        for (int x = r.x0[ox]; x < r.x0[ox + 1]; ++x) {
            const png_byte* p = rgba + static_cast<size_t>(x) * 4;
            const uint32_t a = p[3];
            if (a != 255) out.opaque = false;
            s[0] += a * p[2];
            s[1] += a * p[1];
            s[2] += a * p[0];
            s[3] += a;
        }
    }
}

// Adds a row of RGB pixels: all opaque.
void AccumulateRgb(Reader& r, const png_byte* rgb, PngPixels& out) {
    for (int ox = 0; ox < out.width; ++ox) {
        uint32_t b = 0, g = 0, red = 0;
        for (int x = r.x0[ox]; x < r.x0[ox + 1]; ++x) {
            const png_byte* p = rgb + static_cast<size_t>(x) * 3;
            red += p[0];
            g += p[1];
            b += p[2];
        }
        uint32_t* s = &r.sums[static_cast<size_t>(ox) * 4];
        s[0] += b * 255;
        s[1] += g * 255;
        s[2] += red * 255;
        s[3] += static_cast<uint32_t>(r.x0[ox + 1] - r.x0[ox]) * 255;
    }
}

// One row at the picture's own size.
void CopyRow(const png_byte* row, int channels, int width, uint32_t* argb, bool& opaque) {
    for (int x = 0; x < width; ++x) {
        const png_byte* p = row + static_cast<size_t>(x) * channels;
        const uint32_t a = channels == 4 ? p[3] : 255;
        if (a != 255) opaque = false;
        argb[x] = a << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
}

// The picture's rows, w x h of `channels` bytes a pixel (RGB or RGBA) as `nextRow` gives them
// one after the other, at the size asked for.
void Deliver(Reader& r, PngPixels& out, int w, int h, int channels, int width, int height, const PixelTarget* target,
             const std::function<const png_byte*(int)>& nextRow) {
    out.width = width > 0 && width < w ? width : w;
    out.height = height > 0 && height < h ? height : h;
    out.inTarget = target && target->pixels && target->width == out.width && target->height == out.height;
    // Every output row is written in full below.
    if (!out.inTarget) out.argb.resize(static_cast<size_t>(out.width) * out.height);
    const auto line = [&](int oy) {
        return out.inTarget ? target->pixels + static_cast<size_t>(oy) * target->pitch : out.argb.data() + static_cast<size_t>(oy) * out.width;
    };
    if (out.width == w && out.height == h) {
        for (int y = 0; y < h; ++y) CopyRow(nextRow(y), channels, w, line(y), out.opaque);
        return;
    }
    r.sums.assign(static_cast<size_t>(out.width) * 4, 0);
    r.x0.resize(out.width + 1);
    for (int ox = 0; ox <= out.width; ++ox) r.x0[ox] = static_cast<int>(static_cast<int64_t>(ox) * w / out.width);
    const auto rowOf = [&](int y) { return static_cast<int>(static_cast<int64_t>(y) * out.height / h); };
    int current = 0, rowsIn = 0;
    for (int y = 0; y < h; ++y) {
        const png_byte* row = nextRow(y);
        const int oy = rowOf(y);
        if (oy != current) {
            Emit(r, out, line(current), rowsIn);
            current = oy;
            rowsIn = 0;
        }
        if (channels == 4)
            AccumulateRgba(r, row, out);
        else
            AccumulateRgb(r, row, out);
        ++rowsIn;
    }
    Emit(r, out, line(current), rowsIn);
}

uint32_t BigEndian(const unsigned char* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }

// The rows of a PNG stream after their filters are undone: `rows` holds each row's filter byte and
// then its bytes, and the previous row is already plain. False for a filter PNG does not have.
bool Unfilter(unsigned char* rows, size_t rowBytes, int h, int bpp) {
    std::vector<unsigned char> none(rowBytes, 0);
    const unsigned char* above = none.data();
    for (int y = 0; y < h; ++y) {
        unsigned char* row = rows + static_cast<size_t>(y) * (rowBytes + 1);
        const unsigned char filter = row[0];
        unsigned char* p = row + 1;
        switch (filter) {
            case 0:
                break;
            case 1:
                for (size_t i = static_cast<size_t>(bpp); i < rowBytes; ++i) p[i] = static_cast<unsigned char>(p[i] + p[i - bpp]);
                break;
            case 2:
                for (size_t i = 0; i < rowBytes; ++i) p[i] = static_cast<unsigned char>(p[i] + above[i]);
                break;
            case 3:
                for (size_t i = 0; i < rowBytes; ++i) {
                    const int left = i >= static_cast<size_t>(bpp) ? p[i - bpp] : 0;
                    p[i] = static_cast<unsigned char>(p[i] + ((left + above[i]) >> 1));
                }
                break;
            case 4:
                for (size_t i = 0; i < rowBytes; ++i) {
                    const int a = i >= static_cast<size_t>(bpp) ? p[i - bpp] : 0, b = above[i], c = i >= static_cast<size_t>(bpp) ? above[i - bpp] : 0;
                    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                    p[i] = static_cast<unsigned char>(p[i] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
                }
                break;
            default:
                return false;
        }
        above = p;
    }
    return true;
}

// PNGs as the content build writes them (8-bit RGB or RGBA, not interlaced, no palette or
// transparency chunk) are inflated in one call by libdeflate, over twice as fast as zlib's
// streaming inflate that libpng drives, which is most of a large picture's decode: at their own
// size, and below it where their rows take little memory (a large picture read at half its size
// never is whole in memory). False when the picture is of another kind, read below its size
// while large, or anything in it is amiss: libpng then reads it, and says what.
bool ReadPlain(std::string_view bytes, PngPixels& out, int width, int height, const PixelTarget* target) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 8 || std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) != 0) return false;
    // The largest picture libpng reads by default.
    constexpr uint32_t kMaxSide = 1000000;
    // Pictures whose rows take more than this are left to libpng, which reads them row by row.
    constexpr size_t kMaxRowBytes = size_t{256} << 20;
    // A picture read below its own size is only inflated whole while that takes little memory.
    constexpr size_t kMaxScaledRowBytes = size_t{1} << 20;
    uint32_t w = 0, h = 0;
    int channels = 0;
    std::vector<unsigned char> compressed;
    bool ended = false, afterData = false;
    for (size_t at = 8; !ended;) {
        if (bytes.size() - at < 12) return false;
        const uint32_t length = BigEndian(data + at);
        if (length > bytes.size() - at - 12) return false;
        const unsigned char* type = data + at + 4;
        const unsigned char* body = type + 4;
        if (libdeflate_crc32(0, type, size_t{length} + 4) != BigEndian(body + length)) return false;
        const std::string_view name(reinterpret_cast<const char*>(type), 4);
        if (at == 8) {
            // IHDR: width, height, bit depth 8, colour type RGB (2) or RGBA (6), no interlacing.
            if (name != "IHDR" || length != 13) return false;
            w = BigEndian(body);
            h = BigEndian(body + 4);
            if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || body[8] != 8 || (body[9] != 2 && body[9] != 6) || body[10] != 0 ||
                body[11] != 0 || body[12] != 0)
                return false;
            channels = body[9] == 6 ? 4 : 3;
        } else if (name == "IDAT") {
            if (afterData) return false;  // the data must come in one run of chunks
            compressed.insert(compressed.end(), body, body + length);
        } else if (name == "IEND") {
            ended = true;
        } else if (name == "PLTE" || name == "tRNS" || !(type[0] & 0x20)) {
            return false;  // changes the pixels, or a critical chunk libpng judges
        }
        afterData = afterData || (!compressed.empty() && name != "IDAT");
        at += size_t{length} + 12;
    }
    const size_t rowBytes = size_t{w} * static_cast<size_t>(channels);
    const size_t rawBytes = (rowBytes + 1) * h;
    const bool ownSize = (width <= 0 || width >= static_cast<int>(w)) && (height <= 0 || height >= static_cast<int>(h));
    if (compressed.empty() || rawBytes > (ownSize ? kMaxRowBytes : kMaxScaledRowBytes)) return false;
    // An opaque picture going whole into a target of its size, rows side by side, is inflated
    // into the target itself (its 4 bytes a pixel hold the 3 and the filter bytes) and widened in
    // place from the end: no picture-sized buffer is taken in between.
    const bool inPlace = ownSize && channels == 3 && w >= 2 && target && target->pixels && target->width == static_cast<int>(w) &&
                         target->height == static_cast<int>(h) && target->pitch == target->width;
    std::unique_ptr<unsigned char[]> own(inPlace ? nullptr : new unsigned char[rawBytes]);
    unsigned char* raw = inPlace ? reinterpret_cast<unsigned char*>(target->pixels) : own.get();
    std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(libdeflate_alloc_decompressor(),
                                                                                          libdeflate_free_decompressor);
    size_t inflated = 0;
    if (!inflater || libdeflate_zlib_decompress(inflater.get(), compressed.data(), compressed.size(), raw, rawBytes, &inflated) !=
                         LIBDEFLATE_SUCCESS ||
        inflated != rawBytes || !Unfilter(raw, rowBytes, static_cast<int>(h), channels))
        return false;
    if (inPlace) {
        // Each pixel is written at or after the bytes still to be read, which lie before it.
        for (int y = static_cast<int>(h) - 1; y >= 0; --y) {
            const unsigned char* row = raw + static_cast<size_t>(y) * (rowBytes + 1) + 1;
            uint32_t* line = target->pixels + static_cast<size_t>(y) * target->pitch;
            for (int x = static_cast<int>(w) - 1; x >= 0; --x) {
                const unsigned char* p = row + static_cast<size_t>(x) * 3;
                const uint32_t pixel = 0xff000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
                line[x] = pixel;
            }
        }
        out.width = static_cast<int>(w);
        out.height = static_cast<int>(h);
        out.inTarget = true;
        out.opaque = true;
        return true;
    }
    Reader sizing;
    Deliver(sizing, out, static_cast<int>(w), static_cast<int>(h), channels, width, height, target,
            [&](int y) -> const png_byte* { return raw + static_cast<size_t>(y) * (rowBytes + 1) + 1; });
    return true;
}

bool Read(Reader& r, PngPixels& out, int width, int height, const PixelTarget* target) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_set_read_fn(r.png, &r.input, ReadBytes);
    // Each chunk's CRC already tells a damaged picture, and the pictures come in hashed bundles:
    // zlib's own checksum of the pixels, over a tenth of the decode, adds nothing to that.
    png_set_option(r.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(r.png, r.info);
    const auto w = static_cast<int>(png_get_image_width(r.png, r.info)), h = static_cast<int>(png_get_image_height(r.png, r.info));
    // Whatever its kind, the rows arrive as 8-bit RGB, or RGBA where it has transparency.
    png_set_expand(r.png);
    png_set_strip_16(r.png);
    png_set_gray_to_rgb(r.png);
    const int passes = png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    const int channels = png_get_channels(r.png, r.info);
    if ((channels != 3 && channels != 4) || png_get_rowbytes(r.png, r.info) != static_cast<size_t>(w) * channels)
        png_error(r.png, "unexpected row layout");

    const size_t rowBytes = static_cast<size_t>(w) * channels;
    r.row.resize(rowBytes);
    if (passes > 1) {
        // Interlaced rows only complete on the last pass: the picture is read whole first.
        r.whole.resize(rowBytes * h);
        r.rows.resize(h);
        for (int y = 0; y < h; ++y) r.rows[y] = r.whole.data() + rowBytes * y;
        png_read_image(r.png, r.rows.data());
    }
    Deliver(r, out, w, h, channels, width, height, target, [&](int y) -> const png_byte* {
        if (passes > 1) return r.rows[y];
        png_read_row(r.png, r.row.data(), nullptr);
        return r.row.data();
    });
    png_read_end(r.png, nullptr);
    return true;
}

// Everything the writer touches, made before libpng can jump back on an error.
struct Writer {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string bytes;
    std::vector<png_byte> row;
    std::string error;
    ~Writer() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

void OnWriteError(png_structp png, png_const_charp message) {
    static_cast<Writer*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}
void WriteBytes(png_structp png, png_bytep data, png_size_t count) {
    static_cast<Writer*>(png_get_io_ptr(png))->bytes.append(reinterpret_cast<const char*>(data), count);
}
void Flush(png_structp) {}

bool Write(Writer& w, const PngPixels& pixels) {
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_set_write_fn(w.png, &w, WriteBytes, Flush);
    const int channels = pixels.opaque ? 3 : 4;
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(pixels.width), static_cast<png_uint_32>(pixels.height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Unfiltered rows decode in about half the time of filtered ones (libpng's Paeth filter
    // above all), and the game's pictures, large areas of flat colour and smooth gradients,
    // compress at the highest level about as small as with every filter, and quickly.
    png_set_filter(w.png, 0, PNG_FILTER_NONE);
    png_set_compression_level(w.png, 9);
    png_write_info(w.png, w.info);
    w.row.resize(static_cast<size_t>(pixels.width) * channels);
    for (int y = 0; y < pixels.height; ++y) {
        const uint32_t* line = pixels.argb.data() + static_cast<size_t>(y) * pixels.width;
        for (int x = 0; x < pixels.width; ++x) {
            png_byte* out = w.row.data() + static_cast<size_t>(x) * channels;
            out[0] = static_cast<png_byte>(line[x] >> 16);
            out[1] = static_cast<png_byte>(line[x] >> 8);
            out[2] = static_cast<png_byte>(line[x]);
            if (channels == 4) out[3] = static_cast<png_byte>(line[x] >> 24);
        }
        png_write_row(w.png, w.row.data());
    }
    png_write_end(w.png, nullptr);
    return true;
}

}  // namespace

PngPixels ReadPngScaled(std::string_view bytes, int width, int height, const PixelTarget* target) {
    PngPixels out;
    if (ReadPlain(bytes, out, width, height, target)) return out;
    out = PngPixels{};
    auto reader = std::make_unique<Reader>();
    reader->input.bytes = bytes;
    reader->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, reader.get(), OnError, OnWarning);
    if (reader->png) reader->info = png_create_info_struct(reader->png);
    if (!reader->png || !reader->info) {
        out.error = "the PNG reader could not start";
        return out;
    }
    if (!Read(*reader, out, width, height, target)) {
        out = PngPixels{};
        out.error = reader->error.empty() ? "not a readable PNG picture" : reader->error;
    }
    return out;
}

std::string EncodePng(const PngPixels& pixels, std::string& error) {
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.argb.size() != static_cast<size_t>(pixels.width) * pixels.height) {
        error = "no pixels to encode";
        return {};
    }
    Writer w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w, OnWriteError, OnWarning);
    if (w.png) w.info = png_create_info_struct(w.png);
    if (!w.png || !w.info || !Write(w, pixels)) {
        error = w.error.empty() ? "the PNG writer could not start" : w.error;
        return {};
    }
    return std::move(w.bytes);
}

}  // namespace Quillon::Platform
