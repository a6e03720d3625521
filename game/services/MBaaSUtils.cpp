/*
 * Passes a text and key to the host app for signing; empty input returns before the host is asked,
 * and an empty answer is logged and handed on.
 */
#include "game/services/MBaaSUtils.h"

#include "engine/base/Log.h"
#include "engine/services/HostBridge.h"
#include "engine/services/Services.h"

namespace bb {

std::string MBaaSUtils::getSignature(const std::string& text, const std::string& clientKey) {
    if (text.empty() || clientKey.empty()) return {};
    std::string signature = Services::host().signature(text, clientKey);
    if (signature.empty()) logDebug("MBaaSUtils: Fail to call getSignature");
    return signature;
}

}  // namespace bb
