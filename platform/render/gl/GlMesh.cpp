/*
 * Packs a mesh's separate position, normal and uv arrays into one interleaved vertex buffer and
 * records it, with the index buffer, in a vertex array. After an upload, binding that vertex array
 * brings back attributes 0 to 2 and the indices together. Both the upload and the destructor need
 * a current GL context.
 */
#include "platform/render/gl/GlMesh.h"

#include <vector>

#include "platform/data/MeshData.h"

namespace engine::render::gl {

GlMesh::~GlMesh() {
    if (m_ibo) glDeleteBuffers(1, &m_ibo);
    if (m_vbo) glDeleteBuffers(1, &m_vbo);
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
}

void GlMesh::upload(const MeshData& mesh) {
    std::vector<float> vertices;
    vertices.reserve(mesh.positions.size() * 8);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3 p = mesh.positions[i];
        // Positions set the vertex count; a missing normal becomes up and a missing uv zero,
        // keeping eight floats per vertex.
        const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : vec3::up;
        const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.f);
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    glGenBuffers(1, &m_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &m_ibo);
    // The bound vertex array records this binding, so it has to be bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // 32 bytes per vertex: position at byte 0, normal at 12, uv at 24.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    m_indexCount = static_cast<GLsizei>(mesh.indices.size());
    m_closed = mesh.isClosed();
}

}  // namespace engine::render::gl
