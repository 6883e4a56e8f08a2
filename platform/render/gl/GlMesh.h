#pragma once

// Private to platform/render.

#include <epoxy/gl.h>

namespace engine {
struct MeshData;
}

namespace engine::render::gl {

/// A static mesh on the GPU: interleaved position, normal, uv; 32-bit indices; its own vertex array.
/// The per-instance attributes (locations 3..10) are pointed at the renderer's instance buffer per
/// batch, since GLES 3.0 has no base-instance draw.
class GlMesh {
public:
    GlMesh() = default;
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    void upload(const MeshData& mesh);
    void bind() const { glBindVertexArray(m_vao); }
    GLsizei indexCount() const { return m_indexCount; }
    /// The mesh encloses its volume (MeshData::isClosed): a depth pass needs only its front faces.
    bool closed() const { return m_closed; }

private:
    GLuint m_vao = 0, m_vbo = 0, m_ibo = 0;
    GLsizei m_indexCount = 0;
    bool m_closed = false;
};

}  // namespace engine::render::gl
