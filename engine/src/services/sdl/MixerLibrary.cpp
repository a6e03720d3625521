/*
 * Fills one table of SDL_mixer function pointers, by run-time lookup or, under Emscripten, from
 * the linked addresses, and returns it, or null when a lookup fails.
 */
#include "services/sdl/MixerLibrary.h"

#include "engine/base/Log.h"
#ifndef __EMSCRIPTEN__
#include "services/RuntimeLibrary.h"
#endif

namespace bb {
namespace {

const MixerLibrary* load() {
    static MixerLibrary functions;
#ifdef __EMSCRIPTEN__
#define BB_MIXER_BIND(name) functions.name = &::Mix_##name;
    BB_MIXER_FUNCTIONS(BB_MIXER_BIND)
#undef BB_MIXER_BIND
#else
    static RuntimeLibrary library({"libSDL2_mixer-2.0.so.0"});
    bool bound = library.isOpen();
#define BB_MIXER_BIND(name) bound = bound && library.bind(functions.name, "Mix_" #name);
    BB_MIXER_FUNCTIONS(BB_MIXER_BIND)
#undef BB_MIXER_BIND
    if (!bound) {
        logWarn("audio: SDL_mixer unavailable (%s); the game stays silent", library.why().c_str());
        // On null, the audio engine's open() returns false before it touches SDL, so mix() is not
        // reached through a missing table.
        return nullptr;
    }
#endif
    return &functions;
}

}  // namespace

const MixerLibrary* MixerLibrary::get() {
    static const MixerLibrary* const loaded = load();  // once, whichever thread asks first
    return loaded;
}

}  // namespace bb
