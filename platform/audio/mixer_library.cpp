// The SDL2_mixer functions the game calls, forwarded to the library loaded on first use.
#include <SDL_mixer.h>

#include "platform/audio/mixer_library.h"

namespace Quillon::Platform {

// The library object is a function-local static, so it is built at the first call and not at
// program start. A forward called while another file's statics are being set up still finds it
// ready, and C++ builds it once even if two threads arrive together. The forwards below share this
// one object.
LazyLibrary& MixerLibrary() {
    static LazyLibrary library("libSDL2_mixer-2.0.so.0");
    return library;
}

}  // namespace Quillon::Platform

using Quillon::Platform::MixerLibrary;

// Each entry gives the library, return type, function name, parameter list and the arguments
// passed on. The last list must repeat the parameters in order: in Mix_Volume both are ints, so
// swapping channel and volume would raise no type error. A function without parameters has (void)
// and then ().
ESCAPE_FORWARD(MixerLibrary(), int, Mix_AllocateChannels, (int numchans), (numchans))
ESCAPE_FORWARD(MixerLibrary(), void, Mix_CloseAudio, (void), ())
ESCAPE_FORWARD(MixerLibrary(), void, Mix_FreeChunk, (Mix_Chunk* chunk), (chunk))
ESCAPE_FORWARD(MixerLibrary(), void, Mix_FreeMusic, (Mix_Music* music), (music))
ESCAPE_FORWARD(MixerLibrary(), int, Mix_HaltChannel, (int channel), (channel))
ESCAPE_FORWARD(MixerLibrary(), int, Mix_HaltMusic, (void), ())
ESCAPE_FORWARD(MixerLibrary(), int, Mix_Init, (int flags), (flags))
ESCAPE_FORWARD(MixerLibrary(), Mix_Music*, Mix_LoadMUS, (const char* file), (file))
ESCAPE_FORWARD(MixerLibrary(), Mix_Chunk*, Mix_LoadWAV, (const char* file), (file))
ESCAPE_FORWARD(MixerLibrary(), int, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunksize), (frequency, format, channels, chunksize))
ESCAPE_FORWARD(MixerLibrary(), void, Mix_Pause, (int channel), (channel))
ESCAPE_FORWARD(MixerLibrary(), void, Mix_PauseMusic, (void), ())
ESCAPE_FORWARD(MixerLibrary(), int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops), (channel, chunk, loops))
ESCAPE_FORWARD(MixerLibrary(), int, Mix_PlayMusic, (Mix_Music* music, int loops), (music, loops))
ESCAPE_FORWARD(MixerLibrary(), int, Mix_Playing, (int channel), (channel))
ESCAPE_FORWARD(MixerLibrary(), int, Mix_PlayingMusic, (void), ())
ESCAPE_FORWARD(MixerLibrary(), void, Mix_Quit, (void), ())
ESCAPE_FORWARD(MixerLibrary(), void, Mix_Resume, (int channel), (channel))
ESCAPE_FORWARD(MixerLibrary(), void, Mix_ResumeMusic, (void), ())
ESCAPE_FORWARD(MixerLibrary(), int, Mix_Volume, (int channel, int volume), (channel, volume))
ESCAPE_FORWARD(MixerLibrary(), int, Mix_VolumeMusic, (int volume), (volume))
