#include "tools/ObjImport.h"

#include "tools/ToolErrors.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace {

// Collects the scene's meshes in the order its node tree places them, each under the product
// of the transformations of the nodes above it.
class ModelBuilder {
  public:
    explicit ModelBuilder(const std::string& path) : path(path) {}

    void addNode(const aiScene& scene, const aiNode& node, const aiMatrix4x4& parent);
    Model take() { return std::move(model); }

  private:
    void addMesh(const aiMesh& mesh, const aiMatrix4x4& transform);
    void addFaceEdges(const aiFace& face, const std::vector<int>& vertexPoints,
                      std::set<std::pair<int, int>>& seen, MeshPart& part) const;
    int pointAt(const aiVector3D& position);

    const std::string& path;
    Model model;
    std::map<std::tuple<Real, Real, Real>, int> pointIndex;
};

void ModelBuilder::addNode(const aiScene& scene, const aiNode& node, const aiMatrix4x4& parent) {
    const aiMatrix4x4 transform = parent * node.mTransformation;
    for (unsigned i = 0; i < node.mNumMeshes; ++i) {
        if (node.mMeshes[i] < scene.mNumMeshes) {
            addMesh(*scene.mMeshes[node.mMeshes[i]], transform);
        }
    }
    for (unsigned i = 0; i < node.mNumChildren; ++i) {
        addNode(scene, *node.mChildren[i], transform);
    }
}

void ModelBuilder::addMesh(const aiMesh& mesh, const aiMatrix4x4& transform) {
    if (mesh.mNumVertices == 0) {
        return;
    }
    MeshPart part;
    std::vector<int> vertexPoints;
    std::set<int> used;
    for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
        const int point = pointAt(transform * mesh.mVertices[i]);
        vertexPoints.push_back(point);
        if (used.insert(point).second) {
            part.points.push_back(point);
        }
    }
    std::set<std::pair<int, int>> seen;
    for (unsigned i = 0; i < mesh.mNumFaces; ++i) {
        addFaceEdges(mesh.mFaces[i], vertexPoints, seen, part);
    }
    model.meshes.push_back(std::move(part));
}

// A two-index face is a line primitive; a polygon is closed from its last corner to its first.
// An edge whose ends became one point is no edge.
void ModelBuilder::addFaceEdges(const aiFace& face, const std::vector<int>& vertexPoints,
                                std::set<std::pair<int, int>>& seen, MeshPart& part) const {
    const unsigned corners = face.mNumIndices;
    const unsigned edges = corners == 2 ? 1 : corners < 2 ? 0 : corners;
    for (unsigned i = 0; i < edges; ++i) {
        const unsigned from = face.mIndices[i];
        const unsigned to = face.mIndices[(i + 1) % corners];
        if (from >= vertexPoints.size() || to >= vertexPoints.size()) {
            throw FileProblem(path + ": a face refers to a vertex that does not exist");
        }
        const int a = vertexPoints[from];
        const int b = vertexPoints[to];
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
    const auto [found, added] = pointIndex.try_emplace(std::make_tuple(point.x, point.y, point.z),
                                                       static_cast<int>(model.points.size()));
    if (added) {
        model.points.push_back(point);
    }
    return found->second;
}

std::string withoutTrailingDot(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '.' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

} // namespace

Model importModel(const std::string& path) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, 0);
    if (scene == nullptr) {
        throw FileProblem(path +
                          ": cannot import: " + withoutTrailingDot(importer.GetErrorString()));
    }
    ModelBuilder builder(path);
    if (scene->mRootNode != nullptr) {
        builder.addNode(*scene, *scene->mRootNode, aiMatrix4x4());
    }
    Model model = builder.take();
    if (model.points.empty()) {
        throw FileProblem(path + ": the model holds no points");
    }
    return model;
}
