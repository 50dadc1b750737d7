#include "support/ObjectFiles.h"

#include "objects3d/CompoundObject.h"

#include <stdexcept>
#include <vector>

namespace {

// Fills the lists as a read leaves them: element 0 is a placeholder, so number i is element i.
void setBody(Obj3d& object, const std::vector<point3d>& points, const std::vector<Line3d>& lines) {
    object.Points.assign(1, point3d{});
    object.Points.insert(object.Points.end(), points.begin(), points.end());
    object.Lines.assign(1, Line3d{});
    object.Lines.insert(object.Lines.end(), lines.begin(), lines.end());
    object.NumOfPoints = static_cast<int16_t>(points.size());
    object.NumOfLines = static_cast<int16_t>(lines.size());
}

void save(BaseObject& object) {
    if (object.save() != 0) {
        throw std::runtime_error("cannot save the object file " + object.Name);
    }
}

std::unique_ptr<Obj3d> segment(const std::string& name, point3d from, point3d to) {
    auto object = std::make_unique<Obj3d>(name);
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

void writeSegment(const std::string& path, point3d from, point3d to) {
    save(*segment(path, from, to));
}

void writeCube(const std::string& path, Real halfSide) {
    std::vector<point3d> corners;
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
    Obj3d cube(path);
    setBody(cube, corners, edges);
    save(cube);
}

void writeTwoChildCompound(const std::string& path, Real length, point3d firstChildShift) {
    const point3d& shift = firstChildShift;
    ComplexObj compound(path);
    compound.childs[0] = segment("first", shift, {shift.x, shift.y + length, shift.z});
    compound.childs[1] = segment("second", {0, 0, 0}, {length, 0, 0});
    compound.numOfChilds = 2;
    save(compound);
}
