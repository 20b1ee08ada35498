/*
 * Holds the GLSL text of the renderer's programs as a name, a vertex body and a fragment body,
 * none with a version line; WithVersion puts the header in front, so one body serves both
 * dialects. The scene, shadow and outline mask vertex shaders start with the same skinning block,
 * so a skinned mesh takes the same pose in each pass. Those three are strings joined at start-up,
 * and the ShaderSource objects take their c_str(), so the strings must stay above them:
 * initialisation within a file runs from top to bottom.
 */
#include "Shaders.h"

namespace ovelka::render {

// Builds the full text to compile. The version directive has to come before any other code, so a
// body must not bring its own. The ES header also sets precisions, because ES fragment shaders
// have no default for floats and no stage has one for sampler2DShadow.
std::string WithVersion(const char* body, GlslDialect dialect) {
    std::string s = dialect == GlslDialect::Gl330
                        ? "#version 330 core\n"
                        : "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                          "precision highp sampler2DShadow;\n";
    // The headers differ in length (one line against four), so the count restarts here: a line
    // number in a compile error then refers to the body.
    s += "#line 1\n";
    s += body;
    return s;
}

namespace shaders {

namespace {

// Joints of a skinned mesh; SkinMatrix() is the identity for any other mesh.
constexpr const char* kSkinning = R"(
layout(location = 6) in uvec4 aJoints;
layout(location = 7) in vec4 aWeights;
uniform int uSkinned;
uniform vec4 uJoints[192];  // 64 joints: the three rows of each one's matrix from bind pose to pose
mat4 SkinMatrix() {
    if (uSkinned == 0) return mat4(1.0);
    vec4 r0 = vec4(0.0), r1 = vec4(0.0), r2 = vec4(0.0);
    for (int i = 0; i < 4; ++i) {
        int j = int(aJoints[i]) * 3;
        r0 += aWeights[i] * uJoints[j];
        r1 += aWeights[i] * uJoints[j + 1];
        r2 += aWeights[i] * uJoints[j + 2];
    }
    return transpose(mat4(r0, r1, r2, vec4(0.0, 0.0, 0.0, 1.0)));
}
)";

// Skinning comes first, in object space, then uModel. Joint j reads rows 3j to 3j + 2, so joint 63
// ends at the array's last row, 191; the rows are transposed because mat4() takes columns. The
// weights are not normalised here and must sum to 1. vObjPos carries the object's scale so that
// the surface texture keeps its size on a stretched object: a unit cube scaled by 3 with tiling
// 0.5 shows 1.5 repeats along a side. Without uModelVertex, attributes 3 to 5 are ignored and
// neutral values take their place.
const std::string kSceneVertex = std::string(kSkinning) + R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv0;
layout(location = 3) in vec2 aUv1;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aTangent;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec3 uObjectScale;
uniform int uModelVertex;  // 1: a model's vertex, with colours and tangents
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vObjPos;
out vec3 vObjNormal;
out vec2 vUv0;
out vec2 vUv1;
out vec4 vColor;
out vec4 vTangent;
void main() {
    mat4 skin = SkinMatrix();
    vec4 local = skin * vec4(aPosition, 1.0);
    vec3 normal = mat3(skin) * aNormal;
    vec4 world = uModel * local;
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * normal;
    vObjPos = local.xyz * uObjectScale;
    vObjNormal = normal;
    vUv0 = aUv0;
    vUv1 = uModelVertex != 0 ? aUv1 : aUv0;
    vColor = uModelVertex != 0 ? aColor : vec4(1.0);
    vTangent = uModelVertex != 0 ? vec4(mat3(uModel) * (mat3(skin) * aTangent.xyz), aTangent.w) : vec4(0.0);
    gl_Position = uViewProj * world;
}
)";

// Skins the position exactly as the scene's vertex shader does; a difference would pull the shadow
// away from its mesh. Both texture sets are passed on because the fragment shader picks the one
// its cut-out map uses.
const std::string kShadowVertex = std::string(kSkinning) + R"(layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv0;
layout(location = 3) in vec2 aUv1;
uniform mat4 uMvp;
out vec2 vUv0;
out vec2 vUv1;
void main() {
    vUv0 = aUv0;
    vUv1 = aUv1;
    gl_Position = uMvp * (SkinMatrix() * vec4(aPosition, 1.0));
}
)";

// The outline's mask: the object's own pixels, a skinned one in its pose.
const std::string kMaskVertex = std::string(kSkinning) + R"(layout(location = 0) in vec3 aPosition;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * (SkinMatrix() * vec4(aPosition, 1.0)); }
)";

}  // namespace

// SurfaceSample blends three projections by the normal: (0.6, 0.8, 0) gives weights of about 0.24,
// 0.76 and 0. Reach fades to exactly 0 at the range: at 5 m of 10, cut is 0.9375 and the result
// 0.9375² / 26, about 0.034. A point light's -2 lies below any cosine, so the -1.5 test skips the
// cone. In main, the normal is turned toward the eye before the normal map builds its frame on it.
// Fog is mixed in before the beam is added, and tone mapping comes last, since all the sums before
// it need linear light.
const ShaderSource Scene{"scene", kSceneVertex.c_str(),
R"(in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vObjPos;
in vec3 vObjNormal;
in vec2 vUv0;
in vec2 vUv1;
in vec4 vColor;
in vec4 vTangent;
out vec4 fragColor;

uniform vec3 uColor;        // linear
uniform vec3 uEmission;     // linear, intensity included
uniform float uRoughness;
uniform float uMetalness;
uniform float uAlphaCutoff;  // alpha below it is cut out; 0: opaque
uniform int uTextured;
uniform sampler2D uSurface;
uniform float uTiling;

// A model's textures, each with the texture set it reads (-1: none): base colour (with alpha), metalness (b) and
// roughness (g), normal, occlusion (r), emission.
uniform ivec4 uMapSets;  // base colour, metal-rough, normal, occlusion
uniform int uEmissionSet;
uniform sampler2D uBaseMap;
uniform sampler2D uMetalRoughMap;
uniform sampler2D uNormalMap;
uniform sampler2D uOcclusionMap;
uniform sampler2D uEmissionMap;
uniform float uNormalScale;
uniform float uOcclusionStrength;

uniform vec3 uCameraPos;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uExposure;
uniform float uTime;

const int MAX_LIGHTS = 8;
uniform int uLightCount;
uniform vec4 uLightPosRange[MAX_LIGHTS];    // position, range
uniform vec4 uLightDirOuter[MAX_LIGHTS];    // spot direction, cos of the half cone; -2 for a point light
uniform vec4 uLightColorInner[MAX_LIGHTS];  // colour times intensity, cos of the inner half cone

uniform int uShadowLight;        // the light with the shadow map, or -1
uniform mat4 uShadowMatrix;      // world to the shadow map's 0..1 cube
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;      // 1 / shadow map size
uniform float uShadowOffset;     // normal offset per metre of distance from the light
uniform int uSoftShadows;
uniform int uBeamLight;          // the spot whose beam shows in the air, or -1

vec4 SurfaceSample() {
    if (uTextured == 0) return vec4(1.0);
    vec3 w = pow(abs(normalize(vObjNormal)), vec3(4.0));
    w /= w.x + w.y + w.z;
    vec3 p = vObjPos * uTiling;
    return texture(uSurface, p.zy) * w.x + texture(uSurface, p.xz) * w.y + texture(uSurface, p.xy) * w.z;
}

float ShadowAt(vec3 worldPos) {
    vec4 p = uShadowMatrix * vec4(worldPos, 1.0);
    vec3 q = p.xyz / p.w;
    if (p.w <= 0.0 || q.z >= 1.0 || any(lessThan(q.xy, vec2(0.0))) || any(greaterThan(q.xy, vec2(1.0))))
        return 1.0;
    if (uSoftShadows == 0) return texture(uShadowMap, q);
    float s = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) s += texture(uShadowMap, vec3(q.xy + vec2(x, y) * uShadowTexel, q.z));
    return s / 9.0;
}

// The share of light i that reaches p, shadow aside: distance and cone.
float Reach(int i, vec3 p, out vec3 l) {
    vec3 toLight = uLightPosRange[i].xyz - p;
    float d = max(length(toLight), 1e-4);
    l = toLight / d;
    float cut = clamp(1.0 - pow(d / uLightPosRange[i].w, 4.0), 0.0, 1.0);
    float reach = cut * cut / (1.0 + d * d);
    float cosOuter = uLightDirOuter[i].w;
    if (cosOuter > -1.5) {
        float c = dot(-l, uLightDirOuter[i].xyz);
        float t = clamp((1.0 - c) / max(1.0 - cosOuter, 1e-4), 0.0, 1.0);  // 0 on the axis, 1 at the rim
        float rings = 0.92 + 0.08 * sin(t * 30.0) + 0.5 * exp(-t * t * 30.0);  // a lamp's hot core and rings
        reach *= smoothstep(cosOuter, uLightColorInner[i].w, c) * rings;
    }
    return reach;
}

// Light scattered toward the eye by the air inside the beam, along the view ray up to the surface.
vec3 Beam(vec3 surface) {
    const int STEPS = 8;
    vec3 ray = surface - uCameraPos;
    float len = min(length(ray), 12.0);
    vec3 dir = normalize(ray);
    // The eye is near the beam's light (a hand-held lamp): a ray that leaves well outside the cone's angle never crosses the beam.
    if (dot(dir, uLightDirOuter[uBeamLight].xyz) < uLightDirOuter[uBeamLight].w - 0.15) return vec3(0.0);
    float jitter = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715)) + uTime));
    float stepLen = len / float(STEPS);
    float sum = 0.0;
    vec3 l;
    for (int s = 0; s < STEPS; ++s) {
        vec3 p = uCameraPos + dir * (stepLen * (float(s) + jitter));
        // Faded in over the first metres: the eye is near the light, and the air right at the glass is no beam.
        float r = Reach(uBeamLight, p, l) * smoothstep(0.4, 2.5, length(p - uLightPosRange[uBeamLight].xyz));
        if (r > 0.0 && uBeamLight == uShadowLight) r *= ShadowAt(p);
        sum += r;
    }
    return uLightColorInner[uBeamLight].rgb * sum * stepLen * 0.006;
}

vec3 ToneMap(vec3 c) {
    c *= uExposure;
    c = clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);
    return pow(c, vec3(1.0 / 2.2));
}

vec2 Uv(int set) { return set == 1 ? vUv1 : vUv0; }

void main() {
    vec4 surface = SurfaceSample();
    vec4 base = vColor;
    if (uMapSets.x >= 0) base *= texture(uBaseMap, Uv(uMapSets.x));
    if (base.a < uAlphaCutoff) discard;
    vec3 albedo = uColor * surface.rgb * base.rgb;
    float roughness = uRoughness * surface.a;
    float metal = uMetalness;
    if (uMapSets.y >= 0) {
        vec4 mr = texture(uMetalRoughMap, Uv(uMapSets.y));
        roughness *= mr.g;
        metal *= mr.b;
    }
    roughness = clamp(roughness, 0.05, 1.0);
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPos - vWorldPos);
    if (dot(n, v) < 0.0) n = -n;  // planes seen from behind
    if (uMapSets.z >= 0) {
        vec3 t = normalize(vTangent.xyz - n * dot(n, vTangent.xyz));
        vec3 b = cross(n, t) * (vTangent.w < 0.0 ? -1.0 : 1.0);
        vec3 m = texture(uNormalMap, Uv(uMapSets.z)).xyz * 2.0 - 1.0;
        n = normalize(t * (m.x * uNormalScale) + b * (m.y * uNormalScale) + n * m.z);
    }
    float occlusion = uMapSets.w >= 0 ? mix(1.0, texture(uOcclusionMap, Uv(uMapSets.w)).r, uOcclusionStrength) : 1.0;
    float shininess = exp2(10.0 * (1.0 - roughness) + 1.0);
    vec3 specular = mix(vec3(0.04), albedo, metal) * ((1.0 - roughness) * (shininess + 8.0) / 25.0);
    albedo *= 1.0 - metal;

    vec3 lit = uAmbient * albedo * (0.7 + 0.3 * n.y) * occlusion;
    for (int i = 0; i < MAX_LIGHTS; ++i) {
        if (i >= uLightCount) break;
        vec3 l;
        float reach = Reach(i, vWorldPos, l);
        float ndl = dot(n, l);
        if (reach <= 0.0 || ndl <= 0.0) continue;
        if (i == uShadowLight) {
            float d = length(uLightPosRange[i].xyz - vWorldPos);
            reach *= ShadowAt(vWorldPos + n * uShadowOffset * d);
        }
        vec3 h = normalize(l + v);
        vec3 spec = specular * pow(max(dot(n, h), 0.0), shininess);
        lit += uLightColorInner[i].rgb * reach * (albedo * ndl + spec * ndl);
    }
    lit += uEmissionSet >= 0 ? uEmission * texture(uEmissionMap, Uv(uEmissionSet)).rgb : uEmission;

    float dist = length(vWorldPos - uCameraPos);
    float fog = exp(-pow(uFogDensity * dist, 2.0));
    vec3 color = mix(uFogColor, lit, fog);
    if (uBeamLight >= 0) color += Beam(vWorldPos);
    fragColor = vec4(ToneMap(color), 1.0);
}
)"};

// Has no colour output: depth is the whole result, and discard is what lets light through the
// holes of a cut-out texture. The tests before the texture read keep opaque parts, and parts
// without a base map, from being cut.
const ShaderSource Shadow{"shadow", kShadowVertex.c_str(),
R"(in vec2 vUv0;
in vec2 vUv1;
uniform float uAlphaCutoff;  // 0: opaque
uniform int uBaseSet;        // the base colour map's texture set, or -1
uniform sampler2D uBaseMap;
void main() {
    if (uAlphaCutoff > 0.0 && uBaseSet >= 0 && texture(uBaseMap, uBaseSet == 1 ? vUv1 : vUv0).a < uAlphaCutoff)
        discard;
}
)"};

// The alpha is a fraction of the widest width, which the post pass multiplies back: 3 pixels where
// the widest is 6 is stored as 0.5. Alpha 0 means no object there, so an outlined object needs a
// width above 0.
const ShaderSource OutlineMask{"outline mask", kMaskVertex.c_str(),
R"(uniform vec4 uColorWidth;  // colour, width over the widest width
out vec4 fragColor;
void main() { fragColor = uColorWidth; }
)"};

// The vertex shader needs no buffers: vertices 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), one
// triangle covering the target. Outline looks from a pixel outside the object in 16 directions, up
// to 8 pixels away, and keeps the strongest cover. A width of 2.5 covers fully at steps 1 and 2,
// by half at step 3 and not at 4, which softens the edge. Outlines are added before the vignette
// and grain, so both affect them too. The rectangle spares the other pixels this search, and its
// upper edges are exclusive.
const ShaderSource Post{"post",
R"(out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)",
R"(in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uScene;
uniform sampler2D uOutlineMask;
uniform vec2 uTargetSize;     // pixels
uniform vec4 uOutlineRect;    // pixels of the target that may show an outline: x0, y0, x1, y1
uniform float uOutlineMax;    // pixels: the widest width, the mask's alpha 1
uniform int uVignette;
uniform int uGrain;
uniform float uTime;

vec3 Outline(vec3 c) {
    if (texture(uOutlineMask, vUv).a > 0.0) return c;  // inside the object itself
    float best = 0.0;
    vec3 color = vec3(0.0);
    for (int d = 0; d < 16; ++d) {
        float a = float(d) * 0.39269908;
        vec2 dir = vec2(cos(a), sin(a)) / uTargetSize;
        for (int s = 1; s <= 8; ++s) {
            if (float(s) > uOutlineMax + 0.5) break;
            vec4 m = texture(uOutlineMask, vUv + dir * float(s));
            float cover = clamp(m.a * uOutlineMax - float(s) + 1.0, 0.0, 1.0);
            if (m.a > 0.0 && cover > best) {
                best = cover;
                color = m.rgb;
            }
        }
    }
    return mix(c, color, best);
}

void main() {
    vec3 c = texture(uScene, vUv).rgb;
    vec2 f = gl_FragCoord.xy;
    if (f.x >= uOutlineRect.x && f.y >= uOutlineRect.y && f.x < uOutlineRect.z && f.y < uOutlineRect.w)
        c = Outline(c);
    if (uVignette != 0) {
        vec2 d = (vUv - 0.5) * vec2(uTargetSize.x / uTargetSize.y, 1.0);
        c *= mix(0.3, 1.0, smoothstep(0.95, 0.3, length(d)));
    }
    if (uGrain != 0) {
        float n = fract(sin(dot(f + fract(uTime * 7.13) * vec2(97.0, 61.0), vec2(12.9898, 78.233))) * 43758.5453);
        c += (n - 0.5) * 0.05 * (1.0 - 0.6 * c);
    }
    fragColor = vec4(c, 1.0);
}
)"};

// Positions have their origin at the top left with y down, so y is flipped for clip space: on an
// 800 x 600 list, (400, 150) becomes (0, 0.5). The texture is multiplied by the vertex colour, so
// a plain coloured shape needs a white, opaque texel to keep its colour.
const ShaderSource Ui{"ui",
R"(layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;  // the draw list's pixels
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    vec2 p = aPosition / uScreenSize;
    gl_Position = vec4(p.x * 2.0 - 1.0, 1.0 - p.y * 2.0, 0.0, 1.0);
}
)",
R"(in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)"};

// There is no model matrix, so positions must already be in world space. The colour goes out as
// given, blended between a line's ends, with no lighting, fog or tone mapping, so it should be
// chosen as a display colour and not a linear one.
const ShaderSource Lines{"lines",
R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)",
R"(in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)"};

}  // namespace shaders
}  // namespace ovelka::render
