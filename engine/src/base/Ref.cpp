/*
 * Implements reference counting in which an object deletes itself at zero, first clearing the
 * pointer that its weak control holds to it.
 */
#include "engine/base/Ref.h"

namespace bb {

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) delete this;
}

Ref::~Ref() {
    if (weak_) {
        weak_->object_ = nullptr;
        weak_->releaseWeak();
    }
}

WeakControl* Ref::weakControl() const {
    if (!weak_) weak_ = new WeakControl(const_cast<Ref*>(this));
    return weak_;
}

void WeakControl::releaseWeak() {
    if (--weakCount_ == 0) delete this;
}

}  // namespace bb
