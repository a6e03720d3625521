/*
 * Computes the showcase's pictures pixel by pixel and returns each as a new square image. The
 * bear, flower and mask scale with the requested size, while the stripe width and the panel's
 * border are in pixels.
 */
#include "ShowcaseArt.h"

#include <cmath>

namespace bb {
namespace {

// Fills a pixel when its centre, half a pixel in from its corner, lies in or on the ellipse. The
// loops stay within the image, so a shape reaching past the edge is cut off there. Both radii
// divide, so neither may be 0.
void fillEllipse(Image& img, float cx, float cy, float rx, float ry, Color4B c) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const float dx = (float(x) + 0.5f - cx) / rx, dy = (float(y) + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1) img.setPixel(x, y, c);
        }
}

}  // namespace

Image ShowcaseArt::bearFace(int size) {
    Image img(size, size);
    const float s = float(size);
    const Color4B fur{150, 96, 52, 255}, inner{222, 178, 128, 255}, dark{40, 26, 18, 255};
    // Later ellipses paint over earlier ones, so the order matters: the head has to follow the
    // ears to cover their near edges, and the eyes and nose come last.
    fillEllipse(img, s * 0.22f, s * 0.22f, s * 0.16f, s * 0.16f, fur);
    fillEllipse(img, s * 0.78f, s * 0.22f, s * 0.16f, s * 0.16f, fur);
    fillEllipse(img, s * 0.22f, s * 0.22f, s * 0.08f, s * 0.08f, inner);
    fillEllipse(img, s * 0.78f, s * 0.22f, s * 0.08f, s * 0.08f, inner);
    fillEllipse(img, s * 0.5f, s * 0.55f, s * 0.42f, s * 0.40f, fur);
    fillEllipse(img, s * 0.5f, s * 0.68f, s * 0.18f, s * 0.13f, inner);
    fillEllipse(img, s * 0.35f, s * 0.48f, s * 0.05f, s * 0.06f, dark);
    fillEllipse(img, s * 0.65f, s * 0.48f, s * 0.05f, s * 0.06f, dark);
    fillEllipse(img, s * 0.5f, s * 0.63f, s * 0.07f, s * 0.05f, dark);
    return img;
}

Image ShowcaseArt::flower(int size) {
    Image img(size, size);
    const float c = float(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c;
            const float a = std::atan2(dy, dx), r = std::sqrt(dx * dx + dy * dy);
            // Five times the angle gives five petals. At size 48, c is 24, so the edge swings
            // between 24 at a petal's tip and 2.4 between two petals.
            const float edge = c * (0.55f + 0.45f * std::cos(5 * a));
            if (r <= edge) img.setPixel(x, y, {255, 220, 60, 255});
        }
    return img;
}

Image ShowcaseArt::stripes(int size) {
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Integer division groups the diagonals in runs of 16: an x + y of 0 to 15 is blue, 16
            // to 31 white, 32 to 47 blue again.
            const bool band = ((x + y) / 16) % 2 == 0;
            img.setPixel(x, y, band ? Color4B{90, 170, 230, 255} : Color4B{250, 250, 250, 255});
        }
    return img;
}

Image ShowcaseArt::roundMask(int size) {
    Image img(size, size);
    fillEllipse(img, float(size) * 0.5f, float(size) * 0.5f, float(size) * 0.5f, float(size) * 0.5f,
                {255, 255, 255, 255});
    return img;
}

Image ShowcaseArt::panel(int size, int border) {
    Image img(size, size, {70, 45, 30, 255});
    // Only the inside is repainted: size 48 with border 6 covers 6 to 41 each way. A border of
    // half the size or more leaves no inside.
    for (int y = border; y < size - border; ++y)
        for (int x = border; x < size - border; ++x) img.setPixel(x, y, {255, 248, 230, 235});
    return img;
}

}  // namespace bb
