/*
 * Runs a simulated ad network on frame ticks and mirrors its full-screen ad as an overlay in the
 * running scene. Requests go to the network and start the pump; a tick advances the network's
 * time, matches the overlay to it, then delivers the queued events. The overlay's callbacks only
 * report back to the network, which holds the state of the ad.
 */
#include "services/simulated/DesktopAdPlugin.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "ui/AdOverlay.h"

namespace bb {

DesktopAdPlugin::DesktopAdPlugin(bool enabled, std::map<std::string, AdKind> kinds)
    : network_(enabled, std::move(kinds)), pump_([this](float dt) { return tick(dt); }) {}

DesktopAdPlugin::~DesktopAdPlugin() { removeOverlay(); }

void DesktopAdPlugin::initialise() {
    network_.initialise();
    pump_.start();
}

void DesktopAdPlugin::cache(const std::string& name) {
    network_.cache(name);
    pump_.start();
}

bool DesktopAdPlugin::isAvailable(const std::string& name) const { return network_.isAvailable(name); }

void DesktopAdPlugin::show(const std::string& name) {
    network_.show(name);
    syncOverlay();  // cover the game from this frame on
    pump_.start();
}

void DesktopAdPlugin::hide(const std::string& name) {
    network_.hide(name);
    pump_.start();
}

bool DesktopAdPlugin::tick(float dt) {
    network_.advance(dt);
    syncOverlay();
    // Taken before the first notify, since a listener may destroy this object; after that only
    // locals are touched and the rest of the batch is dropped.
    const std::weak_ptr<bool> alive = alive_;
    for (const AdEvent& e : network_.takeEvents()) {
        notify(e);
        if (alive.expired()) return false;  // the listener destroyed this plug-in
    }
    return network_.isBusy();
}

void DesktopAdPlugin::syncOverlay() {
    const std::string& showing = network_.getShowing();
    Scene* scene = Director::getInstance()->getRunningScene();
    AdOverlay* overlay = overlay_.get();
    // After a scene change the ad is rebuilt in the new scene with its countdown intact, because
    // that lives in the network.
    if (overlay && (showing.empty() || overlay->getScene() != scene)) {
        removeOverlay();
        overlay = nullptr;
    }
    if (showing.empty() || !scene) return;
    if (!overlay) {
        auto fresh = AdOverlay::create(
            network_.kindOf(showing),
            [this] {
                // The overlay stays up until the next sync finds nothing showing, so it is not
                // removed inside its own callback.
                network_.close();
                pump_.start();
            },
            [this] {
                network_.click();
                pump_.start();
            });
        scene->addChild(fresh, AdOverlay::kZOrder);
        overlay_ = fresh;
        overlay = fresh.get();
    }
    overlay->setRewardLeft(network_.getRewardLeft(), SimulatedAdNetwork::kRewardedSeconds);
}

void DesktopAdPlugin::removeOverlay() {
    AdOverlay* overlay = overlay_.get();
    if (!overlay) return;
    overlay->detach();
    overlay->removeFromParent();
    overlay_ = nullptr;
}

}  // namespace bb
