#pragma once

// Private to platform/render: GL types stay in this folder.

#include <string>
#include <string_view>

#include <epoxy/gl.h>

namespace engine::render::gl {

/// A linked vertex + fragment program. Shader bodies are written once for GLSL 330 core and
/// GLSL ES 300; the version line (and default precision on ES) is prefixed to fit the context.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; throws LoadError with the driver's log on failure (init time only).
    void build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody);
    void use() const { glUseProgram(m_id); }
    /// -1 when the uniform does not exist or was optimised away (setting -1 is a no-op in GL).
    GLint uniform(const char* name) const { return glGetUniformLocation(m_id, name); }
    GLuint id() const { return m_id; }

private:
    GLuint m_id = 0;
};

/// The version line and precision block for the current context.
std::string shaderPrologue();

}  // namespace engine::render::gl
