/*
 * Owns the offscreen buffers a frame passes through. The order per frame is ensure,
 * bindForDrawing, the draws, resolve, then present or read. With multisampling, drawing goes to
 * m_drawFbo and resolve copies its colour into m_fbo; without it, m_fbo is drawn into directly and
 * resolve does nothing. Either way present and read take the image from m_fbo. All of it, the
 * destructor included, needs the GL context to be current while buffers exist.
 */
#include "platform/render/gl/FrameTarget.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

namespace engine::render::gl {
namespace {

// Leaves the new renderbuffer bound; the caller attaches it and owns the name.
GLuint makeRenderbuffer(GLenum format, int width, int height, int samples) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 0) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    }
    return rb;
}

bool complete(const char* what) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    logf("Renderer: the {} framebuffer is incomplete (status 0x{:x}); try fewer samples or a smaller window", what,
         status);
    return false;
}

}  // namespace

FrameTarget::~FrameTarget() { release(); }

// Zeroing the names makes a second call harmless. A sample count of -1 can't equal a clamped
// request, so the next ensure rebuilds.
void FrameTarget::release() {
    const GLuint fbos[] = {m_drawFbo, m_fbo};
    const GLuint rbs[] = {m_drawColor, m_drawDepth, m_color, m_depth};
    for (GLuint f : fbos)
        if (f) glDeleteFramebuffers(1, &f);
    for (GLuint r : rbs)
        if (r) glDeleteRenderbuffers(1, &r);
    m_drawFbo = m_drawColor = m_drawDepth = m_fbo = m_color = m_depth = 0;
    m_width = m_height = 0;
    m_samples = -1;
}

bool FrameTarget::ensure(int width, int height, int samples) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Normalised before the comparison below, so an unchanged request doesn't rebuild each frame:
    // with a driver limit of 4, asking for 8 gives 4 and matches the stored 4. A request for 1
    // becomes 0, the plain path.
    samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
    if (samples == 1) samples = 0;
    if (width == m_width && height == m_height && samples == m_samples) return m_fbo != 0;
    release();

    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    m_color = makeRenderbuffer(GL_RGBA8, width, height, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
    // Depth and stencil are needed only where drawing happens; with multisampling this framebuffer
    // just receives resolved colour.
    if (samples == 0) {
        m_depth = makeRenderbuffer(GL_DEPTH24_STENCIL8, width, height, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    }
    bool ok = complete("frame");
    if (ok && samples > 0) {
        glGenFramebuffers(1, &m_drawFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_drawFbo);
        m_drawColor = makeRenderbuffer(GL_RGBA8, width, height, samples);
        m_drawDepth = makeRenderbuffer(GL_DEPTH24_STENCIL8, width, height, samples);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_drawColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_drawDepth);
        ok = complete("multisampled");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The size members are still zero after release, so a later call tries again.
    if (!ok) {
        release();
        return false;
    }
    m_width = width;
    m_height = height;
    m_samples = samples;
    return true;
}

void FrameTarget::bindForDrawing() const { glBindFramebuffer(GL_FRAMEBUFFER, m_drawFbo ? m_drawFbo : m_fbo); }

void FrameTarget::resolve() const {
    if (!m_drawFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_drawFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_fbo);
    // A multisample resolve needs source and destination of equal size, which ensure guarantees.
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void FrameTarget::present(int windowWidth, int windowHeight) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Filtering is used only when the window size differs from the frame; at equal size the pixels
    // are copied exactly.
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      windowWidth == m_width && windowHeight == m_height ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns false without touching `out` when no buffers exist.
bool FrameTarget::read(Texture& out) const {
    if (!m_fbo) return false;
    out.width = m_width;
    out.height = m_height;
    const std::size_t row = static_cast<std::size_t>(m_width) * 4;
    out.rgba.resize(row * static_cast<std::size_t>(m_height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
    // Rows are width * 4 bytes, so an alignment of 4 adds no padding and the tightly sized vector
    // fits.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads bottom row first; our images keep the top row first.
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from the outside in; with height 5, rows 0 and 4 then 1 and 3 change places, and
    // row 2 stays.
    for (int y = 0; y < m_height / 2; ++y) {
        std::uint8_t* a = out.rgba.data() + row * static_cast<std::size_t>(y);
        std::uint8_t* b = out.rgba.data() + row * static_cast<std::size_t>(m_height - 1 - y);
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    // Tells the renderer to upload the pixels again if `out` is itself drawn.
    ++out.version;
    return true;
}

}  // namespace engine::render::gl
