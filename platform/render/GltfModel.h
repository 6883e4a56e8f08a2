#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/SceneLoader.h"
#include "platform/data/GltfScene.h"
#include "platform/render/Material.h"
#include "platform/render/RenderMesh.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace engine::render {

/// A modelled asset, `assets/models/<Name>.glb`, ready to become scene objects: the file's node tree,
/// a RenderMesh per glTF mesh and a Material per glTF material. Loaded by path ("models/EnemyRobot")
/// as `std::shared_ptr<GltfModel>` and shared by every object built from it.
///
/// A glTF material named like a material asset ("PlayerRobotSkin" when assets/materials/PlayerRobotSkin.json
/// exists) is that shared asset, so designer tuning and skin selection reach the model; any other becomes a
/// material of its own with the file's metallic-roughness terms and textures.
struct GltfModel {
    std::string path;  ///< the asset path ("models/EnemyRobot")
    GltfScene scene;   ///< the file's nodes and animations (its mesh data moved into `meshes`)
    std::vector<std::shared_ptr<RenderMesh>> meshes;   ///< by glTF mesh index; never null
    std::vector<std::shared_ptr<Material>> materials;  ///< by glTF material index; never null
    std::vector<std::shared_ptr<Texture>> images;      ///< by glTF image index

    /// Builds the root nodes' trees under `parent`: one object per node (made by `make`) with the node's
    /// name and transform, and a MeshRenderer showing the node's mesh. Answers every object made,
    /// parents first. Scenes and templates do this when they load (an object's "model" setting).
    /// With `under` (a node's name), only that node's children are built: one file can hold a vehicle's
    /// hull and its turret, each built under its own object of a template.
    std::vector<SceneObject*> instantiate(SceneObject& parent, const SceneLoader::ObjectMaker& make,
                                          const std::string& under = {}) const;
    /// Triangles of the whole model as built (each node's mesh once per node).
    std::size_t triangleCount() const;

    /// Reads and prepares a model file; throws LoadError naming the file when it cannot.
    static std::shared_ptr<GltfModel> load(const std::string& path, World& world);
};

/// Registers the loaders of `GltfModel` ("models/Name" reads assets/models/Name.glb) and of single
/// meshes (`RenderMesh`, "models/Name:Mesh", a mesh of that file by its glTF name), and builds the
/// objects of a model named by a scene or template object ({"name": "Pose", "model": "models/EnemyRobot"},
/// or "models/EnemyTank:Gun" for the children of the file's node "Gun").
/// Called by registerRender().
void registerGltfModelAssets();

}  // namespace engine::render
