/*
 * Defines the defaulted virtual destructor of AudioSystem out of line.
 */
#include "platform/audio/audio_player.h"

#include <atomic>
#include <stdexcept>

namespace Quillon::Platform {

AudioSystem::~AudioSystem() = default;

}  // namespace Quillon::Platform
