/*
 * Creates and owns the framebuffers a frame passes through, and reads the composed result back
 * into an image. `ensure` must have succeeded before the rest is of use; a frame then goes through
 * `bindForDrawing` and `resolve`, which leaves its colour in the frame texture for later passes,
 * and `read` copies the output buffer. All buffers are rebuilt together when one size or the
 * sample count changes. Apart from the plain getters and `textureBytes`, the methods make GL
 * calls, so the context must be current, also on destruction.
 */
#include "platform/render/gl/FrameTarget.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/Log.h"
#include "platform/data/Texture.h"

namespace engine::render::gl {
namespace {

// A count of 0 gives ordinary single-sample storage. The new buffer stays bound, which does no
// harm because the callers attach it by name.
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

GLuint makeColorTexture(int width, int height) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // The null pointer only reserves storage; the contents are undefined until something is drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering at the border from mixing in texels of the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}

// Checks whatever is bound to GL_FRAMEBUFFER, so the caller must bind and attach everything first;
// `what` serves only the log line.
bool complete(const char* what) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    logf("Renderer: the {} framebuffer is incomplete (status 0x{:x}); try fewer samples or a smaller window", what,
         status);
    return false;
}

bool canInvalidate() {
    // Worked out on the first call, which needs a current context, and kept from then on.
    static const bool can =
        !epoxy_is_desktop_gl() || epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_invalidate_subdata");
    return can;
}

}  // namespace

void invalidateAttachments(GLenum target, int count, const GLenum* attachments) {
    // Leaving the call out changes no picture: invalidating only permits the driver to drop
    // contents.
    if (canInvalidate()) glInvalidateFramebuffer(target, count, attachments);
}

FrameTarget::~FrameTarget() { release(); }

// Also works on a half-built set, since names that are still 0 are skipped; `ensure` relies on
// this to clean up after a failure.
void FrameTarget::release() {
    const GLuint fbos[] = {m_drawFbo, m_fbo, m_bloomFbo[0], m_bloomFbo[1], m_outputFbo};
    const GLuint rbs[] = {m_drawColor, m_drawDepth, m_depth, m_outputColor};
    const GLuint textures[] = {m_frameColor, m_bloomColor[0], m_bloomColor[1]};
    for (GLuint f : fbos)
        if (f) glDeleteFramebuffers(1, &f);
    for (GLuint r : rbs)
        if (r) glDeleteRenderbuffers(1, &r);
    for (GLuint t : textures)
        if (t) glDeleteTextures(1, &t);
    m_drawFbo = m_drawColor = m_drawDepth = m_fbo = m_frameColor = m_depth = 0;
    m_bloomFbo[0] = m_bloomFbo[1] = m_bloomColor[0] = m_bloomColor[1] = 0;
    m_outputFbo = m_outputColor = 0;
    m_width = m_height = m_bloomWidth = m_bloomHeight = m_outputWidth = m_outputHeight = 0;
    // No clamped sample count is -1 and no clamped size is 0, so the next `ensure` cannot take
    // this state for a match.
    m_samples = -1;
}

bool FrameTarget::ensure(int width, int height, int samples, int outputWidth, int outputHeight) {
    // Sizes of 0, as a minimised window may give, become 1, because a framebuffer needs
    // attachments with some area.
    width = std::max(width, 1);
    height = std::max(height, 1);
    outputWidth = std::max(outputWidth, 1);
    outputHeight = std::max(outputHeight, 1);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Clamped before the comparison below: with a limit of 8, a request for 16 becomes 8 and
    // matches the stored 8 next time, instead of rebuilding every frame. One sample is the same as
    // none, so it becomes 0 and needs no separate multisampled buffer.
    samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
    if (samples == 1) samples = 0;
    if (width == m_width && height == m_height && samples == m_samples && outputWidth == m_outputWidth &&
        outputHeight == m_outputHeight) {
        return m_fbo != 0;
    }
    // The old set goes first, so the old and new buffers are not held at the same time.
    release();

    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    m_frameColor = makeColorTexture(width, height);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_frameColor, 0);
    // With multisampling this framebuffer only receives the resolved colour, and the depth belongs
    // to the multisampled one instead.
    if (samples == 0) {
        m_depth = makeRenderbuffer(GL_DEPTH24_STENCIL8, width, height, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    }
    bool ok = complete("frame");
    // From here `ok` gates each step, so the first refusal skips the remaining ones and ends in
    // the release below.
    if (ok && samples > 0) {
        glGenFramebuffers(1, &m_drawFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_drawFbo);
        m_drawColor = makeRenderbuffer(GL_RGBA8, width, height, samples);
        m_drawDepth = makeRenderbuffer(GL_DEPTH24_STENCIL8, width, height, samples);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_drawColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_drawDepth);
        ok = complete("multisampled");
    }
    // A 1280 x 720 frame gives 320 x 180; a frame under 4 pixels wide or high would give 0, hence
    // the floor of 1.
    m_bloomWidth = std::max(width / 4, 1);
    m_bloomHeight = std::max(height / 4, 1);
    for (int i = 0; ok && i < 2; ++i) {
        glGenFramebuffers(1, &m_bloomFbo[i]);
        glBindFramebuffer(GL_FRAMEBUFFER, m_bloomFbo[i]);
        m_bloomColor[i] = makeColorTexture(m_bloomWidth, m_bloomHeight);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_bloomColor[i], 0);
        ok = complete("bloom");
    }
    if (ok) {
        glGenFramebuffers(1, &m_outputFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_outputFbo);
        // Colour only, in a renderbuffer: it can be drawn to and read back, but not sampled as a
        // texture.
        m_outputColor = makeRenderbuffer(GL_RGBA8, outputWidth, outputHeight, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_outputColor);
        ok = complete("output");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        release();
        return false;
    }
    // Recorded only on success. After a failure the sizes stay 0, so the next call tries again
    // instead of returning early.
    m_width = width;
    m_height = height;
    m_samples = samples;
    m_outputWidth = outputWidth;
    m_outputHeight = outputHeight;
    return true;
}

void FrameTarget::bindForDrawing() const { glBindFramebuffer(GL_FRAMEBUFFER, m_drawFbo ? m_drawFbo : m_fbo); }

void FrameTarget::resolve() const {
    if (m_drawFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_drawFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_fbo);
        // The blit averages the samples. Source and destination rectangles are the same, as a
        // multisampled blit may not scale.
        glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        const GLenum both[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_STENCIL_ATTACHMENT};
        // Must follow the blit, or the picture could be lost before it is copied. m_drawFbo is
        // still bound for reading, hence that target.
        invalidateAttachments(GL_READ_FRAMEBUFFER, 2, both);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        // Only the depth is dropped here, as the colour attachment is the frame texture itself.
        const GLenum depth[] = {GL_DEPTH_STENCIL_ATTACHMENT};
        invalidateAttachments(GL_FRAMEBUFFER, 1, depth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

long long FrameTarget::textureBytes() const {
    // Four bytes per RGBA8 pixel, with two bloom textures: 1280 x 720 gives 3,686,400 + 460,800 =
    // 4,147,200. The 4ll makes the products 64-bit; the renderbuffers are not counted.
    return 4ll * m_width * m_height + 2 * 4ll * m_bloomWidth * m_bloomHeight;
}

bool FrameTarget::read(Texture& out) const {
    // Without an output buffer `out` is left untouched.
    if (!m_outputFbo) return false;
    out.width = m_outputWidth;
    out.height = m_outputHeight;
    const std::size_t row = static_cast<std::size_t>(m_outputWidth) * 4;
    out.rgba.resize(row * static_cast<std::size_t>(m_outputHeight));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_outputFbo);
    // Rows are a multiple of 4 bytes, so this alignment adds no padding and the data fills `rgba`
    // exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, m_outputWidth, m_outputHeight, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads bottom row first; our images keep the top row first.
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from the outside in. With a height of 5, rows 0 and 4 and rows 1 and 3 change
    // places, and the middle row stays.
    for (int y = 0; y < m_outputHeight / 2; ++y) {
        std::uint8_t* a = out.rgba.data() + row * static_cast<std::size_t>(y);
        std::uint8_t* b = out.rgba.data() + row * static_cast<std::size_t>(m_outputHeight - 1 - y);
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    ++out.version;
    return true;
}

}  // namespace engine::render::gl
