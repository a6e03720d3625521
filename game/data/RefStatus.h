#pragma once

#include <cstdint>

#include "engine/base/RefPtr.h"

namespace bb {

// One statistic of a character: its full value and its current value.
class RefStatus : public Ref {
public:
    // No status of the game goes past this, and none below 0.
    static constexpr int32_t kLimit = 99999;

    static RefPtr<RefStatus> create() { return createWithInit<RefStatus>(); }
    // The catalogue always starts a status full.
    static RefPtr<RefStatus> create(int32_t max);
    bool init() { return true; }

    virtual int32_t getMax() const { return max_; }
    virtual void setMax(int32_t max) { max_ = max; }
    virtual int32_t getValue() const { return value_; }
    virtual void setValue(int32_t value) { value_ = value; }

private:
    int32_t max_ = 0;
    int32_t value_ = 0;
};

}  // namespace bb
