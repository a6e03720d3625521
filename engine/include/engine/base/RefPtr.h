/*
 * Shared ownership through a count kept inside the object itself, so separate handles made from
 * the same raw pointer still agree. Copies retain, moves carry the existing reference over without
 * touching the count, and reset or destruction releases it. makeRef and createWithInit return
 * objects already held by a handle, and refCast makes a further handle of another type.
 */
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/base/Ref.h"

namespace bb {

// Owning handle for Ref objects: holds exactly one reference while non-empty.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    explicit RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : p_(o.p_) {
        if (p_) p_->retain();
    }
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(const RefPtr<U>& o) : p_(o.get()) {
        if (p_) p_->retain();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(RefPtr<U>&& o) noexcept : p_(o.detach()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& o) {
        // The temporary retains the new object before the swap hands it the old one to release, so
        // self-assignment never drops the last reference.
        RefPtr(o).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        RefPtr(std::move(o)).swap(*this);
        return *this;
    }
    RefPtr& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    void reset() {
        // The member is emptied before the release, so a destructor that reaches this handle again
        // finds null and cannot release twice.
        if (T* p = std::exchange(p_, nullptr)) p->release();
    }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }
    // Gives up the reference without releasing it (for moves between pointer types).
    T* detach() { return std::exchange(p_, nullptr); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

    template <class U>
    bool operator==(const RefPtr<U>& o) const {
        return p_ == o.get();
    }
    bool operator==(std::nullptr_t) const { return p_ == nullptr; }
    bool operator==(const T* o) const { return p_ == o; }

private:
    T* p_ = nullptr;
};

// Wraps a freshly constructed object.
template <class T, class... Args>
RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

// The create() pattern: construct, init(args...), empty pointer when init fails.
template <class T, class... Args>
RefPtr<T> createWithInit(Args&&... args) {
    RefPtr<T> p(new T());
    if (!p->init(std::forward<Args>(args)...)) return {};
    return p;
}

template <class T, class U>
RefPtr<T> refCast(const RefPtr<U>& p) {
    // Null when p is empty or its object is not a T; otherwise the result takes a reference of its
    // own and p keeps its own.
    return RefPtr<T>(dynamic_cast<T*>(p.get()));
}

}  // namespace bb

template <class T>
struct std::hash<bb::RefPtr<T>> {
    size_t operator()(const bb::RefPtr<T>& p) const noexcept { return std::hash<T*>()(p.get()); }
};
