/*
 * Hands the engine's shared registry what scene data needs from the render module: the asset
 * registrations go first, then the names of enumeration values, then the component types under
 * their string names. A static flag makes the whole sequence run once per process.
 */
#include "platform/render/register.h"

#include "platform/core/Registry.h"
#include "platform/data/MeshData.h"
#include "platform/data/Model.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/GltfModel.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"

namespace engine::render {

void registerRender() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call made from inside one of the registrations returns at
    // once. It is a plain bool, so first calls must not overlap on two threads.
    done = true;

    registerModelAsset();
    registerMaterialAssets();
    registerGltfModelAssets();

    Registry& r = registry();
    // These numbers are written by hand and have to follow the enumerators; the PrimitiveType
    // table casts its enumerators instead.
    r.enumeration<ClearFlags>("ClearFlags", {{"Sky", 0}, {"SolidColor", 1}, {"DepthOnly", 2}, {"Nothing", 3}});
    r.enumeration<FogMode>("FogMode", {{"Linear", 0}, {"Exponential", 1}, {"ExponentialSquared", 2}});
    r.enumeration<PrimitiveType>("PrimitiveType", {{"Cube", static_cast<int>(PrimitiveType::Cube)},
                                                   {"Sphere", static_cast<int>(PrimitiveType::Sphere)},
                                                   {"Cylinder", static_cast<int>(PrimitiveType::Cylinder)},
                                                   {"Cone", static_cast<int>(PrimitiveType::Cone)},
                                                   {"Capsule", static_cast<int>(PrimitiveType::Capsule)},
                                                   {"Plane", static_cast<int>(PrimitiveType::Plane)}});
    r.component<Camera>("Camera");
    r.component<MeshRenderer>("MeshRenderer");
    r.component<Light>("Light");
    r.component<Environment>("Environment");
    r.component<ParticleEmitter>("ParticleEmitter");
}

}  // namespace engine::render
