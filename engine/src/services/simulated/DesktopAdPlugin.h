#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/base/WeakPtr.h"
#include "engine/services/AdPlugin.h"
#include "services/FramePump.h"
#include "services/simulated/SimulatedAdNetwork.h"

namespace bb {

class AdOverlay;

// The ad plug-in of the desktop game: a simulated network whose full-screen ads are
// drawn in-game, above everything in the running scene, and take every touch while they
// are up. Banners are accepted but not drawn. Time runs with the frames (also while the
// director is paused); listener events are delivered in the frame's task step.
class DesktopAdPlugin : public AdPlugin {
public:
    DesktopAdPlugin(bool enabled, std::map<std::string, AdKind> kinds);
    ~DesktopAdPlugin() override;

    void initialise() override;
    void cache(const std::string& name) override;
    bool isAvailable(const std::string& name) const override;
    void show(const std::string& name) override;
    void hide(const std::string& name) override;

    const SimulatedAdNetwork& getNetwork() const { return network_; }
    // The overlay of the ad on screen, or null.
    AdOverlay* getOverlay() const { return overlay_.get(); }

private:
    bool tick(float dt);
    void syncOverlay();
    void removeOverlay();

    SimulatedAdNetwork network_;
    FramePump pump_;
    WeakPtr<AdOverlay> overlay_;
    // Lets a delivery notice that the listener it just called destroyed this plug-in.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace bb
