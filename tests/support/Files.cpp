/*
 * Reads and writes whole files in binary mode and looks through a directory for saves moved aside.
 */
#include "Files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace bb::test {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool anyBrokenAside(const std::string& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().find(".broken-") != std::string::npos) return true;
    return false;
}

}  // namespace bb::test
