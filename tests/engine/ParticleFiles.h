#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Small particle description files for tests, written the way particle editors write them.
namespace bb::test {

// One dictionary entry: the key and its value element, e.g. {"speed", real(40)}.
using PlistEntry = std::pair<std::string, std::string>;

inline std::string real(double v) { return "<real>" + std::to_string(v) + "</real>"; }
inline std::string integer(long v) { return "<integer>" + std::to_string(v) + "</integer>"; }
inline std::string text(const std::string& s) { return "<string>" + s + "</string>"; }

inline std::string plistOf(const std::vector<PlistEntry>& entries) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : entries) out += "    <key>" + key + "</key>\n    " + value + "\n";
    return out + "</dict>\n</plist>\n";
}

// Packing of embedded pictures.
enum class Packing { Gzip, Zlib, Plain };
std::string packBase64(const std::vector<uint8_t>& bytes, Packing packing);

// The bytes of a PNG file of a w x h picture filled with one colour.
std::vector<uint8_t> pngBytes(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

}  // namespace bb::test
