/*
 * Reads the generated BMP and cursor files into the image types the drawing code returns, so that
 * tests can compare the two pixel by pixel. Each reader loads the whole file, checks its
 * signature, finds the pixel data through the offset stored in the file and turns the bottom-up
 * rows into top-down ones. Failures are reported to the running test, and a file of the wrong kind
 * gives an empty image.
 */
#include "generated_pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace tarvik::testing {

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened fails the test but still returns, as no bytes; the readers' size
// checks then stop before indexing into it.
Bytes ReadFile(const std::string& file) {
    std::ifstream in(GeneratedFolder() + "/" + file, std::ios::binary);
    EXPECT_TRUE(in) << "cannot open " << file << " in " << GeneratedFolder();
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Starts at the highest byte, so 36 00 00 00 gives 0x36. A read past the end throws from at()
// instead of returning garbage.
std::uint32_t Little(const Bytes& data, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | data.at(at + i);
    return value;
}

// The BITMAPINFOHEADER at `at`: width, height (as stored), bits a pixel, colours in the palette.
struct DibHeader {
    int width;
    int height;
    int bits;
    int paletteSize;
};

DibHeader ReadDibHeader(const Bytes& data, std::size_t at) {
    EXPECT_EQ(Little(data, at, 4), 40u) << "not a BITMAPINFOHEADER";
    EXPECT_EQ(Little(data, at + 16, 4), 0u) << "compressed";
    // The palette size is the stored count, taken literally: an 8-bit file has to state it, as 0
    // leaves the palette empty and the first pixel lookup throws.
    return {static_cast<int>(Little(data, at + 4, 4)), static_cast<int>(Little(data, at + 8, 4)),
            static_cast<int>(Little(data, at + 14, 2)), static_cast<int>(Little(data, at + 32, 4))};
}

}  // namespace

std::string GeneratedFolder() {
    return TARVIK_GENERATED_PICTURES;
}

KeyedImage ReadGeneratedBitmap(const std::string& file) {
    const Bytes data = ReadFile(file);
    // ASSERT_ macros need a void function, hence ADD_FAILURE and an explicit return.
    if (data.size() < 54 || data[0] != 'B' || data[1] != 'M') {
        ADD_FAILURE() << file << " is not a BMP";
        return {};
    }
    const std::size_t offset = Little(data, 10, 4);
    const DibHeader header = ReadDibHeader(data, 14);
    std::vector<Rgb> palette;
    for (int n = 0; n < header.paletteSize; ++n) {
        // The palette follows the 14-byte file header and the 40-byte info header, four bytes a
        // colour in the order blue, green, red, unused.
        const std::size_t at = 54 + 4 * static_cast<std::size_t>(n);
        palette.push_back({data.at(at + 2), data.at(at + 1), data.at(at)});
    }
    // BMP rows are padded to a multiple of four bytes: 10 pixels of 8 bits take 12 bytes.
    const int stride = (header.width * header.bits / 8 + 3) & ~3;
    KeyedImage image{header.width, header.height, {}};
    for (int y = 0; y < header.height; ++y) {
        // Bottom-up: the file's first row is the picture's last.
        const std::size_t row = offset + static_cast<std::size_t>(header.height - 1 - y) * stride;
        for (int x = 0; x < header.width; ++x) {
            if (header.bits == 8) {
                image.pixels.push_back(palette.at(data.at(row + x)));
            } else {
                const std::size_t at = row + 3 * static_cast<std::size_t>(x);
                image.pixels.push_back({data.at(at + 2), data.at(at + 1), data.at(at)});
            }
        }
    }
    return image;
}

CursorImage ReadGeneratedCursor(const std::string& file, int size) {
    const Bytes data = ReadFile(file);
    if (data.size() < 6 || Little(data, 2, 2) != 2) {
        ADD_FAILURE() << file << " is not a cursor file";
        return {};
    }
    // The directory: 16 bytes an image, after the 6 of the header.
    std::size_t entry = 6;
    const std::size_t end = entry + 16 * Little(data, 4, 2);
    // An entry's first byte is its width, the only dimension compared; one byte limits the sizes
    // that can be found to 255.
    while (entry < end && data.at(entry) != size)
        entry += 16;
    if (entry >= end) {
        ADD_FAILURE() << file << " holds no image of " << size << " pixels";
        return {};
    }
    CursorImage cursor;
    cursor.hotX = static_cast<int>(Little(data, entry + 4, 2));
    cursor.hotY = static_cast<int>(Little(data, entry + 6, 2));
    const std::size_t offset = Little(data, entry + 12, 4);
    const DibHeader header = ReadDibHeader(data, offset);
    EXPECT_EQ(header.bits, 32);
    // The stored height counts the colour rows and the AND mask's.
    const int height = header.height / 2;
    cursor.image = {header.width, height, {}};
    for (int y = 0; y < height; ++y) {
        // Rows of 32-bit pixels need no padding, and no palette is expected between the 40-byte
        // header and the colours. The AND mask after them is not read, since transparency comes
        // from each pixel's fourth byte.
        const std::size_t row = offset + 40 + static_cast<std::size_t>(height - 1 - y) * header.width * 4;
        for (int x = 0; x < header.width; ++x) {
            const std::size_t at = row + 4 * static_cast<std::size_t>(x);
            cursor.image.pixels.push_back({data.at(at + 2), data.at(at + 1), data.at(at), data.at(at + 3)});
        }
    }
    return cursor;
}

}  // namespace tarvik::testing
