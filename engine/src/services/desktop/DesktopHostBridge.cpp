/*
 * Opens web pages by starting an opener program as a child process, and saves shares as files
 * under config_.sharesDir. openUrl stores the pid of each child it starts, and both it and the
 * destructor collect those that have exited. shareWithPicture picks a free file stem, writes the
 * message, then tries the picture, and last passes a compose address to openUrl if one is
 * configured.
 */
#include "services/desktop/DesktopHostBridge.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/services/Clock.h"
#include "engine/services/Paths.h"
#include "engine/services/Services.h"

extern char** environ;

namespace bb {
namespace {

// For log lines: an address from outside may carry control characters.
std::string printable(std::string_view text) {
    std::string out(text.substr(0, 120));
    // The cast keeps bytes from 0x80 up, negative where char is signed, from being taken for
    // control characters.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

bool exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

std::string extensionOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory: "a.b/c" has its dot at 1 and slash at 3,
    // so the result is empty, while "a/b.png" gives ".png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return path.substr(dot);
}

bool readWhole(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

DesktopHostBridge::DesktopHostBridge(Config config) : config_(std::move(config)) {}

DesktopHostBridge::~DesktopHostBridge() { reapOpeners(); }

void DesktopHostBridge::reapOpeners() {
    // With WNOHANG, waitpid returns 0 while the child still runs, so that pid is kept; an exited
    // child or an error drops it. Nothing here blocks.
    std::erase_if(openers_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool DesktopHostBridge::openUrl(const std::string& url) {
    reapOpeners();
    if (!isWebUrl(url)) {
        logWarn("host: refused to open \"%s\": only http and https pages are opened", printable(url).c_str());
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY,
                                     0);  // the opener gets no input of ours
    std::string program = config_.opener;
    // argv takes pointers to writable characters, so the strings are copied rather than cast from
    // const.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, which is why rc and not errno goes to
    // strerror.
    if (rc != 0) {
        logWarn("host: opening web pages is not available: cannot start %s (%s)", program.c_str(),
                std::strerror(rc));
        return false;
    }
    openers_.push_back(pid);
    return true;
}

std::string DesktopHostBridge::freeShareStem() const {
    const std::time_t now = static_cast<std::time_t>(Services::clock().now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = config_.sharesDir + "/share-" + stamp;
    std::string stem = base;
    // A second share within the same second gets "-2", the next "-3". Testing the .txt is enough
    // because shareWithPicture writes it before any picture.
    for (int n = 2; exists(stem + ".txt"); ++n) stem = base + "-" + std::to_string(n);
    return stem;
}

bool DesktopHostBridge::shareWithPicture(const std::string& message, const std::string& picturePath) {
    if (config_.sharesDir.empty() || !Paths::makePrivateDirectory(config_.sharesDir)) {
        logWarn("host: sharing is not available: no folder for shares");
        return false;
    }
    const std::string stem = freeShareStem();
    if (!Paths::writePrivateFile(stem + ".txt", message)) return false;
    lastShareText_ = stem + ".txt";
    // Cleared before the picture is tried, so a share that ends up without one does not report the
    // previous share's file.
    lastSharePicture_.clear();

    std::string picture;
    std::string extension = extensionOf(picturePath);
    if (extension.empty() || extension == ".txt") extension = ".img";  // never over the message
    if (picturePath.empty()) {
        logInfo("host: share without a picture");
    } else if (!readWhole(picturePath, picture)) {
        logWarn("host: cannot read the picture %s; sharing the text alone", picturePath.c_str());
    } else if (Paths::writePrivateFile(stem + extension, picture)) {
        lastSharePicture_ = stem + extension;
    }
    logInfo("host: share saved as %s", lastShareText_.c_str());

    if (config_.shareCompose.empty()) return true;
    // The result is ignored because the message is already saved, and that alone makes the share a
    // success.
    openUrl(config_.shareCompose + urlEncode(message));
    return true;
}

std::string DesktopHostBridge::signature(const std::string& text, const std::string& key) {
    return hmacSha256Base64(text, key);
}

}  // namespace bb
