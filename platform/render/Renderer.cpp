/*
 * Draws a world's frame with OpenGL: a shadow atlas, then each camera's meshes, sky and particles
 * into a scaled target, then bloom, then a full-size composition with the UI on top. The GL
 * objects and the frame's scratch data live in Impl, which public calls test for because
 * releaseGpu destroys it. render settles the scale, sky light and shadow cascades first, since the
 * camera passes read them. Mesh and shadow parts become sortable keys, so that equal ones share an
 * instanced draw. Passes change GL state freely, so each one sets the program, samplers and
 * blending it relies on.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <fmt/format.h>

#include "platform/core/AppLifecycle.h"
#include "platform/core/LoadError.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/data/Image.h"
#include "platform/data/MeshData.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/ShadowCascades.h"
#include "platform/render/SkyLight.h"
#include "platform/render/gl/FrameTarget.h"
#include "platform/render/gl/GlMesh.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlTextureCache.h"
#include "platform/render/gl/Shaders.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"

namespace engine::render {
namespace {

// Mesh slots 0 to 5 are the built-in primitives, numbered like PrimitiveType; a modelled mesh's
// slot is 6 plus its index in `meshes`.
constexpr int kPrimitiveCount = 6;

// Per-instance data of a mesh part, laid out as the mesh shader's locations 3..10.
struct MeshInstance {
    // Column-major like Mat4, so the matrix is copied in whole; floats 0..15 of the instance.
    float model[16];
    // Inverse transpose of the model's 3x3 part, floats 16..24; the colour follows at 25..28.
    float normal[9];
    float color[4];
};
// drawMeshes gives the attribute offsets as float counts (16 for the normal matrix, 25 for the
// colour), so padding or a new field would shift what the shader reads. 16 + 9 + 4 = 29.
static_assert(sizeof(MeshInstance) == 29 * sizeof(float));

// One billboard: world position and size, colour, then world velocity and the emitter's stretch.
// The three fields feed locations 1..3 once per instance, beside the shared quad at location 0.
struct ParticleInstance {
    float positionSize[4];
    float color[4];
    float velocityStretch[4];
};

struct UiVertex {
    float x, y, u, v;
    float color[4];
    float unit;  // 1 + the texture unit of the quad's texture, 0 for a plain quad
};

// The UI's textures bound at once (units 0..3): quads of several textures in a row, text over its
// panels, share one draw.
constexpr int kUiUnits = 4;

// Consecutive UI quads drawn together, and the textures they read.
struct UiRun {
    // Positions in `uiOrder`, not in the draw list itself; drawUi multiplies them by six to find
    // the vertices.
    std::size_t first = 0, count = 0;
    std::array<const Texture*, kUiUnits> textures{};
    int textureCount = 0;
};

// Sort key of a drawn part: transparent last, then material, then mesh, then winding.
struct DrawItem {
    // Equal keys mean the same mesh and winding, and the same material (or cascade, for shadows),
    // so the parts can share one instanced draw.
    std::uint64_t key;
    // Index into the unsorted instances: sorting moves only these small items, and the instance
    // data is copied once afterwards, in its final order.
    std::uint32_t instance;
    float order = 0.f;  // within a batch: near first for opaque parts (the depth test then skips shading hidden
                        // pixels), far first for transparent ones
};

// The highest bit, so that every transparent part sorts after every opaque one. Below it, material
// slot 2, mesh slot 5 and a mirrored matrix give (2 << 24) | (5 << 1) | 1 = 33554443.
constexpr std::uint64_t kTransparentBit = 1ull << 63;
// Key layout below the transparent bit: material slot from bit 24, mesh slot in bits 1..23, winding in bit 0.
constexpr int kMaterialShift = 24;
// 23 ones, applied after the winding bit is shifted out: 33554443 >> 1 is 16777221, and the mask
// drops the material bits and leaves mesh slot 5.
constexpr std::uint64_t kMeshSlotMask = (1u << 23) - 1u;
// Shadow keys: the cascade above the mesh slot (bits 1..23) and the winding (bit 0).
constexpr int kShadowCascadeShift = 32;

// The six planes that bound what a view-projection shows, with their normals pointing inward.
struct Frustum {
    std::array<Vec4, 6> planes;

    // Each plane is the matrix's fourth row plus or minus one of the other rows, which is the clip
    // test -w <= x, y, z <= w written for world positions. Dividing by the normal's length makes
    // the plane equation yield world units, which the sphere test needs in order to compare it
    // with a radius.
    explicit Frustum(const Mat4& m) {
        auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
        for (Vec4& p : planes) p /= glm::length(Vec3(p));
    }
    // Conservative: a sphere is rejected only when it lies wholly behind one plane. A sphere
    // outside near a corner can still pass, which costs a draw but never loses a visible part.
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

// What depends on the GL context, kept in one object: GL names, programs, caches and the frame's
// scratch data. Renderer holds it by pointer, so releaseGpu can drop all of it while the Renderer
// itself lives on.
struct Renderer::Impl {
    RendererOptions options;
    RenderQuality quality;
    gl::FrameTarget target;
    gl::GlTextureCache textures;
    gl::GlProgram skyProgram, particleProgram, uiProgram;
    gl::GlProgram depthProgram, extractProgram, blurProgram, composeProgram;
    std::array<gl::GlMesh, kPrimitiveCount> primitives;
    // GPU copies of modelled meshes by piece serial, uploaded when first drawn; in draw keys their slots
    // follow the primitives'.
    std::unordered_map<std::uint64_t, std::uint32_t> meshSlots;
    // An entry's index is its slot minus kPrimitiveCount. Entries are appended or all cleared,
    // never removed singly, so the slots stored in `meshSlots` stay right.
    std::vector<std::unique_ptr<gl::GlMesh>> meshes;
    GLuint instanceBuffer = 0, particleQuad = 0, particleInstances = 0, particleVao = 0;
    GLuint uiVao = 0, uiBuffer = 0, emptyVao = 0;
    GLuint meshSampler = 0, uiSampler = 0;
    // True once a frame has been composed; readPixels refuses before that. prepare puts the old
    // value back, so its hidden frame does not count.
    bool drewFrame = false;
    Stats stats;
    World* world = nullptr;  // the world of the frame being drawn: textures read their pixels again from its assets

    // The sun's shadow: one depth atlas, the near cascade in its left half, the far one in its right.
    GLuint shadowTexture = 0, shadowFbo = 0, shadowInstanceBuffer = 0;
    // Side of one cascade in texels, after clamping; the atlas is twice as wide as this.
    int shadowSize = 0;
    bool shadowsThisFrame = false;
    std::array<ShadowCascades::Cascade, ShadowCascades::kCount> cascades{};
    // World position to atlas coordinates and comparison depth, one matrix per cascade;
    // drawShadows derives them from `cascades`.
    std::array<Mat4, ShadowCascades::kCount> shadowSample{};

    // The sky's light, made again only when the sky, the ambient or the sun change.
    GLuint environmentCube = 0;
    int environmentLevels = 0;
    // The sky's diffuse light as nine coefficients, already scaled to the environment's ambient
    // colour.
    std::array<Vec3, 9> skyTerms{};
    // The inputs of the last sky build, compared in updateSky to skip a rebuild.
    std::array<float, 16> skyKey{};
    float reflectionScale = 1.f;  // of the cube, so that it reflects the designers' ambient level
    SkyLight::Params sky;

    // Uniform locations, looked up once.
    struct MeshUniforms {
        // useMeshProgram fills this struct by position, so the order of these fields and the order
        // of its uniform lookups have to change together.
        GLint viewProjection, tiling, exposure, material, emissive, flags, lightDirection, lightColor, cameraPosition,
            cameraForward, skyTerms, environmentLevels, fog, fogColor, shadowMatrix0, shadowMatrix1, shadow,
            shadowTexel;
        // Lambert
        GLint texture, unlit, ambient;
    };
    // The surface programs: one per set of features a material and the frame use, built the first
    // time a frame needs it, so that no pixel pays for maps, reflections or shadow taps its surface
    // does not have (a CPU rasteriser shades both sides of a branch; a phone fetches less).
    enum MeshFeature : unsigned {
        // Each flag is one bit and one #define of the fragment shader, and the combined bits are
        // the index into `meshPrograms`: kNormalMap | kReflection is 4 + 128 = 132. Ten flags give
        // 1024 sets, so another flag means doubling kMeshFeatureSets.
        kCutOut = 1u,
        kUnlit = 2u,
        kNormalMap = 4u,
        kMetalRoughMap = 8u,
        kOcclusionMap = 16u,
        kEmission = 32u,
        kEmissionMap = 64u,
        kReflection = 128u,
        kShadows = 256u,
        kSoftShadows = 512u,
        kMeshFeatureSets = 1024u
    };
    struct MeshProgram {
        gl::GlProgram program;
        MeshUniforms uniforms{};
        std::uint64_t frame = 0;  // the drawMeshes call whose frame uniforms it holds
        bool built = false;
    };
    // Full size from the start and not resized later, because `mesh` points into one of the
    // elements. An entry has no shader built until its feature set is first used.
    std::vector<MeshProgram> meshPrograms = std::vector<MeshProgram>(kMeshFeatureSets);
    MeshUniforms* mesh = nullptr;
    // ~0u lies beyond the valid sets, so storing it forces the next useMeshProgram to make its
    // program current.
    unsigned meshFeatures = ~0u;  // of the program in use
    // Counts drawMeshes calls. A program whose `frame` differs from it still holds the uniforms of
    // an earlier camera or frame.
    std::uint64_t meshFrame = 0;
    // What every surface program of one drawMeshes call is given.
    struct {
        // Filled once per drawMeshes call and copied into each program when that call first uses
        // it, because GL keeps uniform values per program.
        Mat4 viewProjection{1.f}, shadow0{1.f}, shadow1{1.f};
        Vec3 lightDirection{0.f}, cameraPosition{0.f}, cameraForward{0.f}, lightColor{0.f}, fogColor{0.f}, ambient{0.f};
        float fog[4]{}, shadow[4]{}, shadowTexel[4]{};
        float exposure = 1.f;
        bool shadows = false;
    } frameUniforms;
    struct {
        GLint inverseViewProjection, cameraPosition, exposure, skyScale, toSun, sunColor, top, bottom;
    } skyU{};
    struct {
        GLint viewProjection, cameraRight, cameraUp, cameraPosition, texture, softDot;
    } particle{};
    struct {
        GLint screenSize;
    } ui{};
    struct {
        GLint cascade;
    } depth{};
    // GL ignores a uniform call on location -1, the value these hold until init looks them up.
    GLint extractTexel = -1, blurStep = -1, composeBloom = -1;

    // Frame scratch, kept between frames so steady frames do not allocate.
    std::vector<Camera*> cameras;
    std::vector<DrawItem> items;
    std::vector<MeshInstance> unsorted;
    std::vector<MeshInstance> sorted;
    std::vector<const Material*> materials;  // this camera's distinct materials; few, searched linearly
    std::vector<DrawItem> shadowItems;
    std::vector<Mat4> shadowUnsorted, shadowSorted;
    std::vector<ParticleEmitter*> emitters;
    std::vector<ParticleInstance> particles;
    // First index and count within `particles`, in step with `emitters`.
    std::vector<std::pair<std::size_t, std::size_t>> emitterRanges;
    ui::UiDrawList uiList;
    std::vector<UiVertex> uiVertices;
    std::vector<UiRun> uiRuns;
    std::vector<std::uint32_t> uiOrder;  // the quads in the order they are drawn (UiDrawList::drawOrder)
    std::vector<int> uiLayers;
    float renderScale = 1.f;  // of the frame being drawn

    // The requested sample count is the starting value here and the ceiling later in setQuality.
    // The lambert look has neither a shadow pass nor bloom, so both are switched off here and
    // again in setQuality.
    explicit Impl(RendererOptions o) : options(o) {
        quality.msaaSamples = o.msaaSamples;
        if (o.lambert) {
            quality.shadows = false;
            quality.bloom = false;
        }
    }
    ~Impl();

    void init();
    std::uint32_t meshSlot(const MeshRenderer::Part& part);
    std::uint32_t meshSlot(const MeshData& mesh, std::uint64_t serial);
    const gl::GlMesh& meshAt(std::uint32_t slot) const {
        constexpr auto kFirst = static_cast<std::uint32_t>(kPrimitiveCount);
        return slot < kFirst ? primitives[slot] : *meshes[slot - kFirst];
    }
    void updateSky(World& world, const Environment& env, const Light* light);
    void ensureShadowMap(int size);
    void drawShadows(World& world, const Camera& camera, const Light& light);
    void drawCamera(World& world, Camera& camera);
    void drawSky(const Camera& camera, const Mat4& viewProjection, const Environment& env);
    /// With `sky`, the sky fills what the opaque surfaces left uncovered, before anything transparent.
    void drawMeshes(World& world, const Camera& camera, const Mat4& viewProjection, const Environment* sky);
    unsigned meshFeaturesOf(const Material& m) const;
    /// Makes the surface program for `features` current (building it the first time) with this
    /// drawMeshes call's frame uniforms.
    void useMeshProgram(unsigned features);
    void drawParticles(World& world, const Camera& camera, const Mat4& viewProjection);
    void drawBloom();
    void buildUi(World& world);
    void compose(GLuint framebuffer, int width, int height, bool count);
    void drawUi(int width, int height, bool count);
};

// Needs the GL context to be current. Names that are still 0 are skipped, which also covers an
// init that threw halfway: the Impl is then destroyed with whatever had been created.
Renderer::Impl::~Impl() {
    const GLuint buffers[] = {instanceBuffer, particleQuad, particleInstances, uiBuffer, shadowInstanceBuffer};
    for (GLuint b : buffers)
        if (b) glDeleteBuffers(1, &b);
    const GLuint vaos[] = {particleVao, uiVao, emptyVao};
    for (GLuint v : vaos)
        if (v) glDeleteVertexArrays(1, &v);
    if (meshSampler) glDeleteSamplers(1, &meshSampler);
    if (uiSampler) glDeleteSamplers(1, &uiSampler);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowTexture) glDeleteTextures(1, &shadowTexture);
    if (environmentCube) glDeleteTextures(1, &environmentCube);
}

// Runs once, from the constructor, with a current context. It builds the fixed programs, assigns
// their texture units and creates the buffers, vertex arrays and samplers that last as long as the
// Impl. A context that is too old ends in a LoadError before any GL object is made.
void Renderer::Impl::init() {
    const bool desktop = epoxy_is_desktop_gl();
    const int version = epoxy_gl_version();
    // epoxy packs the version as major * 10 + minor, so 33 is 3.3. A desktop context of version
    // 3.1 reports 31 and is refused, while an ES context passes from 30.
    if ((desktop && version < 33) || (!desktop && version < 30)) {
        throw LoadError("the GL context is version " + std::to_string(version / 10) + "." +
                        std::to_string(version % 10) + "; the renderer needs OpenGL 3.3 core or OpenGL ES 3.0");
    }
    const std::string tone = gl::shaders::kToneChunk;
    const std::string instanced = gl::shaders::kInstanceInputs;
    skyProgram.build(
        options.lambert ? "gradient sky" : "sky", gl::shaders::kSkyVertex,
        options.lambert ? std::string(gl::shaders::kGradientSkyFragment) : tone + gl::shaders::kSkyFragment);
    particleProgram.build("particle", gl::shaders::kParticleVertex, gl::shaders::kParticleFragment);
    uiProgram.build("ui", gl::shaders::kUiVertex, gl::shaders::kUiFragment);
    depthProgram.build("shadow", gl::shaders::kDepthVertex, gl::shaders::kDepthFragment);
    extractProgram.build("bloom extract", gl::shaders::kFullScreenVertex, gl::shaders::kBloomExtractFragment);
    blurProgram.build("bloom blur", gl::shaders::kFullScreenVertex, gl::shaders::kBlurFragment);
    composeProgram.build("compose", gl::shaders::kFullScreenVertex, gl::shaders::kComposeFragment);

    // Feature set 0 is built up front. With lambert it is the only one used, since meshFeaturesOf
    // then returns 0; otherwise the other sets wait for a frame that needs them.
    useMeshProgram(0);
    const gl::GlProgram& k = skyProgram;
    skyU = {k.uniform("uInverseViewProjection"),
            k.uniform("uCameraPosition"),
            k.uniform("uExposure"),
            k.uniform("uSkyScale"),
            k.uniform("uToSun"),
            k.uniform("uSunColor"),
            k.uniform("uTop"),
            k.uniform("uBottom")};
    skyProgram.use();
    // Texture units are stored in the program, so setting them once is enough. Unit 5 has to match
    // the unit on which drawSky binds the cube.
    glUniform1i(k.uniform("uEnvironment"), 5);
    particle = {particleProgram.uniform("uViewProjection"), particleProgram.uniform("uCameraRight"),
                particleProgram.uniform("uCameraUp"),       particleProgram.uniform("uCameraPosition"),
                particleProgram.uniform("uTexture"),        particleProgram.uniform("uSoftDot")};
    ui = {uiProgram.uniform("uScreenSize")};
    uiProgram.use();
    for (int unit = 0; unit < kUiUnits; ++unit)
        glUniform1i(uiProgram.uniform(fmt::format("uTexture{}", unit).c_str()), unit);
    depth = {depthProgram.uniform("uCascade")};
    extractTexel = extractProgram.uniform("uTexel");
    blurStep = blurProgram.uniform("uStep");
    composeBloom = composeProgram.uniform("uBloomStrength");
    extractProgram.use();
    glUniform1i(extractProgram.uniform("uSource"), 0);
    blurProgram.use();
    glUniform1i(blurProgram.uniform("uSource"), 0);
    composeProgram.use();
    glUniform1i(composeProgram.uniform("uFrame"), 0);
    glUniform1i(composeProgram.uniform("uBloom"), 1);
    glUseProgram(0);

    // Uploaded in enum order, so that a primitive's enum value is also its mesh slot and meshSlot
    // can return it without a lookup.
    for (int i = 0; i < kPrimitiveCount; ++i)
        primitives[static_cast<std::size_t>(i)].upload(makePrimitive(static_cast<PrimitiveType>(i)));
    glGenBuffers(1, &instanceBuffer);
    glGenBuffers(1, &shadowInstanceBuffer);

    // Particles: one unit quad (two triangles) plus a stream of instances.
    const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &particleVao);
    glBindVertexArray(particleVao);
    glGenBuffers(1, &particleQuad);
    glBindBuffer(GL_ARRAY_BUFFER, particleQuad);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The pointer call records the buffer bound at this moment, so the quad has to be bound here
    // and the instance buffer only afterwards.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &particleInstances);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances);
    // Only the enabling and the divisor are fixed here; drawParticles sets the pointers per
    // emitter, since each emitter's range starts elsewhere in the buffer. A divisor of 1 advances
    // these attributes once per billboard instead of once per vertex.
    for (GLuint loc = 1; loc <= 3; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }

    glGenVertexArrays(1, &uiVao);
    glBindVertexArray(uiVao);
    glGenBuffers(1, &uiBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
    glEnableVertexAttribArray(0);
    // The vertex array remembers uiBuffer by name, and buildUi replaces only the contents of that
    // buffer, so this layout serves every frame.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, unit)));

    // For the sky and the full-screen passes, which draw three vertices without any attributes: a
    // core profile refuses to draw while no vertex array is bound.
    glGenVertexArrays(1, &emptyVao);
    glBindVertexArray(0);

    glGenSamplers(1, &meshSampler);
    // A sampler object overrides the texture's own filter and wrap settings, so one texture can
    // tile on a mesh and clamp in the UI. Meshes repeat, as materials have a tiling and an offset;
    // the UI sampler clamps, so that a quad's edge does not blend with the opposite side of its
    // picture.
    glSamplerParameteri(meshSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(meshSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(meshSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(meshSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glGenSamplers(1, &uiSampler);
    glSamplerParameteri(uiSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(uiSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(uiSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(uiSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // Starting capacities that spare the first frames repeated growth; a larger scene grows them
    // and the room is kept. 6 * 512 UI vertices hold 512 quads.
    items.reserve(4096);
    shadowItems.reserve(4096);
    shadowUnsorted.reserve(4096);
    shadowSorted.reserve(4096);
    unsorted.reserve(4096);
    sorted.reserve(4096);
    uiVertices.reserve(std::size_t{6} * 512);
    uiRuns.reserve(64);
    uiOrder.reserve(512);
    uiLayers.reserve(512);
}

namespace {

// Pixels of an asset texture that low memory let go of, read again through the file layer.
bool reloadPixels(World* world, Texture& texture) {
    const std::string file = texture.source;
    std::optional<Texture> decoded;
    if (world) {
        if (const std::optional<std::string> bytes = world->assets().read(file)) {
            decoded = Image::decode(
                std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()),
                world->assets().describe(file));
        }
    }
    // The size has to match too, because only the pixels are replaced while the texture keeps its
    // width and height.
    if (!decoded || decoded->width != texture.width || decoded->height != texture.height) {
        logf("Renderer: the pixels of texture '{}' could not be read again from {}; it draws white", texture.name,
             file);
        texture.source.clear();  // one try: no read every frame
        return false;
    }
    texture.rgba = std::move(decoded->rgba);
    return true;
}

}  // namespace

Renderer::Renderer(RendererOptions options) : m_impl(std::make_unique<Impl>(options)) {
    m_impl->init();
    // The callback captures the Impl, which owns the texture cache it is given to. The world is
    // looked up at the time of the call; render sets it before it fetches any texture.
    Impl* impl = m_impl.get();
    m_impl->textures.setReloader([impl](Texture& t) { return reloadPixels(impl->world, t); });
}

Renderer::~Renderer() = default;

// Call it while the context is current, since the Impl deletes its GL objects. Afterwards render
// draws nothing, readPixels returns false and quality answers with the defaults.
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
    if (!m_impl) return;
    m_impl->textures.clear();
    // The next scene's models upload again when first drawn; those it shares with this one are few.
    m_impl->meshSlots.clear();
    // Cleared together with `meshSlots`: a slot left in that map would index past the end of the
    // emptied vector.
    m_impl->meshes.clear();
}

void Renderer::onSceneLoaded(World& world) {
    if (m_impl && m_impl->options.prepareOnLoad) prepare(world);
}

// Renders one whole frame into the output buffer instead of the window, so that the shader builds
// and the mesh and texture uploads this view needs happen now and not in the first visible frame.
// The figures, their peaks and drewFrame are saved and put back, so the hidden frame leaves no
// trace in them.
void Renderer::prepare(World& world) {
    if (!m_impl) return;
    Impl& r = *m_impl;
    const Stats last = m_last, peak = m_peak;
    const bool drew = r.drewFrame, present = r.options.present;
    r.options.present = false;
    render(world);
    // A driver may put work off until the GPU needs it; waiting here keeps that cost inside the
    // preparation.
    glFinish();
    r.options.present = present;
    r.drewFrame = drew;
    m_last = last;
    m_peak = peak;
}

// Frees GPU copies first and decoded pixels second. The order matters: a texture dropped by the
// first step is no longer held, so the second step can release its pixels as well. Returns a
// description of what was freed, or an empty text when nothing was.
std::string Renderer::onLowMemory(World& world) {
    if (!m_impl) return {};
    std::int64_t freed = 0;
    const int dropped = m_impl->textures.dropNotDrawnLastFrame(freed);
    // The decoded pixels of asset textures off screen go too; a texture still held was drawn last frame.
    int released = 0;
    std::size_t pixelBytes = 0;
    world.assets().forEachLoaded<Texture>([&](Texture& t) {
        // Textures without a source could not be read again, so they keep their pixels; those with
        // no pixels left have nothing to give.
        if (t.source.empty() || t.rgba.empty() || m_impl->textures.holds(&t)) return;
        ++released;
        pixelBytes += t.rgba.size();
        // Swapping with an empty vector returns the memory; clear() would keep the capacity.
        std::vector<std::uint8_t>().swap(t.rgba);
    });
    std::string text;
    if (dropped > 0)
        text = fmt::format("{} textures not on screen ({})", dropped, memoryText(static_cast<std::size_t>(freed)));
    if (released > 0) {
        text += fmt::format("{}the pixels of {} asset textures off screen ({})", text.empty() ? "" : ", ", released,
                            memoryText(pixelBytes));
    }
    return text;
}

std::size_t Renderer::heldTextureCount() const { return m_impl ? m_impl->textures.size() : 0; }

void Renderer::setQuality(const RenderQuality& quality) {
    // Set before the check for the Impl, as the particle density belongs to the emitters and not
    // to the GPU: it takes effect even after releaseGpu.
    ParticleEmitter::setDetail(quality.effects);
    if (!m_impl) return;
    m_impl->quality = quality;
    // The options' sample count is the most the context was asked to carry.
    m_impl->quality.msaaSamples = std::min(quality.msaaSamples, m_impl->options.msaaSamples);
    // A value set directly may go down to 0.25, lower than the 50 percent that RenderQuality
    // stores at least.
    m_impl->quality.renderScale = std::clamp(quality.renderScale, 0.25f, 1.f);
    if (m_impl->options.lambert) {
        m_impl->quality.shadows = false;
        m_impl->quality.bloom = false;
    }
}

// The static default keeps the returned reference valid when no Impl is left to answer.
const RenderQuality& Renderer::quality() const {
    static const RenderQuality released;
    return m_impl ? m_impl->quality : released;
}

// Draws one frame, and the order of its steps matters. Sky light and shadow atlas come before the
// cameras because the surface programs sample them; resolve comes before bloom and composition
// because both read the frame texture; the UI's vertices are built before compose draws them. If
// the target cannot be made, it returns early and m_last keeps the previous figures.
void Renderer::render(World& world) {
    if (!m_impl) return;
    Impl& r = *m_impl;
    r.world = &world;
    const auto started = std::chrono::steady_clock::now();
    r.stats = {};
    const int width = Screen::width(), height = Screen::height();
    r.renderScale = r.quality.renderScale;
    // Only the 3D view is drawn at the scaled size; composition and UI use the full one. 1080
    // pixels at a scale of 0.75 give 810, and the lower bound of 1 keeps a zero-sized screen from
    // asking for an empty target.
    const int frameWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * r.renderScale)));
    const int frameHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * r.renderScale)));
    if (!r.target.ensure(frameWidth, frameHeight, r.quality.msaaSamples, width, height)) return;

    const Environment* active = Environment::active();
    // The active environment and light may belong to another world; this frame then takes the
    // default environment and no light.
    const Environment& env = active && &active->world() == &world ? *active : Environment::defaults();
    const Light* light = Light::active();
    if (light && &light->world() != &world) light = nullptr;
    if (!r.options.lambert) r.updateSky(world, env, light);

    r.cameras.clear();
    for (Camera* c : Camera::allEnabled()) {
        if (&c->world() == &world) r.cameras.push_back(c);
    }
    // Insertion sort: stable like the enabling order for equal depths, and no scratch buffer for the
    // handful of cameras a scene has.
    for (std::size_t i = 1; i < r.cameras.size(); ++i) {
        // The strict comparison is what leaves equal depths in their order. Depths 2, 0, 1 become
        // 0, 2, 1 and then 0, 1, 2, so the highest depth is drawn last, over the others.
        for (std::size_t j = i; j > 0 && r.cameras[j]->depth < r.cameras[j - 1]->depth; --j) {
            std::swap(r.cameras[j], r.cameras[j - 1]);
        }
    }
    // One shadow map a frame, fitted to the main camera; the other cameras use it as it is.
    r.shadowsThisFrame = false;
    // The main camera may be missing or belong to another world; the first camera in drawing order
    // then takes its place.
    Camera* shadowCamera = Camera::main();
    if (!shadowCamera || &shadowCamera->world() != &world)
        shadowCamera = r.cameras.empty() ? nullptr : r.cameras.front();
    if (r.quality.shadows && light && shadowCamera) r.drawShadows(world, *shadowCamera, *light);

    r.target.bindForDrawing();
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, frameWidth, frameHeight);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The frame's alpha is the bloom mask, so it starts at 0 and the empty background does not
    // glow.
    glClearColor(0.f, 0.f, 0.f, 0.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    for (Camera* c : r.cameras) r.drawCamera(world, *c);
    r.stats.cameras = static_cast<int>(r.cameras.size());
    r.target.resolve();
    if (r.quality.bloom) r.drawBloom();

    r.buildUi(world);
    // Framebuffer 0 is the window. Without `present` the picture goes to the output buffer, from
    // which readPixels takes it directly.
    r.compose(r.options.present ? 0 : r.target.outputFramebuffer(), width, height, true);
    r.textures.endFrame();
    r.drewFrame = true;
    glBindVertexArray(0);

    // The sky's cube: six faces of 32 x 32 and their mips, 8 bytes a texel (RGB16F is stored as RGBA).
    r.stats.targetBytes = r.target.textureBytes() + (r.shadowTexture ? 2ll * r.shadowSize * r.shadowSize * 2 : 0ll) +
                          (r.environmentCube ? 6ll * 8 * (32 * 32 + 16 * 16 + 8 * 8 + 4 * 4 + 2 * 2) : 0ll);
    // The texture total includes the render targets. With a shadow size of 1024, the atlas counts
    // 2 * 1024 * 1024 * 2 = 4194304 bytes and the sky's cube 48 * 1364 = 65472.
    r.stats.textureBytes = r.textures.bytes() + r.stats.targetBytes;
    // Timed here, before the copy: the figures of a frame are read from m_last.
    r.stats.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    m_last = r.stats;
    // Each figure keeps its own maximum, so m_peak can combine values from different frames.
    auto peak = [](auto& top, auto value) { top = std::max(top, value); };
    peak(m_peak.cameras, m_last.cameras);
    peak(m_peak.drawCalls, m_last.drawCalls);
    peak(m_peak.triangles, m_last.triangles);
    peak(m_peak.textureBytes, m_last.textureBytes);
    peak(m_peak.meshInstances, m_last.meshInstances);
    peak(m_peak.culled, m_last.culled);
    peak(m_peak.particles, m_last.particles);
    peak(m_peak.uiQuads, m_last.uiQuads);
    peak(m_peak.shadowDrawCalls, m_last.shadowDrawCalls);
    peak(m_peak.shadowCasters, m_last.shadowCasters);
    peak(m_peak.meshDrawCalls, m_last.meshDrawCalls);
    peak(m_peak.passDrawCalls, m_last.passDrawCalls);
    peak(m_peak.particleDrawCalls, m_last.particleDrawCalls);
    peak(m_peak.uiDrawCalls, m_last.uiDrawCalls);
    peak(m_peak.targetBytes, m_last.targetBytes);
}

bool Renderer::readPixels(Texture& out) const {
    if (!m_impl || !m_impl->drewFrame) return false;
    // Without `present` the output buffer already holds the finished picture, and reading it is
    // enough.
    Impl& r = *m_impl;
    // A frame that went to the window is composed once more into the output buffer to be read.
    if (r.options.present)
        r.compose(r.target.outputFramebuffer(), r.target.outputWidth(), r.target.outputHeight(), false);
    return r.target.read(out);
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

// Works out the sky's diffuse terms and its blurred reflection cube on the CPU and uploads the
// cube, unless the sky colours, the ambient colour and the sun are the same as at the last build.
// The lambert look does not use it: render skips the call.
void Renderer::Impl::updateSky(World&, const Environment& env, const Light* light) {
    // The light's direction points away from the sun, hence the minus. Without a light a fixed
    // direction stands in, and the sun's colour of zero keeps it from adding light.
    const Vec3 toSun = light ? -light->direction() : glm::normalize(Vec3(0.3f, 0.8f, 0.4f));
    const Vec3 sunColor = light ? Vec3(srgbToLinear(light->color)) * light->intensity : Vec3(0.f);
    const std::array<float, 16> key = {env.skyTopColor.r,
                                       env.skyTopColor.g,
                                       env.skyTopColor.b,
                                       env.skyBottomColor.r,
                                       env.skyBottomColor.g,
                                       env.skyBottomColor.b,
                                       env.ambientColor.r,
                                       env.ambientColor.g,
                                       env.ambientColor.b,
                                       toSun.x,
                                       toSun.y,
                                       toSun.z,
                                       sunColor.r,
                                       sunColor.g,
                                       sunColor.b,
                                       1.f};
    // Any change in one of these values rebuilds everything, so a sun that turns a little each
    // frame pays for the full work each frame.
    if (environmentCube && key == skyKey) return;
    skyKey = key;
    sky.zenith = Vec3(srgbToLinear(env.skyTopColor));
    sky.horizon = Vec3(srgbToLinear(env.skyBottomColor));
    // What lies below the horizon: a dim, slightly warm ground that light bounces off.
    sky.ground = sky.horizon * Vec3(0.32f, 0.3f, 0.26f);
    sky.toSun = toSun;
    sky.sunColor = sunColor;

    // The designers' ambient colour stays the average light from the sky; the sky's shape only
    // makes it come more from above than from below.
    skyTerms = SkyLight::diffuse(sky);
    // 0.282095 is the constant first spherical harmonic, 1 / (2 * sqrt(pi)); multiplied by the
    // first coefficient it gives the average light over all directions.
    const Vec3 average = skyTerms[0] * 0.282095f;
    const Vec3 wanted = Vec3(srgbToLinear(env.ambientColor));
    // Worked out per channel: an average of 0.5 and a wanted ambient of 0.2 give 0.4. All nine
    // terms shrink by that factor, which keeps the ratio between light from above and from below.
    // The floor avoids a division by zero under a black sky.
    const Vec3 scale = wanted / glm::max(average, Vec3(1e-4f));
    for (Vec3& t : skyTerms) t *= scale;
    const auto luma = [](const Vec3& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    // One brightness ratio for all three channels, so reflections get brighter or darker without a
    // change of hue. The outer floor matters to drawSky, which divides by this value.
    reflectionScale = std::max(luma(wanted) / std::max(luma(average), 1e-4f), 1e-4f);

    // Five levels of 32, 16, 8, 4 and 2 texels a side; the byte count in render lists the same
    // sizes and has to change with them.
    const SkyLight::Cube cube = SkyLight::prefilter(sky, 32, 5);
    if (!environmentCube) glGenTextures(1, &environmentCube);
    glBindTexture(GL_TEXTURE_CUBE_MAP, environmentCube);
    std::vector<float> scaled;
    for (int level = 0; level < cube.levels; ++level) {
        const int n = std::max(cube.size >> level, 1);
        for (int face = 0; face < 6; ++face) {
            const std::vector<float>& src = cube.faces[static_cast<std::size_t>(level)][static_cast<std::size_t>(face)];
            scaled.resize(src.size());
            for (std::size_t i = 0; i < src.size(); ++i) scaled[i] = src[i] * reflectionScale;
            glTexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), level, GL_RGB16F, n, n, 0, GL_RGB,
                         GL_FLOAT, scaled.data());
        }
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_BASE_LEVEL, 0);
    // The chain ends at 2 x 2 instead of 1 x 1, so the last level has to be declared; otherwise GL
    // treats the cube as incomplete and does not sample it properly.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, cube.levels - 1);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    environmentLevels = cube.levels;
}

// Keeps the existing atlas while the clamped size stays the same and makes a new one otherwise; a
// size of 768 gives an atlas of 1536 x 768 texels. If the framebuffer turns out incomplete, both
// names go back to 0, which drawShadows tests.
void Renderer::Impl::ensureShadowMap(int size) {
    size = std::clamp(size, 256, 4096);
    if (shadowTexture && size == shadowSize) return;
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowTexture) glDeleteTextures(1, &shadowTexture);
    glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    // 16 bits: the cascades' depth ranges are a few hundred metres, so steps stay under a centimetre.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, 2 * size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling now returns the result of a depth comparison instead of the depth itself, and the
    // linear filter blends the results of neighbouring texels, which softens the shadow's edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    const GLenum none = GL_NONE;
    // The framebuffer has depth only, so colour output and colour reads are switched off for it.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        logf("Renderer: the shadow map framebuffer is incomplete; drawing without shadows");
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteTextures(1, &shadowTexture);
        shadowFbo = shadowTexture = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowSize = size;
}

// Fits both cascades to the camera's view, lists the casters for each cascade, sorts them and
// draws each run of equal keys with one instanced call. Without a usable atlas it returns before
// shadowsThisFrame is set, and the surfaces are then drawn unshadowed.
void Renderer::Impl::drawShadows(World& world, const Camera& camera, const Light& light) {
    ensureShadowMap(quality.shadowMapSize);
    if (!shadowTexture) return;
    ShadowCascades::View view;
    view.position = camera.transform().position();
    view.rotation = camera.transform().rotation();
    view.fieldOfView = camera.fieldOfView;
    view.aspect = camera.aspect();
    view.nearClip = camera.nearClip;
    const Vec3 lightDir = light.direction();
    // The near cascade ends at 18 m, the far one at 85 m or at the camera's far clip if that is
    // closer.
    cascades = ShadowCascades::fit(view, lightDir, shadowSize, {18.f, std::min(85.f, camera.farClip)});
    for (int c = 0; c < ShadowCascades::kCount; ++c) {
        // Turns clip coordinates into atlas coordinates. x goes from -1..1 to 0..0.5 for cascade 0
        // and to 0.5..1 for cascade 1, while y and depth go to 0..1. It stands on the left of the
        // product, so it applies after the cascade's projection.
        Mat4 bias(1.f);
        bias[0][0] = 0.25f;
        bias[3][0] = 0.25f + 0.5f * static_cast<float>(c);
        bias[1][1] = 0.5f;
        bias[3][1] = 0.5f;
        bias[2][2] = 0.5f;
        bias[3][2] = 0.5f;
        shadowSample[static_cast<std::size_t>(c)] = bias * cascades[static_cast<std::size_t>(c)].viewProjection;
    }

    // Casters: whatever can throw a shadow into a cascade, listed once per cascade it reaches.
    shadowItems.clear();
    shadowUnsorted.clear();
    std::array<float, ShadowCascades::kCount> radius{};
    for (int c = 0; c < ShadowCascades::kCount; ++c) {
        // Half the cascade's width in metres: 1024 texels of 0.04 m each give 20.48 m.
        radius[static_cast<std::size_t>(c)] =
            cascades[static_cast<std::size_t>(c)].texelSize * static_cast<float>(shadowSize) * 0.5f;
    }
    const auto mask = static_cast<std::uint32_t>(camera.cullingMask);
    for (MeshRenderer* mr : MeshRenderer::allEnabled()) {
        SceneObject& obj = mr->object();
        // Casters obey the culling mask of the camera the cascades are fitted to, so an object
        // hidden from that camera throws no shadow in the other views either.
        if (&obj.world() != &world || !(mask & (1u << (obj.layer() & 31)))) continue;
        const Mat4& objectMatrix = obj.transform().localToWorld();
        const Bounds local = mr->localBounds();
        const Vec4 centre = objectMatrix * Vec4(local.center(), 1.f);
        // The longest of the three axes, so that the sphere still encloses the box when the scale
        // differs between axes.
        const float scale = std::max({glm::length(Vec3(objectMatrix[0])), glm::length(Vec3(objectMatrix[1])),
                                      glm::length(Vec3(objectMatrix[2]))});
        const float size = glm::length(local.extents()) * scale;
        for (int c = 0; c < ShadowCascades::kCount; ++c) {
            const Vec4 p = cascades[static_cast<std::size_t>(c)].viewProjection * centre;
            // The sphere's radius in clip units. With a half-width of 20 m, a caster of 2 m has a
            // reach of 0.1 and is kept while its centre is within 1.1, so an object just outside
            // the map still casts into it.
            const float reach = size / radius[static_cast<std::size_t>(c)];
            if (std::abs(p.x) > 1.f + reach || std::abs(p.y) > 1.f + reach || p.z < -1.f - reach || p.z > 1.f + reach)
                continue;
            for (const MeshRenderer::Part& part : mr->parts()) {
                std::uint32_t slot = 0;
                if (part.mesh) {
                    // A modelled mesh casts once, all its pieces together; its other pieces add nothing.
                    if (!part.depthMesh) continue;
                    slot = meshSlot(*part.depthMesh, part.depthSerial);
                } else {
                    // The same rule as in RenderMesh::add, so that primitives and modelled pieces
                    // agree on what casts.
                    if (part.material->transparent || part.material->unlit) continue;
                    slot = meshSlot(part);
                }
                const Mat4 model = objectMatrix * part.local;
                // A negative determinant means the matrix mirrors the mesh and reverses the
                // winding of its triangles. The lowest key bit keeps such parts in a batch of
                // their own, drawn with the opposite front face.
                const bool mirrored = glm::determinant(glm::mat3(model)) < 0.f;
                const std::uint64_t key = (static_cast<std::uint64_t>(c) << kShadowCascadeShift) |
                                          (static_cast<std::uint64_t>(slot) << 1) | (mirrored ? 1u : 0u);
                shadowItems.push_back({key, static_cast<std::uint32_t>(shadowUnsorted.size())});
                shadowUnsorted.push_back(model);
            }
        }
    }

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, 2 * shadowSize, shadowSize);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Set even when nothing casts: the atlas has just been cleared to the farthest depth, so every
    // comparison comes out lit.
    shadowsThisFrame = true;
    if (shadowItems.empty()) return;
    // The cascade sits in the highest bits in use, so its viewport and matrix are set once per
    // cascade; below that, equal meshes end up next to each other.
    std::sort(shadowItems.begin(), shadowItems.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.key < b.key; });
    shadowSorted.resize(shadowItems.size());
    for (std::size_t i = 0; i < shadowItems.size(); ++i) shadowSorted[i] = shadowUnsorted[shadowItems[i].instance];
    glBindBuffer(GL_ARRAY_BUFFER, shadowInstanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowSorted.size() * sizeof(Mat4)), shadowSorted.data(),
                 GL_STREAM_DRAW);

    depthProgram.use();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // A closed mesh's faces toward the sun are always nearer to it than its back faces, so only they
    // are drawn (the same depths for half the triangles filled); open parts (planes, a roof) draw
    // both faces, so that they cast whichever way they face. The slope-scaled offset keeps lit faces
    // from shadowing themselves.
    glCullFace(GL_BACK);
    bool culling = false;
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.6f, 4.f);
    // Each cascade draws into its half of the atlas; the viewport clips what reaches beyond it.
    int cascade = -1;
    for (std::size_t start = 0; start < shadowItems.size();) {
        const std::uint64_t key = shadowItems[start].key;
        std::size_t end = start + 1;
        while (end < shadowItems.size() && shadowItems[end].key == key) ++end;
        if (const int c = static_cast<int>(key >> kShadowCascadeShift); c != cascade) {
            cascade = c;
            glViewport(c * shadowSize, 0, shadowSize, shadowSize);
            glUniformMatrix4fv(depth.cascade, 1, GL_FALSE, &cascades[static_cast<std::size_t>(c)].viewProjection[0][0]);
        }
        const gl::GlMesh& m = meshAt(static_cast<std::uint32_t>((key >> 1) & kMeshSlotMask));
        // Culling is switched only when the next mesh differs from the last in being closed, which
        // spares a state change per batch.
        if (m.closed() != culling) {
            culling = m.closed();
            if (culling) glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
        }
        // Outward faces come out clockwise through the sun's left-handed projection, as through a camera's.
        if (culling) glFrontFace((key & 1u) ? GL_CCW : GL_CW);
        m.bind();
        glBindBuffer(GL_ARRAY_BUFFER, shadowInstanceBuffer);
        const std::size_t base = start * sizeof(Mat4);
        // A matrix fills four attribute locations, 3..6, one per column. GL 3.3 and ES 3.0 have no
        // base instance for a draw, so the pointers are moved to the batch's first matrix: for
        // instance 10, column 2 starts at byte 10 * 64 + 32 = 672.
        for (GLuint col = 0; col < 4; ++col) {
            glEnableVertexAttribArray(3 + col);
            glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                                  reinterpret_cast<const void*>(base + std::size_t{col} * 4 * sizeof(float)));
            glVertexAttribDivisor(3 + col, 1);
        }
        // drawMeshes enables these on the mesh's vertex array and leaves them pointing into its
        // own instance buffer. The depth pass uploads matrices only, so a leftover attribute could
        // read past the end of that other buffer.
        for (GLuint loc = 7; loc <= 10; ++loc) glDisableVertexAttribArray(loc);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount(), GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(end - start));
        ++stats.drawCalls;
        ++stats.shadowDrawCalls;
        stats.shadowCasters += static_cast<int>(end - start);
        stats.triangles += static_cast<std::int64_t>(m.indexCount() / 3) * static_cast<std::int64_t>(end - start);
        start = end;
    }
    // The offset has to end here, or it would shift the depths of the camera passes as well.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::Impl::drawCamera(World& world, Camera& camera) {
    // pixelRect counts full-size pixels and the target scaled ones. The right half of a 1920 x
    // 1080 screen, 960 x 1080 at x = 960, becomes 720 x 810 at x = 720 with a scale of 0.75. A
    // view of less than one scaled pixel is skipped.
    const Vec4 rect = camera.pixelRect() * renderScale;
    if (rect.z < 1.f || rect.w < 1.f) return;
    const auto x = static_cast<GLint>(rect.x), y = static_cast<GLint>(rect.y);
    const auto w = static_cast<GLsizei>(rect.z), h = static_cast<GLsizei>(rect.w);
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor, so this confines the clear to the
    // camera's rectangle and spares the views already drawn beside it.
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);

    const Environment* active = Environment::active();
    const Environment& env = active && &active->world() == &world ? *active : Environment::defaults();
    const Mat4 viewProjection = camera.projectionMatrix() * camera.viewMatrix();

    switch (camera.clearFlags) {
        case ClearFlags::Sky:
            glClear(GL_DEPTH_BUFFER_BIT);  // the sky is drawn after the opaque surfaces, behind them
            break;
        case ClearFlags::SolidColor:
            // The clear colour's own alpha is not used: alpha is the bloom mask, and 0 keeps the
            // background from glowing.
            glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, 0.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case ClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
        case ClearFlags::Nothing: break;
    }
    glDisable(GL_SCISSOR_TEST);

    // A null sky tells drawMeshes to draw none. Particles follow the meshes, because they blend
    // over what is there and are tested against the depths the opaque parts have written.
    drawMeshes(world, camera, viewProjection, camera.clearFlags == ClearFlags::Sky ? &env : nullptr);
    drawParticles(world, camera, viewProjection);
}

// Drawn at the far plane behind the opaque surfaces (depth test on, no depth write): only the pixels
// that show sky run its shader, instead of the whole frame's before surfaces cover most of it.
void Renderer::Impl::drawSky(const Camera& camera, const Mat4& viewProjection, const Environment& env) {
    glEnable(GL_DEPTH_TEST);
    // The depth buffer is cleared to the far plane and the sky lies exactly on it, so a strict
    // less-than would reject every pixel of it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    skyProgram.use();
    // With the inverse, the shader can turn a screen position back into a direction in the world.
    const Mat4 inverse = glm::inverse(viewProjection);
    const Vec3 eye = camera.transform().position();
    glUniformMatrix4fv(skyU.inverseViewProjection, 1, GL_FALSE, &inverse[0][0]);
    if (!options.lambert) {
        glActiveTexture(GL_TEXTURE5);
        glBindTexture(GL_TEXTURE_CUBE_MAP, environmentCube);
        // No sampler object on this unit, so that the filter and wrap settings made on the cube
        // itself apply.
        glBindSampler(5, 0);
        glActiveTexture(GL_TEXTURE0);
    }
    glUniform3fv(skyU.cameraPosition, 1, &eye[0]);
    if (options.lambert) {
        glUniform3f(skyU.top, env.skyTopColor.r, env.skyTopColor.g, env.skyTopColor.b);
        glUniform3f(skyU.bottom, env.skyBottomColor.r, env.skyBottomColor.g, env.skyBottomColor.b);
    } else {
        glUniform1f(skyU.exposure, env.exposure);
        // The inverse of the factor baked into the cube in updateSky: reflections follow the
        // ambient level, while the visible sky gets back its own brightness.
        glUniform1f(skyU.skyScale, 1.f / reflectionScale);
        glUniform3fv(skyU.toSun, 1, &sky.toSun[0]);
        glUniform3fv(skyU.sunColor, 1, &sky.sunColor[0]);
    }
    glBindVertexArray(emptyVao);
    // Three vertices and no attributes: a single triangle that reaches beyond the view covers all
    // of it. The depth test then leaves only the pixels no surface has taken.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.triangles;
    glDepthMask(GL_TRUE);
}

std::uint32_t Renderer::Impl::meshSlot(const MeshRenderer::Part& part) {
    if (!part.mesh) return static_cast<std::uint32_t>(part.primitive);
    return meshSlot(*part.mesh, part.meshSerial);
}

// Finds the slot of a modelled mesh or uploads it and gives it the next one. The serial identifies
// the mesh rather than its address, which could be reused once a mesh is freed.
std::uint32_t Renderer::Impl::meshSlot(const MeshData& mesh, std::uint64_t serial) {
    if (const auto found = meshSlots.find(serial); found != meshSlots.end()) return found->second;
    // A slot has to fit into 23 bits of the draw key, or it would spill into the material bits.
    // The cube is uploaded in init, so it is there to stand in.
    if (meshes.size() + static_cast<std::size_t>(kPrimitiveCount) >= kMeshSlotMask) {
        logf("Renderer: more than {} modelled meshes in use; the rest draw as cubes", kMeshSlotMask);
        return static_cast<std::uint32_t>(PrimitiveType::Cube);
    }
    auto uploaded = std::make_unique<gl::GlMesh>();
    uploaded->upload(mesh);
    meshes.push_back(std::move(uploaded));
    const auto slot = static_cast<std::uint32_t>(static_cast<std::size_t>(kPrimitiveCount) + meshes.size() - 1);
    meshSlots.emplace(serial, slot);
    return slot;
}

namespace {

// Whether the square a bounding sphere covers on screen meets a shown UI control. A sphere reaching
// the camera's plane has no useful square and is treated as clear.
bool meetsUiControl(const ui::UiSystem& ui, const Camera& camera, const Vec3& centre, float radius) {
    const Vec3 p = camera.worldToScreen(centre);
    if (p.z <= radius) return false;
    const float tanHalf = std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.f, 179.f)) * 0.5f);
    // Radius / (depth * tan(half the field of view)) is the share of half the view's height. A
    // radius of 1 m at a depth of 10 m, with 60 degrees and 1080 pixels, gives 1 / 5.77 * 540,
    // about 94 pixels to each side of the centre.
    const float pixels = radius / (p.z * tanHalf) * camera.pixelRect().w * 0.5f;
    return ui.controlOverlaps(ui::Rect{{p.x - pixels, p.y - pixels}, {p.x + pixels, p.y + pixels}});
}

}  // namespace

// Chooses the shader variant from the material and the state of the frame. It reads
// frameUniforms.shadows, so drawMeshes has to settle that before its first batch. An unlit
// material returns early, as the remaining features concern only surfaces that light falls on.
unsigned Renderer::Impl::meshFeaturesOf(const Material& m) const {
    if (options.lambert) return 0;
    // A transparent material blends by its alpha and is not cut out; bindMaterial sends a cutoff
    // of 0 for it as well.
    unsigned f = m.alphaCutoff > 0.f && !m.transparent ? kCutOut : 0u;
    const bool emits = m.emissiveStrength > 0.f && (m.emissive.r > 0.f || m.emissive.g > 0.f || m.emissive.b > 0.f);
    if (emits) f |= m.emissiveTexture ? kEmission | kEmissionMap : kEmission;
    if (m.unlit) return f | kUnlit;
    if (m.normalTexture) f |= kNormalMap;
    if (m.metallicRoughnessTexture) f |= kMetalRoughMap;
    if (m.occlusionTexture) f |= kOcclusionMap;
    // A rough surface's reflection of the sky is about the sky's diffuse light; only smoother ones
    // (or a map that may make them smooth) look the reflection up.
    if (m.roughness < 0.6f || m.metallicRoughnessTexture) f |= kReflection;
    // From 1024 texels up both flags are set. The high level with 1024 gets soft shadows, the
    // medium one with 768 gets kShadows alone.
    if (frameUniforms.shadows) f |= quality.shadowMapSize >= 1024 ? kShadows | kSoftShadows : kShadows;
    return f;
}

void Renderer::Impl::useMeshProgram(unsigned features) {
    MeshProgram& p = meshPrograms[features];
    if (!p.built) {
        const gl::GlProgram& m = p.program;
        if (options.lambert) {
            p.program.build("lambert", std::string(gl::shaders::kInstanceInputs) + gl::shaders::kMeshVertex,
                            gl::shaders::kLambertFragment);
        } else {
            static constexpr std::pair<unsigned, const char*> kDefines[] = {{kCutOut, "ALPHA_CUTOFF"},
                                                                            {kUnlit, "UNLIT"},
                                                                            {kNormalMap, "NORMAL_MAP"},
                                                                            {kMetalRoughMap, "METAL_ROUGH_MAP"},
                                                                            {kOcclusionMap, "OCCLUSION_MAP"},
                                                                            {kEmission, "EMISSION"},
                                                                            {kEmissionMap, "EMISSION_MAP"},
                                                                            {kReflection, "REFLECTION"},
                                                                            {kShadows, "SHADOWS"},
                                                                            {kSoftShadows, "SOFT_SHADOWS"}};
            // The defines go in front of the shared source, so that they are in force for all of
            // it. Set 132 gets NORMAL_MAP and REFLECTION and is built under the name "mesh 0x84".
            std::string fragment;
            for (const auto& [bit, name] : kDefines)
                if (features & bit) fragment += fmt::format("#define {}\n", name);
            fragment += gl::shaders::kToneChunk;
            fragment += gl::shaders::kMeshFragment;
            p.program.build(fmt::format("mesh {:#x}", features),
                            std::string(gl::shaders::kInstanceInputs) + gl::shaders::kLitVertex, fragment);
        }
        p.uniforms = {m.uniform("uViewProjection"),
                      m.uniform("uTiling"),
                      m.uniform("uExposure"),
                      m.uniform("uMaterial"),
                      m.uniform("uEmissive"),
                      m.uniform("uFlags"),
                      m.uniform("uLightDirection"),
                      m.uniform("uLightColor"),
                      m.uniform("uCameraPosition"),
                      m.uniform("uCameraForward"),
                      m.uniform("uSky"),
                      m.uniform("uEnvironmentLevels"),
                      m.uniform("uFog"),
                      m.uniform("uFogColor"),
                      m.uniform("uShadowMatrix0"),
                      m.uniform("uShadowMatrix1"),
                      m.uniform("uShadow"),
                      m.uniform("uShadowTexel"),
                      m.uniform("uTexture"),
                      m.uniform("uUnlit"),
                      m.uniform("uAmbient")};
        m.use();
        const char* samplers[] = {"uBaseMap",     "uMetalRoughMap", "uNormalMap", "uOcclusionMap",
                                  "uEmissiveMap", "uEnvironment",   "uShadowMap"};
        // The position in the list is the texture unit. It has to agree with the order of the maps
        // in bindMaterial for 0..4, with the sky's cube on 5 and with the shadow atlas on 6.
        for (int i = 0; i < 7; ++i) glUniform1i(m.uniform(samplers[i]), i);
        glUniform1i(p.uniforms.texture, 0);
        p.built = true;
        // A number that meshFrame does not reach, so the first use goes on to the uploads below
        // even while meshFrame is still 0, as it is during init.
        p.frame = ~std::uint64_t{0};
    }
    mesh = &p.uniforms;
    if (meshFeatures != features) {
        p.program.use();
        meshFeatures = features;
    }
    // Only a program's first use within a drawMeshes call uploads these. When a later material
    // comes back to the same program, the values are still in it.
    if (p.frame == meshFrame) return;
    p.frame = meshFrame;
    const auto& f = frameUniforms;
    glUniformMatrix4fv(mesh->viewProjection, 1, GL_FALSE, &f.viewProjection[0][0]);
    glUniform3fv(mesh->lightDirection, 1, &f.lightDirection[0]);
    glUniform3fv(mesh->cameraPosition, 1, &f.cameraPosition[0]);
    glUniform4fv(mesh->fog, 1, f.fog);
    glUniform3fv(mesh->lightColor, 1, &f.lightColor[0]);
    glUniform3fv(mesh->fogColor, 1, &f.fogColor[0]);
    if (options.lambert) {
        glUniform3fv(mesh->ambient, 1, &f.ambient[0]);
        return;
    }
    glUniform1f(mesh->exposure, f.exposure);
    glUniform3fv(mesh->cameraForward, 1, &f.cameraForward[0]);
    glUniform3fv(mesh->skyTerms, 9, &skyTerms[0][0]);
    glUniform1f(mesh->environmentLevels, static_cast<float>(environmentLevels));
    glUniformMatrix4fv(mesh->shadowMatrix0, 1, GL_FALSE, &f.shadow0[0][0]);
    glUniformMatrix4fv(mesh->shadowMatrix1, 1, GL_FALSE, &f.shadow1[0][0]);
    glUniform4fv(mesh->shadow, 1, f.shadow);
    glUniform4fv(mesh->shadowTexel, 1, f.shadowTexel);
}

// Turns the visible parts into keyed instances, sorts them, uploads them as one buffer and draws
// each run of equal keys together. Opaque batches go first, then the sky if one was given, then
// the transparent batches with blending on and depth writes off.
void Renderer::Impl::drawMeshes(World& world, const Camera& camera, const Mat4& viewProjection,
                                const Environment* sky) {
    items.clear();
    unsorted.clear();
    materials.clear();
    std::uint32_t lastIndex = 0;
    const Material* lastMaterial = nullptr;
    // Slots are handed out in order of first appearance, so a material's slot holds for this call
    // only. Neighbouring parts often share a material, which the shortcut answers without a
    // search.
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
    const Vec3 eye = camera.transform().position();
    const Vec3 viewForward = camera.transform().rotation() * vec3::forward;
    const ui::UiSystem* ui = world.service<ui::UiSystem>();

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
        // The part is left out of this camera's view only; drawShadows does not make this test, so
        // its shadow stays.
        if (mr->keepClearOfUi && ui && meetsUiControl(*ui, camera, centre, glm::length(local.extents()) * scale))
            continue;
        const Color& tint = mr->color();
        for (const MeshRenderer::Part& part : mr->parts()) {
            const Material* material = part.material;
            const std::uint32_t materialSlot = indexOf(material);
            const Mat4 model = objectMatrix * part.local;
            // Normals need the inverse transpose, or an uneven scale would tilt them off their
            // surface: a scale of (2, 1, 1) becomes (0.5, 1, 1) for normals.
            const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
            const bool mirrored = glm::determinant(glm::mat3(model)) < 0.f;
            MeshInstance inst;
            std::memcpy(inst.model, &model[0][0], sizeof(inst.model));
            std::memcpy(inst.normal, &normal[0][0], sizeof(inst.normal));
            // A part's own colour replaces the material's, and the renderer's tint multiplies
            // whichever was taken. The colour travels with the instance, so parts of different
            // colours still share a batch.
            setColor(inst.color, (part.ownColor ? part.color : material->color) * tint);
            std::uint64_t key = (static_cast<std::uint64_t>(materialSlot) << kMaterialShift) |
                                (static_cast<std::uint64_t>(meshSlot(part)) << 1) | (mirrored ? 1u : 0u);
            if (material->transparent) key |= kTransparentBit;
            // Depth of the part's origin along the view direction. Two parts at 3 m and 8 m sort
            // as 3, 8 when opaque and as -8, -3 when transparent, which puts the far one first.
            const float distance = glm::dot(Vec3(model[3]) - eye, viewForward);
            items.push_back(
                {key, static_cast<std::uint32_t>(unsorted.size()), material->transparent ? -distance : distance});
            unsorted.push_back(inst);
        }
    }
    if (items.empty()) {
        // A view without a single visible part still shows its sky.
        if (sky) drawSky(camera, viewProjection, *sky);
        return;
    }
    std::sort(items.begin(), items.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.key != b.key ? a.key < b.key : a.order < b.order; });
    sorted.resize(items.size());
    // Copies the instances into drawing order, so that each batch is one contiguous range of the
    // buffer.
    for (std::size_t i = 0; i < items.size(); ++i) sorted[i] = unsorted[items[i].instance];
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sorted.size() * sizeof(MeshInstance)), sorted.data(),
                 GL_STREAM_DRAW);

    const Light* light = Light::active();
    if (light && &light->world() != &world) light = nullptr;
    const Environment* active = Environment::active();
    const Environment& env = active && &active->world() == &world ? *active : Environment::defaults();
    const Vec3 lightDir = light ? light->direction() : vec3::down;
    const Vec3 forward = camera.transform().rotation() * vec3::forward;

    // Makes the uniforms held by every surface program out of date, as the camera or the
    // environment may differ from the last call.
    ++meshFrame;
    meshFeatures = ~0u;  // other passes used their own programs since
    auto& f = frameUniforms;
    f.viewProjection = viewProjection;
    f.lightDirection = lightDir;
    f.cameraPosition = eye;
    // 0 stands for no fog; a mode is sent as its value plus 1, so that the mode with value 0 can
    // be told from none. The second number is the start distance in linear mode and the density
    // otherwise.
    f.fog[0] = env.fog ? 1.f + static_cast<float>(env.fogMode) : 0.f;
    f.fog[1] = env.fogMode == FogMode::Linear ? env.fogStart : env.fogDensity;
    f.fog[2] = env.fogEnd;
    f.fog[3] = 0.f;
    f.shadows = false;
    if (options.lambert) {
        f.lightColor = light ? Vec3(light->color) * light->intensity : Vec3(0.f);
        f.ambient = Vec3(env.ambientColor.r, env.ambientColor.g, env.ambientColor.b);
        f.fogColor = Vec3(env.fogColor.r, env.fogColor.g, env.fogColor.b);
    } else {
        f.lightColor = light ? Vec3(srgbToLinear(light->color)) * light->intensity : Vec3(0.f);
        f.fogColor = Vec3(srgbToLinear(env.fogColor));
        f.exposure = env.exposure;
        f.cameraForward = forward;
        glActiveTexture(GL_TEXTURE5);
        glBindTexture(GL_TEXTURE_CUBE_MAP, environmentCube);
        glActiveTexture(GL_TEXTURE6);
        glBindTexture(GL_TEXTURE_2D, shadowsThisFrame ? shadowTexture : 0);
        // A sampler object here would override the settings on the textures themselves, and on
        // unit 6 it would take away the depth comparison that the shadow atlas depends on.
        glBindSampler(5, 0);
        glBindSampler(6, 0);
        f.shadows = shadowsThisFrame;
        if (shadowsThisFrame) {
            f.shadow0 = shadowSample[0];
            f.shadow1 = shadowSample[1];
            // A switch, the far distance of each cascade, and a 3 or 2 chosen by the same limit of
            // 1024 that turns on kSoftShadows.
            const float s[4] = {1.f, cascades[0].farDistance, cascades[1].farDistance,
                                quality.shadowMapSize >= 1024 ? 3.f : 2.f};
            // One texel in atlas coordinates, then 1.5 texels of each cascade in metres. The atlas
            // is twice as wide as it is high, so at 1024 one texel is 1 / 2048 across but 1 / 1024
            // up.
            const float t[4] = {0.5f / static_cast<float>(shadowSize), 1.f / static_cast<float>(shadowSize),
                                cascades[0].texelSize * 1.5f, cascades[1].texelSize * 1.5f};
            std::copy(std::begin(s), std::end(s), f.shadow);
            std::copy(std::begin(t), std::end(t), f.shadowTexel);
        }
        for (GLuint unit = 1; unit <= 4; ++unit) glBindSampler(unit, meshSampler);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, meshSampler);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    const Material* boundMaterial = nullptr;
    // Base colour, metal and roughness, normal, occlusion and emission on units 0..4.
    auto bindMaterial = [&](const Material& m) {
        const Texture* maps[] = {m.mainTexture.get(), m.metallicRoughnessTexture.get(), m.normalTexture.get(),
                                 m.occlusionTexture.get(), m.emissiveTexture.get()};
        // Runs downward so that unit 0 is the active one at the end. Each unit is made active
        // before textures.get, which may have to bind a texture in order to upload it.
        for (int unit = 4; unit >= 0; --unit) {
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            glBindTexture(GL_TEXTURE_2D, textures.get(maps[unit]));
        }
        // Without an occlusion map the strength is sent as 0, whatever the material says.
        glUniform4f(mesh->material, m.metallic, m.roughness, m.normalScale,
                    m.occlusionTexture ? m.occlusionStrength : 0.f);
        const Vec3 emission = Vec3(srgbToLinear(m.emissive)) * m.emissiveStrength;
        glUniform4f(mesh->emissive, emission.r, emission.g, emission.b, m.transparent ? 0.f : m.alphaCutoff);
        glUniform1i(mesh->flags, m.transparent ? 4 : 0);
    };
    bool blending = false;
    // Each turn handles one run of equal keys. With batching off a run is a single part, which
    // gives the same order of drawing with more calls.
    for (std::size_t start = 0; start < items.size();) {
        const std::uint64_t key = items[start].key;
        std::size_t end = start + 1;
        while (options.batching && end < items.size() && items[end].key == key) ++end;

        const Material* material = materials[static_cast<std::size_t>((key & ~kTransparentBit) >> kMaterialShift)];
        const auto slot = static_cast<std::uint32_t>((key >> 1) & kMeshSlotMask);
        const bool transparent = (key & kTransparentBit) != 0;
        // Transparent batches sort last, so at the first of them every opaque surface is in the
        // depth buffer and the sky fills only what is left. Clearing the pointer keeps it to one
        // sky per view.
        if (transparent && sky) {
            drawSky(camera, viewProjection, *sky);
            sky = nullptr;
            // The sky took the program and the state: the next batch sets its material up again.
            boundMaterial = nullptr;
            meshFeatures = ~0u;
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        }
        if (transparent && !blending) {
            glEnable(GL_BLEND);
            // The frame's alpha is the bloom mask: glass over a glowing part dims its glow.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
            // Transparent parts are still hidden by opaque ones in front of them, but they write
            // no depth, so a pane does not cut away another one behind it.
            glDepthMask(GL_FALSE);
            blending = true;
        }
        // Outward faces come out clockwise on screen through the left-handed projection.
        glFrontFace((key & 1u) ? GL_CCW : GL_CW);
        if (material != boundMaterial) {
            boundMaterial = material;
            // Has to come before the uniforms below: `mesh` holds the locations of the program
            // this call makes current.
            useMeshProgram(meshFeaturesOf(*material));
            glUniform4f(mesh->tiling, material->tiling.x, material->tiling.y, material->offset.x, material->offset.y);
            if (options.lambert) {
                glBindTexture(GL_TEXTURE_2D, textures.get(material->mainTexture.get()));
                glUniform1i(mesh->unlit, material->unlit ? 1 : 0);
            } else {
                bindMaterial(*material);
            }
            if (material->doubleSided) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
            }
        }

        const gl::GlMesh& m = meshAt(slot);
        m.bind();
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Byte offset of the batch's first instance. A batch starting at instance 10 begins at 10
        // * 116 = 1160, and its colours at 1160 + 25 * 4 = 1260.
        const std::size_t base = start * sizeof(MeshInstance);
        auto attrib = [&](GLuint location, GLint size, std::size_t floatOffset) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                  reinterpret_cast<const void*>(base + floatOffset * sizeof(float)));
            glVertexAttribDivisor(location, 1);
        };
        // The model matrix takes locations 3..6, the normal matrix 7..9 and the colour 10, at the
        // offsets that the assertion on MeshInstance protects.
        for (GLuint c = 0; c < 4; ++c) attrib(3 + c, 4, std::size_t{c} * 4);
        for (GLuint c = 0; c < 3; ++c) attrib(7 + c, 3, 16 + c * 3);
        attrib(10, 4, 25);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount(), GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(end - start));
        ++stats.drawCalls;
        ++stats.meshDrawCalls;
        stats.meshInstances += static_cast<int>(end - start);
        stats.triangles += static_cast<std::int64_t>(m.indexCount() / 3) * static_cast<std::int64_t>(end - start);
        start = end;
    }
    // No transparent batch has drawn the sky on the way, so it is still to come.
    if (sky) drawSky(camera, viewProjection, *sky);
    // glClear obeys the depth mask, so the next camera could not clear its depth if writes stayed
    // off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
}

// Gathers the living particles of the emitters this camera sees into one buffer and draws each
// emitter's range with one instanced call. Sizes, colours and world positions are worked out anew
// for each camera.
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
    // Squared distances give the same order without square roots. Whole emitters are sorted; the
    // particles within one keep the order of its pool.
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
        // Two emitters with 30 and 12 particles get the ranges (0, 30) and (30, 12).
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
    // The clamping sampler: with the repeating one, the edge of a sprite would pick up colour from
    // its opposite side.
    glBindSampler(0, uiSampler);
    glEnable(GL_DEPTH_TEST);
    // Surfaces hide particles, but particles write no depth, so overlapping sprites blend instead
    // of cutting each other out.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);

    // Read by GL_CONSTANT_ALPHA for the additive emitters. A mask of 0.2 under a spark with an
    // alpha of 0.8 becomes 0.2 + 0.8 * 0.25 = 0.4.
    glBlendColor(0.f, 0.f, 0.f, 0.25f);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particles.size() * sizeof(ParticleInstance)),
                 particles.data(), GL_STREAM_DRAW);
    for (std::size_t i = 0; i < emitters.size(); ++i) {
        const ParticleEmitter& e = *emitters[i];
        const auto [first, count] = emitterRanges[i];
        // The frame's alpha is the bloom mask: fire and sparks add to it, smoke covers it.
        if (e.additive) {
            // A quarter of their opacity: a fire of many overlapping sprites glows without burning white.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_CONSTANT_ALPHA, GL_ONE);
        } else {
            // The mask keeps the share that the smoke lets through: 0.8 behind an alpha of 0.5
            // becomes 0.4.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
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
        ++stats.particleDrawCalls;
        stats.particles += static_cast<int>(count);
        stats.triangles += 2 * static_cast<std::int64_t>(count);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Extracts the glow from the resolved frame into bloom buffer 0, blurs it along x into buffer 1
// and along y back into buffer 0, where compose picks it up. No pass reads the texture it is
// writing.
void Renderer::Impl::drawBloom() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, uiSampler);
    const int w = target.bloomWidth(), h = target.bloomHeight();
    glViewport(0, 0, w, h);
    // Each bloom pass overwrites every pixel: nothing of the last frame needs loading.
    const GLenum color[] = {GL_COLOR_ATTACHMENT0};
    glBindFramebuffer(GL_FRAMEBUFFER, target.bloomFramebuffer(0));
    gl::invalidateAttachments(GL_FRAMEBUFFER, 1, color);
    extractProgram.use();
    // The size of a texel in the frame being read, not in the bloom buffer being written.
    glUniform2f(extractTexel, 1.f / static_cast<float>(target.width()), 1.f / static_cast<float>(target.height()));
    glBindTexture(GL_TEXTURE_2D, target.frameTexture());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    blurProgram.use();
    for (int pass = 0; pass < 2; ++pass) {
        glBindFramebuffer(GL_FRAMEBUFFER, target.bloomFramebuffer(1 - pass));
        gl::invalidateAttachments(GL_FRAMEBUFFER, 1, color);
        // One axis per pass: a blur split into two lines needs far fewer texture reads than a
        // square one of the same width.
        glUniform2f(blurStep, pass == 0 ? 1.f / static_cast<float>(w) : 0.f,
                    pass == 0 ? 0.f : 1.f / static_cast<float>(h));
        glBindTexture(GL_TEXTURE_2D, target.bloomTexture(pass));
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    stats.drawCalls += 3;
    stats.passDrawCalls += 3;
    stats.triangles += 3;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDepthMask(GL_TRUE);
}

// Fills the framebuffer with the frame and its bloom and draws the UI on top, at the output's full
// size. It only reads the frame and the UI's vertices, so readPixels can run it again for the same
// frame; `count` is false there, so that the finished figures do not change.
void Renderer::Impl::compose(GLuint framebuffer, int width, int height, bool count) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    composeProgram.use();
    // With bloom off the strength is 0 and no bloom texture is bound, as drawBloom has not
    // refreshed buffer 0 in this frame.
    glUniform1f(composeBloom, quality.bloom ? 0.9f : 0.f);
    glActiveTexture(GL_TEXTURE1);
    glBindSampler(1, uiSampler);
    glBindTexture(GL_TEXTURE_2D, quality.bloom ? target.bloomTexture(0) : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, uiSampler);
    glBindTexture(GL_TEXTURE_2D, target.frameTexture());
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    if (count) {
        ++stats.drawCalls;
        ++stats.passDrawCalls;
        ++stats.triangles;
    }
    drawUi(width, height, count);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDepthMask(GL_TRUE);
}

// Turns the UI's quads into vertices and texture runs and uploads them once; compose may then draw
// them more than once. The lists are cleared before the UI service is looked up, so a world
// without one does not show the UI of the frame before.
void Renderer::Impl::buildUi(World& world) {
    uiList.clear();
    uiVertices.clear();
    uiRuns.clear();
    ui::UiSystem* system = world.service<ui::UiSystem>();
    if (!system) return;
    system->buildDrawList(uiList);
    if (uiList.quads.empty()) return;

    // Quads in the order drawn (as few texture changes as the picture allows), then in runs of up to
    // four textures each.
    uiList.drawOrder(uiOrder, uiLayers);
    // Textures A, B, none, A, C, D, E give two runs. The first takes six quads with A, B, C and D
    // on units 0..3, and the plain quad and the second A join it at no cost. E finds no free unit
    // and opens a run at position 6.
    for (std::size_t i = 0; i < uiOrder.size(); ++i) {
        const ui::UiQuad& q = uiList.quads[uiOrder[i]];
        // The quad joins the current run unless its texture is a fifth one; the order stays back to front.
        int unit = -1;
        if (q.texture) {
            UiRun* run = uiRuns.empty() ? nullptr : &uiRuns.back();
            if (run) {
                const auto used = run->textures.begin() + run->textureCount;
                if (const auto found = std::find(run->textures.begin(), used, q.texture); found != used) {
                    unit = static_cast<int>(found - run->textures.begin());
                } else if (run->textureCount < kUiUnits) {
                    unit = run->textureCount++;
                    run->textures[static_cast<std::size_t>(unit)] = q.texture;
                }
            }
            if (unit < 0) {
                uiRuns.push_back({i, 0, {q.texture}, 1});
                unit = 0;
            }
        } else if (uiRuns.empty()) {
            // A plain quad needs no unit and joins whatever run is open. Only when it comes first
            // does it open one, with all four units still free for the quads that follow.
            uiRuns.push_back({i, 0, {}, 0});
        }
        ++uiRuns.back().count;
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
        // Two triangles along the diagonal from corner 0 to corner 2. With six vertices per quad
        // and no index buffer, the quad at position i begins at vertex 6 * i, which drawUi counts
        // on.
        for (int corner : {0, 1, 2, 0, 2, 3}) {
            // Adding 1 turns the -1 of a plain quad into 0 and units 0..3 into 1..4.
            UiVertex v{p[corner].x, p[corner].y, uv[corner].x, uv[corner].y, {}, static_cast<float>(unit + 1)};
            setColor(v.color, q.color);
            uiVertices.push_back(v);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices.size() * sizeof(UiVertex)), uiVertices.data(),
                 GL_STREAM_DRAW);
}

// Draws the runs from buildUi over the framebuffer that compose has bound, one call per run and in
// order, so later quads cover earlier ones.
void Renderer::Impl::drawUi(int width, int height, bool count) {
    if (uiList.quads.empty()) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Colours blend as usual, while alpha adds up as coverage: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5
    // = 0.75. Alpha no longer serves as the bloom mask here, as the bloom has already been added.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    uiProgram.use();
    glUniform2f(ui.screenSize, static_cast<float>(width), static_cast<float>(height));
    for (int unit = 0; unit < kUiUnits; ++unit) glBindSampler(static_cast<GLuint>(unit), uiSampler);
    glBindVertexArray(uiVao);
    const auto& quads = uiList.quads;
    for (const UiRun& run : uiRuns) {
        // Runs downward so that it ends with unit 0 active; a run of plain quads binds nothing.
        for (int unit = run.textureCount - 1; unit >= 0; --unit) {
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            glBindTexture(GL_TEXTURE_2D, textures.get(run.textures[static_cast<std::size_t>(unit)]));
        }
        const std::size_t start = run.first, end = run.first + run.count;
        // Six vertices per quad: a run with `first` 6 and `count` 1 draws vertices 36 to 41.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6), static_cast<GLsizei>((end - start) * 6));
        if (count) {
            ++stats.drawCalls;
            ++stats.uiDrawCalls;
        }
    }
    if (count) {
        stats.uiQuads = static_cast<int>(quads.size());
        stats.triangles += 2 * static_cast<std::int64_t>(quads.size());
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace engine::render
