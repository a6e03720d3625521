#pragma once

#include <cassert>
#include <cstddef>
#include <utility>

namespace bb {

class WeakControl;

// Intrusive reference count. Objects start with a count of 0; the first RefPtr
// that holds one takes the first reference. Main thread only: nothing is atomic.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++refCount_; }
    void release();
    int getReferenceCount() const { return refCount_; }

    // Used by WeakPtr; created lazily so objects that are never weakly linked pay nothing.
    WeakControl* weakControl() const;

protected:
    Ref() = default;
    virtual ~Ref();

private:
    int refCount_ = 0;
    mutable WeakControl* weak_ = nullptr;
};

// Shared between an object and its weak pointers; outlives the object while weak links remain.
class WeakControl {
public:
    bool alive() const { return object_ != nullptr; }
    Ref* object() const { return object_; }
    void addWeak() { ++weakCount_; }
    void releaseWeak();

private:
    friend class Ref;
    explicit WeakControl(Ref* object) : object_(object) {}
    Ref* object_;
    int weakCount_ = 1;  // the object's own hold
};

}  // namespace bb
