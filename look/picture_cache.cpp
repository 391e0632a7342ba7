#include "look/picture_cache.h"

#include <vector>

#include "look/display_scale.h"
#include "look/pixel_bitmaps.h"

namespace tarvik {

namespace {

// The size the cursor resource's one image has, the system's cursor size at 96 DPI.
constexpr int kCursorSize = 32;

// One picture at one DPI. A window shows a handful of pictures at one or two DPIs in a run, so a list searched
// from the front is all the cache needs.
template <typename Source, typename Handle>
struct Made {
    Source source;
    int dpi;
    Handle handle;
};

template <typename Source, typename Handle, typename Make>
Handle Cached(std::vector<Made<Source, Handle>>& made, const Source& source, int dpi, Make make) {
    for (const auto& entry : made)
        if (entry.source.resource == source.resource && entry.source.draw == source.draw && entry.dpi == dpi)
            return entry.handle;
    const Handle handle = make();
    made.push_back({source, dpi, handle});
    return handle;
}

}  // namespace

HBITMAP PictureBitmap(const Picture& picture, int dpi) {
    static std::vector<Made<Picture, HBITMAP>> made;
    return Cached(made, picture, dpi, [&]() -> HBITMAP {
        if (dpi == kDesignDpi && picture.resource)
            if (const auto bitmap = static_cast<HBITMAP>(
                    LoadImageA(GetModuleHandleA(nullptr), picture.resource, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)))
                return bitmap;
        return picture.draw ? MakeBitmap(picture.draw(dpi)) : nullptr;
    });
}

HCURSOR PictureCursor(const CursorPicture& cursor, int dpi) {
    static std::vector<Made<CursorPicture, HCURSOR>> made;
    return Cached(made, cursor, dpi, [&]() -> HCURSOR {
        if (dpi == kDesignDpi && cursor.resource)
            if (const auto loaded = static_cast<HCURSOR>(
                    LoadImageA(GetModuleHandleA(nullptr), cursor.resource, IMAGE_CURSOR, kCursorSize, kCursorSize, 0)))
                return loaded;
        return cursor.draw ? MakeCursor(cursor.draw(dpi)) : nullptr;
    });
}

}  // namespace tarvik
