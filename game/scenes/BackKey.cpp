#include "game/scenes/BackKey.h"

#include <algorithm>
#include <vector>

#include "engine/base/WeakPtr.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/services/AdPlugin.h"

namespace bb {
namespace {

struct Entry {
    WeakPtr<Node> node;
    const Node* key;  // compared only while node is alive
    std::function<void()> action;
};

std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

void forgetGone() {
    std::erase_if(entries(), [](const Entry& e) { return e.node.expired(); });
}

Entry* find(const Node* node) {
    for (Entry& e : entries())
        if (!e.node.expired() && e.key == node) return &e;
    return nullptr;
}

// Front-most first, as drawn in reverse: children in front of the node (z >= 0) from the top
// down, then the node, then the children behind it. Hidden subtrees are not on screen.
Entry* frontMost(const Node* node) {
    if (!node->isVisible()) return nullptr;
    const auto& kids = node->getChildren();
    size_t firstFront = 0;
    while (firstFront < kids.size() && kids[firstFront]->getLocalZOrder() < 0) ++firstFront;
    for (size_t i = kids.size(); i > firstFront; --i)
        if (Entry* e = frontMost(kids[i - 1].get())) return e;
    if (node->isRunning())
        if (Entry* e = find(node)) return e;
    for (size_t i = firstFront; i > 0; --i)
        if (Entry* e = frontMost(kids[i - 1].get())) return e;
    return nullptr;
}

// One listener per director, ahead of the scene's own (negative priority), so it can leave
// Escape to a text box that is being edited.
void listen() {
    static RefPtr<EventListenerKeyboard> listener;
    if (listener && listener->isRegistered()) return;
    listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [](const std::string& key) {
        if (key != BackKey::kKeyName) return;
        if (Director::getInstance()->getEventDispatcher()->isTextInputWanted()) return;
        BackKey::press();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);
}

// A full-screen ad covers the game and answers Escape itself.
bool adOnTop(const Scene& scene) {
    const Node* ad = scene.getChildByName(AdPlugin::kOverlayName);
    return ad && ad->isVisible();
}

}  // namespace

void BackKey::setAction(Node* node, std::function<void()> action) {
    if (!node) return;
    forgetGone();
    listen();
    if (Entry* e = find(node)) {
        e->action = std::move(action);
        return;
    }
    entries().push_back({WeakPtr<Node>(node), node, std::move(action)});
}

void BackKey::clearAction(Node* node) {
    std::erase_if(entries(), [node](const Entry& e) { return e.node.expired() || e.key == node; });
}

bool BackKey::hasAction(const Node* node) { return node && find(node) != nullptr; }

bool BackKey::press() {
    forgetGone();
    const Scene* scene = Director::getInstance()->getRunningScene();
    if (scene && adOnTop(*scene)) return false;
    Entry* entry = scene ? frontMost(scene) : nullptr;
    if (!entry || !entry->action) return false;
    // The action may remove its node (and so this entry) while it runs.
    const std::function<void()> action = entry->action;
    action();
    return true;
}

}  // namespace bb
