/*
 * Builds the inputs for the particle tests: small PNG pictures, and bytes packed as base64 text
 * with or without compression. packBase64 compresses first when asked to and then encodes.
 */
#include "ParticleFiles.h"

#include <zlib.h>

#include "engine/core/Image.h"
#include "support/Files.h"
#include "support/ScratchDir.h"

namespace bb::test {
namespace {

std::string base64(const std::vector<uint8_t>& bytes) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes make 24 bits, read out as four 6-bit digits. Missing bytes at the end count
        // as zero and their digits become '=', so one leftover byte gives two digits and "==".
        const uint32_t n = uint32_t(bytes[i]) << 16 |
                           (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                           (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += i + 1 < bytes.size() ? kAlphabet[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
        // A line is 76 characters plus its newline, 77 in all, so the break falls due at lengths
        // 76, 153 and so on.
        if (out.size() % 77 == 76) out += '\n';  // editors wrap long lines
    }
    return out;
}

std::vector<uint8_t> deflated(const std::vector<uint8_t>& bytes, int windowBits) {
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // Room for the worst case lets a single deflate call with Z_FINISH complete the stream.
    std::vector<uint8_t> out(deflateBound(&zs, uLong(bytes.size())) + 32);
    zs.next_in = const_cast<uint8_t*>(bytes.data());
    zs.avail_in = uInt(bytes.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

}  // namespace

std::string packBase64(const std::vector<uint8_t>& bytes, Packing packing) {
    switch (packing) {
        // In zlib, adding 16 to the window bits selects a gzip wrapper instead of the zlib one.
        case Packing::Gzip: return base64(deflated(bytes, 15 + 16));
        case Packing::Zlib: return base64(deflated(bytes, 15));
        case Packing::Plain: break;
    }
    return base64(bytes);
}

// The picture goes through a scratch file because the image is saved to a path; the bytes are read
// back from there.
std::vector<uint8_t> pngBytes(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    ScratchDir dir;
    Image(w, h, {r, g, b, a}).saveToFile(dir.file("p.png"));
    const std::string data = readFile(dir.file("p.png"));
    return {data.begin(), data.end()};
}

}  // namespace bb::test
