#pragma once

// Private to platform/render.

#include <epoxy/gl.h>

namespace engine {
struct Texture;
}

namespace engine::render::gl {

/// The buffers a frame goes through. The 3D view is drawn at the render scale into a multisampled
/// framebuffer (when asked), resolved into a plain colour texture, and the multisampled colour and
/// depth are then invalidated, so a tile-based GPU never writes them out to memory. The bloom works
/// on two quarter-size textures. The composed frame goes to the window, or into the output buffer
/// when there is no window to show it in or a screenshot reads it; drawing offscreen first means
/// screenshots look the same with or without a display.
class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    /// (Re)creates the buffers when a size or the sample count changed: the 3D frame at
    /// `width` x `height`, the output at `outputWidth` x `outputHeight`. False (logged) when the
    /// driver refuses a framebuffer.
    bool ensure(int width, int height, int samples, int outputWidth, int outputHeight);
    /// Binds the framebuffer to draw the 3D view into.
    void bindForDrawing() const;
    /// Resolves the multisampled frame into the frame texture and lets go of what is not needed
    /// any more (the multisampled buffers, the depth).
    void resolve() const;
    GLuint frameTexture() const { return m_frameColor; }
    GLuint bloomFramebuffer(int i) const { return m_bloomFbo[i]; }
    GLuint bloomTexture(int i) const { return m_bloomColor[i]; }
    int bloomWidth() const { return m_bloomWidth; }
    int bloomHeight() const { return m_bloomHeight; }
    /// The offscreen framebuffer the composed frame goes to without a window.
    GLuint outputFramebuffer() const { return m_outputFbo; }
    /// The output buffer's pixels: RGBA8, first row at the top, alpha forced to opaque.
    bool read(Texture& out) const;

    int width() const { return m_width; }
    int height() const { return m_height; }
    int outputWidth() const { return m_outputWidth; }
    int outputHeight() const { return m_outputHeight; }
    int samples() const { return m_samples; }
    /// GPU memory of the textures held (frame and bloom).
    long long textureBytes() const;

private:
    void release();

    GLuint m_drawFbo = 0, m_drawColor = 0, m_drawDepth = 0;  // multisampled; 0 when samples == 0
    GLuint m_fbo = 0, m_frameColor = 0, m_depth = 0;         // m_depth only without multisampling
    GLuint m_bloomFbo[2] = {0, 0}, m_bloomColor[2] = {0, 0};
    GLuint m_outputFbo = 0, m_outputColor = 0;
    int m_width = 0, m_height = 0, m_samples = -1;
    int m_bloomWidth = 0, m_bloomHeight = 0;
    int m_outputWidth = 0, m_outputHeight = 0;
};

/// glInvalidateFramebuffer where the context has it (ES 3.0, desktop 4.3 or the ARB extension):
/// tells a tiler that the attachments' contents need not be kept.
void invalidateAttachments(GLenum target, int count, const GLenum* attachments);

}  // namespace engine::render::gl
