/*
 * Gathers the totals of textures, text and sound into one line, and passes a request for it from a
 * signal to the caller that polls. The handler only sets a flag, so formatting happens outside
 * signal context. The handler has to be installed before the first signal, whose default action
 * ends the process.
 */
#include "platform/MemoryReport.h"

#include <csignal>

#include "engine/base/Log.h"
#include "engine/core/TextRasterizer.h"
#include "engine/core/Texture.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/Services.h"

namespace bb::memoryreport {
namespace {

// The type the language lets a signal handler write.
volatile std::sig_atomic_t gRequested = 0;

}  // namespace

std::string line() {
    const Texture::Totals t = Texture::totals();
    const TextRasterizer::Totals text = TextRasterizer::totals();
    const AudioEngine::MemoryUse sound = Services::audio().memoryUse();
    return formatString(
        "memory: textures=%zu pixel_bytes=%zu peak_pixel_bytes=%zu uploaded=%zu uploaded_bytes=%zu "
        "peak_uploaded_bytes=%zu uploaded_margin_bytes=%zu prepared_texts=%zu prepared_bytes=%zu fonts=%zu "
        "font_files=%zu font_bytes=%zu effects=%zu effect_bytes=%zu music=%zu",
        t.textures, t.pixelBytes, t.peakPixelBytes, t.uploaded, t.uploadedBytes, t.peakUploadedBytes,
        t.uploadedMarginBytes, text.preparedTexts, text.preparedBytes, text.fonts, text.fontFiles,
        text.fontBytes, sound.effects, sound.effectBytes, sound.music);
}

void listenForSignal() {
#if defined(SIGUSR1) && !defined(__EMSCRIPTEN__)
    std::signal(SIGUSR1, [](int) { gRequested = 1; });
#endif
}

bool takeRequest() {
    if (!gRequested) return false;
    // A flag, not a count: two signals before one call give a single true.
    gRequested = 0;
    return true;
}

}  // namespace bb::memoryreport
