#include "platform/GLDriverPreload.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <limits.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#endif

namespace bb {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
namespace {

// The driver Mesa opens on a display without direct rendering (and, with one, the file its other
// drivers share in the releases that link them all into one).
constexpr const char* kDriverFile = "swrast_dri.so";

// Where Mesa looks for its drivers: the folders of LIBGL_DRIVERS_PATH, else dri/ beside its own library.
std::string driverPath(void* mesa) {
    std::error_code error;
    if (const char* dirs = std::getenv("LIBGL_DRIVERS_PATH")) {
        std::istringstream list(dirs);
        for (std::string dir; std::getline(list, dir, ':');) {
            const std::string path = dir + "/" + kDriverFile;
            if (!dir.empty() && std::filesystem::exists(path, error)) return path;
        }
        return {};
    }
    char origin[PATH_MAX] = {};
    if (!mesa || dlinfo(mesa, RTLD_DI_ORIGIN, origin) != 0) return {};
    return std::string(origin) + "/dri/" + kDriverFile;
}

}  // namespace

GLDriverPreload::GLDriverPreload() {
    thread_ = std::thread([this] { load(); });
}

GLDriverPreload::~GLDriverPreload() {
    thread_.join();
    for (auto it = handles_.rbegin(); it != handles_.rend(); ++it) dlclose(*it);
}

// In the order the renderer will need them: the GL library SDL opens, the vendor library it
// dispatches to, the vendor's driver. Local: the renderer's own loads make them global as before.
void GLDriverPreload::load() {
    auto open = [this](const std::string& file) -> void* {
        void* handle = file.empty() ? nullptr : dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle) handles_.push_back(handle);
        return handle;
    };
    const char* gl = std::getenv("SDL_OPENGL_LIBRARY");
    open(gl ? gl : "libGL.so.1");
    open(driverPath(open("libGLX_mesa.so.0")));
}
#else
// Elsewhere (the browser's WebGL) there is nothing to load ahead.
GLDriverPreload::GLDriverPreload() = default;
GLDriverPreload::~GLDriverPreload() = default;
void GLDriverPreload::load() {}
#endif

}  // namespace bb
