/*
 * Turns the bytes of a .glb into shared textures, materials and meshes, and builds scene objects
 * from the file's node tree. Loading goes images, then materials, then meshes, because each stage
 * looks up the results of the one before by index. Building objects only reads the loaded model,
 * so one model can be instantiated many times and the objects made share its meshes. The
 * registration function at the end joins both halves to the asset system and the scene loader,
 * where a colon in a path picks one mesh or node of the file.
 */
#include "platform/render/GltfModel.h"

#include "platform/core/Assets.h"
#include "platform/core/LoadError.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"

namespace engine::render {
namespace {

// A material asset with the same name replaces the file's material entirely: none of the factors
// or textures below are then read. An unnamed material skips that lookup. `model.images` must
// already be filled, since the texture indices are resolved here.
std::shared_ptr<Material> materialFor(const GltfScene::Material& m, const GltfModel& model, World& world) {
    const std::string asset = "materials/" + m.name;
    if (!m.name.empty() && world.assets().exists(asset + ".json")) return world.assets().load<Material>(asset);
    auto out = std::make_shared<Material>();
    out->name = model.path + ":" + m.name;
    // glTF's colour factors are linear; materials keep display colours, as designers pick them.
    out->color = linearToSrgb(m.baseColor);
    out->metallic = m.metallic;
    out->roughness = m.roughness;
    out->emissive = linearToSrgb(Color(m.emissive, 1.f));
    out->emissiveStrength = m.emissiveStrength;
    out->normalScale = m.normalScale;
    out->occlusionStrength = m.occlusionStrength;
    out->doubleSided = m.doubleSided;
    out->transparent = m.blend;
    out->alphaCutoff = m.alphaCutoff;
    // A negative index (no texture) or one past the end gives null, which the material treats as
    // having no map.
    auto image = [&](int i) {
        return i >= 0 && static_cast<std::size_t>(i) < model.images.size() ? model.images[static_cast<std::size_t>(i)]
                                                                           : nullptr;
    };
    out->mainTexture = image(m.baseColorImage);
    out->metallicRoughnessTexture = image(m.metallicRoughnessImage);
    out->normalTexture = image(m.normalImage);
    out->occlusionTexture = image(m.occlusionImage);
    out->emissiveTexture = image(m.emissiveImage);
    return out;
}

// Works depth first and records each object before it visits the children, which is what puts
// parents ahead of their children in `made`.
void build(const GltfModel& model, int index, SceneObject& parent, const SceneLoader::ObjectMaker& make,
           std::vector<SceneObject*>& made) {
    const GltfScene::Node& node = model.scene.nodes[static_cast<std::size_t>(index)];
    SceneObject* o = make(node.name, parent);
    o->transform().setLocalPosition(node.position);
    o->transform().setLocalRotation(node.rotation);
    o->transform().setLocalScale(node.scale);
    // A node without a mesh still becomes an object, because its transform positions its children.
    // `meshes` keeps the file's order, so the node's index fits it directly.
    if (node.mesh >= 0) o->addComponent<MeshRenderer>()->setMesh(model.meshes[static_cast<std::size_t>(node.mesh)]);
    made.push_back(o);
    for (int child : node.children) build(model, child, *o, make, made);
}

}  // namespace

std::shared_ptr<GltfModel> GltfModel::load(const std::string& path, World& world) {
    const std::string file = path + ".glb";
    const std::optional<std::string> bytes = world.assets().read(file);
    if (!bytes) throw LoadError(world.assets().describe(file) + ": no such model file");
    auto model = std::make_shared<GltfModel>();
    model->path = path;
    // The span only views `bytes`, so that string has to stay alive until parsing returns.
    model->scene = GltfScene::fromGlb(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()),
        world.assets().describe(file));
    // Pixels are moved out of the scene rather than copied. An unnamed image is named after its
    // place, so the first one in "models/EnemyRobot" becomes "models/EnemyRobot:image0".
    for (std::size_t i = 0; i < model->scene.images.size(); ++i) {
        auto t = std::make_shared<Texture>(std::move(model->scene.images[i]));
        if (t->name.empty()) t->name = path + ":image" + std::to_string(i);
        model->images.push_back(std::move(t));
    }
    // The entries left are moved-from shells; from here on image indices refer to `model->images`.
    model->scene.images.clear();
    for (const GltfScene::Material& m : model->scene.materials)
        model->materials.push_back(materialFor(m, *model, world));
    for (GltfScene::Mesh& m : model->scene.meshes) {
        auto mesh = std::make_shared<RenderMesh>();
        mesh->name = m.name;
        for (GltfScene::Primitive& p : m.primitives) {
            // A primitive without a material passes null, and MeshRenderer then falls back to its
            // own material for that piece.
            mesh->add(std::move(p.mesh),
                      p.material >= 0 ? model->materials[static_cast<std::size_t>(p.material)] : nullptr);
        }
        m.primitives.clear();
        model->meshes.push_back(std::move(mesh));
    }
    return model;
}

// Throws when `under` names no node. The objects come from `make`; the returned pointers only list
// them in creation order.
std::vector<SceneObject*> GltfModel::instantiate(SceneObject& parent, const SceneLoader::ObjectMaker& make,
                                                 const std::string& under) const {
    std::vector<SceneObject*> made;
    if (under.empty()) {
        for (int root : scene.roots) build(*this, root, parent, make, made);
        return made;
    }
    const int node = scene.findNode(under);
    if (node < 0) throw LoadError(path + ".glb has no node '" + under + "'");
    // The named node itself gets no object, so its own position, rotation and scale are not
    // applied: its children sit directly under `parent`.
    for (int child : scene.nodes[static_cast<std::size_t>(node)].children) build(*this, child, parent, make, made);
    return made;
}

std::size_t GltfModel::triangleCount() const {
    std::size_t n = 0;
    // Counts per node, not per mesh: a mesh of 100 triangles shown by three nodes adds 300.
    for (const GltfScene::Node& node : scene.nodes)
        if (node.mesh >= 0) n += meshes[static_cast<std::size_t>(node.mesh)]->triangleCount();
    return n;
}

void registerGltfModelAssets() {
    registerAssetLoader<GltfModel>([](const std::string& path, World& world) { return GltfModel::load(path, world); });
    registerAssetLoader<RenderMesh>([](const std::string& path, World& world) {
        // Splits at the last colon: "models/Props:Bench" gives the file "models/Props" and the
        // mesh "Bench".
        const auto colon = path.rfind(':');
        if (colon == std::string::npos) {
            throw LoadError("mesh '" + path + "': name a mesh of a model file as \"models/File:MeshName\"");
        }
        const auto model = world.assets().load<GltfModel>(path.substr(0, colon));
        const std::string name = path.substr(colon + 1);
        // If several meshes share the name, the first in file order is returned.
        for (const auto& mesh : model->meshes)
            if (mesh->name == name) return mesh;
        std::string names;
        for (const auto& mesh : model->meshes) names += (names.empty() ? "" : ", ") + mesh->name;
        throw LoadError(world.assets().describe(path.substr(0, colon) + ".glb") + " has no mesh '" + name +
                        "' (it has: " + names + ")");
    });
    SceneLoader::setModelBuilder(
        [](SceneObject& parent, const std::string& path, const SceneLoader::ObjectMaker& make) {
            const auto colon = path.rfind(':');
            // Without a colon the whole file is built. The temporary pointer returned by `load`
            // lives until the end of the full expression, so the model stays alive while it is
            // instantiated.
            if (colon == std::string::npos)
                return parent.world().assets().load<GltfModel>(path)->instantiate(parent, make);
            return parent.world()
                .assets()
                .load<GltfModel>(path.substr(0, colon))
                ->instantiate(parent, make, path.substr(colon + 1));
        });
}

}  // namespace engine::render
