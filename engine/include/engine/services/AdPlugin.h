#pragma once

#include <string>

#include "engine/base/WeakPtr.h"
#include "engine/services/AdListener.h"

namespace bb {

// What an ad name stands for: a full-screen ad closed by the player, a video that pays when
// watched to the end, or a strip that stays on screen.
enum class AdKind { Interstitial, Rewarded, Banner };

// The ad network behind names the game uses ("rewarded", "next_level", "home"). Which
// unit or kind of ad a name stands for is the network's configuration. Showing an ad
// that is not available does nothing.
//
// One listener at a time, not owned. A listener that is also a Ref (a scene or layer)
// is linked weakly: if it goes away without removeListener, it is simply forgotten.
class AdPlugin {
public:
    // A full-screen ad that is drawn in the game (the desktop's simulated one) is a child of
    // the running scene with this name; it takes every touch, and Escape closes it, so other
    // handlers of Escape leave the key to it while it is there.
    static constexpr const char* kOverlayName = "AdOverlay";

    virtual ~AdPlugin() = default;

    virtual void initialise() = 0;
    virtual void cache(const std::string& name) = 0;
    virtual bool isAvailable(const std::string& name) const = 0;
    virtual void show(const std::string& name) = 0;
    virtual void hide(const std::string& name) = 0;

    void setListener(AdListener* listener);
    void removeListener();
    // The current listener, or null.
    AdListener* getListener() const;

protected:
    // Hands an event to the current listener, if there is one.
    void notify(const AdEvent& event);

private:
    AdListener* listener_ = nullptr;
    WeakPtr<Ref> listenerLife_;
    bool listenerIsRef_ = false;
};

}  // namespace bb
