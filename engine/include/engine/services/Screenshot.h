#pragma once

#include <functional>
#include <string>

namespace bb {

// Captures the screen to a file. A relative name goes to the writable directory; the
// format follows the extension (.png, .jpg / .jpeg). The picture is the next frame drawn;
// done(success, fullPath) runs on the main thread at the start of the frame after it.
class Screenshot {
public:
    using Callback = std::function<void(bool success, const std::string& fullPath)>;
    virtual ~Screenshot() = default;
    virtual void capture(const std::string& fileName, Callback done) = 0;
};

}  // namespace bb
