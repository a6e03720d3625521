/*
 * Draws a rectangle of a texture as one quad. Each init() that takes an argument and both
 * setTexture() overloads end in useTexture(), which notes whether there is a texture and picks the
 * rectangle. setTextureRect() then makes the content size follow it, and draw() works from that
 * state.
 */
#include "engine/scene/Sprite.h"

#include "engine/core/TextureCache.h"
#include "scene/DrawHelpers.h"

namespace bb {

RefPtr<Sprite> Sprite::create() { return createWithInit<Sprite>(); }
RefPtr<Sprite> Sprite::create(const std::string& file) { return createWithInit<Sprite>(file); }
RefPtr<Sprite> Sprite::create(const std::string& file, const Rect& rect) {
    return createWithInit<Sprite>(file, rect);
}
RefPtr<Sprite> Sprite::createWithTexture(const RefPtr<Texture>& texture) {
    return createWithInit<Sprite>(texture);
}
RefPtr<Sprite> Sprite::createWithTexture(const RefPtr<Texture>& texture, const Rect& rect) {
    return createWithInit<Sprite>(texture, rect);
}

Sprite::Sprite() { anchor_ = {0.5f, 0.5f}; }

bool Sprite::init() { return true; }

bool Sprite::init(const std::string& file) {
    setTexture(file);
    return true;
}

bool Sprite::init(const std::string& file, const Rect& rect) {
    useTexture(TextureCache::getInstance()->addImage(file), &rect);
    return true;
}

bool Sprite::init(const RefPtr<Texture>& texture) {
    useTexture(texture, nullptr);
    return true;
}

bool Sprite::init(const RefPtr<Texture>& texture, const Rect& rect) {
    useTexture(texture, &rect);
    return true;
}

void Sprite::setTexture(const std::string& file) {
    useTexture(TextureCache::getInstance()->addImage(file), nullptr);
}

void Sprite::setTexture(const RefPtr<Texture>& texture) { useTexture(texture, nullptr); }

void Sprite::useTexture(const RefPtr<Texture>& texture, const Rect* rect) {
    texture_ = texture;
    missing_ = !texture;
    // Without a texture the rectangle and the content size become zero, even if the caller passed
    // a rect, and draw() skips the sprite.
    if (missing_) {
        setTextureRect(Rect());
        return;
    }
    // No rect means the whole texture: one of 64 by 32 gives a rectangle of that size at the
    // origin.
    setTextureRect(rect ? *rect : Rect(Vec2(), texture->getContentSize()));
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const Affine& nodeToWorld) {
    if (missing_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    // A null texture_ here means useTexture() has not run, as it would have set missing_; default
    // UVs are used then.
    const UvRect uv = texture_ ? uvForPixels(*texture_, rect_, flipX_, flipY_) : UvRect{};
    Vertex quad[4];
    // The quad spans contentSize_ while the UVs come from rect_, so a content size changed after
    // setTextureRect() stretches the picture.
    if (!buildQuad(nodeToWorld, Rect(Vec2(), contentSize_), uv, displayedColor4B(*this),
                   renderer.getVisibleRect(), quad))
        return;
    renderer.drawQuad(texture_.get(), quad, blend_);
}

}  // namespace bb
