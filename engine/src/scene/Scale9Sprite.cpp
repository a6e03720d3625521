/*
 * Draws a picture as a grid of three by three patches, so that a panel can grow while its corners
 * keep their size. init takes the texture and its size, setCapInsets picks the middle patch, and
 * draw splits both axes and walks the nine cells. The grid is worked out anew in each draw, so a
 * changed size or inset needs no further call.
 */
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

#include "engine/core/TextureCache.h"
#include "scene/DrawHelpers.h"

namespace bb {
namespace {

// One axis of the grid: three spans in texture pixels and in content units.
struct Spans {
    float tex[3];
    float out[3];
};

// A length of 30 with a cap from 10 to 20, drawn 100 long, gives out 10, 80, 10. Drawn 10 long,
// the ends do not fit: k is 0.5 and out is 5, 0, 5. A cap reaching past the picture gives a tail
// of 0.
Spans splitAxis(float texLength, float capStart, float capLength, float contentLength) {
    const float head = capStart, tail = std::max(0.0f, texLength - capStart - capLength);
    Spans s{{head, capLength, tail}, {head, 0, tail}};
    const float fixed = head + tail;
    if (fixed > contentLength && fixed > 0) {
        const float k = contentLength / fixed;
        s.out[0] = head * k;
        s.out[2] = tail * k;
    } else {
        s.out[1] = contentLength - fixed;
    }
    return s;
}

// A stretched patch samples from half a texel inside its edges, so filtering does not
// blend in the neighbouring patch's border colour.
Rect insetStretched(Rect r, bool stretchX, bool stretchY) {
    // A span of one texel or less is left alone, as the inset would leave nothing. Texels 10 to 20
    // become 10.5 to 19.5.
    if (stretchX && r.size.width > 1) {
        r.origin.x += 0.5f;
        r.size.width -= 1;
    }
    if (stretchY && r.size.height > 1) {
        r.origin.y += 0.5f;
        r.size.height -= 1;
    }
    return r;
}

}  // namespace

RefPtr<Scale9Sprite> Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    return createWithInit<Scale9Sprite>(TextureCache::getInstance()->addImage(file), capInsets);
}

RefPtr<Scale9Sprite> Scale9Sprite::createWithTexture(const RefPtr<Texture>& texture, const Rect& capInsets) {
    return createWithInit<Scale9Sprite>(texture, capInsets);
}

Scale9Sprite::Scale9Sprite() { anchor_ = {0.5f, 0.5f}; }

bool Scale9Sprite::init(const RefPtr<Texture>& texture, const Rect& capInsets) {
    texture_ = texture;  // may be empty (missing file): then nothing is drawn
    if (texture_) setContentSize(texture_->getContentSize());
    // Has to come after texture_ is set, because the default insets are taken from its size.
    setCapInsets(capInsets);
    return true;
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    insets_ = insets;
    // When neither side is positive, the middle third is used: a 90 by 60 picture gets a cap at
    // (30, 20) of 30 by 20. Without a texture the insets stay as given.
    if (texture_ && insets.size.width <= 0 && insets.size.height <= 0) {
        const Size t = texture_->getContentSize();
        insets_ = Rect(t.width / 3, t.height / 3, t.width / 3, t.height / 3);
    }
}

void Scale9Sprite::draw(Renderer& renderer, const Affine& nodeToWorld) {
    if (!texture_ || contentSize_.width <= 0 || contentSize_.height <= 0) return;
    const Rect visible = renderer.getVisibleRect();
    // Drops the whole sprite when it is out of view, before any of the nine cells is worked out.
    if (!transformRect(Rect(Vec2(), contentSize_), nodeToWorld).intersectsRect(visible)) return;

    const Size t = texture_->getContentSize();
    const Spans xs = splitAxis(t.width, insets_.getMinX(), insets_.size.width, contentSize_.width);
    // Rows in picture order (top first); content y runs upwards, so the top row sits highest.
    const Spans ys = splitAxis(t.height, insets_.getMinY(), insets_.size.height, contentSize_.height);
    const Color4B color = displayedColor4B(*this);

    // The two cursors run in opposite directions: texY goes down the picture while outTop falls
    // from the top of the content.
    float texY = 0, outTop = contentSize_.height;
    for (int row = 0; row < 3; ++row) {
        float texX = 0, outX = 0;
        for (int col = 0; col < 3; ++col) {
            const Rect pixels =
                insetStretched(Rect(texX, texY, xs.tex[col], ys.tex[row]), col == 1, row == 1);
            const Rect local(outX, outTop - ys.out[row], xs.out[col], ys.out[row]);
            Vertex quad[4];
            // Skips empty cells, such as the middle ones when the ends were shrunk to fit.
            if (local.size.width > 0 && local.size.height > 0 &&
                buildQuad(nodeToWorld, local, uvForPixels(*texture_, pixels, false, false), color, visible,
                          quad))
                renderer.drawQuad(texture_.get(), quad, BlendMode::Alpha);
            // Advances even when the cell was skipped, or the cells after it would shift.
            texX += xs.tex[col];
            outX += xs.out[col];
        }
        texY += ys.tex[row];
        outTop -= ys.out[row];
    }
}

}  // namespace bb
