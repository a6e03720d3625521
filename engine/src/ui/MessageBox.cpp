#include "engine/ui/MessageBox.h"

#include "engine/base/Log.h"

namespace bb {
namespace {

MessageBox::Presenter& presenter() {
    static MessageBox::Presenter p;
    return p;
}

std::vector<MessageBox::Shown>& recorded() {
    static std::vector<MessageBox::Shown> r;
    return r;
}

}  // namespace

void MessageBox::show(const std::string& text, const std::string& title) {
    if (presenter()) {
        const Presenter p = presenter();  // the box may run for a while; keep the one in use
        if (p(title, text)) return;
        logWarn("MessageBox could not be shown: %s / %s", title.c_str(), text.c_str());
        return;
    }
    auto& r = recorded();
    // A long headless run must not grow without end.
    if (r.size() >= kMaxRecorded) r.erase(r.begin());
    r.push_back({title, text});
    logInfo("MessageBox: %s / %s", title.c_str(), text.c_str());
}

void MessageBox::setPresenter(Presenter p) { presenter() = std::move(p); }
bool MessageBox::hasPresenter() { return static_cast<bool>(presenter()); }
const std::vector<MessageBox::Shown>& MessageBox::getRecorded() { return recorded(); }
void MessageBox::clearRecorded() { recorded().clear(); }

}  // namespace bb
