// Sound clips as assets. An audio address names a WAV or OGG (Vorbis or Opus) file in the content;
// loading one reads only its headers, so headless runs know every clip's length without decoding
// it. The SDL2_mixer output decodes the file itself when the clip is first played.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/prototype.h"

namespace Quillon::Platform {

enum class AudioFormat { Wav, OggVorbis, OggOpus };

// What the headers of a sound file say about it.
struct AudioInfo {
    AudioFormat format = AudioFormat::Wav;
    int frequency = 0;  // sample frames per second
    int channels = 0;
    long long frames = 0;  // sample frames in the whole clip

    double LengthSeconds() const { return frequency > 0 ? static_cast<double>(frames) / frequency : 0; }
};

// Reads the headers of a WAV or OGG file; nothing when the file is missing, not audio, or damaged.
std::optional<AudioInfo> ProbeAudioFile(const std::filesystem::path& file);

struct AudioClip {
    std::string address;
    std::filesystem::path file;
    AudioInfo info;

    double Length() const { return info.LengthSeconds(); }
};

template <>
struct AssetLoader<AudioClip> {
    // Throws ContentError when the address has no sound file or the file is not audio.
    static std::shared_ptr<const AudioClip> Load(ContentSource& content, const std::string& address);
};

// The file extensions an audio address may resolve to, in order of preference.
inline const std::vector<std::string>& AudioExtensions() {
    static const std::vector<std::string> extensions{".wav", ".ogg", ".opus"};
    return extensions;
}

// Built-in sound resources, loaded by path ("Audio/BGM/" + name, "Audio/SE/" + name) from the
// install folder's content. A missing or non-audio resource is no clip (nullptr), not an error:
// callers that play sounds by name treat an unknown name as silence.
inline constexpr const char* kMusicResourcePrefix = "Audio/BGM/";
inline constexpr const char* kEffectResourcePrefix = "Audio/SE/";
std::shared_ptr<const AudioClip> LoadAudioResource(ContentSource& content, const std::string& path);

}  // namespace Quillon::Platform
