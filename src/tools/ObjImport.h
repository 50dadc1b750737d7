// Reading 3D models through the Open Asset Import Library, in any format it knows, as points and
// the edges of the model's polygons and line primitives.
#pragma once

#include "tools/ToolErrors.h"
#include "tools/WireFrame.h"

#include <string>
#include <vector>

struct aiScene;

// One mesh of the model as placed in the scene: the points it uses and its edges, each edge once.
struct MeshPart {
    std::vector<int> points; // indices into Model::points, in order of first use
    std::vector<Edge> edges;
};

// Points at the same position are one point, also across meshes.
struct Model {
    std::vector<Point3d> points;
    std::vector<MeshPart> meshes;
};

// Polygons are not triangulated: a quad gives its four edges. Refuses a model that cannot be
// read, does not fit in memory or holds no points, naming the file.
Model importModel(const std::string& path);

// The model of a scene the library has read, which may come from a hostile file: missing
// meshes, vertices, faces and children are left out; a node graph that reaches a node twice, a
// face that names a vertex its mesh lacks and a vertex at no finite position are refused.
Model modelOfScene(const aiScene& scene, const std::string& path);

// The refusal of a model whose import ran out of memory.
FileProblem tooLargeForMemory(const std::string& path);
