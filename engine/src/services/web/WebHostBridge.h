#pragma once

#include <string>

#include "engine/services/HostBridge.h"

namespace bb {

// The browser as the host app: pages open in a new tab that cannot reach back into the game
// (noopener). A share goes to the system's share sheet (Web Share) with the picture where the
// browser can share files; elsewhere the picture is offered as a download and the compose page
// opens with the message filled in.
class WebHostBridge : public HostBridge {
public:
    explicit WebHostBridge(std::string shareCompose) : shareCompose_(std::move(shareCompose)) {}

    bool openUrl(const std::string& url) override;
    bool shareWithPicture(const std::string& message, const std::string& picturePath) override;
    std::string signature(const std::string& text, const std::string& key) override;

private:
    std::string shareCompose_;
};

}  // namespace bb
