/*
 * Passes ad events to a single listener and drops them when there is none or when a listener that
 * is a Ref has gone.
 */
#include "engine/services/AdPlugin.h"

namespace bb {

void AdPlugin::setListener(AdListener* listener) {
    listener_ = listener;
    Ref* life = dynamic_cast<Ref*>(listener);
    listenerLife_ = life;
    listenerIsRef_ = life != nullptr;
}

void AdPlugin::removeListener() { setListener(nullptr); }

AdListener* AdPlugin::getListener() const {
    // A null listenerLife_ alone is ambiguous: a listener that is not a Ref has one too, and must
    // be removed before it is destroyed.
    if (listenerIsRef_ && !listenerLife_) return nullptr;
    return listener_;
}

void AdPlugin::notify(const AdEvent& event) {
    if (AdListener* l = getListener()) event.deliverTo(*l);
}

}  // namespace bb
