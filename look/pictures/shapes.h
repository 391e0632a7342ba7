#pragma once
// The shapes the pictures are made of, as resources/generate_resources.py describes them. Coordinates are in the
// picture's units (its pixels at 96 DPI), y growing downwards, (0, 0) the top-left corner of the top-left pixel.
// Every test does the script's operations in the script's order, so that a picture drawn here at 96 DPI is the
// script's to the last bit. A shape is one plain record of its kind and numbers rather than a type of its own:
// the shipped program pays for every function and template instance it links. Bounds and Contains are inline
// in the canvas, their one user, which calls Bounds once a fill and Contains once a sample.

#include <algorithm>

namespace tarvik::drawing {

// Plain records without default values: the drawing's arrays of them are filled before they are read.
struct Point {
    double x;
    double y;
};

struct Box {
    double x0;
    double y0;
    double x1;
    double y1;
};

enum class ShapeKind : unsigned char {
    kCircle,   // centre v[0], v[1]; radius v[2]
    kEllipse,  // centre v[0], v[1]; radii v[2], v[3]
    kRect,     // corners v[0], v[1] and v[2], v[3]; rounded by v[4] where it is above 0
    kCapsule,  // the points within v[4] of the segment from (v[0], v[1]) to (v[2], v[3])
    kPolygon,  // the `count` points from `first` on in the fill's points, inside by the even-odd rule
};

struct Shape {
    ShapeKind kind;
    double v[5];
    int first;
    int count;
};

// The box `shape` lies in; `points` are the ones a polygon indexes.
[[gnu::always_inline]] inline Box Bounds(const Shape& shape, const Point* points) {
    const double* v = shape.v;
    if (shape.kind == ShapeKind::kPolygon) {
        const Point* p = points + shape.first;
        Box box = {p->x, p->y, p->x, p->y};
        for (int i = 1; i < shape.count; ++i)
            box = {std::min(box.x0, p[i].x), std::min(box.y0, p[i].y), std::max(box.x1, p[i].x),
                   std::max(box.y1, p[i].y)};
        return box;
    }
    // The others lie within a reach around a segment: a circle's or an ellipse's radii around its centre, a
    // capsule's radius around its line, a rectangle's none around its diagonal.
    const bool centred = shape.kind == ShapeKind::kCircle || shape.kind == ShapeKind::kEllipse;
    const double x1 = centred ? v[0] : v[2];
    const double y1 = centred ? v[1] : v[3];
    const double reachX = shape.kind == ShapeKind::kRect ? 0 : centred ? v[2] : v[4];
    const double reachY = shape.kind == ShapeKind::kEllipse ? v[3] : reachX;
    return {std::min(v[0], x1) - reachX, std::min(v[1], y1) - reachY, std::max(v[0], x1) + reachX,
            std::max(v[1], y1) + reachY};
}

// Whether (x, y) lies in `shape`; the canvas asks it of every sample.
inline bool Contains(const Shape& shape, const Point* points, double x, double y) {
    const double* v = shape.v;
    switch (shape.kind) {
        case ShapeKind::kCircle: {
            const double dx = x - v[0];
            const double dy = y - v[1];
            return dx * dx + dy * dy <= v[2] * v[2];
        }
        case ShapeKind::kEllipse: {
            const double dx = (x - v[0]) / v[2];
            const double dy = (y - v[1]) / v[3];
            return dx * dx + dy * dy <= 1.0;
        }
        case ShapeKind::kRect: {
            if (!(v[0] <= x && x <= v[2] && v[1] <= y && y <= v[3]))
                return false;
            const double r = v[4];
            if (r <= 0)
                return true;
            const double nx = std::min(std::max(x, v[0] + r), v[2] - r);
            const double ny = std::min(std::max(y, v[1] + r), v[3] - r);
            return (x - nx) * (x - nx) + (y - ny) * (y - ny) <= r * r;
        }
        case ShapeKind::kCapsule: {
            const double dx = v[2] - v[0];
            const double dy = v[3] - v[1];
            const double length2 = dx * dx + dy * dy;
            const double t =
                length2 == 0 ? 0.0 : std::max(0.0, std::min(1.0, ((x - v[0]) * dx + (y - v[1]) * dy) / length2));
            const double ex = v[0] + t * dx - x;
            const double ey = v[1] + t * dy - y;
            return ex * ex + ey * ey <= v[4] * v[4];
        }
        case ShapeKind::kPolygon: {
            // A ray to the left crosses the outline an odd number of times.
            const Point* p = points + shape.first;
            const int n = shape.count;
            bool inside = false;
            for (int i = 0, j = n - 1; i < n; j = i++)
                if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                    inside = !inside;
            return inside;
        }
    }
    return false;
}

// The convex polygon of `count` points (in either winding) with every edge moved inwards by `d`, into `out`.
void ShrinkConvex(const Point* points, int count, double d, Point* out);

}  // namespace tarvik::drawing
