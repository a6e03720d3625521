/*
 * Takes the overriding capabilities out of the thread's effective set and later puts the saved set
 * back, with raw system calls.
 */
#include "FileModesApply.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace bb::test {
namespace {

struct Caps {
    // Version 3 spreads the capabilities over two 32-bit words, hence data[2]; pid 0 means the
    // calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
};

bool get(Caps& caps) { return syscall(SYS_capget, &caps.header, caps.data) == 0; }
bool set(Caps& caps) { return syscall(SYS_capset, &caps.header, caps.data) == 0; }

constexpr uint32_t kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

}  // namespace

FileModesApply::FileModesApply() {
    Caps caps;
    if (!get(caps)) return;
    saved_[0] = caps.data[0].effective;
    saved_[1] = caps.data[1].effective;
    // Without these capabilities there is nothing to drop, and changed_ stays false so the
    // destructor does nothing.
    if ((caps.data[0].effective & kOverrides) == 0) return;
    caps.data[0].effective &= ~kOverrides;
    changed_ = set(caps);
}

FileModesApply::~FileModesApply() {
    if (!changed_) return;
    Caps caps;
    if (!get(caps)) return;
    caps.data[0].effective = saved_[0];
    caps.data[1].effective = saved_[1];
    set(caps);
}

}  // namespace bb::test
