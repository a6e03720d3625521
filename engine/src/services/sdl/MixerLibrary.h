#pragma once

#include <SDL_mixer.h>

namespace bb {

// The SDL_mixer functions the audio engine calls, named without their "Mix_" prefix.
// clang-format off
#define BB_MIXER_FUNCTIONS(X)                                                                 \
    X(Init) X(Quit) X(OpenAudio) X(CloseAudio) X(AllocateChannels)                            \
    X(LoadMUS) X(LoadWAV) X(FreeMusic) X(FreeChunk)                                           \
    X(PlayMusic) X(HaltMusic) X(PauseMusic) X(ResumeMusic) X(PlayingMusic) X(PausedMusic)     \
    X(VolumeMusic) X(PlayChannel) X(HaltChannel) X(Volume) X(SetPanning)
// clang-format on

// SDL_mixer, loaded when the audio device is opened (the frame after the first) rather than with
// the program: it and the decoders it brings are loaded and linked before main() otherwise. The
// browser build links it in.
struct MixerLibrary {
#define BB_MIXER_SLOT(name) decltype(&::Mix_##name) name = nullptr;
    BB_MIXER_FUNCTIONS(BB_MIXER_SLOT)
#undef BB_MIXER_SLOT

    // Loaded once a process, on the first call; null (logged once) when it cannot be loaded.
    static const MixerLibrary* get();
};

}  // namespace bb
