#include "look/pictures/cache.h"

#include <float.h>

#include <vector>

#include "look/pictures/pixel_bitmaps.h"
#include "look/window/display_scale.h"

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

// For its scope, the x87 unit rounds each result to a double's 53 bits. The drawings repeat the resource
// generator's double arithmetic bit for bit, as SSE2 computes it (the x86_64 build, the native tests); the i686
// build computes with the x87 unit, which MinGW's start-up leaves at 64 bits, and would now and then round a
// colour or place a sample on an edge otherwise. Rounded to 53 bits, every operation gives the same double.
class DoublePrecision {
#if defined(__i386__)
  public:
    DoublePrecision() : before_(_controlfp(0, 0) & _MCW_PC) {
        _controlfp(_PC_53, _MCW_PC);
    }
    ~DoublePrecision() {
        _controlfp(before_, _MCW_PC);
    }
    DoublePrecision(const DoublePrecision&) = delete;
    DoublePrecision& operator=(const DoublePrecision&) = delete;

  private:
    unsigned int before_;
#endif
};

template <typename Image>
Image Drawn(Image (*draw)(int dpi), int dpi) {
    [[maybe_unused]] const DoublePrecision precision;
    return draw(dpi);
}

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
        return picture.draw ? MakeBitmap(Drawn(picture.draw, dpi)) : nullptr;
    });
}

HCURSOR PictureCursor(const CursorPicture& cursor, int dpi) {
    static std::vector<Made<CursorPicture, HCURSOR>> made;
    return Cached(made, cursor, dpi, [&]() -> HCURSOR {
        if (dpi == kDesignDpi && cursor.resource)
            if (const auto loaded = static_cast<HCURSOR>(
                    LoadImageA(GetModuleHandleA(nullptr), cursor.resource, IMAGE_CURSOR, kCursorSize, kCursorSize, 0)))
                return loaded;
        return cursor.draw ? MakeCursor(Drawn(cursor.draw, dpi)) : nullptr;
    });
}

}  // namespace tarvik
