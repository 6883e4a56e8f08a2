#pragma once

// Private to platform/render.

#include <epoxy/gl.h>

namespace engine::render {
struct Texture;
}

namespace engine::render::gl {

/// The offscreen framebuffer every frame is drawn into (multisampled when asked), resolved into a
/// plain colour buffer that is shown in the window and read back for screenshots. Drawing offscreen
/// means screenshots look the same with or without a display.
class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    /// (Re)creates the buffers when the size or sample count changed. False (logged) when the driver
    /// refuses the framebuffer.
    bool ensure(int width, int height, int samples);
    /// Binds the framebuffer to draw the frame into.
    void bindForDrawing() const;
    /// Resolves the multisampled frame into the readable colour buffer.
    void resolve() const;
    /// Copies the resolved frame into the window's default framebuffer.
    void present(int windowWidth, int windowHeight) const;
    /// The resolved frame: RGBA8, first row at the top, alpha forced to opaque.
    bool read(Texture& out) const;

    int width() const { return m_width; }
    int height() const { return m_height; }
    int samples() const { return m_samples; }

private:
    void release();

    GLuint m_drawFbo = 0, m_drawColor = 0, m_drawDepth = 0;  // multisampled; 0 when samples == 0
    GLuint m_fbo = 0, m_color = 0, m_depth = 0;
    int m_width = 0, m_height = 0, m_samples = -1;
};

}  // namespace engine::render::gl
