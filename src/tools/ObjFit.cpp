/*
 * Fits imported models into the object format's limits. fitToSize scales and centres the points.
 * arrange turns the meshes into one simple body, or into at most maxSubObjects compound children:
 * one per mesh first, then consecutive meshes grouped, then cuts through space. arrangeSimplified
 * merges points on a grid and searches for the finest grid that arranges. BodyCollector is shared
 * by all of these: it copies points and edges from the model's single point list into a body with
 * its own compact numbering, and drops repeated edges.
 */
#include "tools/ObjFit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace {

constexpr std::size_t maxChildren = static_cast<std::size_t>(maxSubObjects);
// The grid arrangeSimplified tries first, with 1024 cells across the largest extent.
constexpr int finestClustering = 1024;

// Gathers bodies from parts of a larger point list, numbering their points afresh.
class BodyCollector {
  public:
    // localIndex maps each model point to its index in the current body, or -1 while the point is
    // not in it, with one slot per model point.
    explicit BodyCollector(const std::vector<Point3d>& points)
        : points(points), localIndex(points.size(), -1) {}

    // A point is added once per body, in order of first use, and recorded in used so that take can
    // reset just those slots.
    void addPoint(int point) {
        if (localIndex[point] < 0) {
            localIndex[point] = static_cast<int>(body.points.size());
            body.points.push_back(points[point]);
            used.push_back(point);
        }
    }
    void addEdge(Edge edge) {
        addPoint(edge.from);
        addPoint(edge.to);
        // An edge and its reverse count once, because minmax turns (5,2) and (2,5) into the same
        // key (2,5); the endpoints are added either way.
        if (seen.insert(std::minmax(edge.from, edge.to)).second) {
            body.lines.push_back({localIndex[edge.from], localIndex[edge.to]});
        }
    }
    void addMesh(const MeshPart& mesh) {
        for (const int point : mesh.points) {
            addPoint(point);
        }
        for (const Edge& edge : mesh.edges) {
            addEdge(edge);
        }
    }
    // The body so far; the collector starts again empty.
    WireFrame take() {
        // Resets only the slots that were used, so taking a body costs its own size rather than
        // the model's point count.
        for (const int point : used) {
            localIndex[point] = -1;
        }
        used.clear();
        seen.clear();
        return std::exchange(body, WireFrame{});
    }

  private:
    const std::vector<Point3d>& points;
    std::vector<int> localIndex;
    std::vector<int> used;
    std::set<std::pair<int, int>> seen;
    WireFrame body;
};

bool fitsMesh(const MeshPart& mesh) {
    return fitsOneBody(mesh.points.size(), mesh.edges.size());
}

// Consecutive meshes share a child while they fit together, so the children follow the
// model's own order.
std::optional<std::vector<WireFrame>> groupMeshes(const Model& model) {
    // Each round re-adds the whole group plus the new mesh and tests the result, because shared
    // points make the total smaller than the sum of the parts; a mesh that breaks the fit starts
    // the next group.
    BodyCollector collector(model.points);
    std::vector<WireFrame> bodies;
    std::vector<const MeshPart*> group;
    const auto closeGroup = [&] {
        for (const MeshPart* mesh : group) {
            collector.addMesh(*mesh);
        }
        bodies.push_back(collector.take());
        group.clear();
    };
    for (const MeshPart& mesh : model.meshes) {
        group.push_back(&mesh);
        for (const MeshPart* member : group) {
            collector.addMesh(*member);
        }
        // take both gives the trial body for measuring and clears the collector for the next
        // round.
        const bool fits = fitsOneBody(collector.take());
        if (!fits) {
            // Every mesh fits alone, which splitAlongMeshes checks before calling here, so the
            // group closed here is never empty.
            group.pop_back();
            closeGroup();
            group.push_back(&mesh);
        }
    }
    if (!group.empty()) {
        closeGroup();
    }
    // Grouping can still need more children than allowed; the caller then goes on to cut by space.
    if (bodies.size() > maxChildren) {
        return std::nullopt;
    }
    return bodies;
}

std::optional<std::vector<WireFrame>> splitAlongMeshes(const Model& model) {
    // A mesh too large for one body cannot be placed along mesh lines at all.
    if (!std::all_of(model.meshes.begin(), model.meshes.end(), fitsMesh)) {
        return std::nullopt;
    }
    // Up to maxChildren meshes become one child each; more meshes than that are grouped.
    if (model.meshes.size() > maxChildren) {
        return groupMeshes(model);
    }
    BodyCollector collector(model.points);
    std::vector<WireFrame> bodies;
    for (const MeshPart& mesh : model.meshes) {
        collector.addMesh(mesh);
        bodies.push_back(collector.take());
    }
    return bodies;
}

// What a cut by space distributes: an edge, placed at its midpoint, or a point on no edge.
struct SpaceItem {
    Point3d place;
    Edge edge;
    // false for a lone point, whose index is kept in edge.from as well as edge.to.
    bool isEdge = true;
};

std::vector<SpaceItem> spaceItems(const WireFrame& whole) {
    std::vector<SpaceItem> items;
    std::vector<bool> onEdge(whole.points.size(), false);
    for (const Edge& edge : whole.lines) {
        const Point3d a = whole.points[edge.from];
        const Point3d b = whole.points[edge.to];
        // The midpoint decides which cell gets an edge, so each edge lands in exactly one child,
        // which takes both of its endpoints; a point may therefore be copied into two children.
        items.push_back({{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}, edge, true});
        onEdge[edge.from] = true;
        onEdge[edge.to] = true;
    }
    for (std::size_t i = 0; i < whole.points.size(); ++i) {
        if (!onEdge[i]) {
            const int point = static_cast<int>(i);
            items.push_back({whole.points[i], {point, point}, false});
        }
    }
    return items;
}

WireFrame bodyOf(const std::vector<SpaceItem>& items, BodyCollector& collector) {
    for (const SpaceItem& item : items) {
        if (item.isEdge) {
            collector.addEdge(item.edge);
        } else {
            collector.addPoint(item.edge.from);
        }
    }
    return collector.take();
}

// Cuts the items at a quantile of their places along the widest axis into about `parts` cells,
// cutting again any cell that still does not fit a body; gives up as soon as more cells than
// children would be needed.
void cutBySpace(std::vector<SpaceItem> items, std::size_t parts, BodyCollector& collector,
                std::vector<WireFrame>& bodies) {
    // Stops once more bodies than children exist; splitBySpace then sees the excess and returns
    // nullopt.
    if (bodies.size() > maxChildren) {
        return;
    }
    WireFrame body = bodyOf(items, collector);
    if (fitsOneBody(body)) {
        bodies.push_back(std::move(body));
        return;
    }
    // At least two parts, so a cell that does not fit is always split, even when parts was 1.
    parts = std::max<std::size_t>(parts, 2);
    const std::size_t lowerParts = parts / 2;
    // The lower side gets a share of the items in proportion to its parts, clamped so that neither
    // side is empty: 10 items and 5 parts give lowerParts 2 and lowerCount 10 * 2 / 5 = 4.
    const std::size_t lowerCount =
        std::clamp<std::size_t>(items.size() * lowerParts / parts, 1, items.size() - 1);
    Bounds bounds;
    for (const SpaceItem& item : items) {
        bounds.include(item.place);
    }
    const int axis = bounds.longestAxis();
    const auto middle = items.begin() + static_cast<std::ptrdiff_t>(lowerCount);
    // nth_element puts the lowerCount smallest items along the axis before middle without sorting
    // them fully.
    std::nth_element(items.begin(), middle, items.end(),
                     [axis](const SpaceItem& a, const SpaceItem& b) {
                         return coordinate(a.place, axis) < coordinate(b.place, axis);
                     });
    std::vector<SpaceItem> upper(middle, items.end());
    items.erase(middle, items.end());
    // The lower cell is cut first, so the children come out in order along each cut.
    cutBySpace(std::move(items), lowerParts, collector, bodies);
    cutBySpace(std::move(upper), parts - lowerParts, collector, bodies);
}

std::optional<std::vector<WireFrame>> splitBySpace(const WireFrame& whole) {
    BodyCollector collector(whole.points);
    std::vector<WireFrame> bodies;
    const std::size_t largestCount = std::max(whole.points.size(), whole.lines.size());
    // Starts from the fewest parts the counts allow, the larger count over maxBodyCount rounded
    // up: 600 lines over a limit of 255 give (600 + 254) / 255 = 3.
    cutBySpace(spaceItems(whole), (largestCount + maxBodyCount - 1) / maxBodyCount, collector,
               bodies);
    if (bodies.size() > maxChildren) {
        return std::nullopt;
    }
    return bodies;
}

std::string childCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " child" : " children");
}

Arrangement compound(std::vector<WireFrame> bodies, const std::string& how) {
    const std::size_t count = bodies.size();
    return {{ObjectKind::compound, std::move(bodies)},
            "a compound object of " + childCount(count) + ", " + how};
}

std::optional<Arrangement> arrangeCompound(const Model& model) {
    if (std::optional<std::vector<WireFrame>> bodies = splitAlongMeshes(model)) {
        // Equal counts mean that no meshes were grouped.
        const bool onePerMesh = bodies->size() == model.meshes.size();
        return compound(std::move(*bodies), onePerMesh ? "one per mesh" : "meshes grouped");
    }
    if (std::optional<std::vector<WireFrame>> bodies = splitBySpace(wholeWireFrame(model))) {
        return compound(std::move(*bodies), "cut by space");
    }
    return std::nullopt;
}

// The cell of a point along one axis, within 0 ... cellsAcross - 1.
long cellIndex(Real value, Real low, Real cellSize, int cellsAcross) {
    // floor and then clamp, so a point exactly on the high edge goes into the last cell: an extent
    // of 100 in 4 cells gives 25-unit cells, and the value 100 lands in cell 3, not 4.
    const long index = static_cast<long>(std::floor((value - low) / cellSize));
    return std::clamp(index, 0L, static_cast<long>(cellsAcross - 1));
}

MeshPart remapMesh(const MeshPart& mesh, const std::vector<int>& newIndex) {
    MeshPart remapped;
    std::set<int> usedPoints;
    for (const int point : mesh.points) {
        // Several points of a mesh may merge into one cluster, which is listed only once.
        if (usedPoints.insert(newIndex[point]).second) {
            remapped.points.push_back(newIndex[point]);
        }
    }
    std::set<std::pair<int, int>> seen;
    for (const Edge& edge : mesh.edges) {
        const Edge moved{newIndex[edge.from], newIndex[edge.to]};
        // Edges whose two ends merged into one cluster vanish, as do edges that now repeat
        // another.
        if (moved.from != moved.to && seen.insert(std::minmax(moved.from, moved.to)).second) {
            remapped.edges.push_back(moved);
        }
    }
    return remapped;
}

} // namespace

void fitToSize(Model& model, Real size, Point3d centre) {
    Bounds bounds;
    for (const Point3d& point : model.points) {
        bounds.include(point);
    }
    const Point3d middle = bounds.centre();
    const Real extent = bounds.largestExtent();
    // A zero or non-numeric extent leaves the factor at 1, so such a model is only moved to the
    // centre.
    const Real factor = extent > 0 ? size / extent : 1;
    for (Point3d& point : model.points) {
        // A box from 0 to 200 fitted to size 400 around centre 0 gets factor 2, and the point 200
        // moves to (200 - 100) * 2 = 200.
        point = {centre.x + (point.x - middle.x) * factor, centre.y + (point.y - middle.y) * factor,
                 centre.z + (point.z - middle.z) * factor};
    }
}

// All meshes go into one body, with shared points and repeated edges counted once.
WireFrame wholeWireFrame(const Model& model) {
    BodyCollector collector(model.points);
    for (const MeshPart& mesh : model.meshes) {
        collector.addMesh(mesh);
    }
    return collector.take();
}

std::optional<Arrangement> arrange(const Model& model, ObjectKind kind) {
    if (kind == ObjectKind::compound) {
        return arrangeCompound(model);
    }
    WireFrame whole = wholeWireFrame(model);
    // A simple object is all or nothing: one body that fits, with no splitting.
    if (!fitsOneBody(whole)) {
        return std::nullopt;
    }
    return Arrangement{{ObjectKind::simple, {std::move(whole)}}, "a simple object"};
}

Model clusterPoints(const Model& model, int cellsAcross) {
    Bounds bounds;
    for (const Point3d& point : model.points) {
        bounds.include(point);
    }
    // Cells are cubes sized by the largest extent, so an extent of 512 with 1024 cells across
    // gives 0.5-unit cells on every axis.
    const Real cellSize = bounds.largestExtent() / cellsAcross;
    // A zero or non-numeric cell size returns the model unchanged.
    if (!(cellSize > 0)) {
        return model;
    }
    const Point3d low = bounds.low();
    std::map<std::tuple<long, long, long>, int> cells;
    std::vector<int> newIndex;
    std::vector<Point3d> sums;
    std::vector<int> members;
    for (const Point3d& point : model.points) {
        const auto cell = std::make_tuple(cellIndex(point.x, low.x, cellSize, cellsAcross),
                                          cellIndex(point.y, low.y, cellSize, cellsAcross),
                                          cellIndex(point.z, low.z, cellSize, cellsAcross));
        // Cells get indices in order of first appearance, and each point's cluster index is
        // appended to newIndex in the order of model.points.
        const auto [found, added] = cells.try_emplace(cell, static_cast<int>(sums.size()));
        if (added) {
            sums.push_back(zeroPoint);
            members.push_back(0);
        }
        Point3d& sum = sums[found->second];
        sum = {sum.x + point.x, sum.y + point.y, sum.z + point.z};
        ++members[found->second];
        newIndex.push_back(found->second);
    }
    Model clustered;
    for (std::size_t i = 0; i < sums.size(); ++i) {
        // Each cluster's point is the mean of its members.
        clustered.points.push_back(
            {sums[i].x / members[i], sums[i].y / members[i], sums[i].z / members[i]});
    }
    for (const MeshPart& mesh : model.meshes) {
        clustered.meshes.push_back(remapMesh(mesh, newIndex));
    }
    return clustered;
}

Arrangement arrangeSimplified(const Model& model, ObjectKind kind) {
    // The finest grid keeps the most detail; if it arranges, no search is needed.
    if (std::optional<Arrangement> finest = arrange(clusterPoints(model, finestClustering), kind)) {
        return *finest;
    }
    // Bisects between fits = 1 and tooFine = 1024, keeping the finest arrangement found so far: if
    // 512 fails and then 256 arranges, the next trial is (256 + 512) / 2 = 384.
    int fits = 1;
    int tooFine = finestClustering;
    std::optional<Arrangement> best = arrange(clusterPoints(model, fits), kind);
    while (tooFine - fits > 1) {
        const int middle = (fits + tooFine) / 2;
        if (std::optional<Arrangement> trial = arrange(clusterPoints(model, middle), kind)) {
            fits = middle;
            best = std::move(trial);
        } else {
            tooFine = middle;
        }
    }
    return *best;
}
