/*
 * Builds ready-made wire frames from a table of shapes. makeShape looks up the name, fills in a
 * default side count and checks the option minima. It then uses the shape's counts function to
 * refuse a resolution over maxBodyCount before anything is built. The build function lays the
 * shape out in its own small units, and place scales and moves it. ShapeBuilder numbers points in
 * the order they are added, which builders rely on when they compute indices from a ring's first
 * point. Each counts function has to match what its build produces, or the limit check means
 * nothing.
 */
#include "tools/ObjShapes.h"

#include "tools/ToolErrors.h"

#include <cmath>
#include <numbers>

namespace {

constexpr Real fullTurn = 2 * std::numbers::pi;

// Kept in long so products such as segments times sides are computed without int overflow before
// the limit check.
struct Counts {
    long points = 0;
    long lines = 0;
};

// Adds points and lines by their numbers within the shape being built.
class ShapeBuilder {
  public:
    int point(Real x, Real y, Real z) {
        body.points.push_back({x, y, z});
        return static_cast<int>(body.points.size()) - 1;
    }
    // The point at that place if the shape has one already, else a new one.
    int sharedPoint(Real x, Real y, Real z) {
        // Linear search with exact equality. It suits the grid, whose repeated corners are built
        // from exactly equal values.
        for (std::size_t i = 0; i < body.points.size(); ++i) {
            const Point3d& known = body.points[i];
            if (known.x == x && known.y == y && known.z == z) {
                return static_cast<int>(i);
            }
        }
        return point(x, y, z);
    }
    void line(int from, int to) { body.lines.push_back({from, to}); }
    // A closed ring of `count` points around the z axis at height z, starting at `startAngle`.
    int ring(int count, Real radius, Real z, Real startAngle = 0) {
        const int first = static_cast<int>(body.points.size());
        for (int i = 0; i < count; ++i) {
            // Points go counterclockwise from startAngle, and the closing line joins the last
            // point to the first.
            const Real angle = startAngle + fullTurn * i / count;
            point(radius * std::cos(angle), radius * std::sin(angle), z);
        }
        for (int i = 0; i < count; ++i) {
            line(first + i, first + (i + 1) % count);
        }
        return first;
    }
    WireFrame take() { return std::move(body); }

  private:
    WireFrame body;
};

WireFrame cube(const ShapeOptions&) {
    ShapeBuilder shape;
    // Radius √2 at a start of 45° puts the corners near (±1, ±1). tidy later absorbs the rounding
    // error of the cosine.
    const int bottom = shape.ring(4, std::sqrt(2.0), -1, fullTurn / 8);
    const int top = shape.ring(4, std::sqrt(2.0), 1, fullTurn / 8);
    for (int i = 0; i < 4; ++i) {
        shape.line(bottom + i, top + i);
    }
    return shape.take();
}

WireFrame tetrahedron(const ShapeOptions&) {
    ShapeBuilder shape;
    // Four alternating corners of the cube; every pair is joined, which gives 6 lines.
    const int corners[] = {shape.point(1, 1, 1), shape.point(1, -1, -1), shape.point(-1, 1, -1),
                           shape.point(-1, -1, 1)};
    for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j) {
            shape.line(corners[i], corners[j]);
        }
    }
    return shape.take();
}

WireFrame octahedron(const ShapeOptions&) {
    ShapeBuilder shape;
    const int waist = shape.ring(4, 1, 0);
    const int top = shape.point(0, 0, 1);
    const int bottom = shape.point(0, 0, -1);
    for (int i = 0; i < 4; ++i) {
        shape.line(waist + i, top);
        shape.line(waist + i, bottom);
    }
    return shape.take();
}

// The base's first corner sits half a side's angle round, so a square base has its edges along
// the axes.
WireFrame pyramid(const ShapeOptions& options) {
    ShapeBuilder shape;
    // Starting at π/sides: with 4 sides the first corner is at 45°, so the base's edges run
    // parallel to the axes.
    const int base = shape.ring(options.sides, 1, -1, fullTurn / (2 * options.sides));
    const int apex = shape.point(0, 0, 1);
    for (int i = 0; i < options.sides; ++i) {
        shape.line(base + i, apex);
    }
    return shape.take();
}

WireFrame prism(const ShapeOptions& options) {
    ShapeBuilder shape;
    const Real start = fullTurn / (2 * options.sides);
    const int bottom = shape.ring(options.sides, 1, -1, start);
    const int top = shape.ring(options.sides, 1, 1, start);
    for (int i = 0; i < options.sides; ++i) {
        shape.line(bottom + i, top + i);
    }
    return shape.take();
}

// Circles of latitude between the poles, joined by meridians.
WireFrame sphere(const ShapeOptions& options) {
    ShapeBuilder shape;
    const int north = shape.point(0, 0, 1);
    std::vector<int> circles;
    // k runs from 1 to rings-1, so the poles are not rings. For example, rings 6 and segments 12
    // give 5 circles, 62 points and 132 lines.
    for (int k = 1; k < options.rings; ++k) {
        const Real polar = std::numbers::pi * k / options.rings;
        circles.push_back(shape.ring(options.segments, std::sin(polar), std::cos(polar)));
    }
    const int south = shape.point(0, 0, -1);
    for (int j = 0; j < options.segments; ++j) {
        int previous = north;
        for (const int circle : circles) {
            // Each meridian runs north pole, circle by circle, to the south pole, which is rings
            // edges per meridian.
            shape.line(previous, circle + j);
            previous = circle + j;
        }
        shape.line(previous, south);
    }
    return shape.take();
}

// Circles around the tube, joined by circles around the z axis; the tube's radius is a third of
// the ring's.
WireFrame torus(const ShapeOptions& options) {
    ShapeBuilder shape;
    const int around = options.segments;
    const int tube = options.sides;
    for (int i = 0; i < around; ++i) {
        const Real angle = fullTurn * i / around;
        for (int j = 0; j < tube; ++j) {
            const Real tubeAngle = fullTurn * j / tube;
            // A ring radius of 3 and a tube radius of 1; point (i, j) gets index i*tube + j, which
            // the line loop below relies on.
            const Real radius = 3 + std::cos(tubeAngle);
            shape.point(radius * std::cos(angle), radius * std::sin(angle), std::sin(tubeAngle));
        }
    }
    for (int i = 0; i < around; ++i) {
        for (int j = 0; j < tube; ++j) {
            // Each point links to the next point around its own tube and to the same tube position
            // in the next tube circle, both wrapping. That makes 2*segments*sides lines.
            shape.line(i * tube + j, i * tube + (j + 1) % tube);
            shape.line(i * tube + j, ((i + 1) % around) * tube + j);
        }
    }
    return shape.take();
}

// A flat square in the x-y plane, drawn as lines running edge to edge; the border lines share
// their corners.
WireFrame grid(const ShapeOptions& options) {
    ShapeBuilder shape;
    for (int k = 0; k <= options.cells; ++k) {
        const Real along = -1 + 2.0 * k / options.cells;
        // k=0 and k=cells produce exactly -1 and 1, so corners repeat exactly and are shared. The
        // grid therefore has 4*cells points; with one cell, 4 points and 4 lines.
        shape.line(shape.sharedPoint(along, -1, 0), shape.sharedPoint(along, 1, 0));
        shape.line(shape.sharedPoint(-1, along, 0), shape.sharedPoint(1, along, 0));
    }
    return shape.take();
}

// Three unit axes from the origin, each with an arrow head at its positive end.
WireFrame axes(const ShapeOptions&) {
    ShapeBuilder shape;
    const int origin = shape.point(0, 0, 0);
    const Point3d tips[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // The x axis is barbed along y, and the y and z axes along x, at 0.9 of the tip's length. That
    // gives 10 points and 9 lines.
    const Point3d barbs[] = {{0, 0.05, 0}, {0.05, 0, 0}, {0.05, 0, 0}};
    for (int axis = 0; axis < 3; ++axis) {
        const Point3d tip = tips[axis];
        const Point3d barb = barbs[axis];
        const Point3d back{tip.x * 0.9, tip.y * 0.9, tip.z * 0.9};
        const int end = shape.point(tip.x, tip.y, tip.z);
        shape.line(origin, end);
        shape.line(end, shape.point(back.x + barb.x, back.y + barb.y, back.z + barb.z));
        shape.line(end, shape.point(back.x - barb.x, back.y - barb.y, back.z - barb.z));
    }
    return shape.take();
}

struct Shape {
    const char* name;
    Counts (*counts)(const ShapeOptions&);
    WireFrame (*build)(const ShapeOptions&);
    // 0 marks a shape that does not use sides. makeShape then allows any non-negative value there
    // and keeps it, instead of requiring at least 3.
    int defaultSides = 0;
};

const std::vector<Shape>& shapes() {
    static const std::vector<Shape> table = {
        {"cube",
         [](const ShapeOptions&) {
             return Counts{8, 12};
         },
         cube},
        {"tetrahedron",
         [](const ShapeOptions&) {
             return Counts{4, 6};
         },
         tetrahedron},
        {"octahedron",
         [](const ShapeOptions&) {
             return Counts{6, 12};
         },
         octahedron},
        {"pyramid",
         [](const ShapeOptions& o) {
             // Base ring points plus the apex; ring lines plus one line per corner to the apex.
             return Counts{o.sides + 1L, 2L * o.sides};
         },
         pyramid, 4},
        {"prism",
         [](const ShapeOptions& o) {
             return Counts{2L * o.sides, 3L * o.sides};
         },
         prism, 6},
        {"sphere",
         [](const ShapeOptions& o) {
             // Must agree with sphere(): segments points on each of rings-1 circles plus two
             // poles; circle lines plus rings edges on each meridian.
             return Counts{long{o.segments} * (o.rings - 1) + 2,
                           long{o.segments} * (2L * o.rings - 1)};
         },
         sphere},
        {"torus",
         [](const ShapeOptions& o) {
             return Counts{long{o.segments} * o.sides, 2L * o.segments * o.sides};
         },
         torus, 8},
        {"grid",
         [](const ShapeOptions& o) {
             return Counts{4L * o.cells, 2L * (o.cells + 1)};
         },
         grid},
        {"axes",
         [](const ShapeOptions&) {
             return Counts{10, 9};
         },
         axes},
    };
    return table;
}

const Shape& findShape(const std::string& name) {
    for (const Shape& shape : shapes()) {
        if (name == shape.name) {
            return shape;
        }
    }
    // The refusal lists every known name, in table order.
    std::string known;
    for (const std::string& shapeName : shapeNames()) {
        known += (known.empty() ? "" : ", ") + shapeName;
    }
    throw UsageProblem("no shape '" + name + "': choose one of " + known);
}

void requireAtLeast(const char* option, int value, int least, const std::string& shape) {
    if (value < least) {
        throw UsageProblem(shape + ": " + option + " " + std::to_string(value) +
                           " is too few, the least is " + std::to_string(least));
    }
}

// A grid of 1/1024 unit keeps the numbers in a dump short; the picture cannot show the change.
Real tidy(Real value) {
    // For example, 1.0003 becomes round(1024.307)/1024 = 1.
    return std::round(value * 1024) / 1024;
}

// Scales the unit-sized shape so its box's largest extent is `size`, with the box's centre at
// `centre`. Axes have no box to speak of: they grow from the centre.
void place(WireFrame& body, const ShapeOptions& options, bool fromOrigin) {
    Bounds bounds;
    bounds.include(body);
    const Point3d middle = fromOrigin ? zeroPoint : bounds.centre();
    // For example, a cube spans 2 units, so size 400 gives factor 200 and corners at ±200 around
    // the centre. For axes the factor is size itself, so each axis is size long from the centre.
    const Real factor = options.size / (fromOrigin ? 1 : bounds.largestExtent());
    for (Point3d& point : body.points) {
        point = {tidy(options.centre.x + (point.x - middle.x) * factor),
                 tidy(options.centre.y + (point.y - middle.y) * factor),
                 tidy(options.centre.z + (point.z - middle.z) * factor)};
    }
}

} // namespace

std::vector<std::string> shapeNames() {
    std::vector<std::string> names;
    for (const Shape& shape : shapes()) {
        names.push_back(shape.name);
    }
    return names;
}

WireFrame makeShape(const ShapeOptions& asked) {
    const Shape& shape = findShape(asked.shape);
    ShapeOptions options = asked;
    // A side count of 0 asks for the shape's own default; the torus uses 8 steps around its tube.
    if (options.sides == 0) {
        options.sides = shape.defaultSides;
    }
    // Every option is checked whatever the shape uses, so a bad --rings is refused even for a
    // cube.
    requireAtLeast("--segments", options.segments, 3, options.shape);
    requireAtLeast("--rings", options.rings, 2, options.shape);
    requireAtLeast("--sides", options.sides, shape.defaultSides == 0 ? 0 : 3, options.shape);
    requireAtLeast("--cells", options.cells, 1, options.shape);
    // Counted before building, so an oversized request is refused without building the body.
    const Counts counts = shape.counts(options);
    if (counts.points > static_cast<long>(maxBodyCount) ||
        counts.lines > static_cast<long>(maxBodyCount)) {
        throw UsageProblem(options.shape + " with these options needs " +
                           std::to_string(counts.points) + " points and " +
                           std::to_string(counts.lines) + " lines, but an object holds at most " +
                           std::to_string(maxBodyCount) + " of each");
    }
    WireFrame body = shape.build(options);
    place(body, options, options.shape == "axes");
    return body;
}
