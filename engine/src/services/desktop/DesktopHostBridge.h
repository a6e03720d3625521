#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "engine/services/HostBridge.h"

namespace bb {

// The desktop stands in for the phone's host app: pages open in the desktop's browser through
// its opener program (started directly with an argument vector, never through a shell), and a
// share is saved as files the player can post by hand, then the configured compose page opens
// with the message filled in.
class DesktopHostBridge : public HostBridge {
public:
    struct Config {
        std::string sharesDir;            // where shares are saved (the data directory's "shares")
        std::string shareCompose;         // compose address; the URL-encoded message is appended
        std::string opener = "xdg-open";  // looked up on PATH
    };

    explicit DesktopHostBridge(Config config);
    ~DesktopHostBridge() override;
    DesktopHostBridge(const DesktopHostBridge&) = delete;
    DesktopHostBridge& operator=(const DesktopHostBridge&) = delete;

    bool openUrl(const std::string& url) override;
    // Saves "share-<local time>.txt" and a copy of the picture with the same stem.
    bool shareWithPicture(const std::string& message, const std::string& picturePath) override;
    std::string signature(const std::string& text, const std::string& key) override;

    // The files written by the last share; empty before one succeeded.
    const std::string& lastShareText() const { return lastShareText_; }
    const std::string& lastSharePicture() const { return lastSharePicture_; }

private:
    void reapOpeners();
    std::string freeShareStem() const;

    Config config_;
    std::vector<pid_t> openers_;  // started and not yet reaped
    std::string lastShareText_;
    std::string lastSharePicture_;
};

}  // namespace bb
