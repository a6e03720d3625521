/*
 * Turns an ad event held as data into the matching listener call. The name goes to every callback,
 * the detail only to failures and rewards, and the amount only to rewards.
 */
#include "engine/services/AdListener.h"

namespace bb {

void AdEvent::deliverTo(AdListener& listener) const {
    switch (type) {
        case Type::Received: listener.adViewDidReceiveAd(name); return;
        case Type::Failed: listener.adViewDidFailToReceiveAdWithError(name, detail); return;
        case Type::WillPresent: listener.adViewWillPresentScreen(name); return;
        case Type::DidDismiss: listener.adViewDidDismissScreen(name); return;
        case Type::WillDismiss: listener.adViewWillDismissScreen(name); return;
        case Type::WillLeaveApplication: listener.adViewWillLeaveApplication(name); return;
        case Type::Reward: listener.reward(name, detail, amount); return;
    }
}

}  // namespace bb
