#pragma once

#include <thread>
#include <vector>

namespace bb {

// Loading the GL driver is the largest part of opening the first window: Mesa's brings its shader
// compiler, tens of megabytes to map and link. That is the loader's work alone, so a thread can do
// it while the main thread connects to the display; when the renderer then opens the same
// libraries, it is handed the ones already loaded. Best effort: what is not installed is skipped.
//
// The loader runs one load at a time, and a thread cannot start while a load runs: work of that
// kind on the main thread waits for this one (correct, only no faster).
class GLDriverPreload {
public:
    GLDriverPreload();
    // Waits for the thread, then drops this object's hold: a library the renderer did not take
    // (another driver, the software renderer) is unloaded again.
    ~GLDriverPreload();
    GLDriverPreload(const GLDriverPreload&) = delete;
    GLDriverPreload& operator=(const GLDriverPreload&) = delete;

private:
    void load();

    std::vector<void*> handles_;
    std::thread thread_;
};

}  // namespace bb
