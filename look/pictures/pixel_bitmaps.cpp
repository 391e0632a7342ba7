#include "look/pictures/pixel_bitmaps.h"

#include <vector>

#include "look/window/paint.h"

namespace tarvik {

namespace {

// A top-down DIB section of `bits` bits a pixel; `pixels` points at its first row.
HBITMAP MakeSection(int width, int height, int bits, void** pixels) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // negative: the rows run from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bits);
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, pixels, nullptr, 0);
}

// Bytes to a row of a DIB: whole 32-bit words.
int DibStride(int width, int bits) {
    return (width * bits + 31) / 32 * 4;
}

}  // namespace

HBITMAP MakeBitmap(const KeyedImage& image) {
    void* bits = nullptr;
    const HBITMAP bitmap = MakeSection(image.width, image.height, 24, &bits);
    if (!bitmap || !bits)
        return bitmap;
    const int stride = DibStride(image.width, 24);
    for (int y = 0; y < image.height; ++y) {
        BYTE* row = static_cast<BYTE*>(bits) + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < image.width; ++x) {
            const Rgb& pixel = image.At(x, y);
            row[3 * x] = pixel.b;
            row[3 * x + 1] = pixel.g;
            row[3 * x + 2] = pixel.r;
        }
    }
    GdiFlush();
    return bitmap;
}

HCURSOR MakeCursor(const CursorImage& cursor) {
    const PixelImage<Rgba>& image = cursor.image;
    void* bits = nullptr;
    ScopedGdiObject<HBITMAP> colour(MakeSection(image.width, image.height, 32, &bits));
    if (!colour.Get() || !bits)
        return nullptr;
    // Straight alpha, as a cursor file holds it: the system premultiplies what it is given.
    auto* out = static_cast<BYTE*>(bits);
    for (const Rgba& pixel : image.pixels) {
        *out++ = pixel.b;
        *out++ = pixel.g;
        *out++ = pixel.r;
        *out++ = pixel.a;
    }
    GdiFlush();
    // A monochrome bitmap's rows are whole 16-bit words; a set bit leaves the screen as it is.
    const int maskStride = (image.width + 15) / 16 * 2;
    std::vector<BYTE> mask(static_cast<std::size_t>(maskStride) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.At(x, y).a == 0)
                mask[static_cast<std::size_t>(y) * maskStride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    ScopedGdiObject<HBITMAP> andMask(CreateBitmap(image.width, image.height, 1, 1, mask.data()));
    if (!andMask.Get())
        return nullptr;
    ICONINFO info = {};
    info.fIcon = FALSE;
    info.xHotspot = static_cast<DWORD>(cursor.hotX);
    info.yHotspot = static_cast<DWORD>(cursor.hotY);
    info.hbmMask = andMask.Get();
    info.hbmColor = colour.Get();
    // The cursor keeps copies of both bitmaps.
    return CreateIconIndirect(&info);
}

}  // namespace tarvik
