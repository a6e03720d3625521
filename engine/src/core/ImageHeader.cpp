// Picture sizes read from file headers, for runs that lay pictures out but never draw them.
#include <fstream>
#include <vector>

#include "engine/core/Image.h"

namespace bb {
namespace {

// The first byte is the most significant: 0x01 0x02 gives 258. At most four bytes fit the result.
uint32_t bigEndian(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
    return v;
}

std::optional<std::pair<int, int>> pngSize(const std::vector<uint8_t>& b) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The 24 bytes cover the signature (8), the chunk length (4), the chunk name (4), then width
    // and height (4 each).
    if (b.size() < 24 || !std::equal(kSignature, kSignature + 8, b.begin())) return std::nullopt;
    if (!std::equal(b.begin() + 12, b.begin() + 16, "IHDR")) return std::nullopt;
    return std::pair{int(bigEndian(&b[16], 4)), int(bigEndian(&b[20], 4))};
}

// The first start-of-frame marker holds the size; every other segment is skipped by its length.
std::optional<std::pair<int, int>> jpegSize(std::ifstream& in) {
    uint8_t head[4];
    // Skips the two-byte start-of-image marker, which has no length field.
    in.seekg(2);
    while (in.read(reinterpret_cast<char*>(head), 4)) {
        if (head[0] != 0xff) return std::nullopt;
        const uint8_t marker = head[1];
        const uint32_t length = bigEndian(head + 2, 2);
        const bool startOfFrame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (startOfFrame) {
            uint8_t frame[5];
            if (!in.read(reinterpret_cast<char*>(frame), 5)) return std::nullopt;
            // The frame holds a precision byte, then height, then width, so the pair is read in
            // reverse order.
            return std::pair{int(bigEndian(frame + 3, 2)), int(bigEndian(frame + 1, 2))};
        }
        if (length < 2) return std::nullopt;
        // The length counts its own two bytes, already read: a length of 16 leaves 14 to skip. A
        // length below 2 would move backwards, hence the check above.
        in.seekg(length - 2, std::ios::cur);
    }
    return std::nullopt;
}

}  // namespace

// Returns nothing for a file that can't be opened, is shorter than 24 bytes, is neither PNG nor
// JPEG, or gives a size that isn't positive. PNG is tried first, on the bytes in memory; JPEG
// needs the stream, as its size can lie far into the file.
std::optional<std::pair<int, int>> Image::readFileSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> head(24);
    if (!in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()))) return std::nullopt;
    std::optional<std::pair<int, int>> size = pngSize(head);
    if (!size && head[0] == 0xff && head[1] == 0xd8) {
        in.clear();
        size = jpegSize(in);
    }
    if (!size || size->first <= 0 || size->second <= 0) return std::nullopt;
    return size;
}

}  // namespace bb
