#include "platform/render/Renderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <fmt/format.h>

#include "platform/core/AppLifecycle.h"
#include "platform/core/LoadError.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/data/Image.h"
#include "platform/data/MeshData.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/gl/FrameTarget.h"
#include "platform/render/gl/GlMesh.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlTextureCache.h"
#include "platform/render/gl/Shaders.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"

namespace engine::render {
namespace {

constexpr int kPrimitiveCount = 6;

// Per-instance data of a mesh part, laid out as the mesh shader's locations 3..10.
struct MeshInstance {
    float model[16];
    float normal[9];
    float color[4];
};
static_assert(sizeof(MeshInstance) == 29 * sizeof(float));

struct ParticleInstance {
    float positionSize[4];
    float color[4];
    float velocityStretch[4];
};

struct UiVertex {
    float x, y, u, v;
    float color[4];
};

// Sort key of a drawn part: transparent last, then material, then mesh, then winding.
struct DrawItem {
    std::uint64_t key;
    std::uint32_t instance;
};

constexpr std::uint64_t kTransparentBit = 1ull << 63;

struct Frustum {
    std::array<Vec4, 6> planes;

    explicit Frustum(const Mat4& m) {
        auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
        for (Vec4& p : planes) p /= glm::length(Vec3(p));
    }
    bool intersectsSphere(const Vec3& c, float r) const {
        for (const Vec4& p : planes) {
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        }
        return true;
    }
};

void setColor(float* out, const Color& c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

}  // namespace

struct Renderer::Impl {
    RendererOptions options;
    gl::FrameTarget target;
    gl::GlTextureCache textures;
    gl::GlProgram meshProgram, skyProgram, particleProgram, uiProgram;
    std::array<gl::GlMesh, kPrimitiveCount> primitives;
    GLuint instanceBuffer = 0, particleQuad = 0, particleInstances = 0, particleVao = 0;
    GLuint uiVao = 0, uiBuffer = 0, emptyVao = 0;
    GLuint meshSampler = 0, uiSampler = 0;
    bool drewFrame = false;
    Stats stats;
    World* world = nullptr;  // the world of the frame being drawn: textures read their pixels again from its assets

    // Uniform locations, looked up once.
    struct {
        GLint viewProjection, texture, tiling, unlit, lightDirection, lightColor, ambient, cameraPosition, fog, fogColor;
    } mesh{};
    struct {
        GLint inverseViewProjection, cameraPosition, top, bottom;
    } sky{};
    struct {
        GLint viewProjection, cameraRight, cameraUp, cameraPosition, texture, softDot;
    } particle{};
    struct {
        GLint screenSize, texture;
    } ui{};

    // Frame scratch, kept between frames so steady frames do not allocate.
    std::vector<Camera*> cameras;
    std::vector<DrawItem> items;
    std::vector<MeshInstance> unsorted;
    std::vector<MeshInstance> sorted;
    std::vector<const Material*> materials;  // this camera's distinct materials; few, searched linearly
    std::vector<ParticleEmitter*> emitters;
    std::vector<ParticleInstance> particles;
    std::vector<std::pair<std::size_t, std::size_t>> emitterRanges;
    ui::UiDrawList uiList;
    std::vector<UiVertex> uiVertices;

    explicit Impl(RendererOptions o) : options(o) {}
    ~Impl();

    void init();
    void drawCamera(World& world, Camera& camera);
    void drawSky(const Camera& camera, const Mat4& viewProjection, const Environment& env);
    void drawMeshes(World& world, const Camera& camera, const Mat4& viewProjection);
    void drawParticles(World& world, const Camera& camera, const Mat4& viewProjection);
    void drawUi(World& world, int width, int height);
};

Renderer::Impl::~Impl() {
    const GLuint buffers[] = {instanceBuffer, particleQuad, particleInstances, uiBuffer};
    for (GLuint b : buffers)
        if (b) glDeleteBuffers(1, &b);
    const GLuint vaos[] = {particleVao, uiVao, emptyVao};
    for (GLuint v : vaos)
        if (v) glDeleteVertexArrays(1, &v);
    if (meshSampler) glDeleteSamplers(1, &meshSampler);
    if (uiSampler) glDeleteSamplers(1, &uiSampler);
}

void Renderer::Impl::init() {
    const bool desktop = epoxy_is_desktop_gl();
    const int version = epoxy_gl_version();
    if ((desktop && version < 33) || (!desktop && version < 30)) {
        throw LoadError("the GL context is version " + std::to_string(version / 10) + "." +
                        std::to_string(version % 10) + "; the renderer needs OpenGL 3.3 core or OpenGL ES 3.0");
    }
    meshProgram.build("mesh", gl::shaders::kMeshVertex, gl::shaders::kMeshFragment);
    skyProgram.build("sky", gl::shaders::kSkyVertex, gl::shaders::kSkyFragment);
    particleProgram.build("particle", gl::shaders::kParticleVertex, gl::shaders::kParticleFragment);
    uiProgram.build("ui", gl::shaders::kUiVertex, gl::shaders::kUiFragment);

    mesh = {meshProgram.uniform("uViewProjection"), meshProgram.uniform("uTexture"),
            meshProgram.uniform("uTiling"),         meshProgram.uniform("uUnlit"),
            meshProgram.uniform("uLightDirection"), meshProgram.uniform("uLightColor"),
            meshProgram.uniform("uAmbient"),        meshProgram.uniform("uCameraPosition"),
            meshProgram.uniform("uFog"),            meshProgram.uniform("uFogColor")};
    sky = {skyProgram.uniform("uInverseViewProjection"), skyProgram.uniform("uCameraPosition"),
           skyProgram.uniform("uTop"), skyProgram.uniform("uBottom")};
    particle = {particleProgram.uniform("uViewProjection"), particleProgram.uniform("uCameraRight"),
                particleProgram.uniform("uCameraUp"),       particleProgram.uniform("uCameraPosition"),
                particleProgram.uniform("uTexture"),        particleProgram.uniform("uSoftDot")};
    ui = {uiProgram.uniform("uScreenSize"), uiProgram.uniform("uTexture")};

    for (int i = 0; i < kPrimitiveCount; ++i) primitives[static_cast<std::size_t>(i)].upload(makePrimitive(static_cast<PrimitiveType>(i)));
    glGenBuffers(1, &instanceBuffer);

    // Particles: one unit quad (two triangles) plus a stream of instances.
    const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &particleVao);
    glBindVertexArray(particleVao);
    glGenBuffers(1, &particleQuad);
    glBindBuffer(GL_ARRAY_BUFFER, particleQuad);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &particleInstances);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances);
    for (GLuint loc = 1; loc <= 3; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }

    glGenVertexArrays(1, &uiVao);
    glBindVertexArray(uiVao);
    glGenBuffers(1, &uiBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, color)));

    glGenVertexArrays(1, &emptyVao);
    glBindVertexArray(0);

    glGenSamplers(1, &meshSampler);
    glSamplerParameteri(meshSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(meshSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(meshSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(meshSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glGenSamplers(1, &uiSampler);
    glSamplerParameteri(uiSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(uiSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(uiSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(uiSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    items.reserve(4096);
    unsorted.reserve(4096);
    sorted.reserve(4096);
    uiVertices.reserve(6 * 512);
}

namespace {

// Pixels of an asset texture that low memory let go of, read again through the file layer.
bool reloadPixels(World* world, Texture& texture) {
    const std::string file = texture.source;
    std::optional<Texture> decoded;
    if (world) {
        if (const std::optional<std::string> bytes = world->assets().read(file)) {
            decoded = Image::decode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()),
                                    world->assets().describe(file));
        }
    }
    if (!decoded || decoded->width != texture.width || decoded->height != texture.height) {
        logf("Renderer: the pixels of texture '{}' could not be read again from {}; it draws white", texture.name, file);
        texture.source.clear();  // one try: no read every frame
        return false;
    }
    texture.rgba = std::move(decoded->rgba);
    return true;
}

}  // namespace

Renderer::Renderer(RendererOptions options) : m_impl(std::make_unique<Impl>(options)) {
    m_impl->init();
    Impl* impl = m_impl.get();
    m_impl->textures.setReloader([impl](Texture& t) { return reloadPixels(impl->world, t); });
}

Renderer::~Renderer() = default;

void Renderer::releaseGpu() { m_impl.reset(); }

int Renderer::checkGlErrors() const {
    if (!m_impl) return 0;
    int count = 0;
    // A lost context keeps answering its error; the cap keeps that from looping forever.
    for (GLenum e = glGetError(); e != GL_NO_ERROR && count < 64; e = glGetError()) {
        logf("Renderer: GL error 0x{:x}", e);
        ++count;
    }
    return count;
}

void Renderer::waitForGpu() const {
    if (m_impl) glFinish();
}

void Renderer::onRender(World& world) { render(world); }

void Renderer::onSceneUnloading(World&) {
    if (m_impl) m_impl->textures.clear();
}

void Renderer::onSceneLoaded(World& world) {
    if (m_impl && m_impl->options.prepareOnLoad) prepare(world);
}

void Renderer::prepare(World& world) {
    if (!m_impl) return;
    Impl& r = *m_impl;
    const Stats last = m_last, peak = m_peak;
    const bool drew = r.drewFrame, present = r.options.present;
    r.options.present = false;
    render(world);
    glFinish();
    r.options.present = present;
    r.drewFrame = drew;
    m_last = last;
    m_peak = peak;
}

std::string Renderer::onLowMemory(World& world) {
    if (!m_impl) return {};
    std::int64_t freed = 0;
    const int dropped = m_impl->textures.dropNotDrawnLastFrame(freed);
    // The decoded pixels of asset textures off screen go too; a texture still held was drawn last frame.
    int released = 0;
    std::size_t pixelBytes = 0;
    world.assets().forEachLoaded<Texture>([&](Texture& t) {
        if (t.source.empty() || t.rgba.empty() || m_impl->textures.holds(&t)) return;
        ++released;
        pixelBytes += t.rgba.size();
        std::vector<std::uint8_t>().swap(t.rgba);
    });
    std::string text;
    if (dropped > 0) text = fmt::format("{} textures not on screen ({})", dropped, memoryText(static_cast<std::size_t>(freed)));
    if (released > 0) {
        text += fmt::format("{}the pixels of {} asset textures off screen ({})", text.empty() ? "" : ", ", released,
                            memoryText(pixelBytes));
    }
    return text;
}

std::size_t Renderer::heldTextureCount() const { return m_impl ? m_impl->textures.size() : 0; }

void Renderer::render(World& world) {
    if (!m_impl) return;
    Impl& r = *m_impl;
    r.world = &world;
    const auto started = std::chrono::steady_clock::now();
    r.stats = {};
    const int width = Screen::width(), height = Screen::height();
    if (!r.target.ensure(width, height, r.options.msaaSamples)) return;
    r.target.bindForDrawing();

    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    r.cameras.clear();
    for (Camera* c : Camera::allEnabled()) {
        if (&c->world() == &world) r.cameras.push_back(c);
    }
    // Insertion sort: stable like the enabling order for equal depths, and no scratch buffer for the
    // handful of cameras a scene has.
    for (std::size_t i = 1; i < r.cameras.size(); ++i) {
        for (std::size_t j = i; j > 0 && r.cameras[j]->depth < r.cameras[j - 1]->depth; --j) {
            std::swap(r.cameras[j], r.cameras[j - 1]);
        }
    }
    for (Camera* c : r.cameras) r.drawCamera(world, *c);
    r.stats.cameras = static_cast<int>(r.cameras.size());

    r.drawUi(world, width, height);

    r.target.resolve();
    if (r.options.present) r.target.present(width, height);
    r.textures.endFrame();
    r.drewFrame = true;
    glBindVertexArray(0);

    r.stats.textureBytes = r.textures.bytes();
    // Timed here, before the copy: the figures of a frame are read from m_last.
    r.stats.cpuMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    m_last = r.stats;
    auto peak = [](auto& top, auto value) { top = std::max(top, value); };
    peak(m_peak.cameras, m_last.cameras);
    peak(m_peak.drawCalls, m_last.drawCalls);
    peak(m_peak.triangles, m_last.triangles);
    peak(m_peak.textureBytes, m_last.textureBytes);
    peak(m_peak.meshInstances, m_last.meshInstances);
    peak(m_peak.culled, m_last.culled);
    peak(m_peak.particles, m_last.particles);
    peak(m_peak.uiQuads, m_last.uiQuads);
}

bool Renderer::readPixels(Texture& out) const {
    if (!m_impl || !m_impl->drewFrame) return false;
    return m_impl->target.read(out);
}

bool Renderer::saveScreenshot(const std::filesystem::path& file) const {
    Texture shot;
    shot.name = file.filename().string();
    if (!readPixels(shot)) {
        logf("Screenshot {}: nothing has been rendered yet", file.string());
        return false;
    }
    if (!Image::writePng(file, shot)) {
        logf("Screenshot {}: could not write the file; check that its folder exists and is writable", file.string());
        return false;
    }
    logf("Screenshot written to {}", file.string());
    return true;
}

void Renderer::Impl::drawCamera(World& world, Camera& camera) {
    const Vec4 rect = camera.pixelRect();
    if (rect.z < 1.f || rect.w < 1.f) return;
    const auto x = static_cast<GLint>(rect.x), y = static_cast<GLint>(rect.y);
    const auto w = static_cast<GLsizei>(rect.z), h = static_cast<GLsizei>(rect.w);
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);

    const Environment* active = Environment::active();
    const Environment& env = active && &active->world() == &world ? *active : Environment::defaults();
    const Mat4 viewProjection = camera.projectionMatrix() * camera.viewMatrix();

    switch (camera.clearFlags) {
        case ClearFlags::Sky:
            glClear(GL_DEPTH_BUFFER_BIT);
            drawSky(camera, viewProjection, env);
            break;
        case ClearFlags::SolidColor:
            glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case ClearFlags::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case ClearFlags::Nothing:
            break;
    }
    glDisable(GL_SCISSOR_TEST);

    drawMeshes(world, camera, viewProjection);
    drawParticles(world, camera, viewProjection);
}

void Renderer::Impl::drawSky(const Camera& camera, const Mat4& viewProjection, const Environment& env) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    skyProgram.use();
    const Mat4 inverse = glm::inverse(viewProjection);
    const Vec3 eye = camera.transform().position();
    glUniformMatrix4fv(sky.inverseViewProjection, 1, GL_FALSE, &inverse[0][0]);
    glUniform3fv(sky.cameraPosition, 1, &eye[0]);
    glUniform3f(sky.top, env.skyTopColor.r, env.skyTopColor.g, env.skyTopColor.b);
    glUniform3f(sky.bottom, env.skyBottomColor.r, env.skyBottomColor.g, env.skyBottomColor.b);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.triangles;
    glDepthMask(GL_TRUE);
}

void Renderer::Impl::drawMeshes(World& world, const Camera& camera, const Mat4& viewProjection) {
    items.clear();
    unsorted.clear();
    materials.clear();
    std::uint32_t lastIndex = 0;
    const Material* lastMaterial = nullptr;
    auto indexOf = [&](const Material* m) -> std::uint32_t {
        if (m == lastMaterial) return lastIndex;
        auto found = std::find(materials.begin(), materials.end(), m);
        if (found == materials.end()) {
            materials.push_back(m);
            found = materials.end() - 1;
        }
        lastMaterial = m;
        lastIndex = static_cast<std::uint32_t>(found - materials.begin());
        return lastIndex;
    };
    const Frustum frustum(viewProjection);
    const auto mask = static_cast<std::uint32_t>(camera.cullingMask);

    for (MeshRenderer* mr : MeshRenderer::allEnabled()) {
        SceneObject& obj = mr->object();
        if (&obj.world() != &world || !(mask & (1u << (obj.layer() & 31)))) continue;
        const Mat4& objectMatrix = obj.transform().localToWorld();
        const Bounds local = mr->localBounds();
        const Vec3 centre = Vec3(objectMatrix * Vec4(local.center(), 1.f));
        const float scale = std::max({glm::length(Vec3(objectMatrix[0])), glm::length(Vec3(objectMatrix[1])),
                                      glm::length(Vec3(objectMatrix[2]))});
        if (!frustum.intersectsSphere(centre, glm::length(local.extents()) * scale)) {
            ++stats.culled;
            continue;
        }
        const Color& tint = mr->color();
        for (const MeshRenderer::Part& part : mr->parts()) {
            const Material* material = part.material;
            const std::uint32_t materialSlot = indexOf(material);
            const Mat4 model = objectMatrix * part.local;
            const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
            const bool mirrored = glm::determinant(glm::mat3(model)) < 0.f;
            MeshInstance inst;
            std::memcpy(inst.model, &model[0][0], sizeof(inst.model));
            std::memcpy(inst.normal, &normal[0][0], sizeof(inst.normal));
            setColor(inst.color, (part.ownColor ? part.color : material->color) * tint);
            std::uint64_t key = (static_cast<std::uint64_t>(materialSlot) << 8) |
                                (static_cast<std::uint64_t>(part.primitive) << 1) | (mirrored ? 1u : 0u);
            if (material->transparent) key |= kTransparentBit;
            items.push_back({key, static_cast<std::uint32_t>(unsorted.size())});
            unsorted.push_back(inst);
        }
    }
    if (items.empty()) return;
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) { return a.key < b.key; });
    sorted.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) sorted[i] = unsorted[items[i].instance];
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sorted.size() * sizeof(MeshInstance)), sorted.data(),
                 GL_STREAM_DRAW);

    const Light* light = Light::active();
    if (light && &light->world() != &world) light = nullptr;
    const Environment* active = Environment::active();
    const Environment& env = active && &active->world() == &world ? *active : Environment::defaults();
    const Vec3 lightDir = light ? light->direction() : vec3::down;
    const Vec3 lightColor = light ? Vec3(light->color) * light->intensity : Vec3(0.f);
    const Vec3 eye = camera.transform().position();

    meshProgram.use();
    glUniformMatrix4fv(mesh.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform1i(mesh.texture, 0);
    glUniform3fv(mesh.lightDirection, 1, &lightDir[0]);
    glUniform3fv(mesh.lightColor, 1, &lightColor[0]);
    glUniform3f(mesh.ambient, env.ambientColor.r, env.ambientColor.g, env.ambientColor.b);
    glUniform3fv(mesh.cameraPosition, 1, &eye[0]);
    const float fogMode = env.fog ? 1.f + static_cast<float>(env.fogMode) : 0.f;
    glUniform4f(mesh.fog, fogMode, env.fogMode == FogMode::Linear ? env.fogStart : env.fogDensity, env.fogEnd, 0.f);
    glUniform3f(mesh.fogColor, env.fogColor.r, env.fogColor.g, env.fogColor.b);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, meshSampler);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    bool blending = false;
    for (std::size_t start = 0; start < items.size();) {
        const std::uint64_t key = items[start].key;
        std::size_t end = start + 1;
        while (options.batching && end < items.size() && items[end].key == key) ++end;

        const Material* material = materials[static_cast<std::size_t>((key & ~kTransparentBit) >> 8)];
        const auto primitive = static_cast<std::size_t>((key >> 1) & 7u);
        const bool transparent = (key & kTransparentBit) != 0;
        if (transparent && !blending) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            blending = true;
        }
        // Outward faces come out clockwise on screen through the left-handed projection.
        glFrontFace((key & 1u) ? GL_CCW : GL_CW);
        glBindTexture(GL_TEXTURE_2D, textures.get(material->mainTexture.get()));
        glUniform1i(mesh.unlit, material->unlit ? 1 : 0);
        glUniform4f(mesh.tiling, material->tiling.x, material->tiling.y, material->offset.x, material->offset.y);

        const gl::GlMesh& m = primitives[primitive];
        m.bind();
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const std::size_t base = start * sizeof(MeshInstance);
        auto attrib = [&](GLuint location, GLint size, std::size_t floatOffset) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                  reinterpret_cast<const void*>(base + floatOffset * sizeof(float)));
            glVertexAttribDivisor(location, 1);
        };
        for (GLuint c = 0; c < 4; ++c) attrib(3 + c, 4, c * 4);
        for (GLuint c = 0; c < 3; ++c) attrib(7 + c, 3, 16 + c * 3);
        attrib(10, 4, 25);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount(), GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - start));
        ++stats.drawCalls;
        stats.meshInstances += static_cast<int>(end - start);
        stats.triangles += static_cast<std::int64_t>(m.indexCount() / 3) * static_cast<std::int64_t>(end - start);
        start = end;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
}

void Renderer::Impl::drawParticles(World& world, const Camera& camera, const Mat4& viewProjection) {
    emitters.clear();
    const auto mask = static_cast<std::uint32_t>(camera.cullingMask);
    for (ParticleEmitter* e : ParticleEmitter::allEnabled()) {
        SceneObject& obj = e->object();
        if (&obj.world() != &world || e->particleCount() == 0 || !(mask & (1u << (obj.layer() & 31)))) continue;
        emitters.push_back(e);
    }
    if (emitters.empty()) return;
    // Far emitters first, so nearer smoke and fire blend over them.
    const Vec3 eye = camera.transform().position();
    std::sort(emitters.begin(), emitters.end(), [&](const ParticleEmitter* a, const ParticleEmitter* b) {
        return glm::dot(a->transform().position() - eye, a->transform().position() - eye) >
               glm::dot(b->transform().position() - eye, b->transform().position() - eye);
    });
    particles.clear();
    emitterRanges.clear();
    for (const ParticleEmitter* e : emitters) {
        const std::size_t first = particles.size();
        for (const ParticleEmitter::Particle& p : e->particles()) {
            const Vec3 w = e->worldPosition(p);
            ParticleInstance inst;
            inst.positionSize[0] = w.x;
            inst.positionSize[1] = w.y;
            inst.positionSize[2] = w.z;
            inst.positionSize[3] = e->sizeOf(p);
            setColor(inst.color, e->colorOf(p));
            const Vec3 v = e->worldVelocity(p);
            inst.velocityStretch[0] = v.x;
            inst.velocityStretch[1] = v.y;
            inst.velocityStretch[2] = v.z;
            inst.velocityStretch[3] = e->stretch;
            particles.push_back(inst);
        }
        emitterRanges.emplace_back(first, particles.size() - first);
    }

    particleProgram.use();
    const Quat rotation = camera.transform().rotation();
    const Vec3 right = rotation * vec3::right, up = rotation * vec3::up;
    glUniformMatrix4fv(particle.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform3fv(particle.cameraRight, 1, &right[0]);
    glUniform3fv(particle.cameraUp, 1, &up[0]);
    glUniform3fv(particle.cameraPosition, 1, &eye[0]);
    glUniform1i(particle.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, uiSampler);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);

    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particles.size() * sizeof(ParticleInstance)), particles.data(),
                 GL_STREAM_DRAW);
    for (std::size_t i = 0; i < emitters.size(); ++i) {
        const ParticleEmitter& e = *emitters[i];
        const auto [first, count] = emitterRanges[i];
        if (e.additive) {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        } else {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        glUniform1i(particle.softDot, e.texture ? 0 : 1);
        glBindTexture(GL_TEXTURE_2D, textures.get(e.texture.get()));
        const std::size_t base = first * sizeof(ParticleInstance);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), reinterpret_cast<const void*>(base));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              reinterpret_cast<const void*>(base + offsetof(ParticleInstance, color)));
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              reinterpret_cast<const void*>(base + offsetof(ParticleInstance, velocityStretch)));
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(count));
        ++stats.drawCalls;
        stats.particles += static_cast<int>(count);
        stats.triangles += 2 * static_cast<std::int64_t>(count);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::Impl::drawUi(World& world, int width, int height) {
    ui::UiSystem* system = world.service<ui::UiSystem>();
    if (!system) return;
    uiList.clear();
    system->buildDrawList(uiList);
    if (uiList.quads.empty()) return;

    uiVertices.clear();
    for (const ui::UiQuad& q : uiList.quads) {
        Vec2 p[4], uv[4];
        if (q.useCorners) {
            for (int i = 0; i < 4; ++i) {
                p[i] = q.corners[i];
                uv[i] = q.cornerUv[i];
            }
        } else {
            p[0] = q.min;
            p[1] = {q.max.x, q.min.y};
            p[2] = q.max;
            p[3] = {q.min.x, q.max.y};
            uv[0] = q.uvMin;
            uv[1] = {q.uvMax.x, q.uvMin.y};
            uv[2] = q.uvMax;
            uv[3] = {q.uvMin.x, q.uvMax.y};
        }
        for (int corner : {0, 1, 2, 0, 2, 3}) {
            UiVertex v{p[corner].x, p[corner].y, uv[corner].x, uv[corner].y, {}};
            setColor(v.color, q.color);
            uiVertices.push_back(v);
        }
    }

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    uiProgram.use();
    glUniform2f(ui.screenSize, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(ui.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, uiSampler);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices.size() * sizeof(UiVertex)), uiVertices.data(),
                 GL_STREAM_DRAW);
    // Consecutive quads with the same texture share one draw; the order stays back to front.
    const auto& quads = uiList.quads;
    for (std::size_t start = 0; start < quads.size();) {
        std::size_t end = start + 1;
        while (end < quads.size() && quads[end].texture == quads[start].texture) ++end;
        glBindTexture(GL_TEXTURE_2D, textures.get(quads[start].texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6), static_cast<GLsizei>((end - start) * 6));
        ++stats.drawCalls;
        start = end;
    }
    stats.uiQuads = static_cast<int>(quads.size());
    stats.triangles += 2 * static_cast<std::int64_t>(quads.size());
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace engine::render
