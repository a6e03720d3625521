#pragma once

#include <string>

#include "engine/core/Renderer.h"
#include "engine/scene/Node.h"

namespace bb {

// A picture, or a plain coloured rectangle when it has no texture. The texture rect is
// in texture pixels with its origin at the picture's top-left; it sets the content size.
// A sprite whose file is missing stays empty and draws nothing.
class Sprite : public Node {
public:
    static RefPtr<Sprite> create();
    static RefPtr<Sprite> create(const std::string& file);
    static RefPtr<Sprite> create(const std::string& file, const Rect& rect);
    static RefPtr<Sprite> createWithTexture(const RefPtr<Texture>& texture);
    static RefPtr<Sprite> createWithTexture(const RefPtr<Texture>& texture, const Rect& rect);

    Sprite();
    bool init() override;
    bool init(const std::string& file);
    bool init(const std::string& file, const Rect& rect);
    bool init(const RefPtr<Texture>& texture);
    bool init(const RefPtr<Texture>& texture, const Rect& rect);

    // A new picture shows whole (the texture rect becomes the full texture).
    void setTexture(const std::string& file);
    void setTexture(const RefPtr<Texture>& texture);
    Texture* getTexture() const { return texture_.get(); }
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }

    void setFlippedX(bool flipped) { flipX_ = flipped; }
    bool isFlippedX() const { return flipX_; }
    void setFlippedY(bool flipped) { flipY_ = flipped; }
    bool isFlippedY() const { return flipY_; }
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

private:
    void useTexture(const RefPtr<Texture>& texture, const Rect* rect);

    RefPtr<Texture> texture_;
    Rect rect_;
    bool missing_ = false;  // asked for a file that could not be loaded
    bool flipX_ = false, flipY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace bb
