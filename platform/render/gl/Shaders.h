#pragma once

// Shader bodies (the version line is prefixed by GlProgram). Only constructs that GLSL ES 3.00 also
// accepts: explicit attribute locations, in/out, texture(), no uniform blocks or geometry stages.

namespace engine::render::gl::shaders {

// Shared by the passes that light: sRGB decoding, the exposure and filmic tone curve (an ACES fit)
// and the encoding back to display colours. The frame is stored in 8 bits per channel already
// tone-mapped, so a tile-based GPU never writes or reads a float frame.
inline constexpr const char* kToneChunk = R"(
uniform float uExposure;
// The sRGB curve both ways by polynomial fits (within half a percent), cheaper than pow per pixel.
vec3 toLinear(vec3 c) { return c * (c * (c * 0.305306011 + 0.682171111) + 0.012522878); }
vec3 toDisplay(vec3 linear) {
    vec3 x = linear * uExposure;
    vec3 mapped = clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
    vec3 s1 = sqrt(mapped);
    vec3 s2 = sqrt(s1);
    vec3 s3 = sqrt(s2);
    return clamp(0.585122381 * s1 + 0.783140355 * s2 - 0.368262736 * s3, 0.0, 1.0);
}
float luminance(vec3 c) { return dot(c, vec3(0.2126, 0.7152, 0.0722)); }
)";

// A mesh vertex and the drawn part's instance data (its matrix, normal matrix and colour), as both
// surface vertex stages read them; each is built as kInstanceInputs followed by its own body.
inline constexpr const char* kInstanceInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
)";

// Surfaces, one instance per drawn part. The per-instance normal matrix comes from the CPU, so
// non-uniform scales shade correctly without a matrix inverse per vertex.
inline constexpr const char* kMeshVertex = R"(
uniform mat4 uViewProjection;
uniform vec4 uTiling;  // the material's texture scale (xy) and offset (zw)
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    // Mesh uvs put v = 0 at the bottom of the picture; textures are stored top row first.
    vec2 uv = aUv * uTiling.xy + uTiling.zw;
    vUv = vec2(uv.x, 1.0 - uv.y);
    vColor = iColor;
    gl_Position = uViewProjection * world;
}
)";

// The lit path's vertex stage: what varies slowly over a surface is worked out per vertex and
// interpolated, so the pixel stage stays short on a phone: the linear colour, the sky's diffuse
// light, the fog, and where the vertex falls in both shadow cascades (pushed out along the normal
// by a texel or so, so lit faces do not shadow themselves).
inline constexpr const char* kLitVertex = R"(
uniform mat4 uViewProjection;
uniform vec4 uTiling;
uniform vec3 uSky[9];
uniform vec4 uFog;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec3 uLightDirection;
uniform mat4 uShadowMatrix0;
uniform mat4 uShadowMatrix1;
uniform vec4 uShadowTexel;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vSkyLight;
out float vFog;
out float vDepth;
out vec3 vShadow0;
out vec3 vShadow1;
vec3 skyDiffuse(vec3 n) {
    vec3 e = uSky[0] * 0.282095
           + uSky[1] * (0.488603 * n.y) + uSky[2] * (0.488603 * n.z) + uSky[3] * (0.488603 * n.x)
           + uSky[4] * (1.092548 * n.x * n.y) + uSky[5] * (1.092548 * n.y * n.z)
           + uSky[6] * (0.315392 * (3.0 * n.z * n.z - 1.0)) + uSky[7] * (1.092548 * n.x * n.z)
           + uSky[8] * (0.546274 * (n.x * n.x - n.y * n.y));
    return max(e, vec3(0.0));
}
float visibility(float d) {
    if (uFog.x < 0.5) return 1.0;
    if (uFog.x < 1.5) return clamp((uFog.z - d) / max(uFog.z - uFog.y, 0.0001), 0.0, 1.0);
    if (uFog.x < 2.5) return exp(-uFog.y * d);
    float k = uFog.y * d;
    return exp(-k * k);
}
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    vNormal = n;
    vec2 uv = aUv * uTiling.xy + uTiling.zw;
    vUv = vec2(uv.x, 1.0 - uv.y);
    vec3 c = clamp(iColor.rgb, 0.0, 1.0);
    vColor = vec4(c * (c * (c * 0.305306011 + 0.682171111) + 0.012522878), iColor.a);
    vSkyLight = skyDiffuse(n);
    vFog = visibility(distance(world.xyz, uCameraPosition));
    vDepth = dot(world.xyz - uCameraPosition, uCameraForward);
    float slope = 1.5 - max(dot(n, -uLightDirection), 0.0);
    vShadow0 = (uShadowMatrix0 * vec4(world.xyz + n * (uShadowTexel.z * slope), 1.0)).xyz;
    vShadow1 = (uShadowMatrix1 * vec4(world.xyz + n * (uShadowTexel.w * slope), 1.0)).xyz;
    gl_Position = uViewProjection * world;
}
)";

// glTF's metallic-roughness shading: GGX specular with a height-correlated Smith term and Schlick's
// Fresnel under the sun, which the cascaded shadow map dims; the sky's light from nine spherical-
// harmonic terms (diffuse) and a prefiltered cube (reflections), weighted by an analytic fit of the
// split-sum BRDF; fog; emission. The alpha written is how much a pixel blooms: its emission's
// brightness (the frame's alpha is not needed for anything else).
inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vSkyLight;
in float vFog;
in float vDepth;
in vec3 vShadow0;
in vec3 vShadow1;
uniform sampler2D uBaseMap;
uniform sampler2D uMetalRoughMap;
uniform sampler2D uNormalMap;
uniform sampler2D uOcclusionMap;
uniform sampler2D uEmissiveMap;
uniform mediump samplerCube uEnvironment;
uniform highp sampler2DShadow uShadowMap;
uniform vec4 uMaterial;   // metallic, roughness, normal scale, occlusion strength
uniform vec4 uEmissive;   // linear emission times strength (rgb), alpha cut-off (w; 0 off)
uniform int uFlags;       // 4 transparent
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uCameraPosition;
uniform float uEnvironmentLevels;
uniform vec4 uFog;        // mode (0 none, 1 linear, 2 exp, 3 exp2), start or density, end, unused
uniform vec3 uFogColor;   // linear
uniform vec4 uShadow;     // on, far distance of cascade 0, of cascade 1, taps (4 or 1)
uniform vec4 uShadowTexel; // 1 / atlas width, 1 / atlas height, normal offset of cascade 0, of cascade 1
out vec4 oColor;

const float PI = 3.14159265;

// The tangent frame from screen-space derivatives of position and uv (no mesh tangents needed).
vec3 mapNormal(vec3 n, vec3 tangentNormal) {
    vec3 dp1 = dFdx(vWorld);
    vec3 dp2 = dFdy(vWorld);
    vec2 duv1 = dFdx(vUv);
    vec2 duv2 = dFdy(vUv);
    vec3 dp2perp = cross(dp2, n);
    vec3 dp1perp = cross(n, dp1);
    float det = dot(dp1, dp2perp);
    vec3 t = (dp2perp * duv1.x + dp1perp * duv2.x) * sign(det);
    vec3 b = (dp2perp * duv1.y + dp1perp * duv2.y) * sign(det);
    float scale = inversesqrt(max(max(dot(t, t), dot(b, b)), 1e-20));
    // vUv runs down the picture; a normal map's green points up it.
    return normalize(mat3(t * scale, -b * scale, n) * tangentNormal);
}

#ifdef SHADOWS
float shadowTerm(float depth) {
    if (depth > uShadow.z) return 1.0;
    bool nearCascade = depth < uShadow.y;
    vec3 p = nearCascade ? vShadow0 : vShadow1;
    // Keep the taps inside this cascade's half of the atlas.
    float left = nearCascade ? 0.0 : 0.5;
    vec2 lo = vec2(left + uShadowTexel.x * 2.0, uShadowTexel.y * 2.0);
    vec2 hi = vec2(left + 0.5 - uShadowTexel.x * 2.0, 1.0 - uShadowTexel.y * 2.0);
    if (p.z >= 1.0 || any(lessThan(p.xy, lo)) || any(greaterThan(p.xy, hi))) return 1.0;
    // Each tap is a bilinear 2 x 2 comparison already; four of them half a texel apart soften the
    // edge over three texels. The far cascade's texels cover a few pixels each at their distance, so
    // one tap softens them as much there, for a quarter of the fetches.
    float sum;
#ifdef SOFT_SHADOWS
    if (nearCascade) {
        vec2 t = uShadowTexel.xy * 0.5;
        sum = 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-t.x, -t.y), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(t.x, -t.y), p.z)) +
                      texture(uShadowMap, vec3(p.xy + vec2(-t.x, t.y), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(t.x, t.y), p.z)));
    } else {
        sum = texture(uShadowMap, p.xyz);
    }
#else
    sum = texture(uShadowMap, p.xyz);
#endif
    // The far cascade's shadows fade out before they end, so no edge shows.
    return mix(sum, 1.0, smoothstep(uShadow.z * 0.8, uShadow.z, depth));
}
#endif

vec3 environmentBrdf(vec3 f0, float roughness, float nDotV) {
    const vec4 c0 = vec4(-1.0, -0.0275, -0.572, 0.022);
    const vec4 c1 = vec4(1.0, 0.0425, 1.04, -0.04);
    vec4 r = roughness * c0 + c1;
    float a004 = min(r.x * r.x, exp2(-9.28 * nDotV)) * r.x + r.y;
    vec2 ab = vec2(-1.04, 1.04) * a004 + r.zw;
    return f0 * ab.x + ab.y;
}

void main() {
    vec4 baseSample = texture(uBaseMap, vUv);
    float alpha = baseSample.a * vColor.a;
#ifdef ALPHA_CUTOFF
    // Only cut-out materials get this program: a discard anywhere in a shader stops the GPU from
    // testing depth before shading, for every surface drawn with it.
    if (alpha < uEmissive.w) discard;
#endif
    vec3 base = toLinear(baseSample.rgb) * vColor.rgb;
    // Maps a material does not have are not sampled, and the program is built for the material's
    // maps rather than branching on them: a rasteriser that shades pixels in SIMD lanes runs both
    // sides of every branch, and on a phone every fetch counts.
    vec3 emission = vec3(0.0);
#if defined(EMISSION_MAP)
    emission = uEmissive.rgb * toLinear(texture(uEmissiveMap, vUv).rgb);
#elif defined(EMISSION)
    emission = uEmissive.rgb;
#endif
    vec3 rgb;
#ifdef UNLIT
    rgb = base + emission;
#else
    {
        float distanceToEye = distance(vWorld, uCameraPosition);
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
#ifdef NORMAL_MAP
        vec3 tn = texture(uNormalMap, vUv).xyz * 2.0 - 1.0;
        tn.xy *= uMaterial.z;
        n = mapNormal(n, normalize(tn));
#endif
        float metallic = uMaterial.x;
        float roughness = uMaterial.y;
#ifdef METAL_ROUGH_MAP
        vec4 mr = texture(uMetalRoughMap, vUv);
        metallic *= mr.b;
        roughness *= mr.g;
#endif
        metallic = clamp(metallic, 0.0, 1.0);
        roughness = clamp(roughness, 0.045, 1.0);
#ifdef OCCLUSION_MAP
        float occlusion = mix(1.0, texture(uOcclusionMap, vUv).r, uMaterial.w);
#else
        float occlusion = 1.0;
#endif
        vec3 v = (uCameraPosition - vWorld) / max(distanceToEye, 1e-4);
        vec3 l = -uLightDirection;
        vec3 h = normalize(l + v);
        float nDotL = max(dot(n, l), 0.0);
        float nDotV = max(dot(n, v), 1e-4);
        float nDotH = max(dot(n, h), 0.0);
        float vDotH = max(dot(v, h), 0.0);
        vec3 f0 = mix(vec3(0.04), base, metallic);
        vec3 diffuseColor = base * (1.0 - metallic);
        float a = roughness * roughness;
        float a2 = a * a;
        float dn = nDotH * nDotH * (a2 - 1.0) + 1.0;
        float distribution = a2 / (PI * dn * dn);
        // Hammon's fit of the height-correlated Smith term: no square roots.
        float smith = 0.5 / max(mix(2.0 * nDotL * nDotV, nDotL + nDotV, a), 1e-5);
        float fc = 1.0 - vDotH;
        float fc2 = fc * fc;
        vec3 fresnel = f0 + (1.0 - f0) * (fc2 * fc2 * fc);
#ifdef SHADOWS
        float shadow = nDotL > 0.0 ? shadowTerm(vDepth) : 0.0;
#else
        float shadow = 1.0;
#endif
        // Light in units where a white matte surface facing a sun of colour c shows c.
        vec3 direct = (diffuseColor * (1.0 - fresnel) + PI * distribution * smith * fresnel) * uLightColor * (nDotL * shadow);
        // A rough surface's reflection of the sky is about the sky's diffuse light; only smoother
        // ones (or a map that may make them smooth) look the reflection up.
#ifdef REFLECTION
        vec3 reflection = textureLod(uEnvironment, reflect(-v, n), roughness * (uEnvironmentLevels - 1.0)).rgb;
#else
        vec3 reflection = vSkyLight;
#endif
        vec3 ambient = (diffuseColor * vSkyLight + reflection * environmentBrdf(f0, roughness, nDotV)) * occlusion;
        rgb = direct + ambient + emission;
    }
#endif
    if (uFog.x > 0.5) rgb = mix(uFogColor, rgb, vFog);
    float glow = (uFlags & 4) != 0 ? alpha : clamp(luminance(emission) * uExposure * 0.5, 0.0, 1.0);
    oColor = vec4(toDisplay(rgb), glow);
}
)";

// The shadow pass: depth only, one cascade at a time into its half of the atlas.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uCascade;
void main() {
    gl_Position = uCascade * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

inline constexpr const char* kDepthFragment = R"(
void main() {
}
)";

// The sky: one triangle over the whole viewport showing the sharpest level of the sky's cube (the
// same gradient, ground and haze around the sun that light the surfaces), and the sun's disc.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform mediump samplerCube uEnvironment;
uniform float uSkyScale;  // undoes the ambient's scale baked into the cube
uniform vec3 uToSun;
uniform vec3 uSunColor;
out vec4 oColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    vec3 sky = textureLod(uEnvironment, dir, 0.0).rgb * uSkyScale;
    float towards = max(dot(dir, uToSun), 0.0);
    float disc = smoothstep(0.99985, 0.99995, towards) * step(-0.05, dir.y);
    sky += uSunColor * disc * 6.0;
    oColor = vec4(toDisplay(sky), disc);
}
)";

// Bloom at a quarter of the frame's size: gather what glows (colour times the alpha the lit
// passes wrote), blur it with a separable Gaussian, and add it when the frame goes to the screen.
inline constexpr const char* kFullScreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* kBloomExtractFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;  // one texel of the source
out vec4 oColor;
void main() {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        vec2 o = vec2(i == 1 || i == 3 ? 1.0 : -1.0, i >= 2 ? 1.0 : -1.0) * uTexel;
        vec4 s = texture(uSource, vUv + o);
        sum += s.rgb * s.a;
    }
    oColor = vec4(sum * 0.25, 1.0);
}
)";

inline constexpr const char* kBlurFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;  // one texel along the blur's direction
out vec4 oColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb * 0.2270270;
    c += texture(uSource, vUv + uStep * 1.3846154).rgb * 0.3162162;
    c += texture(uSource, vUv - uStep * 1.3846154).rgb * 0.3162162;
    c += texture(uSource, vUv + uStep * 3.2307692).rgb * 0.0702703;
    c += texture(uSource, vUv - uStep * 3.2307692).rgb * 0.0702703;
    oColor = vec4(c, 1.0);
}
)";

// The one full-screen copy of a frame: the 3D view (scaled up when drawn at a lower render scale)
// plus its bloom, into the window; the UI is drawn on top at the window's own resolution.
inline constexpr const char* kComposeFragment = R"(
in vec2 vUv;
uniform sampler2D uFrame;
uniform sampler2D uBloom;
uniform float uBloomStrength;
out vec4 oColor;
void main() {
    vec3 c = texture(uFrame, vUv).rgb;
    if (uBloomStrength > 0.0) c += texture(uBloom, vUv).rgb * uBloomStrength;
    oColor = vec4(c, 1.0);
}
)";

// The flat shading of before: one Lambert term, a constant ambient and fog, in display colours,
// and the plain gradient sky. Kept as the baseline the benchmarks weigh the lit path against.
inline constexpr const char* kLambertFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uUnlit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec4 uFog;       // mode (0 none, 1 linear, 2 exp, 3 exp2), start or density, end, unused
uniform vec3 uFogColor;
out vec4 oColor;
float visibility(float d) {
    if (uFog.x < 0.5) return 1.0;
    if (uFog.x < 1.5) return clamp((uFog.z - d) / max(uFog.z - uFog.y, 0.0001), 0.0, 1.0);
    if (uFog.x < 2.5) return exp(-uFog.y * d);
    float k = uFog.y * d;
    return exp(-k * k);
}
void main() {
    vec4 albedo = texture(uTexture, vUv) * vColor;
    vec3 rgb = albedo.rgb;
    if (uUnlit == 0) {
        float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
        rgb *= uAmbient + uLightColor * diffuse;
    }
    rgb = mix(uFogColor, rgb, visibility(distance(vWorld, uCameraPosition)));
    oColor = vec4(rgb, albedo.a);
}
)";

inline constexpr const char* kGradientSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 oColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float t = smoothstep(-0.05, 0.6, dir.y);
    oColor = vec4(mix(uBottom, uTop, t), 1.0);
}
)";

// Camera-facing particles: a unit quad per particle, scaled and coloured per instance. With a
// stretch the quad turns to lie along the particle's motion as seen from the camera (speed lines).
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec4 iVelocityStretch;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraPosition;
out vec2 vUv;
out vec4 vColor;
out float vAspect;  // length over width of the quad
void main() {
    vec3 centre = iPositionSize.xyz;
    float size = iPositionSize.w;
    vec3 right = uCameraRight;
    vec3 up = uCameraUp;
    float len = size;
    vec3 v = iVelocityStretch.xyz;
    if (iVelocityStretch.w > 0.0) {
        vec3 toCamera = normalize(uCameraPosition - centre);
        vec3 along = v - dot(v, toCamera) * toCamera;
        if (dot(along, along) > 1e-8) {
            up = normalize(along);
            right = normalize(cross(up, toCamera));
            len = size + length(v) * iVelocityStretch.w;
        }
    }
    vec3 world = centre + right * (aCorner.x * size) + up * (aCorner.y * len);
    vUv = aCorner + vec2(0.5);
    vColor = iColor;
    vAspect = len / max(size, 1e-6);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vAspect;
uniform sampler2D uTexture;
uniform int uSoftDot;
out vec4 oColor;
void main() {
    vec4 c = vColor;
    if (uSoftDot == 1) {
        // Distance from the quad's centre line in half-widths: a round dot, or a capsule when stretched.
        vec2 q = (vUv - vec2(0.5)) * 2.0;
        q.y = max(0.0, abs(q.y) * vAspect - (vAspect - 1.0));
        float r = length(q);
        c.a *= 1.0 - smoothstep(0.2, 1.0, r);
    } else {
        c *= texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
    }
    if (c.a <= 0.002) discard;
    oColor = c;
}
)";

// Screen-space UI in pixels, origin bottom-left.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aUnit;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
flat out int vUnit;
void main() {
    vUv = aUv;
    vColor = aColor;
    vUnit = int(aUnit + 0.5) - 1;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - vec2(1.0), 0.0, 1.0);
}
)";

// A UI draw carries quads of up to four textures (and plain ones, unit -1): each quad names the unit
// its texture is bound on. The UI's textures have no mip levels, so level 0 read explicitly is what
// a plain lookup reads, and it needs no derivatives in the branches.
inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in int vUnit;
uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform sampler2D uTexture2;
uniform sampler2D uTexture3;
out vec4 oColor;
void main() {
    vec4 texel = vec4(1.0);
    if (vUnit == 0) texel = textureLod(uTexture0, vUv, 0.0);
    else if (vUnit == 1) texel = textureLod(uTexture1, vUv, 0.0);
    else if (vUnit == 2) texel = textureLod(uTexture2, vUv, 0.0);
    else if (vUnit == 3) texel = textureLod(uTexture3, vUv, 0.0);
    oColor = texel * vColor;
}
)";

}  // namespace engine::render::gl::shaders
