/*
 * Finds the format, channel count, sample rate and length of a WAV or Ogg sound from its headers,
 * without decoding any audio. ProbeAudioFile picks the parser by the first four bytes, and the
 * parsers answer nullopt for whatever they cannot read. The asset loader turns that into a
 * ContentError, and LoadAudioResource turns a ContentError into a null pointer. A loaded clip
 * holds the file's path and these facts.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/content/content_error.h"

namespace Quillon::Platform {

namespace {

// Built byte by byte, so neither the host's byte order nor alignment matters. The casts come
// before the shifts because a top byte of 128 or more would not fit a signed int shifted by 24.
uint32_t Le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint64_t Le64(const unsigned char* p) { return static_cast<uint64_t>(Le32(p)) | (static_cast<uint64_t>(Le32(p + 4)) << 32); }

// RIFF/WAVE: walk the chunks to "fmt " and "data". A data size larger than what the file holds
// (streamed recordings write 0xFFFFFFFF) is cut to the bytes actually present.
std::optional<AudioInfo> ProbeWav(std::ifstream& in, uintmax_t fileSize) {
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return std::nullopt;
    AudioInfo info;
    // Zero until "fmt " has been read, so a "data" chunk that comes first is refused below and the
    // division cannot be by zero.
    int blockAlign = 0;
    uintmax_t at = 12;
    while (at + 8 <= fileSize) {
        unsigned char chunk[8];
        in.seekg(static_cast<std::streamoff>(at));
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) return std::nullopt;
        const uintmax_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read here lie in the first 16 bytes; longer forms of the chunk are
            // accepted and their extra bytes skipped.
            if (size < 16) return std::nullopt;
            unsigned char fmt[16];
            if (!in.read(reinterpret_cast<char*>(fmt), 16)) return std::nullopt;
            info.channels = Le16(fmt + 2);
            info.frequency = static_cast<int>(Le32(fmt + 4));
            blockAlign = Le16(fmt + 12);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (blockAlign <= 0 || info.channels <= 0 || info.frequency <= 0) return std::nullopt;
            // For a 1044-byte file with the data chunk at 36, the samples start at 44: a declared
            // size of 0xFFFFFFFF is cut to 1000 bytes, which at 4 bytes a frame makes 250 frames.
            const uintmax_t present = std::min<uintmax_t>(size, fileSize - (at + 8));
            info.frames = static_cast<long long>(present / static_cast<uintmax_t>(blockAlign));
            info.format = AudioFormat::Wav;
            return info;
        }
        // A chunk at 12 with 5 bytes of content is followed by the next at 26: 8 for its header, 5
        // and 1 of padding.
        at += 8 + size + (size & 1);  // chunks are padded to an even size
    }
    return std::nullopt;
}

struct OggPage {
    uint64_t granule = 0;
    uint32_t serial = 0;
};

// A header is 27 fixed bytes and a segment table whose length is in byte 26, so a page with one
// segment has its content at 28. The outputs are written only on success.
bool ParseOggPageHeader(const unsigned char* p, size_t available, OggPage& page, size_t& headerSize) {
    if (available < 27 || std::memcmp(p, "OggS", 4) != 0 || p[4] != 0) return false;
    const size_t segments = p[26];
    if (available < 27 + segments) return false;
    page.granule = Le64(p + 6);
    page.serial = Le32(p + 14);
    headerSize = 27 + segments;
    return true;
}

// Ogg: the first packet names the codec and its rate; the granule position of the stream's last
// page is the number of samples (for Opus at 48 kHz, less the pre-skip).
std::optional<AudioInfo> ProbeOgg(std::ifstream& in, uintmax_t fileSize) {
    std::vector<unsigned char> first(std::min<uintmax_t>(fileSize, 4096));
    if (!in.read(reinterpret_cast<char*>(first.data()), static_cast<std::streamsize>(first.size()))) return std::nullopt;
    OggPage page;
    size_t header = 0;
    if (!ParseOggPageHeader(first.data(), first.size(), page, header)) return std::nullopt;
    const unsigned char* packet = first.data() + header;
    const size_t packetBytes = first.size() - header;
    AudioInfo info;
    long long preSkip = 0;
    // The size checks cover the last byte read in each branch; the Vorbis rate, for one, ends at
    // byte 15.
    if (packetBytes >= 16 && packet[0] == 1 && std::memcmp(packet + 1, "vorbis", 6) == 0) {
        info.format = AudioFormat::OggVorbis;
        info.channels = packet[11];
        info.frequency = static_cast<int>(Le32(packet + 12));
    } else if (packetBytes >= 19 && std::memcmp(packet, "OpusHead", 8) == 0) {
        info.format = AudioFormat::OggOpus;
        info.channels = packet[9];
        // A last granule of 48312 with a pre-skip of 312 gives 48000 frames, one second.
        preSkip = Le16(packet + 10);
        info.frequency = 48000;  // Opus granule positions always count 48 kHz samples
    } else {
        return std::nullopt;
    }
    if (info.channels <= 0 || info.frequency <= 0) return std::nullopt;
    // Kept to tell this stream's pages from those of others in the same file.
    const uint32_t serial = page.serial;

    // A page is at most 65307 bytes, so the last page starts within the final 64 KiB.
    const uintmax_t tailSize = std::min<uintmax_t>(fileSize, 65536 + 27 + 255);
    std::vector<unsigned char> tail(tailSize);
    in.clear();
    in.seekg(static_cast<std::streamoff>(fileSize - tailSize));
    if (!in.read(reinterpret_cast<char*>(tail.data()), static_cast<std::streamsize>(tail.size()))) return std::nullopt;
    // Searches backwards from the last place a header could fit, so the first match is the
    // stream's last usable page. A granule of all ones marks a page on which no packet ends, and
    // the search goes on to an earlier one. The index is unsigned, so the loop leaves at 0 before
    // it could wrap.
    for (size_t i = tail.size() >= 27 ? tail.size() - 27 : 0;; --i) {
        OggPage last;
        if (ParseOggPageHeader(tail.data() + i, tail.size() - i, last, header) && last.serial == serial &&
            last.granule != ~uint64_t{0}) {
            info.frames = std::max<long long>(0, static_cast<long long>(last.granule) - preSkip);
            return info;
        }
        if (i == 0) break;
    }
    return std::nullopt;
}

}  // namespace

std::optional<AudioInfo> ProbeAudioFile(const std::filesystem::path& file) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size < 12) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    char magic[4];
    if (!in.read(magic, 4)) return std::nullopt;
    // Both parsers read from the start of the file, magic included.
    in.seekg(0);
    if (std::memcmp(magic, "RIFF", 4) == 0) return ProbeWav(in, size);
    if (std::memcmp(magic, "OggS", 4) == 0) return ProbeOgg(in, size);
    return std::nullopt;
}

// A missing file and an unreadable one raise different messages; the second names the resolved
// path.
std::shared_ptr<const AudioClip> AssetLoader<AudioClip>::Load(ContentSource& content, const std::string& address) {
    const auto path = content.Resolve(address, AudioExtensions());
    if (!path) throw ContentError("no sound at address '" + address + "'");
    const auto info = ProbeAudioFile(*path);
    if (!info) throw ContentError(path->string() + ": not a WAV or OGG sound");
    auto clip = std::make_shared<AudioClip>();
    clip->address = address;
    clip->file = *path;
    clip->info = *info;
    return clip;
}

// Null stands for any ContentError, whether the sound is absent or not a sound; other exceptions
// pass through.
std::shared_ptr<const AudioClip> LoadAudioResource(ContentSource& content, const std::string& path) {
    try {
        return content.LoadAsset<AudioClip>(path);
    } catch (const ContentError&) {
        return nullptr;
    }
}

}  // namespace Quillon::Platform
