/*
 * Finds asset files along an ordered list of roots, reads them, and works out where writable data
 * goes. An environment variable, when set, replaces the default roots, and absolute names bypass
 * the list. A lookup that fails gives an empty result, so getDataFromFile alone cannot tell a
 * missing file from an empty one; fullPathForFilename can.
 */
#include "engine/core/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/services/Environment.h"
#include "engine/services/Paths.h"

namespace bb {
namespace fs = std::filesystem;

namespace {

// Gives an empty path if the link cannot be read, and defaultSearchPaths then leaves out the roots
// based on the program's directory.
fs::path executableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

// The error_code overload turns a failed query into false instead of an exception.
bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::string withTrailingSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() : searchPaths_(defaultSearchPaths()) {}

std::vector<std::string> FileUtils::defaultSearchPaths() {
    // The bad-file tests run the program on a damaged copy: nothing may be found elsewhere.
    if (auto only = Environment::system().get(kAssetDirVariable)) return {*only};
    // Roots are tried from first to last, so installed assets win over those beside the program,
    // and the source tree comes last.
    std::vector<std::string> roots;
    const fs::path exeDir = executableDir();
    if (!exeDir.empty()) {
#ifdef BB_INSTALLED_ASSET_DIR
        roots.push_back((exeDir / BB_INSTALLED_ASSET_DIR).lexically_normal().string());
#endif
        roots.push_back((exeDir / "assets").string());
    }
#ifdef BB_SOURCE_ASSET_DIR
    roots.push_back(BB_SOURCE_ASSET_DIR);
#endif
    return roots;
}

SmallFile FileUtils::readSmallFile(const std::string& path, size_t maxBytes) {
    SmallFile out;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        // Lets the caller tell an absent file from one that exists but cannot be opened.
        out.missing = errno == ENOENT;
        out.fault = std::strerror(errno);
        return out;
    }
    out.text.resize(maxBytes + 1);  // one byte more tells a file at the cap from a longer one
    // With maxBytes 4 the buffer holds 5: a 4-byte file gives n = 4 and passes, a longer one gives
    // 5 and is refused.
    const size_t n = std::fread(out.text.data(), 1, out.text.size(), file);
    if (std::ferror(file))
        out.fault = std::strerror(errno);  // EISDIR shows up here
    else if (n > maxBytes)
        out.fault = formatString("larger than %zu bytes", maxBytes);
    std::fclose(file);
    // Any fault empties the text, so the caller never gets truncated content.
    out.text.resize(out.fault.empty() ? n : 0);
    return out;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) { searchPaths_ = paths; }

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front)
        searchPaths_.insert(searchPaths_.begin(), path);
    else
        searchPaths_.push_back(path);
}

void FileUtils::resetSearchPaths() { searchPaths_ = defaultSearchPaths(); }

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    const fs::path asGiven(name);
    if (asGiven.is_absolute()) return isRegularFile(asGiven) ? name : std::string();
    // The variant is tried in all roots before the plain name in any. With nameVariant_ "-x",
    // "a/b.png" is first sought as "a/b-x.png".
    if (!nameVariant_.empty() && asGiven.has_extension()) {
        fs::path variant = asGiven;
        variant.replace_filename(asGiven.stem().string() + nameVariant_ + asGiven.extension().string());
        for (const std::string& root : searchPaths_) {
            const fs::path candidate = fs::path(root) / variant;
            if (isRegularFile(candidate)) return candidate.string();
        }
    }
    for (const std::string& root : searchPaths_) {
        const fs::path candidate = fs::path(root) / asGiven;
        if (isRegularFile(candidate)) return candidate.string();
    }
    return {};
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty()) return {};
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    const std::vector<uint8_t> data = getDataFromFile(name);
    return std::string(data.begin(), data.end());
}

std::string FileUtils::getWritablePath() const {
    // Resolved on each call, so a new override takes effect at once. If the directory cannot be
    // made, the path is still returned and later writes may fail.
    const std::string dir = Paths::resolve(writableOverride_, {}).dataDir();
    if (!Paths::makePrivateDirectory(dir)) logWarn("cannot create writable directory %s", dir.c_str());
    return withTrailingSlash(dir);
}

void FileUtils::setWritablePath(const std::string& dir) { writableOverride_ = dir; }

std::string FileUtils::writablePathFor(const std::string& name) const {
    if (fs::path(name).is_absolute()) return name;
    return getWritablePath() + name;
}

}  // namespace bb
