#include "engine/core/Texture.h"

namespace bb {

RefPtr<Texture> Texture::createWithImage(Image image, const std::string& sourcePath) {
    return createWithInit<Texture>(std::move(image), sourcePath);
}

bool Texture::init(Image image, const std::string& sourcePath) {
    if (image.empty()) return false;
    width_ = image.width();
    height_ = image.height();
    pixels_ = std::move(image);
    sourcePath_ = sourcePath;
    return true;
}

const Image* Texture::getPixels() {
    if (pixels_.empty() && !sourcePath_.empty()) pixels_ = Image::loadFile(sourcePath_);
    if (pixels_.empty()) return nullptr;
    return &pixels_;
}

void Texture::releasePixelsIfReloadable() {
    if (!sourcePath_.empty()) pixels_ = Image();
}

}  // namespace bb
