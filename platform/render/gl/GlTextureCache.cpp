/*
 * Maps CPU textures, by address, to GL textures that are created or refreshed when a draw asks for
 * them. Each lookup stamps the entry with the current frame number, and both eviction paths
 * compare that stamp with the counter that endFrame advances. A running byte total follows every
 * upload and deletion, so it has to be adjusted wherever an entry changes or goes.
 */
#include "platform/render/gl/GlTextureCache.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/data/Texture.h"

namespace engine::render::gl {
namespace {

// RGBA8 with the full mip chain glGenerateMipmap builds, down to 1 x 1.
std::int64_t mippedBytes(int width, int height) {
    // A 4 x 2 texture counts 32 + 8 + 4 = 44 bytes; the shorter side stays at 1 while the longer
    // keeps halving.
    std::int64_t total = 0;
    for (int w = width, h = height;; w = std::max(1, w / 2), h = std::max(1, h / 2)) {
        total += static_cast<std::int64_t>(w) * h * 4;
        if (w == 1 && h == 1) break;
    }
    return total;
}

}  // namespace

GlTextureCache::GlTextureCache() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mip levels, and this texture has only level 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    m_bytes = 4;
}

GlTextureCache::~GlTextureCache() {
    clear();
    glDeleteTextures(1, &m_white);
}

// The white texture stays, so the total returns to its 4 bytes.
void GlTextureCache::clear() {
    for (auto& [key, e] : m_entries) {
        glDeleteTextures(1, &e.id);
        m_bytes -= e.bytes;
    }
    m_entries.clear();
}

GLuint GlTextureCache::get(const Texture* texture) {
    if (!texture) return m_white;
    if (texture->rgba.empty() && !texture->source.empty() && m_reload) {
        // The texture object is the asset's own (never a const one); only its pixels come back.
        m_reload(const_cast<Texture&>(*texture));
    }
    // The reloader's result is not consulted: this size check decides, so a failed reload that
    // leaves the pixels empty gives white. Widening before multiplying avoids int overflow.
    const auto expected = static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height) * 4;
    if (texture->width <= 0 || texture->height <= 0 || texture->rgba.size() != expected) return m_white;
    Entry& e = m_entries[texture];
    // An address can be reused by another texture, so a match on the key alone does not prove the
    // copy is current.
    if (e.id == 0 || e.serial != texture->serial || e.version != texture->version || e.width != texture->width ||
        e.height != texture->height || e.pixels != texture->rgba.data()) {
        upload(e, *texture);
    }
    e.lastUsed = m_frame;
    return e.id;
}

void GlTextureCache::upload(Entry& e, const Texture& t) {
    if (e.id == 0) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows go up in memory order, so the picture's top row lands at t = 0; shaders flip mesh uvs.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // Adds only the difference, so a re-upload is not counted twice; e.bytes must still hold the
    // old size here.
    m_bytes += mippedBytes(t.width, t.height) - e.bytes;
    e.bytes = mippedBytes(t.width, t.height);
    e.version = t.version;
    e.serial = t.serial;
    e.width = t.width;
    e.height = t.height;
    e.pixels = t.rgba.data();
}

int GlTextureCache::dropNotDrawnLastFrame(std::int64_t& freedBytes) {
    int dropped = 0;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // Between frames, m_frame is already one past the finished frame: with m_frame at 10,
        // entries stamped 9 stay and those stamped 8 go.
        if (it->second.lastUsed < m_frame - 1) {
            glDeleteTextures(1, &it->second.id);
            m_bytes -= it->second.bytes;
            freedBytes += it->second.bytes;
            ++dropped;
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    return dropped;
}

void GlTextureCache::endFrame(std::int64_t maxIdleFrames) {
    ++m_frame;
    // Sweeps only every 120 frames, so an entry can outlive the limit: with 600, one last used at
    // frame 1 goes at frame 720.
    if (m_frame % 120 != 0) return;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (m_frame - it->second.lastUsed > maxIdleFrames) {
            glDeleteTextures(1, &it->second.id);
            m_bytes -= it->second.bytes;
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::render::gl
