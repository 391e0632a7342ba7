#include "look/pictures/shapes.h"

#include <cmath>

namespace tarvik::drawing {

void ShrinkConvex(const Point* points, int count, double d, Point* out) {
    double area2 = 0;
    for (int i = 0; i < count; ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % count];
        area2 += a.x * b.y - b.x * a.y;
    }
    const double sign = area2 > 0 ? 1.0 : -1.0;
    // Each corner where the edge before it, moved inwards, meets the edge after it, moved inwards.
    for (int i = 0; i < count; ++i) {
        Point at[2], along[2];
        for (int k = 0; k < 2; ++k) {
            const Point& a = points[(i + count - 1 + k) % count];
            const Point& b = points[(i + k) % count];
            // As the script's math.hypot gives it: these edges' squares sum exactly, and both roots are rounded
            // correctly.
            const double length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
            const double nx = -(b.y - a.y) / length * sign;
            const double ny = (b.x - a.x) / length * sign;
            at[k] = {a.x + nx * d, a.y + ny * d};
            along[k] = {b.x - a.x, b.y - a.y};
        }
        const Point p = at[0], r = along[0], q = at[1], s = along[1];
        const double cross = r.x * s.y - r.y * s.x;
        const double t = ((q.x - p.x) * s.y - (q.y - p.y) * s.x) / cross;
        out[i] = {p.x + t * r.x, p.y + t * r.y};
    }
}

}  // namespace tarvik::drawing
