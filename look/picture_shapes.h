#pragma once
// The shapes the pictures are made of, as resources/generate_resources.py describes them: each gives its
// bounding box and says whether a point lies inside it. Coordinates are in the picture's units (its pixels at
// 96 DPI), y growing downwards, (0, 0) the top-left corner of the top-left pixel. Every test does the script's
// operations in the script's order, so that a picture drawn here at 96 DPI is the script's to the last bit.
// The canvas calls Contains for every sample: it is inline and no shape is virtual.

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace tarvik::drawing {

struct Point {
    double x = 0;
    double y = 0;
};

struct Box {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
};

inline Box Enclosing(const Box& a, const Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

struct Circle {
    double cx = 0;
    double cy = 0;
    double r = 0;

    Box Bounds() const { return {cx - r, cy - r, cx + r, cy + r}; }
    bool Contains(double x, double y) const {
        const double dx = x - cx;
        const double dy = y - cy;
        return dx * dx + dy * dy <= r * r;
    }
};

struct Ellipse {
    double cx = 0;
    double cy = 0;
    double rx = 0;
    double ry = 0;

    Box Bounds() const { return {cx - rx, cy - ry, cx + rx, cy + ry}; }
    bool Contains(double x, double y) const {
        const double dx = (x - cx) / rx;
        const double dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    }
};

// An axis-aligned rectangle, its corners rounded where `radius` is above 0.
struct Rect {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    double radius = 0;

    Box Bounds() const { return {x0, y0, x1, y1}; }
    bool Contains(double x, double y) const {
        if (!(x0 <= x && x <= x1 && y0 <= y && y <= y1))
            return false;
        const double r = radius;
        if (r <= 0)
            return true;
        const double nx = std::min(std::max(x, x0 + r), x1 - r);
        const double ny = std::min(std::max(y, y0 + r), y1 - r);
        return (x - nx) * (x - nx) + (y - ny) * (y - ny) <= r * r;
    }
    // The rectangle `d` inside this one on every side, its corners as round as they still can be.
    Rect Inset(double d) const { return {x0 + d, y0 + d, x1 - d, y1 - d, std::max(0.0, radius - d)}; }
};

// Inside by the even-odd rule: a ray to the left crosses the outline an odd number of times.
struct Polygon {
    std::vector<Point> points;

    Box Bounds() const {
        Box box = {points[0].x, points[0].y, points[0].x, points[0].y};
        for (const Point& p : points)
            box = Enclosing(box, {p.x, p.y, p.x, p.y});
        return box;
    }
    bool Contains(double x, double y) const {
        bool inside = false;
        std::size_t j = points.size() - 1;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double xi = points[i].x, yi = points[i].y;
            const double xj = points[j].x, yj = points[j].y;
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                inside = !inside;
            j = i;
        }
        return inside;
    }
};

// A thick line from p to q with round ends: the points within r of the segment.
struct Capsule {
    Point p;
    Point q;
    double r = 0;

    Box Bounds() const {
        return {std::min(p.x, q.x) - r, std::min(p.y, q.y) - r, std::max(p.x, q.x) + r, std::max(p.y, q.y) + r};
    }
    bool Contains(double x, double y) const {
        const double dx = q.x - p.x;
        const double dy = q.y - p.y;
        const double length2 = dx * dx + dy * dy;
        const double t = length2 == 0 ? 0.0 : std::max(0.0, std::min(1.0, ((x - p.x) * dx + (y - p.y) * dy) / length2));
        const double ex = p.x + t * dx - x;
        const double ey = p.y + t * dy - y;
        return ex * ex + ey * ey <= r * r;
    }
};

// Shapes of different kinds together.
template <typename... Shapes>
struct Union {
    std::tuple<Shapes...> shapes;

    explicit Union(Shapes... parts) : shapes(std::move(parts)...) {}
    Box Bounds() const {
        return std::apply(
            [](const auto& first, const auto&... rest) {
                Box box = first.Bounds();
                ((box = Enclosing(box, rest.Bounds())), ...);
                return box;
            },
            shapes);
    }
    bool Contains(double x, double y) const {
        return std::apply([&](const auto&... part) { return (part.Contains(x, y) || ...); }, shapes);
    }
};

// Any number of shapes of one kind together (at least one).
template <typename Shape>
struct UnionOf {
    std::vector<Shape> shapes;

    Box Bounds() const {
        Box box = shapes[0].Bounds();
        for (const Shape& shape : shapes)
            box = Enclosing(box, shape.Bounds());
        return box;
    }
    bool Contains(double x, double y) const {
        return std::any_of(shapes.begin(), shapes.end(), [&](const Shape& shape) { return shape.Contains(x, y); });
    }
};

// `shape` with `cut` taken out of it.
template <typename Shape, typename Cut>
struct Minus {
    Shape shape;
    Cut cut;

    Box Bounds() const { return shape.Bounds(); }
    bool Contains(double x, double y) const { return shape.Contains(x, y) && !cut.Contains(x, y); }
};

// The line through `points`, `r` thick on each side, with round joints and ends.
UnionOf<Capsule> Polyline(const std::vector<Point>& points, double r);

// The polygon grown outwards by `r`, which rounds its corners.
Union<Polygon, UnionOf<Capsule>> RoundedPolygon(const std::vector<Point>& points, double r);

// A convex polygon (in either winding) with every edge moved inwards by `d`.
std::vector<Point> ShrinkConvex(const std::vector<Point>& points, double d);

}  // namespace tarvik::drawing
