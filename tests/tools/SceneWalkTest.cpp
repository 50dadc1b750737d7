// The walk over a scene the library hands back: readers of broken files leave null pointers,
// counts without arrays, indexes past the end, and node graphs that loop or nest deeper than a
// call stack. Each scene here is built in memory as such a reader might leave it.
#include "tools/ObjImport.h"

#include <assimp/scene.h>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace {

// Owns every node, mesh and array of its scene. Before the library's destructors run it takes
// its arrays back out of them, so that they free nothing and a loop in the graph does no harm.
class SceneBuilder {
  public:
    // The root is the first node, so root() reads nodes.front(), and the destructor's loop clears
    // it like any other node.
    SceneBuilder() {
        nodes.push_back(std::make_unique<aiNode>());
        scene.mRootNode = nodes.front().get();
    }
    // All of this runs before any member is destroyed. Nodes sit in a flat vector and lose their
    // child arrays here, so freeing a chain deepNesting long needs no recursion down it.
    ~SceneBuilder() {
        for (const std::unique_ptr<aiNode>& node : nodes) {
            node->mChildren = nullptr;
            node->mNumChildren = 0;
            node->mMeshes = nullptr;
            node->mNumMeshes = 0;
        }
        for (const std::unique_ptr<aiMesh>& mesh : meshes) {
            mesh->mVertices = nullptr;
            mesh->mFaces = nullptr;
        }
        for (std::vector<aiFace>& faces : faceArrays) {
            for (aiFace& face : faces) {
                face.mIndices = nullptr;
            }
        }
        // The scene member is declared first and so destroyed last, after the nodes and meshes it
        // points to; its root and mesh list are taken back here for that reason.
        scene.mRootNode = nullptr;
        scene.mMeshes = nullptr;
        scene.mNumMeshes = 0;
    }
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    aiScene& get() { return scene; }
    aiNode& root() { return *nodes.front(); }

    // Returns the new node so that a case can hang further children or meshes on it.
    aiNode& addChild(aiNode& parent) {
        nodes.push_back(std::make_unique<aiNode>());
        linkChild(parent, nodes.back().get());
        return *nodes.back();
    }
    // Any pointer: null, the parent itself, one of its ancestors.
    void linkChild(aiNode& parent, aiNode* child) {
        // Each parent has its own vector. A push may move that vector's storage, so mChildren is
        // pointed at the data again after every push, with the count kept equal to its size.
        std::vector<aiNode*>& list = children[&parent];
        list.push_back(child);
        parent.mChildren = list.data();
        parent.mNumChildren = static_cast<unsigned>(list.size());
    }

    // The mesh's index in the scene's list.
    unsigned addMesh(const std::vector<aiVector3D>& vertices,
                     const std::vector<std::vector<unsigned>>& faces) {
        // The vertices and each face's indices are copied into the deques, so the pointers handed
        // to the mesh stay valid as other meshes are added. addTriangle() gives three vertices and
        // the one face {0, 1, 2}.
        auto mesh = std::make_unique<aiMesh>();
        mesh->mVertices = vertexArrays.emplace_back(vertices).data();
        mesh->mNumVertices = static_cast<unsigned>(vertices.size());
        // faces.size() default faces, each with no indices until the loop fills them in.
        std::vector<aiFace>& meshFaces = faceArrays.emplace_back(faces.size());
        for (std::size_t i = 0; i < faces.size(); ++i) {
            meshFaces[i].mIndices = indexArrays.emplace_back(faces[i]).data();
            meshFaces[i].mNumIndices = static_cast<unsigned>(faces[i].size());
        }
        mesh->mFaces = meshFaces.data();
        mesh->mNumFaces = static_cast<unsigned>(faces.size());
        meshes.push_back(std::move(mesh));
        return listMesh(meshes.back().get());
    }
    // Puts a null entry in the scene's list and returns its index, so that a node can place a mesh
    // that does not exist.
    unsigned addMissingMesh() { return listMesh(nullptr); }
    // z sets the height of all three corners.
    unsigned addTriangle(float z = 0) {
        return addMesh({{0, 0, z}, {1, 0, z}, {0, 1, z}}, {{0, 1, 2}});
    }
    // at() throws for an index past the list.
    aiMesh& mesh(unsigned index) { return *meshList.at(index); }

    // The index is not checked against the scene's list, so a case can place one past its end, as
    // MeshIndexPastTheList does with 7.
    void placeMesh(aiNode& node, unsigned index) {
        std::vector<unsigned>& list = placedMeshes[&node];
        list.push_back(index);
        node.mMeshes = list.data();
        node.mNumMeshes = static_cast<unsigned>(list.size());
    }

  private:
    // The first call returns 0 and sets mNumMeshes to 1. mMeshes is pointed at the data again
    // because the push may have moved it.
    unsigned listMesh(aiMesh* mesh) {
        meshList.push_back(mesh);
        scene.mMeshes = meshList.data();
        scene.mNumMeshes = static_cast<unsigned>(meshList.size());
        return scene.mNumMeshes - 1;
    }

    aiScene scene;
    std::vector<std::unique_ptr<aiNode>> nodes;
    std::vector<std::unique_ptr<aiMesh>> meshes;
    std::vector<aiMesh*> meshList;
    // Per parent, the vector that its mChildren points into.
    std::map<const aiNode*, std::vector<aiNode*>> children;
    std::map<const aiNode*, std::vector<unsigned>> placedMeshes;
    // A deque never moves the arrays already stored in it when another is added.
    std::deque<std::vector<aiVector3D>> vertexArrays;
    std::deque<std::vector<aiFace>> faceArrays; // never resized: aiFace copies its indices
    std::deque<std::vector<unsigned>> indexArrays;
};

// One broken scene: how to build it, and either the counts the import must yield or, when refusal
// is set, the message it must throw.
struct SceneCase {
    const char* name;
    std::function<void(SceneBuilder&)> build;
    std::size_t points = 0;
    std::size_t edges = 0;
    std::size_t meshes = 0;
    const char* refusal = nullptr; // what the refusal says after "scene: "
};

// Sums the edges of all mesh parts. A triangle gives three, one per side.
std::size_t edgeCount(const Model& model) {
    std::size_t count = 0;
    for (const MeshPart& mesh : model.meshes) {
        count += mesh.edges.size();
    }
    return count;
}

class SceneWalkTest : public testing::TestWithParam<SceneCase> {};

TEST_P(SceneWalkTest, ImportsWhatIsThereOrRefusesTheScene) {
    SceneBuilder builder;
    GetParam().build(builder);
    // A case with a refusal must throw FileProblem; a call that returns counts as a failure. Any
    // other exception escapes this try and fails the test through the framework.
    if (GetParam().refusal != nullptr) {
        try {
            modelOfScene(builder.get(), "scene");
            ADD_FAILURE() << "the scene was not refused";
        } catch (const FileProblem& problem) {
            EXPECT_EQ(problem.what(), std::string("scene: ") + GetParam().refusal);
        }
        return;
    }
    const Model model = modelOfScene(builder.get(), "scene");
    EXPECT_EQ(model.points.size(), GetParam().points);
    EXPECT_EQ(edgeCount(model), GetParam().edges);
    EXPECT_EQ(model.meshes.size(), GetParam().meshes);
}

// The number of nodes chained under the root, each the only child of the one before.
constexpr int deepNesting = 100'000;

INSTANTIATE_TEST_SUITE_P(
    BrokenScenes, SceneWalkTest,
    testing::Values(
        SceneCase{"NullMeshInTheSceneList",
                  [](SceneBuilder& scene) {
                      // The null entry takes index 0 and the triangle index 1; the counts 3, 3, 1
                      // are those of the triangle alone.
                      scene.placeMesh(scene.root(), scene.addMissingMesh());
                      scene.placeMesh(scene.root(), scene.addTriangle());
                  },
                  3, 3, 1},
        SceneCase{"MeshIndexPastTheList",
                  [](SceneBuilder& scene) {
                      // 7 lies past a list that holds one mesh.
                      scene.placeMesh(scene.root(), 7);
                      scene.placeMesh(scene.root(), scene.addTriangle());
                  },
                  3, 3, 1},
        SceneCase{"MeshesCountedWithoutTheSceneList",
                  [](SceneBuilder& scene) {
                      scene.placeMesh(scene.root(), scene.addTriangle());
                      // mNumMeshes stays 1 while the list is gone, so no mesh can be read and the
                      // scene is refused for having no points.
                      scene.get().mMeshes = nullptr;
                  },
                  0, 0, 0, "the model holds no points"},
        SceneCase{"NullChild",
                  [](SceneBuilder& scene) {
                      // The null child comes before the real one, so the walk must go on past it.
                      scene.linkChild(scene.root(), nullptr);
                      scene.placeMesh(scene.addChild(scene.root()), scene.addTriangle());
                  },
                  3, 3, 1},
        SceneCase{"ChildrenCountedWithoutAnArray",
                  [](SceneBuilder& scene) {
                      scene.placeMesh(scene.root(), scene.addTriangle());
                      // The root has no linked children, so mChildren is still null while the
                      // count says 3.
                      scene.root().mNumChildren = 3;
                  },
                  3, 3, 1},
        SceneCase{"NodeMeshesCountedWithoutAnArray",
                  [](SceneBuilder& scene) {
                      scene.addTriangle();
                      // The first triangle is in the scene's list but on no node. The root counts
                      // two meshes with a null array, so the child's triangle is the only one
                      // imported.
                      scene.root().mNumMeshes = 2;
                      scene.placeMesh(scene.addChild(scene.root()), scene.addTriangle(1));
                  },
                  3, 3, 1},
        SceneCase{"EmptyNodes",
                  [](SceneBuilder& scene) {
                      // The chain root, empty, empty child adds no points, edges or meshes.
                      aiNode& empty = scene.addChild(scene.root());
                      scene.addChild(empty);
                      scene.placeMesh(scene.addChild(scene.root()), scene.addTriangle());
                  },
                  3, 3, 1},
        SceneCase{"VerticesCountedWithoutAnArray",
                  [](SceneBuilder& scene) {
                      const unsigned hollow = scene.addTriangle(1);
                      // The hollow mesh keeps three vertices in its count but has no array; only
                      // the triangle at height 0 comes through.
                      scene.mesh(hollow).mVertices = nullptr;
                      scene.placeMesh(scene.root(), hollow);
                      scene.placeMesh(scene.root(), scene.addTriangle());
                  },
                  3, 3, 1},
        SceneCase{"FacesCountedWithoutAnArray",
                  [](SceneBuilder& scene) {
                      const unsigned mesh = scene.addTriangle();
                      // The points survive and the face does not, which gives 3, 0, 1.
                      scene.mesh(mesh).mFaces = nullptr;
                      scene.placeMesh(scene.root(), mesh);
                  },
                  3, 0, 1},
        SceneCase{"IndicesCountedWithoutAnArray",
                  [](SceneBuilder& scene) {
                      const unsigned mesh = scene.addTriangle();
                      // The face counts three indices but has none, which gives the same 3, 0, 1.
                      scene.mesh(mesh).mFaces[0].mIndices = nullptr;
                      scene.placeMesh(scene.root(), mesh);
                  },
                  3, 0, 1},
        SceneCase{"MeshWithoutFaces",
                  [](SceneBuilder& scene) {
                      // A mesh with points and no faces still counts as a mesh part: 2, 0, 1.
                      scene.placeMesh(scene.root(), scene.addMesh({{0, 0, 0}, {1, 1, 1}}, {}));
                  },
                  2, 0, 1},
        SceneCase{
            "FaceNamesAVertexPastItsMesh",
            [](SceneBuilder& scene) {
                // With two vertices only 0 and 1 exist, so index 2 makes the whole scene refused,
                // not only the face.
                scene.placeMesh(scene.root(), scene.addMesh({{0, 0, 0}, {1, 1, 1}}, {{0, 2}}));
            },
            0, 0, 0, "a face refers to a vertex that does not exist"},
        SceneCase{"NodeIsItsOwnChild",
                  [](SceneBuilder& scene) {
                      scene.placeMesh(scene.root(), scene.addTriangle());
                      // The root's only child is the root itself.
                      scene.linkChild(scene.root(), &scene.root());
                  },
                  0, 0, 0, "the scene's node graph reaches a node twice"},
        SceneCase{"LoopBackToTheRoot",
                  [](SceneBuilder& scene) {
                      aiNode& child = scene.addChild(scene.root());
                      scene.placeMesh(child, scene.addTriangle());
                      // The loop runs root, child, grandchild and back to root.
                      scene.linkChild(scene.addChild(child), &scene.root());
                  },
                  0, 0, 0, "the scene's node graph reaches a node twice"},
        SceneCase{"NodeUnderTwoParents",
                  [](SceneBuilder& scene) {
                      aiNode& shared = scene.addChild(scene.root());
                      scene.placeMesh(shared, scene.addTriangle());
                      // There is no loop, yet the shared node is reached through both of root's
                      // children and the scene is refused.
                      scene.linkChild(scene.addChild(scene.root()), &shared);
                  },
                  0, 0, 0, "the scene's node graph reaches a node twice"},
        SceneCase{"NestedDeeperThanACallStack",
                  [](SceneBuilder& scene) {
                      // The triangle hangs at the bottom of the chain, and its counts must still
                      // come through.
                      aiNode* node = &scene.root();
                      for (int depth = 0; depth < deepNesting; ++depth) {
                          node = &scene.addChild(*node);
                      }
                      scene.placeMesh(*node, scene.addTriangle());
                  },
                  3, 3, 1}),
    [](const testing::TestParamInfo<SceneCase>& info) { return info.param.name; });

// Meshes come out in the order a depth-first walk meets them, children in their order, each
// under the transformations of the nodes above it.
TEST(SceneWalkOrderTest, MeshesFollowTheTreeUnderTheirTransformations) {
    SceneBuilder scene;
    aiNode& first = scene.addChild(scene.root());
    aiNode& second = scene.addChild(scene.root());
    first.mTransformation = aiMatrix4x4(aiVector3D(1, 1, 1), aiQuaternion(), aiVector3D(0, 0, 5));
    aiNode& inner = scene.addChild(first);
    inner.mTransformation = aiMatrix4x4(aiVector3D(2, 2, 2), aiQuaternion(), aiVector3D(0, 0, 0));
    // The meshes enter the scene's list as second's, inner's, first's, so the order checked below
    // comes from the tree and not from the list.
    scene.placeMesh(second, scene.addMesh({{7, 0, 0}}, {}));
    scene.placeMesh(inner, scene.addMesh({{1, 0, 0}}, {}));
    scene.placeMesh(first, scene.addMesh({{3, 0, 0}}, {}));

    // The walk goes root, first, inner, second. First's mesh: x 3, moved to z 5. Inner's: x 1,
    // scaled by 2 to 2, then moved to z 5 by first. Second's: x 7, unchanged. A node's own meshes
    // come before its children's.
    const Model model = modelOfScene(scene.get(), "scene");
    std::vector<Point3d> order;
    for (const MeshPart& mesh : model.meshes) {
        // Each mesh here has a single vertex, so its first point stands for the whole mesh.
        order.push_back(model.points.at(mesh.points.at(0)));
    }
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0].x, 3);
    EXPECT_EQ(order[0].z, 5);
    EXPECT_EQ(order[1].x, 2);
    EXPECT_EQ(order[1].z, 5);
    EXPECT_EQ(order[2].x, 7);
    EXPECT_EQ(order[2].z, 0);
}

} // namespace
