#pragma once

#include <SDL.h>

#include "engine/core/Image.h"

namespace bb {

// Copies any SDL surface into an RGBA image and frees the surface. Empty for null.
Image takeSurfaceAsImage(SDL_Surface* surface);

}  // namespace bb
