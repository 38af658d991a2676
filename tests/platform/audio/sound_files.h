// Real sound files for the audio tests: PCM WAV written byte by byte, and Ogg Vorbis encoded with
// libvorbisenc, so the header probing is checked against what real encoders write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Quillon::Testing {

struct WavShape {
    int frequency = 22050;
    int channels = 1;
    int bitsPerSample = 16;
    long long frames = 2205;
    bool listChunkFirst = false;      // an odd-sized LIST chunk before the data (padding byte)
    bool unknownDataSize = false;     // data size 0xFFFFFFFF, as streamed recordings write
};

// A WAV with a quiet tone.
std::string MakeWav(const WavShape& shape);
void WriteWav(const std::filesystem::path& path, const WavShape& shape);
// An Ogg Vorbis file of `frames` frames of a tone.
void WriteOggVorbis(const std::filesystem::path& path, int frequency, int channels, long long frames);

}  // namespace Quillon::Testing
