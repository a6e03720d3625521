/*
 * Settles where data and configuration live, and creates directories and files there with access
 * for the current user only. resolve() just builds path strings, preferring a flag, then the
 * program's own variable, then an XDG base directory. Nothing is created until
 * makePrivateDirectory() or writePrivateFile() runs; the latter makes missing parents first.
 */
#include "engine/services/Paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"

namespace bb {
namespace {

constexpr const char* kAppFolder = "bearbrawl";

std::string homeDirectory(const Environment& env) {
    if (auto home = env.get("HOME")) return *home;
    // The strings in pw point into this buffer, so the result must be copied out before it goes.
    // An entry too large for it counts as no home directory.
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

// $VAR when set to an absolute path, otherwise ~/fallback.
std::string xdgBase(const Environment& env, const char* var, const char* homeRelative) {
    // A relative value is ignored. front() relies on Environment::get() never returning an empty
    // string.
    if (auto dir = env.get(var); dir && dir->front() == '/') return *dir;
    const std::string home = homeDirectory(env);
    if (home.empty()) {
        logWarn("paths: no home directory; using the current directory for %s", var);
        return ".";
    }
    return home + "/" + homeRelative;
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = write(fd, data.data(), data.size());
        // A signal arrived before any byte was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // write() may take less than asked: if it accepts 4 of 10 bytes, the loop goes on with the
        // other 6.
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

Paths Paths::resolve(const std::string& dataDirFlag, const std::string& configFileFlag,
                     const Environment& env) {
    Paths paths;
    if (!dataDirFlag.empty())
        paths.dataDir_ = dataDirFlag;
    else if (auto dir = env.get("BEARBRAWL_DATA_DIR"))
        paths.dataDir_ = *dir;
    else
        paths.dataDir_ = xdgBase(env, "XDG_DATA_HOME", ".local/share") + "/" + kAppFolder;

    if (!configFileFlag.empty())
        paths.configFile_ = configFileFlag;
    else if (auto file = env.get("BEARBRAWL_CONFIG"))
        paths.configFile_ = *file;
    else
        paths.configFile_ = xdgBase(env, "XDG_CONFIG_HOME", ".config") + "/" + kAppFolder + "/settings.json";
    return paths;
}

// "/a/b" gives "/a", "/a" gives "/" and "a" gives ".".
std::string Paths::parentOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool Paths::makePrivateDirectory(const std::string& dir) {
    if (dir.empty()) return false;
    // An existing directory is accepted with whatever permissions it has.
    if (isDirectory(dir)) return true;
    const std::string parent = parentOf(dir);
    // The recursion ends at an existing directory, or at "/" or ".", which are their own parents.
    if (parent != dir && !makePrivateDirectory(parent)) return false;
    // EEXIST is left to the final check: a directory made meanwhile by another process is fine, a
    // plain file of that name is not.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        logWarn("paths: cannot create directory %s: %s", dir.c_str(), std::strerror(errno));
        return false;
    }
    return isDirectory(dir);
}

bool Paths::writePrivateFile(const std::string& path, std::string_view contents) {
    if (!makePrivateDirectory(parentOf(path))) return false;
    // The temporary file sits beside the target because rename() cannot cross file systems.
    // Readers see the old contents or the new, not a part.
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());  // mkstemp creates the file 0600
    if (fd < 0) {
        logWarn("paths: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // The data is flushed before the rename, so a crash does not leave the final name on a
    // half-written file.
    const bool written = writeAll(fd, contents) && fsync(fd) == 0;
    // close() may overwrite errno, so the write's error is kept for the log.
    const int savedErrno = errno;
    close(fd);
    if (!written || rename(temp.c_str(), path.c_str()) != 0) {
        logWarn("paths: cannot write %s: %s", path.c_str(), std::strerror(written ? errno : savedErrno));
        unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace bb
