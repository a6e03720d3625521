#pragma once

#include "engine/core/Image.h"

namespace bb {

// Small pictures drawn in code, so the showcase needs no asset files.
class ShowcaseArt {
public:
    static Image bearFace(int size);
    static Image flower(int size);
    static Image stripes(int size);
    static Image roundMask(int size);
    // A rounded panel with a dark border, for nine-slice stretching.
    static Image panel(int size, int border);
};

}  // namespace bb
