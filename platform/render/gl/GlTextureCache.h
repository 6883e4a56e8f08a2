#pragma once

// Private to platform/render.

#include <cstdint>
#include <functional>
#include <unordered_map>

#include <epoxy/gl.h>

namespace engine {
struct Texture;
}

namespace engine::render::gl {

/// GL copies of CPU textures, uploaded on first use and again when the texture's `version` (or its
/// pixel storage) changes. Entries unused for a while are dropped, since the UI hands us raw pointers
/// whose textures may go away.
class GlTextureCache {
public:
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    /// The GL texture for `texture` (the white texture for null or malformed pixels). A texture whose
    /// pixels low memory let go of (empty `rgba`, a `source`) is read again with the reloader first.
    GLuint get(const Texture* texture);
    /// Reads a texture's pixels back from its `source`; false (logged) when it cannot.
    using Reloader = std::function<bool(Texture&)>;
    void setReloader(Reloader reloader) { m_reload = std::move(reloader); }
    GLuint white() const { return m_white; }
    /// Drops entries not used in the last `maxIdleFrames` frames; call once per frame.
    void endFrame(std::int64_t maxIdleFrames = 600);
    /// Low memory: drops every texture the last finished frame did not draw; a later draw uploads it
    /// again from its pixels. Answers how many went and adds their GPU bytes to `freedBytes`.
    int dropNotDrawnLastFrame(std::int64_t& freedBytes);
    void clear();
    std::size_t size() const { return m_entries.size(); }
    /// Whether `texture` has a GL copy now.
    bool holds(const Texture* texture) const { return m_entries.contains(texture); }
    /// GPU memory of every texture held, mip chains and the white texture included.
    std::int64_t bytes() const { return m_bytes; }

private:
    struct Entry {
        GLuint id = 0;
        std::uint32_t version = 0;
        std::uint64_t serial = 0;
        int width = 0, height = 0;
        const void* pixels = nullptr;
        std::int64_t lastUsed = 0;
        std::int64_t bytes = 0;
    };
    void upload(Entry& e, const Texture& t);

    std::unordered_map<const Texture*, Entry> m_entries;
    GLuint m_white = 0;
    Reloader m_reload;
    std::int64_t m_frame = 0;
    std::int64_t m_bytes = 0;
};

}  // namespace engine::render::gl
