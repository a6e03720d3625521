/*
 * Finds the upright box around a quad's four corners, starting from the first corner so the origin
 * isn't drawn in; texture and blend mode play no part.
 */
#include "engine/core/Renderer.h"

#include <algorithm>

namespace bb {

Rect Renderer::quadReach(Texture*, const Vertex (&corners)[4], BlendMode) const {
    float x0 = corners[0].pos.x, y0 = corners[0].pos.y, x1 = x0, y1 = y0;
    for (const Vertex& v : corners) {
        x0 = std::min(x0, v.pos.x);
        y0 = std::min(y0, v.pos.y);
        x1 = std::max(x1, v.pos.x);
        y1 = std::max(y1, v.pos.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace bb
