#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A number no texture of the run had before (see Texture::serial). Any thread.
std::uint64_t newTextureSerial();

/// An image on the CPU: RGBA8 pixels, `width * height * 4` bytes, the first row is the top of the image.
/// The renderer uploads it when first drawn and uploads it again whenever `version` changes, so code
/// that edits `rgba` (a font atlas, a downloaded picture) bumps `version` afterwards.
/// Loaded by path "textures/Name" (assets/textures/Name.png) as `std::shared_ptr<Texture>`.
struct Texture {
    std::string name;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint32_t version = 0;
    /// The asset file the pixels were decoded from ("textures/Skin1.png"); empty for pixels made in
    /// code. Low memory may let go of such pixels while the texture is off screen (`rgba` is then
    /// empty, the size stays); the renderer reads them again through the file layer before drawing it.
    std::string source;
    /// Tells this texture from one that lived at the same address before it: the renderer keys its GL
    /// copies by address, and a texture loaded after another was freed may land in its place with a
    /// pixel buffer of the same size at the same address too. Copies take their source's serial.
    std::uint64_t serial = newTextureSerial();
};

}  // namespace engine
