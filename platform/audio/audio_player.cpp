#include "platform/audio/audio_player.h"

#include <atomic>
#include <stdexcept>

namespace Quillon::Platform {

namespace {
std::atomic<AudioSystem*> g_current{nullptr};
}

AudioSystem::~AudioSystem() {
    AudioSystem* self = this;
    g_current.compare_exchange_strong(self, nullptr);
}

AudioSystem& AudioSystem::Current() {
    AudioSystem* system = g_current.load();
    if (!system) throw std::logic_error("no audio output is set up");
    return *system;
}

bool AudioSystem::HasCurrent() { return g_current.load() != nullptr; }

void AudioSystem::MakeCurrent() { g_current.store(this); }

}  // namespace Quillon::Platform
