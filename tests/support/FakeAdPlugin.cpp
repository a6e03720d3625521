/*
 * Changes the set of names that isAvailable looks up; repeated calls are harmless.
 */
#include "FakeAdPlugin.h"

namespace bb::test {

void FakeAdPlugin::setAvailable(const std::string& name, bool available) {
    if (available) {
        available_.insert(name);
    } else {
        available_.erase(name);
    }
}

}  // namespace bb::test
