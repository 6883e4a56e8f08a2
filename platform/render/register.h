#pragma once

namespace engine::render {

/// Registers the render components (Camera, MeshRenderer, Light, Environment, ParticleEmitter), their
/// enumerations, the Material record and the texture, material and model asset loaders. Safe to call
/// more than once; needs no GL context.
void registerRender();

}  // namespace engine::render
