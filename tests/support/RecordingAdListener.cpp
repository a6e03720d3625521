/*
 * Turns a reward into one event line; %g drops trailing zeros, so 1.0 reads "1".
 */
#include "RecordingAdListener.h"

#include "engine/base/Log.h"

namespace bb::test {

void RecordingAdListener::reward(const std::string& name, const std::string& currency, double amount) {
    events.push_back(formatString("reward %s %s %g", name.c_str(), currency.c_str(), amount));
}

}  // namespace bb::test
