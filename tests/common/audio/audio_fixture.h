// A test world with the persistent audio service: a manager with its music and effect players,
// WAV clips of known lengths in the content folder, and the built-in resources by name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/audio/audio_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/headless_audio.h"
#include "platform/content/content_store.h"
#include "tests/support/test_world.h"

namespace Quillon::Testing {

// A mono 16-bit PCM WAV of `seconds` of silence at 8 kHz.
inline std::string SilentWav(double seconds) {
    // The frame count truncates toward zero, and each mono 16-bit frame takes two bytes.
    // SilentWav(0.5) has 4000 frames and 8000 data bytes, 8044 bytes with the header.
    const uint32_t frames = static_cast<uint32_t>(seconds * 8000);
    const uint32_t dataSize = frames * 2;
    std::string out;
    // Both helpers emit the lowest byte first, because WAV fields are little-endian whatever the
    // byte order of the host.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF)); };
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte tag and size: 4 bytes of "WAVE", 24 of the format
    // chunk and 8 of the data header make the 36.
    u32(36 + dataSize);
    out += "WAVEfmt ";
    u32(16);
    u16(1);      // PCM
    u16(1);      // mono
    u32(8000);   // frames per second
    u32(16000);  // bytes per second
    u16(2);      // block align
    u16(16);     // bits per sample
    out += "data";
    u32(dataSize);
    out.append(dataSize, '\0');
    return out;
}

class AudioFixture : public ::testing::Test {
protected:
    using AudioManager = Common::Scripts::Audio::AudioManager;

    // An empty configureRun is the default, so plain TEST_F classes can construct the fixture
    // without arguments.
    explicit AudioFixture(const std::function<void(Platform::RunBuilder&)>& configureRun = {}) : t(configureRun) {}

    void SetUp() override {
        // Runs before each test body, so the component types named in the JSON below are
        // registered before anything is instantiated from it.
        Platform::RegisterAudioComponents();
        Common::Scripts::Audio::RegisterAudioServiceComponents();
        // Tests depend on these lengths: Tap must end within a 0.3 s wait, while Door must still
        // sound after 0.5 s.
        for (const auto& [name, seconds] : {std::pair{"Music/Title", 30.0}, {"Music/Main", 60.0}, {"Sounds/Tap", 0.2},
                                            {"Sounds/Door", 1.0}, {"Sounds/Bell", 2.0}})
            WriteFile(t.contentDir.Path() / (std::string(name) + ".wav"), SilentWav(seconds));
        WriteFile(t.contentDir.Path() / "Audio/BGM/Forest.wav", SilentWav(20));
        WriteFile(t.contentDir.Path() / "Audio/SE/Chime.wav", SilentWav(0.5));
        // The file exists but holds no WAV data, which is a different failure from a name with no
        // file at all.
        WriteFile(t.contentDir.Path() / "Audio/SE/NotASound.wav", "this is text");
        // "#bgm" and "#se" point at the child ids, so the manager on the root drives two separate
        // sources. Only the music source loops.
        t.WriteContent("Audio.json", R"({"name": "AudioManager", "components": [{"type": "AudioManager", "BGMSource": "#bgm", "SESource": "#se"}],
            "children": [{"name": "BGM", "id": "bgm", "components": [{"type": "AudioSource", "output": "Music", "loop": true}]},
                         {"name": "SE", "id": "se", "components": [{"type": "AudioSource"}]}]})");
    }

    // Steps one frame after instantiating, since the manager restores and saves its volumes in
    // that frame. Saved values must therefore be in place before this call.
    AudioManager& StartAudio() {
        Platform::GameObject& root = t.world.Instantiate("Audio");
        t.Frames(1);
        return *root.GetComponent<AudioManager>();
    }
    std::shared_ptr<const Platform::AudioClip> Clip(const std::string& address) {
        return t.content.LoadAsset<Platform::AudioClip>(address);
    }
    // The cast is to a reference, so a player of another type throws std::bad_cast instead of
    // yielding null.
    static Platform::HeadlessAudioPlayer& Player(const Platform::ComponentRef<Platform::AudioSource>& source) {
        return dynamic_cast<Platform::HeadlessAudioPlayer&>(source->Player());
    }
    // Keeps the player's order and any duplicates, so tests can compare the whole list and see the
    // same clip layered twice.
    static std::vector<std::string> Sounding(const Platform::ComponentRef<Platform::AudioSource>& source) {
        std::vector<std::string> out;
        for (const auto& c : source->Player().SoundingClips()) out.push_back(c->address);
        return out;
    }

    TestWorld t;
};

}  // namespace Quillon::Testing
