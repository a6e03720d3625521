#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bb {

// A small file read whole, or why it was not.
struct SmallFile {
    std::string text;
    std::string fault;     // empty when the text was read
    bool missing = false;  // the file does not exist (fault says so too)
};

// Finds asset files by the names the game uses ("chara_kuma.png", "fonts/JKG-M_3.ttf")
// and knows the writable directory for saves and screenshots.
//
// Asset roots, first match wins: <exe dir>/../share/bearbrawl (installed; the path from the
// installed bin/ to the data directory), <exe dir>/assets (next to the program), then the
// source tree's assets/ (builds). When BEARBRAWL_ASSET_DIR is set, that directory is the only
// root (tests).
class FileUtils {
public:
    static constexpr const char* kAssetDirVariable = "BEARBRAWL_ASSET_DIR";
    static FileUtils* getInstance();

    // Search roots in lookup order. Relative names are looked up under each root.
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    // Makes dir the only asset root (tests, tools).
    void setAssetRoot(const std::string& dir) { setSearchPaths({dir}); }
    // Back to the default roots.
    void resetSearchPaths();

    // A suffix tried before each relative name's extension first: with "_en", "btn_back.png" finds
    // "btn_back_en.png" where one exists (pictures with words in another language), else the name
    // itself. "" turns it off.
    void setNameVariant(const std::string& suffix) { nameVariant_ = suffix; }
    const std::string& getNameVariant() const { return nameVariant_; }

    // Full path of an asset, or "" when no root has it. Absolute names are checked as they are.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    // The whole file; empty when it is missing or unreadable.
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;
    std::string getStringFromFile(const std::string& name) const;

    // Directory for saves, screenshots and shares (Paths::dataDir, or the override), with a
    // trailing '/', created on demand.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);
    // Resolves a file name against the writable directory (absolute names stay as they are).
    std::string writablePathFor(const std::string& name) const;

    static std::vector<std::string> defaultSearchPaths();

    // A file the user or another program may have filled with anything (settings, window state):
    // never more than maxBytes are read, and a longer file is a fault, not a truncated text.
    static SmallFile readSmallFile(const std::string& path, size_t maxBytes);

private:
    FileUtils();
    std::vector<std::string> searchPaths_;
    std::string writableOverride_;
    std::string nameVariant_;
};

}  // namespace bb
