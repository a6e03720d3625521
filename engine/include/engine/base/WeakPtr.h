/*
 * Pairs a typed raw pointer with the object's WeakControl, which tells whether the object still
 * exists. Copies add a weak hold on the control, moves transfer it and reset gives it back, while
 * the object's own reference count stays untouched. Access goes through get, or through lock for
 * an owning handle.
 */
#pragma once

#include "engine/base/RefPtr.h"

namespace bb {

// Non-owning link that reads as empty once its object is destroyed.
template <class T>
class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(std::nullptr_t) {}
    WeakPtr(T* p) { assign(p); }
    template <class U>
    WeakPtr(const RefPtr<U>& p) {
        assign(p.get());
    }
    WeakPtr(const WeakPtr& o) : p_(o.p_), c_(o.c_) {
        if (c_) c_->addWeak();
    }
    WeakPtr(WeakPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)), c_(std::exchange(o.c_, nullptr)) {}
    ~WeakPtr() { reset(); }

    WeakPtr& operator=(const WeakPtr& o) {
        WeakPtr(o).swap(*this);
        return *this;
    }
    WeakPtr& operator=(WeakPtr&& o) noexcept {
        WeakPtr(std::move(o)).swap(*this);
        return *this;
    }
    WeakPtr& operator=(T* p) {
        WeakPtr(p).swap(*this);
        return *this;
    }
    template <class U>
    WeakPtr& operator=(const RefPtr<U>& p) {
        WeakPtr(p.get()).swap(*this);
        return *this;
    }

    void reset() {
        if (WeakControl* c = std::exchange(c_, nullptr)) c->releaseWeak();
        p_ = nullptr;
    }
    void swap(WeakPtr& o) noexcept {
        std::swap(p_, o.p_);
        std::swap(c_, o.c_);
    }

    // The object, or nullptr once it is gone.
    T* get() const { return (c_ && c_->alive()) ? p_ : nullptr; }
    // Keep the result while using the object: it counts as an owner, whereas a pointer from get
    // can dangle once the last RefPtr goes.
    RefPtr<T> lock() const { return RefPtr<T>(get()); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool expired() const { return get() == nullptr; }

private:
    void assign(T* p) {
        // Only constructors call this, on a link that is still empty, because it overwrites c_
        // without releasing an earlier hold.
        if (!p) return;
        p_ = p;
        c_ = static_cast<const Ref*>(p)->weakControl();
        c_->addWeak();
    }
    T* p_ = nullptr;
    WeakControl* c_ = nullptr;
};

}  // namespace bb
