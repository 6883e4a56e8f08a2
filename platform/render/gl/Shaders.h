#pragma once

// Shader bodies (the version line is prefixed by GlProgram). Only constructs that GLSL ES 3.00 also
// accepts: explicit attribute locations, in/out, texture(), no uniform blocks or geometry stages.

namespace engine::render::gl::shaders {

// Lit, textured surfaces, one instance per drawn part. The per-instance normal matrix comes from the
// CPU, so non-uniform scales shade correctly without a matrix inverse per vertex.
inline constexpr const char* kMeshVertex = R"(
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

inline constexpr const char* kMeshFragment = R"(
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

// The sky: one triangle over the whole viewport, coloured by the view direction's height.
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
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - vec2(1.0), 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
    oColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace engine::render::gl::shaders
