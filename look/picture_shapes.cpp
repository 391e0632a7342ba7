#include "look/picture_shapes.h"

#include <cmath>

namespace tarvik::drawing {

UnionOf<Capsule> Polyline(const std::vector<Point>& points, double r) {
    UnionOf<Capsule> line;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        line.shapes.push_back({points[i], points[i + 1], r});
    return line;
}

Union<Polygon, UnionOf<Capsule>> RoundedPolygon(const std::vector<Point>& points, double r) {
    std::vector<Point> closed = points;
    closed.push_back(points[0]);
    return Union<Polygon, UnionOf<Capsule>>(Polygon{points}, Polyline(closed, r));
}

std::vector<Point> ShrinkConvex(const std::vector<Point>& points, double d) {
    const std::size_t n = points.size();
    double area2 = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % n];
        area2 += a.x * b.y - b.x * a.y;
    }
    const double sign = area2 > 0 ? 1.0 : -1.0;
    // Each edge as a point moved inwards and its direction.
    struct Line {
        Point at;
        Point along;
    };
    std::vector<Line> lines;
    for (std::size_t i = 0; i < n; ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % n];
        // As the script's math.hypot gives it: these edges' squares sum exactly, and both roots are rounded
        // correctly.
        const double length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
        const double nx = -(b.y - a.y) / length * sign;
        const double ny = (b.x - a.x) / length * sign;
        lines.push_back({{a.x + nx * d, a.y + ny * d}, {b.x - a.x, b.y - a.y}});
    }
    // Each corner where an edge meets the one before it.
    std::vector<Point> result;
    for (std::size_t i = 0; i < n; ++i) {
        const Line& before = lines[(i + n - 1) % n];
        const Line& edge = lines[i];
        const Point p = before.at, r = before.along, q = edge.at, s = edge.along;
        const double cross = r.x * s.y - r.y * s.x;
        const double t = ((q.x - p.x) * s.y - (q.y - p.y) * s.x) / cross;
        result.push_back({p.x + t * r.x, p.y + t * r.y});
    }
    return result;
}

}  // namespace tarvik::drawing
