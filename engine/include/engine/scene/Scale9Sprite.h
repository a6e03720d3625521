#pragma once

#include <string>

#include "engine/core/Renderer.h"
#include "engine/scene/Node.h"

namespace bb {

// A picture stretched to any content size without stretching its border: the cap
// insets (texture pixels, origin top-left) mark the centre patch; the corners keep
// their size, the edges stretch along one axis, the centre along both. When the
// content is smaller than the corners, the corners shrink to fit.
class Scale9Sprite : public Node {
public:
    // Zero cap insets mean the middle third of the picture.
    static RefPtr<Scale9Sprite> create(const std::string& file, const Rect& capInsets = Rect());
    static RefPtr<Scale9Sprite> createWithTexture(const RefPtr<Texture>& texture,
                                                  const Rect& capInsets = Rect());

    Scale9Sprite();
    using Node::init;
    bool init(const RefPtr<Texture>& texture, const Rect& capInsets);

    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return insets_; }
    Texture* getTexture() const { return texture_.get(); }

    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

private:
    RefPtr<Texture> texture_;
    Rect insets_;
};

}  // namespace bb
