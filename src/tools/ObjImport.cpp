/*
 * Turns a scene read by the Open Asset Import Library into a Model of shared points and per-mesh
 * edge lists. importModel reads the file, turns running out of memory into one refusal whether the
 * library reports it as a message or it escapes as bad_alloc, and hands the scene to modelOfScene.
 * ModelBuilder walks the node tree from the root, carrying each node's accumulated transformation.
 * For every mesh it transforms the vertices, merges them into points by exact position, and
 * gathers each face's edges once per mesh. The point map spans all meshes, so meshes that touch
 * share point indices; take() is meant to follow addNodes.
 */
#include "tools/ObjImport.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <cmath>
#include <map>
#include <new>
#include <set>
#include <tuple>
#include <unordered_set>
#include <utility>

namespace {

// Collects the scene's meshes in the order its node tree places them, each under the product
// of the transformations of the nodes above it.
class ModelBuilder {
  public:
    ModelBuilder(const aiScene& scene, const std::string& path) : scene(scene), path(path) {}

    void addNodes(const aiNode& root);
    Model take() { return std::move(model); }

  private:
    void addNodeMeshes(const aiNode& node, const aiMatrix4x4& transform);
    const aiMesh* meshAt(unsigned index) const;
    void addMesh(const aiMesh& mesh, const aiMatrix4x4& transform);
    void addFaceEdges(const aiFace& face, const std::vector<int>& vertexPoints,
                      std::set<std::pair<int, int>>& seen, MeshPart& part) const;
    int pointAt(const aiVector3D& position);

    const aiScene& scene;
    const std::string& path;
    Model model;
    // Exact coordinates to point index. Vertices merge only when all three coordinates compare
    // equal; pointAt rejects non-finite values before lookup, so no NaN key can upset the map's
    // ordering.
    std::map<std::tuple<Real, Real, Real>, int> pointIndex;
};

// Depth first and in child order, as a recursion would go, but on a stack of our own: a file
// may nest nodes deeper than the call stack reaches. A node met again means the graph shares or
// loops, which no format's tree should.
void ModelBuilder::addNodes(const aiNode& root) {
    struct Pending {
        const aiNode* node;
        aiMatrix4x4 parentTransform;
    };
    // The root starts from the identity matrix, which aiMatrix4x4 default-constructs to.
    std::vector<Pending> pending{{&root, aiMatrix4x4()}};
    std::unordered_set<const aiNode*> visited;
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        // The check comes before any of the node's meshes are added, so a shared or looping node
        // is refused before it contributes anything twice.
        if (!visited.insert(next.node).second) {
            throw FileProblem(path + ": the scene's node graph reaches a node twice");
        }
        // The parent's matrix sits on the left, so the node's own transformation acts on a vertex
        // first. For example, a node moved by (1,0,0) under a parent scaled by 2 puts its local
        // origin at (2,0,0).
        const aiMatrix4x4 transform = next.parentTransform * next.node->mTransformation;
        addNodeMeshes(*next.node, transform);
        if (next.node->mChildren == nullptr) {
            continue;
        }
        // Children are pushed last to first so the first child is popped first, matching recursive
        // order; null child pointers are skipped.
        for (unsigned i = next.node->mNumChildren; i-- > 0;) {
            if (const aiNode* child = next.node->mChildren[i]) {
                pending.push_back({child, transform});
            }
        }
    }
}

void ModelBuilder::addNodeMeshes(const aiNode& node, const aiMatrix4x4& transform) {
    if (node.mMeshes == nullptr) {
        return;
    }
    for (unsigned i = 0; i < node.mNumMeshes; ++i) {
        if (const aiMesh* mesh = meshAt(node.mMeshes[i])) {
            addMesh(*mesh, transform);
        }
    }
}

// An out-of-range mesh index yields null, so the caller skips that mesh rather than refusing the
// file.
const aiMesh* ModelBuilder::meshAt(unsigned index) const {
    if (scene.mMeshes == nullptr || index >= scene.mNumMeshes) {
        return nullptr;
    }
    return scene.mMeshes[index];
}

void ModelBuilder::addMesh(const aiMesh& mesh, const aiMatrix4x4& transform) {
    // A mesh with no vertices adds no MeshPart, so Model::meshes can be shorter than the scene's
    // mesh list. A mesh with vertices but no faces still adds a part that has points and no edges.
    if (mesh.mNumVertices == 0 || mesh.mVertices == nullptr) {
        return;
    }
    MeshPart part;
    std::vector<int> vertexPoints;
    // Keeps part.points free of repeats when several vertices of one mesh land on the same
    // position.
    std::set<int> used;
    for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
        const int point = pointAt(transform * mesh.mVertices[i]);
        vertexPoints.push_back(point);
        if (used.insert(point).second) {
            part.points.push_back(point);
        }
    }
    // Per mesh, so an edge that two meshes share is listed in both of their parts.
    std::set<std::pair<int, int>> seen;
    if (mesh.mFaces != nullptr) {
        for (unsigned i = 0; i < mesh.mNumFaces; ++i) {
            addFaceEdges(mesh.mFaces[i], vertexPoints, seen, part);
        }
    }
    model.meshes.push_back(std::move(part));
}

// A two-index face is a line primitive; a polygon is closed from its last corner to its first.
// An edge whose ends became one point is no edge.
void ModelBuilder::addFaceEdges(const aiFace& face, const std::vector<int>& vertexPoints,
                                std::set<std::pair<int, int>>& seen, MeshPart& part) const {
    // Null indices count as zero corners. Two corners give one edge, zero or one give none, and n
    // of three or more give n edges that close the loop. For example, a triangle 0,1,2 gives 0-1,
    // 1-2 and 2-0.
    const unsigned corners = face.mIndices == nullptr ? 0 : face.mNumIndices;
    const unsigned edges = corners == 2 ? 1 : corners < 2 ? 0 : corners;
    for (unsigned i = 0; i < edges; ++i) {
        const unsigned from = face.mIndices[i];
        const unsigned to = face.mIndices[(i + 1) % corners];
        if (from >= vertexPoints.size() || to >= vertexPoints.size()) {
            throw FileProblem(path + ": a face refers to a vertex that does not exist");
        }
        const int a = vertexPoints[from];
        const int b = vertexPoints[to];
        // The minmax key makes a-b and b-a one edge, while the edge keeps the orientation in which
        // it was first met.
        if (a != b && seen.insert(std::minmax(a, b)).second) {
            part.edges.push_back({a, b});
        }
    }
}

int ModelBuilder::pointAt(const aiVector3D& position) {
    const Point3d point{position.x, position.y, position.z};
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) {
        throw FileProblem(path + ": a vertex lies at no finite position");
    }
    // The proposed index is the current point count, taken before push_back, so a new point's
    // index equals its position in model.points.
    const auto [found, added] = pointIndex.try_emplace(std::make_tuple(point.x, point.y, point.z),
                                                       static_cast<int>(model.points.size()));
    if (added) {
        model.points.push_back(point);
    }
    return found->second;
}

std::string withoutTrailingDot(std::string text) {
    // Strips trailing newlines, dots and spaces so the library's message reads cleanly after
    // "cannot import: ".
    while (!text.empty() && (text.back() == '\n' || text.back() == '.' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// The library catches what its readers throw and keeps only the message.
bool ranOutOfMemory(const std::string& importError) {
    // True when the stored message equals the what() text of either standard allocation exception.
    return importError == std::bad_alloc().what() ||
           importError == std::bad_array_new_length().what();
}

} // namespace

FileProblem tooLargeForMemory(const std::string& path) {
    return FileProblem(path + ": the model is too large for memory");
}

Model modelOfScene(const aiScene& scene, const std::string& path) {
    ModelBuilder builder(scene, path);
    if (scene.mRootNode != nullptr) {
        builder.addNodes(*scene.mRootNode);
    }
    Model model = builder.take();
    // Reached when there is no root node or every mesh lacked vertices.
    if (model.points.empty()) {
        throw FileProblem(path + ": the model holds no points");
    }
    return model;
}

Model importModel(const std::string& path) {
    try {
        Assimp::Importer importer;
        // Flags of 0 ask for no post-processing steps.
        const aiScene* scene = importer.ReadFile(path, 0);
        if (scene == nullptr) {
            const std::string error = importer.GetErrorString();
            if (ranOutOfMemory(error)) {
                throw tooLargeForMemory(path);
            }
            throw FileProblem(path + ": cannot import: " + withoutTrailingDot(error));
        }
        return modelOfScene(*scene, path);
    } catch (const std::bad_alloc&) {
        throw tooLargeForMemory(path);
    }
}
