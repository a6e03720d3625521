#pragma once

namespace bb {

// A property that an action changes relative to where it started. What other code or
// actions changed since this action's last update is folded into its start, so several
// relative actions on one property add up instead of overwriting each other. When
// nothing else touches the property the result is exactly start + offset.
template <class T>
class StackedValue {
public:
    void start(T current) { start_ = previous_ = current; }
    // The value to set for `offset` from the start, given the value as others left it.
    T next(T current, T offset) {
        start_ = start_ + (current - previous_);
        previous_ = start_ + offset;
        return previous_;
    }

private:
    T start_{};
    T previous_{};
};

}  // namespace bb
