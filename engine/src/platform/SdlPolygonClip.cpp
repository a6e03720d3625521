/*
 * Cuts a polygon to a rectangle by running it through four half-plane passes, each taking the
 * corners the last one left. A pass walks the edges in order, keeps the corners inside and adds a
 * blended vertex where an edge crosses the limit. The order of corners is kept, and a polygon
 * wholly outside comes back empty.
 */
#include "platform/SdlPolygonClip.h"

#include <cmath>

namespace bb {
namespace {

SDL_Vertex lerp(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    auto mixByte = [t](Uint8 x, Uint8 y) { return Uint8(std::lround(float(x) + (float(y) - float(x)) * t)); };
    return SDL_Vertex{{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
                      {mixByte(a.color.r, b.color.r), mixByte(a.color.g, b.color.g),
                       mixByte(a.color.b, b.color.b), mixByte(a.color.a, b.color.a)},
                      {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)}};
}

// One Sutherland-Hodgman pass against the half plane sign * (coord - limit) <= 0.
std::vector<SDL_Vertex> clipEdge(const std::vector<SDL_Vertex>& in, bool useX, float limit, float sign) {
    std::vector<SDL_Vertex> out;
    if (in.empty()) return out;
    auto dist = [&](const SDL_Vertex& v) { return sign * ((useX ? v.position.x : v.position.y) - limit); };
    for (size_t i = 0; i < in.size(); ++i) {
        const SDL_Vertex& a = in[i];
        const SDL_Vertex& b = in[(i + 1) % in.size()];
        const float da = dist(a), db = dist(b);
        if (da <= 0) out.push_back(a);
        // Strict signs on both sides: a corner exactly on the limit is already kept above and adds
        // no duplicate. With da = -2 and db = 6, t is -2 / -8 = 0.25, a quarter of the way from a
        // to b.
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(lerp(a, b, da / (da - db)));
    }
    return out;
}

}  // namespace

std::vector<SDL_Vertex> clipPolygonToRect(const SDL_Vertex* polygon, int count, float width, float height) {
    std::vector<SDL_Vertex> poly(polygon, polygon + count);
    // Sign -1 with limit 0 makes the distance -x, so x >= 0 stays; sign 1 keeps x <= width.
    poly = clipEdge(poly, true, 0, -1);
    poly = clipEdge(poly, true, width, 1);
    poly = clipEdge(poly, false, 0, -1);
    poly = clipEdge(poly, false, height, 1);
    return poly;
}

}  // namespace bb
