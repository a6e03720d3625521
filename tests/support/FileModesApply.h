#pragma once

#include <cstdint>

namespace bb::test {

// Root writes a file whatever its mode. While one of these lives, the calling thread does not:
// the capabilities that override file permissions leave its effective set (they stay permitted
// and come back on destruction), so a read-only file behaves for the test as it does for a
// player, without giving up root.
class FileModesApply {
public:
    FileModesApply();
    ~FileModesApply();
    FileModesApply(const FileModesApply&) = delete;
    FileModesApply& operator=(const FileModesApply&) = delete;

private:
    uint32_t saved_[2] = {};  // the effective sets before
    bool changed_ = false;
};

}  // namespace bb::test
