#pragma once

#include <string>

#include "engine/core/Texture.h"
#include "engine/scene/ParticleDescription.h"

namespace bb {

// The picture every particle of a description is drawn with: the named file (looked up next to the
// description first, then among the assets), else the picture embedded in the description, else a
// soft white dot. Pictures are cached; premultiplied blending gets a premultiplied copy. With key,
// receives the picture's key in the texture cache.
RefPtr<Texture> particleTextureFor(const ParticleDescription& description, const std::string& descriptionPath,
                                   std::string* key = nullptr);

// A soft round white dot, for effects without a picture of their own.
RefPtr<Texture> particleSoftDot();

}  // namespace bb
