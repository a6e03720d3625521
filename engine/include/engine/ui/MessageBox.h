#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bb {

// The platform's native alert with a title, a text and an OK button. The desktop
// window installs a presenter that shows a real modal box; without one (headless runs,
// tests) every box is recorded and counts as answered at once.
class MessageBox {
public:
    struct Shown {
        std::string title, text;
        bool operator==(const Shown&) const = default;
    };
    // Shows the box and returns once it is dismissed. Returns false when it could not be
    // shown; the text is then in the log.
    using Presenter = std::function<bool(const std::string& title, const std::string& text)>;

    static void show(const std::string& text, const std::string& title);

    static void setPresenter(Presenter presenter);
    static bool hasPresenter();

    // The boxes shown without a presenter, oldest first (the last kMaxRecorded).
    static const std::vector<Shown>& getRecorded();
    static void clearRecorded();
    static constexpr size_t kMaxRecorded = 64;
};

}  // namespace bb
