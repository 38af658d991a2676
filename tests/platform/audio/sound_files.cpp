/*
 * Produces the same quiet 440 Hz sine in two containers. The WAV side builds the whole file as a
 * string, chunk by chunk, so that a shape can ask for unusual headers, and the writer just saves
 * that string. The Ogg side feeds samples to the Vorbis encoder in chunks and carries the results
 * from blocks to packets to pages until the page that ends the stream is written.
 */
#include "tests/platform/audio/sound_files.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace Quillon::Testing {

namespace {
// Lowest byte first, as RIFF stores numbers: 16 becomes 10 00 00 00.
void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
// Peaks at 0.2 of full scale, which leaves room before either sample format would clip.
float Tone(long long frame, int frequency) { return 0.2f * std::sin(2 * 3.14159265f * 440.0f * static_cast<float>(frame) / frequency); }
}  // namespace

// Meant for 8 or 16 bits per sample. The default shape gives 2205 * 1 * 2 = 4410 data bytes behind
// 44 header bytes.
std::string MakeWav(const WavShape& s) {
    const int bytesPerSample = s.bitsPerSample / 8;
    const uint32_t dataBytes = static_cast<uint32_t>(s.frames * s.channels * bytesPerSample);
    std::string body = "WAVE";
    body += "fmt ";
    // A plain PCM format chunk is 16 bytes long and has format tag 1.
    Put32(body, 16);
    Put16(body, 1);
    Put16(body, static_cast<uint16_t>(s.channels));
    Put32(body, static_cast<uint32_t>(s.frequency));
    Put32(body, static_cast<uint32_t>(s.frequency * s.channels * bytesPerSample));
    Put16(body, static_cast<uint16_t>(s.channels * bytesPerSample));
    Put16(body, static_cast<uint16_t>(s.bitsPerSample));
    if (s.listChunkFirst) {
        body += "LIST";
        // The size leaves out the padding byte, so a reader must skip 6 bytes for a size of 5 to
        // land on the next chunk.
        Put32(body, 5);
        body += "INFOx";
        body.push_back('\0');  // pad to even
    }
    body += "data";
    Put32(body, s.unknownDataSize ? 0xffffffffu : dataBytes);
    for (long long f = 0; f < s.frames; ++f)
        for (int c = 0; c < s.channels; ++c) {
            const float v = Tone(f, s.frequency);
            // WAV stores 16-bit samples signed but 8-bit ones unsigned around 128, so this tone
            // stays between 102 and 153.
            if (bytesPerSample == 2)
                Put16(body, static_cast<uint16_t>(static_cast<int16_t>(v * 32767)));
            else
                body.push_back(static_cast<char>(static_cast<uint8_t>(128 + v * 127)));
        }
    std::string out = "RIFF";
    // The RIFF size counts from "WAVE" on, without the 8 bytes written here.
    Put32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

void WriteWav(const std::filesystem::path& path, const WavShape& shape) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << MakeWav(shape);
}

void WriteOggVorbis(const std::filesystem::path& path, int frequency, int channels, long long frames) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, frequency, 0.3f) != 0) throw std::runtime_error("vorbis encoder setup failed");
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1234);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page og;
    // Writes whatever page `og` holds, so call it only after a flush or pageout has filled it. The
    // flush below closes the header pages, so that audio starts on a page of its own.
    auto writePage = [&] {
        out.write(reinterpret_cast<const char*>(og.header), og.header_len);
        out.write(reinterpret_cast<const char*>(og.body), og.body_len);
    };
    while (ogg_stream_flush(&os, &og)) writePage();

    long long done = 0;
    bool ended = false;
    while (!ended) {
        const int chunk = static_cast<int>(std::min<long long>(1024, frames - done));
        if (chunk > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, chunk);
            for (int i = 0; i < chunk; ++i)
                for (int c = 0; c < channels; ++c) buffer[c][i] = Tone(done + i, frequency);
            vorbis_analysis_wrote(&vd, chunk);
            done += chunk;
        } else {
            // Zero samples tell the encoder that the input is over. It then marks its last packet,
            // and the page carrying that mark ends the loop.
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    writePage();
                    if (ogg_page_eos(&og)) ended = true;
                }
            }
        }
    }
    // Cleared in reverse: the block belongs to the encoder state, and that state refers to the
    // info.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
}

}  // namespace Quillon::Testing
