#include "support/ObjectFiles.h"

#include "objects3d/CompoundObject.h"

#include <stdexcept>
#include <vector>

namespace {

// Fills the lists as a read leaves them: element 0 is a placeholder, so number i is element i.
void setBody(WireObject& object, const std::vector<Point3d>& points,
             const std::vector<Line3d>& lines) {
    object.points.assign(1, Point3d{});
    object.points.insert(object.points.end(), points.begin(), points.end());
    object.lines.assign(1, Line3d{});
    object.lines.insert(object.lines.end(), lines.begin(), lines.end());
    object.pointCount = static_cast<int16_t>(points.size());
    object.lineCount = static_cast<int16_t>(lines.size());
}

void save(Object3d& object) {
    if (object.save() != 0) {
        throw std::runtime_error("cannot save the object file " + object.name);
    }
}

std::unique_ptr<WireObject> segment(const std::string& name, Point3d from, Point3d to) {
    auto object = std::make_unique<WireObject>(name);
    setBody(*object, {from, to}, {{1, 2}});
    return object;
}

} // namespace

std::string real48Values(const std::vector<Real>& values) {
    std::string bytes;
    for (const Real value : values) {
        const Real48 encoded = encodeReal48(value);
        bytes.append(encoded.begin(), encoded.end());
    }
    return bytes;
}

void writeSegment(const std::string& path, Point3d from, Point3d to) {
    save(*segment(path, from, to));
}

void writeCube(const std::string& path, Real halfSide) {
    std::vector<Point3d> corners;
    for (const Real x : {-halfSide, halfSide}) {
        for (const Real y : {-halfSide, halfSide}) {
            for (const Real z : {-halfSide, halfSide}) {
                corners.push_back({x, y, z});
            }
        }
    }
    // Corner i + 1 stands at the i-th combination of the signs: z changes fastest, then y,
    // then x. Edges join corners that differ along one axis only.
    const std::vector<Line3d> edges{{1, 2}, {1, 3}, {1, 5}, {2, 4}, {2, 6}, {3, 4},
                                    {3, 7}, {4, 8}, {5, 6}, {5, 7}, {6, 8}, {7, 8}};
    WireObject cube(path);
    setBody(cube, corners, edges);
    save(cube);
}

void writeTwoChildCompound(const std::string& path, Real length, Point3d firstChildShift) {
    const Point3d& shift = firstChildShift;
    CompoundObject compound(path);
    compound.children[0] = segment("first", shift, {shift.x, shift.y + length, shift.z});
    compound.children[1] = segment("second", {0, 0, 0}, {length, 0, 0});
    compound.childCount = 2;
    save(compound);
}
