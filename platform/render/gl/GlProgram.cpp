/*
 * Turns two shader bodies into one linked GL program. Each body gets the context's prologue, is
 * compiled on its own, and is then attached and linked; a failure at either stage becomes a
 * LoadError carrying the shader's name and the driver's log. A context must be current throughout,
 * since even the prologue depends on it.
 */
#include "platform/render/gl/GlProgram.h"

#include <vector>

#include "platform/core/LoadError.h"

namespace engine::render::gl {
namespace {

GLuint compile(GLenum type, std::string_view name, std::string_view body) {
    // The prologue goes first because GLSL accepts nothing but comments and blanks before the
    // version line.
    const std::string source = shaderPrologue() + std::string(body);
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The length may be 0 when the driver has no log; one zeroed char still gives a
        // terminated, empty string.
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw LoadError(std::string("shader ") + std::string(name) +
                        (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + " does not compile: " + log.data());
    }
    return shader;
}

}  // namespace

std::string shaderPrologue() {
    if (!epoxy_is_desktop_gl()) return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return "#version 330 core\n";
}

GlProgram::~GlProgram() {
    if (m_id) glDeleteProgram(m_id);
}

void GlProgram::build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody) {
    const GLuint vs = compile(GL_VERTEX_SHADER, name, vertexBody);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, name, fragmentBody);
    m_id = glCreateProgram();
    glAttachShader(m_id, vs);
    glAttachShader(m_id, fs);
    glLinkProgram(m_id);
    // An attached shader is only marked for deletion here, and GL frees it along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(m_id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(m_id, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(m_id, length, nullptr, log.data());
        // The id stays in m_id, so the destructor still deletes a program that failed to link.
        throw LoadError(std::string("shader ") + std::string(name) + " does not link: " + log.data());
    }
}

}  // namespace engine::render::gl
