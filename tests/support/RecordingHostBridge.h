#pragma once

#include <string>
#include <vector>

#include "engine/services/HostBridge.h"

namespace bb::test {

// Records what the game asked of the host. Pages open only for web addresses (as on the desktop);
// signatures are real, so signed requests can be checked end to end.
class RecordingHostBridge : public HostBridge {
public:
    struct Share {
        std::string message;
        std::string picturePath;
    };
    struct SignRequest {
        std::string text;
        std::string key;
    };

    bool openUrl(const std::string& url) override;
    bool shareWithPicture(const std::string& message, const std::string& picturePath) override;
    std::string signature(const std::string& text, const std::string& key) override;

    // A host without browser and share: both calls are recorded and answer false.
    void setAvailable(bool available) { available_ = available; }

    const std::vector<std::string>& openedUrls() const { return opened_; }
    const std::vector<Share>& shares() const { return shares_; }
    const std::vector<SignRequest>& signRequests() const { return signRequests_; }

private:
    bool available_ = true;
    std::vector<std::string> opened_;
    std::vector<Share> shares_;
    std::vector<SignRequest> signRequests_;
};

}  // namespace bb::test
