#pragma once

#include <SDL.h>

#include <vector>

namespace bb {

// Clips a convex polygon to the rectangle [0, width] x [0, height], interpolating colour
// and texture coordinates at the new edges.
std::vector<SDL_Vertex> clipPolygonToRect(const SDL_Vertex* polygon, int count, float width, float height);

}  // namespace bb
