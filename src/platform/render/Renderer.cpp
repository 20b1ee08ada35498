/*
 * Draws a frame: Present picks the configuration, sizes the offscreen targets, finds the camera
 * and runs the passes in order. Collect gathers meshes, lights and outlines from the scene into
 * lists that the later passes share. ChooseLights fills the light uniforms, DrawShadows renders
 * the spot light's depth and leaves its matrix for DrawScene, and DrawOutlineMask marks outlined
 * meshes. DrawPost composes the result onto the target, then the UI and overlay go on top. While
 * the engine is paused the passes up to the mask are skipped and their images reused. GPU copies
 * of models and their textures are made on first use.
 */
#include "Renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "Camera.h"
#include "DeveloperTools.h"
#include "Environment.h"
#include "Light.h"
#include "MeshRenderer.h"
#include "Outline.h"
#include "platform/core/Engine.h"
#include "platform/gltf/Skinning.h"

namespace ovelka::render {

// Contents: set-up; models on the GPU; collecting what to draw; the shadow map; the 3D view; outlines and the post
// pass; the frame.

namespace {

// Approximates sRGB decoding with a power of 2.2, so 0.5 becomes about 0.22. Negative channels are
// raised to 0 first, because pow of a negative base is undefined.
vec3 Linear(Color c) { return glm::pow(glm::max(vec3(c.r, c.g, c.b), vec3(0)), vec3(2.2f)); }

// The same tone curve as the scene shader's, for the colour seen where nothing is drawn.
vec3 ToneMap(vec3 c, float exposure) {
    // With exposure 1 a channel of 1 gives 2.54 / 3.16, about 0.80, and about 0.91 after the gamma
    // step. Any change here must be matched in the scene shader, or the background and the fog on
    // distant objects will differ.
    c *= exposure;
    c = glm::clamp((c * (2.51f * c + 0.03f)) / (c * (2.43f * c + 0.59f) + 0.14f), vec3(0), vec3(1));
    return glm::pow(c, vec3(1 / 2.2f));
}

mat4 WorldToLight(const Transform& t) {
    // Built from position and rotation only: a scale on the light's object would otherwise distort
    // the shadow's distances.
    return glm::inverse(glm::translate(mat4(1), t.Position()) * glm::mat4_cast(t.Rotation()));
}

// Made once per process: every renderer after the first uploads the same texels.
const TextureData& SurfaceTexels(Surface surface) {
    // The order must follow the Surface enum, whose value is the index.
    static const std::array<TextureData, 4> texels = {
        BuildSurfaceTexture(Surface::None, 4), BuildSurfaceTexture(Surface::Plaster, 256),
        BuildSurfaceTexture(Surface::Wood, 256), BuildSurfaceTexture(Surface::Stone, 256)};
    return texels[size_t(surface)];
}

GLuint UploadSurface(Surface surface) {
    const TextureData& data = SurfaceTexels(surface);
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The sRGB format makes the GPU decode rgb to linear when sampling; alpha, which holds
    // roughness, is left as stored.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, data.size, data.size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 data.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t;
}

}  // namespace

// The lights chosen for one frame, packed as the scene shader takes them: position with range,
// direction with the cosine of the outer half angle, colour with the cosine of the inner one. Only
// the first count entries are filled. shadowSpot points into _lights, so it is valid only until
// that list is next changed.
struct Renderer::FrameLights {
    int count = 0;
    int shadow = -1;  // index of the light with the shadow map
    int beam = -1;    // index of the light whose beam shows
    vec4 posRange[RenderConfig::MaxLights];
    vec4 dirOuter[RenderConfig::MaxLights];
    vec4 colorInner[RenderConfig::MaxLights];
    const LightItem* shadowSpot = nullptr;  // the shadowed spot light, first
};

// ---- Set-up

Renderer::Renderer(Engine& engine, RenderSurface& surface) : _engine(engine), _surface(surface) {}

// On failure returns null and leaves the reason in error; on success error is empty.
std::unique_ptr<Renderer> Renderer::Create(Engine& engine, RenderSurface& surface, std::string& error) {
    std::unique_ptr<Renderer> r(new Renderer(engine, surface));
    error = r->Init();
    if (!error.empty()) return nullptr;
    return r;
}

// Builds the programs, looks up their uniforms and uploads the built-in meshes and surfaces. Stops
// at the first error and returns it. A GL context must be current.
std::string Renderer::Init() {
    _dialect = GlProgram::CurrentDialect();
    if (auto e = GlProgram::Build(shaders::Scene, _dialect, _scene); !e.empty()) return e;
    if (auto e = GlProgram::Build(shaders::Shadow, _dialect, _shadow); !e.empty()) return e;
    if (auto e = GlProgram::Build(shaders::OutlineMask, _dialect, _mask); !e.empty()) return e;
    if (auto e = GlProgram::Build(shaders::Post, _dialect, _post); !e.empty()) return e;
    if (auto e = _ui.Init(_dialect); !e.empty()) return e;
    if (auto e = _debug.Init(_dialect); !e.empty()) return e;

    const GlProgram& s = _scene;
    // Filled by position: a new uniform must be added at the same place here and in the member's
    // declaration.
    _su = {s.Uniform("uModel"),          s.Uniform("uNormalMatrix"),    s.Uniform("uViewProj"),
           s.Uniform("uObjectScale"),    s.Uniform("uColor"),           s.Uniform("uEmission"),
           s.Uniform("uRoughness"),      s.Uniform("uTextured"),        s.Uniform("uSurface"),
           s.Uniform("uTiling"),         s.Uniform("uCameraPos"),       s.Uniform("uAmbient"),
           s.Uniform("uFogColor"),       s.Uniform("uFogDensity"),      s.Uniform("uExposure"),
           s.Uniform("uTime"),           s.Uniform("uLightCount"),      s.Uniform("uLightPosRange"),
           s.Uniform("uLightDirOuter"),  s.Uniform("uLightColorInner"), s.Uniform("uShadowLight"),
           s.Uniform("uShadowMatrix"),   s.Uniform("uShadowMap"),       s.Uniform("uShadowTexel"),
           s.Uniform("uShadowOffset"),   s.Uniform("uSoftShadows"),     s.Uniform("uBeamLight"),
           s.Uniform("uMetalness"),      s.Uniform("uAlphaCutoff"),     s.Uniform("uModelVertex"),
           s.Uniform("uMapSets"),        s.Uniform("uEmissionSet"),     s.Uniform("uNormalScale"),
           s.Uniform("uOcclusionStrength"), s.Uniform("uSkinned"),     s.Uniform("uJoints")};
    // glUniform acts on the program in use, hence the switch. A sampler's unit stays with its
    // program, so setting it once is enough.
    glUseProgram(_scene.Id());
    const char* maps[] = {"uBaseMap", "uMetalRoughMap", "uNormalMap", "uOcclusionMap", "uEmissionMap"};
    // The model's maps take units 2 to 6, in the same order as refs in BindMaterial. Units 0 and 1
    // belong to the surface texture and the shadow map.
    for (int i = 0; i < 5; ++i) glUniform1i(_scene.Uniform(maps[i]), 2 + i);
    const GlProgram& sh = _shadow;
    _shu = {sh.Uniform("uMvp"), sh.Uniform("uSkinned"), sh.Uniform("uJoints"), sh.Uniform("uAlphaCutoff"),
            sh.Uniform("uBaseSet")};
    glUseProgram(_shadow.Id());
    glUniform1i(_shadow.Uniform("uBaseMap"), 0);
    glUseProgram(0);
    _maskMvp = _mask.Uniform("uMvp");
    _maskColorWidth = _mask.Uniform("uColorWidth");
    _maskSkinned = _mask.Uniform("uSkinned");
    _maskJoints = _mask.Uniform("uJoints");
    const GlProgram& p = _post;
    _pu = {p.Uniform("uScene"),       p.Uniform("uOutlineMask"), p.Uniform("uTargetSize"), p.Uniform("uOutlineRect"),
           p.Uniform("uOutlineMax"),  p.Uniform("uVignette"),    p.Uniform("uGrain"),      p.Uniform("uTime")};

    // The index is the Primitive's value, which is how MeshOf finds the mesh again.
    for (int i = 0; i < PrimitiveCount; ++i) _meshes[size_t(i)] = std::make_unique<GpuMesh>(BuildPrimitive(Primitive(i)));
    for (int i = 0; i < 4; ++i) _surfaces[size_t(i)] = UploadSurface(Surface(i));
    glGenVertexArrays(1, &_emptyVao);
    glGetIntegerv(GL_MAX_SAMPLES, &_maxSamples);
    return {};  // the configuration and its shadow map come with the first frame, at the quality then in force
}

Renderer::~Renderer() {
    // The overlay goes first, while the rest of the renderer still exists.
    _overlay.reset();
    glDeleteTextures(GLsizei(_surfaces.size()), _surfaces.data());
    glDeleteVertexArrays(1, &_emptyVao);
}

// Takes over the default configuration if it is another object than last frame's. Returns false
// when its shadow map could not be made.
bool Renderer::ApplyConfig() {
    RenderConfigRef wanted = DefaultRenderConfig();
    if (wanted == _config) return true;
    // Stored before the shadow map is attempted, so a refused size is logged once and not at every
    // frame. The map's size is then 0, and later frames draw without shadows.
    _config = std::move(wanted);
    if (std::string error = _shadowMap.Ensure(_config->shadowMapSize); !error.empty()) {
        _engine.log().Error("Renderer: " + error);
        return false;
    }
    return true;
}

// ---- Models on the GPU

Renderer::ModelGpu::~ModelGpu() {
    // Entries still 0 were never uploaded, and GL ignores them.
    glDeleteTextures(GLsizei(srgb.size()), srgb.data());
    glDeleteTextures(GLsizei(linear.size()), linear.data());
}

// Finds the model's GPU copy or makes it. Meshes are uploaded at once, while textures only get
// empty slots that ModelTexture fills on first use.
Renderer::ModelGpu& Renderer::ModelOf(const MeshRenderer::ModelPart& part) {
    auto [it, made] = _models.try_emplace(part.model.get());
    ModelGpu& gpu = it->second;
    if (made) {
        // The entry shares ownership of the model. Its address is the map's key, and while the
        // entry holds it no other model can take that address.
        gpu.model = part.model;
        for (const gltf::Mesh& mesh : part.model->meshes) {
            auto& prims = gpu.meshes.emplace_back();
            for (const gltf::Primitive& p : mesh.primitives) prims.push_back(std::make_unique<GpuMesh>(p));
        }
        gpu.srgb.assign(part.model->textures.size(), 0);
        gpu.linear.assign(part.model->textures.size(), 0);
    }
    return gpu;
}

// A renderer without a model part uses a built-in primitive. The mesh and primitive numbers of a
// part index the nested lists laid out in ModelOf.
const GpuMesh& Renderer::MeshOf(const MeshRenderer& r) {
    const auto& part = r.Part();
    if (!part.model) return *_meshes[size_t(r.Mesh())];
    return *ModelOf(part).meshes[size_t(part.mesh)][size_t(part.primitive)];
}

// Uploads the image on first use and returns the same name afterwards. Colour and data uses have
// separate slots, because decoding is fixed by the texture's format; an image used both ways is
// uploaded twice. The upload binds to the active unit, so the caller selects that unit first.
GLuint Renderer::ModelTexture(ModelGpu& gpu, int texture, bool srgb) {
    GLuint& t = (srgb ? gpu.srgb : gpu.linear)[size_t(texture)];
    if (t) return t;
    const gltf::Texture& data = gpu.model->textures[size_t(texture)];
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, data.width, data.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, data.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    const GLint wrap = data.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t;
}

// ---- Collecting what to draw

void Renderer::AddItem(const MeshRenderer& r) {
    const GpuMesh& mesh = MeshOf(r);
    const Transform& t = r.transform();
    const mat4 model = t.LocalToWorld();
    // For a rigid mesh the world box is the mesh's own box moved by the model matrix; the branch
    // below replaces it for a skinned one.
    DrawItem item{&r, &mesh, model, mesh.LocalBounds().Transformed(model), t.LossyScale()};
    if (r.Skinned()) {
        // The joints' pose, and the box around the posed part for culling.
        const auto& part = r.Part();
        const gltf::Skin& skin = part.model->skins[size_t(part.skin)];
        const size_t n = skin.joints.size();
        // Scratch lists kept between calls, so their memory is reused from one skinned item to the
        // next.
        _jointWorld.resize(n);
        _jointMatrices.resize(n);
        r.PoseJoints(model, _jointWorld);
        gltf::JointMatrices(model, _jointWorld, skin.inverseBind, _jointMatrices);
        const gltf::Box posed = gltf::PosedBounds(part.Data(), _jointMatrices);
        // The posed box is in the model's space and still needs the model matrix to reach the
        // world.
        item.bounds = Bounds{posed.min, posed.max}.Transformed(model);
        // An index rather than a pointer, because _jointRows may move its storage as more items
        // are added.
        item.jointRows = int(_jointRows.size());
        item.joints = int(n);
        // Each joint is stored as the top three rows of its matrix. The last row of an affine
        // matrix is 0 0 0 1, so leaving it out saves a quarter of the uniforms: 20 joints take 60
        // vec4 instead of 80.
        for (const mat4& m : _jointMatrices)
            for (int row = 0; row < 3; ++row) _jointRows.emplace_back(m[0][row], m[1][row], m[2][row], m[3][row]);
    }
    _items.push_back(item);
}

// Tells the program in use whether the item is skinned and uploads its rows. The flag is written
// for rigid items as well, since a uniform keeps the value of the previous draw.
void Renderer::SetSkin(GLint skinned, GLint joints, const DrawItem& item) {
    glUniform1i(skinned, item.jointRows >= 0 ? 1 : 0);
    if (item.jointRows >= 0) glUniform4fv(joints, item.joints * 3, glm::value_ptr(_jointRows[size_t(item.jointRows)]));
}

// Rebuilds the frame's lists from active objects and enabled components. No culling happens here:
// a mesh outside the camera's view may still throw a shadow into it.
void Renderer::Collect() {
    _items.clear();
    _lights.clear();
    _outlines.clear();
    _jointRows.clear();
    for (auto& object : _engine.scene().Objects()) {
        if (!object->ActiveInHierarchy()) continue;
        for (auto& c : object->Components()) {
            if (auto* r = c->As<MeshRenderer>()) {
                if (r->Enabled()) AddItem(*r);
            } else if (auto* l = c->As<Light>()) {
                if (l->Enabled()) _lights.push_back({l, l->transform().Position(), l->transform().Forward(), 0});
            } else if (auto* o = c->As<Outline>()) {
                if (o->Shows()) _outlines.push_back(o);
            }
        }
    }
}

// Moves the shadowed spot light to the front of _lights, ranks the others and packs as many as the
// configuration allows.
void Renderer::ChooseLights(vec3 eye, FrameLights& out) {
    const double time = _engine.time().GameTime();
    // The first shadowed spot light always; the others by how much they matter to the eye.
    auto shadowSpot = std::find_if(_lights.begin(), _lights.end(), [](const LightItem& l) {
        return l.light->Type() == LightType::Spot && l.light->Shadows();
    });
    if (shadowSpot != _lights.end()) std::iter_swap(_lights.begin(), shadowSpot);
    // The iterator still refers to the light's old position after the swap, so comparing it with
    // end() remains a valid test of whether one was found.
    const bool hasShadowSpot = shadowSpot != _lights.end();
    for (auto& l : _lights) {
        // Distance counts only past the light's range. With intensity 2 and range 5, a light
        // scores 10 while the eye is within range, but 10 / (1 + 4) = 2 when the eye is 7 away.
        const float beyond = std::max(glm::length(l.position - eye) - l.light->Range(), 0.0f);
        l.score = l.light->Intensity() * l.light->Range() / (1 + beyond * beyond);
    }
    const int limit = std::min<int>(_config->lightCount, int(_lights.size()));
    // The shadowed light keeps its place whatever its score, so sorting starts after it. With a
    // limit of 1 there is then nothing left to sort.
    const auto from = _lights.begin() + (hasShadowSpot ? 1 : 0);
    if (from < _lights.begin() + limit)
        std::partial_sort(from, _lights.begin() + limit, _lights.end(),
                          [](const LightItem& a, const LightItem& b) { return a.score > b.score; });

    out.count = limit;
    for (int i = 0; i < limit; ++i) {
        const LightItem& item = _lights[size_t(i)];
        const Light& l = *item.light;
        const bool spot = l.Type() == LightType::Spot;
        const float outer = std::clamp(l.SpotAngle(), 1.0f, 179.0f) * 0.5f;
        // Keeps the inner angle below the outer one, so the falloff between them has a width. A
        // spot angle of 60 with an inner angle of 80 gives half angles of 30 and 29.97.
        const float inner = std::clamp(l.InnerSpotAngle() * 0.5f, 0.0f, outer * 0.999f);
        out.posRange[i] = vec4(item.position, std::max(l.Range(), 1e-3f));
        // -2 lies below any cosine, so it marks a light without a cone.
        out.dirOuter[i] = vec4(item.direction, spot ? std::cos(glm::radians(outer)) : -2.0f);
        out.colorInner[i] = vec4(Linear(l.LightColor()) * l.IntensityAt(time), std::cos(glm::radians(inner)));
    }
    // The shadowed light is at index 0 by now. Its beam does not depend on the shadow map: with a
    // map size of 0 the beam can still show.
    if (hasShadowSpot && limit > 0) {
        out.shadowSpot = &_lights.front();
        out.shadow = _shadowMap.Size() > 0 ? 0 : -1;
        out.beam = _config->lightBeam ? 0 : -1;
    }
    _stats.lights = limit;
}

// ---- The shadow map

void Renderer::DrawShadows(const FrameLights& lights) {
    // Covers both no shadowed spot light and a map of size 0.
    if (lights.shadow < 0) return;
    const Light& spot = *lights.shadowSpot->light;
    // Four degrees wider than the cone, to leave a margin around its edge: a spot angle of 60
    // gives 64. DrawScene repeats this formula for the shadow offset, so change both together.
    const float fov = std::clamp(spot.SpotAngle() + 4.0f, 2.0f, 170.0f);
    const mat4 proj = glm::perspectiveLH_NO(glm::radians(fov), 1.0f, 0.05f, std::max(spot.Range(), 0.1f));
    // Kept as a member because DrawScene needs it to look up the map.
    _shadowViewProj = proj * WorldToLight(spot.transform());
    const Frustum frustum(_shadowViewProj);

    glBindFramebuffer(GL_FRAMEBUFFER, _shadowMap.Framebuffer());
    glViewport(0, 0, _shadowMap.Size(), _shadowMap.Size());
    glEnable(GL_DEPTH_TEST);
    // glClear obeys the depth mask, so writing must be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);  // planes cast shadows from either side
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, so that lit surfaces do not shadow
    // themselves through rounding.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(_shadow.Id());
    glActiveTexture(GL_TEXTURE0);
    for (const DrawItem& item : _items) {
        // Culls against the light's frustum, not the camera's.
        if (!item.renderer->CastShadows() || !frustum.Intersects(item.bounds)) continue;
        const mat4 mvp = _shadowViewProj * item.model;
        glUniformMatrix4fv(_shu.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
        SetSkin(_shu.skinned, _shu.joints, item);
        // Cut-out cloth and hair cast the shadow of their texels, not of their cards.
        const auto& part = item.renderer->Part();
        const gltf::Material* gm = part.MaterialData();
        const float cutoff = item.renderer->Material().alphaCutoff;
        const bool cut = gm && cutoff > 0 && gm->baseColorTexture.texture >= 0;
        glUniform1f(_shu.alphaCutoff, cut ? cutoff : 0.0f);
        glUniform1i(_shu.baseSet, cut ? gm->baseColorTexture.uvSet : -1);
        // Asks for the sRGB copy, the one the 3D view uses for the base colour. Alpha is not
        // changed by sRGB decoding, so the cutoff works on it directly.
        if (cut) glBindTexture(GL_TEXTURE_2D, ModelTexture(ModelOf(part), gm->baseColorTexture.texture, true));
        item.mesh->Draw();
        ++_stats.drawCalls;
        ++_stats.shadowCasters;
        _stats.triangles += item.mesh->Triangles();
    }
    // Left on, the offset would shift the depths of the 3D view as well.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// ---- The 3D view

void Renderer::BindMaterial(const MeshRenderer& r) {
    const auto& part = r.Part();
    const gltf::Material* gm = part.MaterialData();
    // Set before the early return, since a model part may come without a material.
    glUniform1i(_su.modelVertex, part.model ? 1 : 0);
    if (!gm) {
        // A set of -1 means the map is absent. Writing it clears what the previous item left in
        // the uniforms.
        glUniform4i(_su.mapSets, -1, -1, -1, -1);
        glUniform1i(_su.emissionSet, -1);
        return;
    }
    ModelGpu& gpu = ModelOf(part);
    const gltf::TextureRef* refs[] = {&gm->baseColorTexture, &gm->metallicRoughnessTexture, &gm->normalTexture,
                                      &gm->occlusionTexture, &gm->emissiveTexture};
    int sets[5];
    for (int i = 0; i < 5; ++i) {
        sets[i] = refs[i]->texture >= 0 ? refs[i]->uvSet : -1;
        if (sets[i] < 0) continue;
        glActiveTexture(GLenum(GL_TEXTURE2 + i));
        // Base colour (0) and emission (4) hold colours and are decoded from sRGB. The other three
        // hold data, which decoding would falsify.
        glBindTexture(GL_TEXTURE_2D, ModelTexture(gpu, refs[i]->texture, i == 0 || i == 4));
    }
    // Back to unit 0, where DrawScene binds the surface textures.
    glActiveTexture(GL_TEXTURE0);
    glUniform4i(_su.mapSets, sets[0], sets[1], sets[2], sets[3]);
    glUniform1i(_su.emissionSet, sets[4]);
    glUniform1f(_su.normalScale, gm->normalScale);
    glUniform1f(_su.occlusionStrength, gm->occlusionStrength);
}

void Renderer::DrawScene(const Camera& camera, const Environment* env, const FrameLights& lights,
                         const mat4& viewProj) {
    const vec3 fog = env ? Linear(env->FogColor()) : vec3(0.0001f);
    const float exposure = env ? env->Exposure() : 1.0f;
    // A clear does not pass through the shader, so exposure, tone curve and gamma are applied to
    // the fog colour here.
    const vec3 background = ToneMap(fog, exposure);

    glBindFramebuffer(GL_FRAMEBUFFER, _targets.DrawFramebuffer());
    glViewport(0, 0, _targets.Width(), _targets.Height());
    glClearColor(background.r, background.g, background.b, 1);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // see Mesh.h

    glUseProgram(_scene.Id());
    const vec3 eye = camera.transform().Position();
    glUniformMatrix4fv(_su.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(_su.cameraPos, 1, glm::value_ptr(eye));
    const vec3 ambient = env ? Linear(env->AmbientColor()) * env->AmbientIntensity() : vec3(0.01f);
    glUniform3fv(_su.ambient, 1, glm::value_ptr(ambient));
    glUniform3fv(_su.fogColor, 1, glm::value_ptr(fog));
    glUniform1f(_su.fogDensity, env ? std::max(env->FogDensity(), 0.0f) : 0.03f);
    glUniform1f(_su.exposure, exposure);
    glUniform1f(_su.time, NoisePhase());
    glUniform1i(_su.lightCount, lights.count);
    glUniform4fv(_su.lightPosRange, lights.count, glm::value_ptr(lights.posRange[0]));
    glUniform4fv(_su.lightDirOuter, lights.count, glm::value_ptr(lights.dirOuter[0]));
    glUniform4fv(_su.lightColorInner, lights.count, glm::value_ptr(lights.colorInner[0]));
    glUniform1i(_su.shadowLight, lights.shadow);
    glUniform1i(_su.beamLight, lights.beam);
    glUniform1i(_su.surface, 0);
    glUniform1i(_su.shadowMap, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _shadowMap.Texture());
    if (lights.shadow >= 0) {
        // Maps -1..1 to 0..1 on all three axes: halved first, then moved by 0.5, so -1 becomes 0
        // and 1 becomes 1. The depth needs it too, because the light's projection uses the -1..1
        // range.
        const mat4 bias = glm::translate(mat4(1), vec3(0.5f)) * glm::scale(mat4(1), vec3(0.5f));
        const mat4 shadowMatrix = bias * _shadowViewProj;
        const float half = glm::radians(std::clamp(lights.shadowSpot->light->SpotAngle() + 4.0f, 2.0f, 170.0f) * 0.5f);
        glUniformMatrix4fv(_su.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
        glUniform1f(_su.shadowTexel, 1.0f / float(_shadowMap.Size()));
        // 2 * tan(half) / size is the width of a shadow texel at distance 1, and the offset is one
        // and a half of those. For a 60 degree spot and 2048 texels, half is 32 degrees and the
        // offset about 0.0009.
        glUniform1f(_su.shadowOffset, 1.5f * 2 * std::tan(half) / float(_shadowMap.Size()));
        glUniform1i(_su.softShadows, _config->softShadows ? 1 : 0);
    }
    glActiveTexture(GL_TEXTURE0);

    const Frustum frustum(viewProj);
    // Must agree with the texture bound on the next line, since draw rebinds only when the surface
    // changes.
    Surface bound = Surface::None;
    glBindTexture(GL_TEXTURE_2D, _surfaces[0]);
    const auto draw = [&](const DrawItem& item) {
        if (!frustum.Intersects(item.bounds)) return;
        const Material& m = item.renderer->Material();
        if (m.surface != bound) {
            bound = m.surface;
            glBindTexture(GL_TEXTURE_2D, _surfaces[size_t(bound)]);
        }
        BindMaterial(*item.renderer);
        SetSkin(_su.skinned, _su.joints, item);
        const gltf::Material* gm = item.renderer->Part().MaterialData();
        if (m.alphaCutoff > 0 || (gm && gm->doubleSided)) glDisable(GL_CULL_FACE);  // cards and cloth: both faces
        else glEnable(GL_CULL_FACE);
        // The inverse transpose keeps normals perpendicular under uneven scale: doubling an object
        // along x halves the x of its normals.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix4fv(_su.model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(_su.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform3fv(_su.objectScale, 1, glm::value_ptr(item.scale));
        const vec3 color = Linear(m.color), emission = Linear(m.emission) * std::max(m.emissionIntensity, 0.0f);
        glUniform3fv(_su.color, 1, glm::value_ptr(color));
        glUniform3fv(_su.emission, 1, glm::value_ptr(emission));
        glUniform1f(_su.roughness, std::clamp(m.roughness, 0.0f, 1.0f));
        glUniform1f(_su.metalness, std::clamp(m.metalness, 0.0f, 1.0f));
        glUniform1f(_su.alphaCutoff, std::clamp(m.alphaCutoff, 0.0f, 1.0f));
        glUniform1i(_su.textured, m.surface == Surface::None ? 0 : 1);
        glUniform1f(_su.tiling, std::max(m.tiling, 1e-3f));
        item.mesh->Draw();
        ++_stats.drawCalls;
        ++_stats.meshes;
        _stats.triangles += item.mesh->Triangles();
    };
    // Carried by the camera (hung under it) and on a layer drawn last, itself or through an object between.
    const Transform* eyeTransform = &camera.transform();
    // Climbs from the item towards the root. Reaching the camera returns whether a last layer was
    // met on the way, the camera's own layer not included; reaching the root means the camera does
    // not carry the item.
    const auto last = [this, eyeTransform](const DrawItem& item) {
        bool onLastLayer = false;
        for (const Transform* t = &item.renderer->transform(); t; t = t->Parent()) {
            if (t == eyeTransform) return onLastLayer;
            // The range test guards the shift below against a layer number without a bit in the
            // mask.
            const int l = t->gameObject().GetLayer();
            onLastLayer |= l >= 0 && l < layer::Count && ((_lastLayers >> l) & 1u);
        }
        return false;
    };
    bool anyLast = false;
    for (const DrawItem& item : _items) {
        if (_lastLayers && last(item)) anyLast = true;
        else draw(item);
    }
    if (anyLast) {
        // Forgets the depth of the world, so that carried objects are not cut by a wall they reach
        // into. Among themselves they still hide each other correctly.
        glClear(GL_DEPTH_BUFFER_BIT);
        for (const DrawItem& item : _items)
            if (last(item)) draw(item);
    }
    glDisable(GL_CULL_FACE);
    // Drawn while the 3D view's framebuffer is still bound, so the lines are resolved and composed
    // along with the scene.
    if (_engine.debugDraw().Enabled()) _debug.Draw(_engine.debugDraw(), viewProj, _stats);
}

// ---- Outlines and the post pass

vec4 Renderer::DrawOutlineMask(const mat4& viewProj, const RenderTarget& target) {
    // The widest outline sets the scale for the mask and the margin of the returned rectangle. A
    // zero rectangle means that there is nothing to outline.
    float widest = 0;
    for (Outline* o : _outlines) widest = std::max(widest, std::min(o->OutlineWidth(), Outline::MaxWidth));
    if (widest <= 0) return vec4(0);

    glBindFramebuffer(GL_FRAMEBUFFER, _targets.MaskFramebuffer());
    glViewport(0, 0, _targets.Width(), _targets.Height());
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // The mask framebuffer has no depth buffer, so parts hidden behind other objects are marked
    // too.
    glDisable(GL_DEPTH_TEST);
    glUseProgram(_mask.Id());
    // Starts inside out: the first rectangle replaces both corners, and if none is drawn hi stays
    // below lo, which the test after the loop detects.
    vec2 lo(1e30f), hi(-1e30f);
    const vec2 viewport(float(target.width), float(target.height));
    for (Outline* o : _outlines) {
        o->RefreshIfNeeded();
        const Color c = o->OutlineColor();
        // The width goes into the fourth component as a share of the widest: widths 2 and 4 give
        // 0.5 and 1. DrawPost passes the widest one on as uOutlineMax.
        glUniform4f(_maskColorWidth, c.r, c.g, c.b, std::min(o->OutlineWidth(), Outline::MaxWidth) / widest);
        for (const Ref<MeshRenderer>& ref : o->Renderers()) {
            const MeshRenderer* r = ref.Get();
            if (!r || !r->IsActiveAndEnabled()) continue;
            // The renderer's item of this frame: its pose and its posed bounds.
            const auto item = std::find_if(_items.begin(), _items.end(),
                                           [r](const DrawItem& i) { return i.renderer == r; });
            // The outlined renderer may not have been collected this frame; it is then skipped.
            if (item == _items.end()) continue;
            glUniformMatrix4fv(_maskMvp, 1, GL_FALSE, glm::value_ptr(viewProj * item->model));
            SetSkin(_maskSkinned, _maskJoints, *item);
            item->mesh->Draw();
            ++_stats.drawCalls;
            _stats.triangles += item->mesh->Triangles();
            const vec4 rect = ScreenRect(item->bounds, viewProj, viewport);
            lo = glm::min(lo, vec2(rect.x, rect.y));
            hi = glm::max(hi, vec2(rect.z, rect.w));
        }
    }
    if (hi.x < lo.x) return vec4(0);
    // Outlines reach beyond the meshes, so the rectangle grows by the widest outline plus one
    // pixel. It is measured in pixels of the final target, not of the scaled 3D view.
    const float pad = widest + 1;
    return vec4(lo - pad, hi + pad);
}

// Composes the 3D view and the outline mask onto the final target, stretching them if the
// resolution scale is below 1.
void Renderer::DrawPost(const RenderTarget& target, vec4 outlineRect) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(_post.Id());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _targets.MaskTexture());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _targets.ColorTexture());
    glUniform1i(_pu.scene, 0);
    glUniform1i(_pu.mask, 1);
    glUniform2f(_pu.targetSize, float(target.width), float(target.height));
    glUniform4fv(_pu.outlineRect, 1, glm::value_ptr(outlineRect));
    float widest = 0;
    // Must give the same widest value as DrawOutlineMask, by which the mask's widths were divided.
    for (Outline* o : _outlines) widest = std::max(widest, std::min(o->OutlineWidth(), Outline::MaxWidth));
    glUniform1f(_pu.outlineMax, widest);
    glUniform1i(_pu.vignette, _config->vignette ? 1 : 0);
    glUniform1i(_pu.grain, _config->filmGrain ? 1 : 0);
    glUniform1f(_pu.time, NoisePhase());
    // Core profiles refuse to draw without a vertex array. This one has no attributes: the single
    // triangle's three corners come from the shader.
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats.drawCalls;
    ++_stats.triangles;
}

void Renderer::ClearTarget(const RenderTarget& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

// ---- The frame

void Renderer::SceneUnloaded() { _kept.valid = false; }

// At 10 seconds this is frame 600, giving about 370.8. Wrapping at 4096, about every 68 seconds,
// keeps the number small enough for a float to hold its fraction.
float Renderer::NoisePhase() const {
    // Frames of real time: a new pattern each frame, standing still (and the same after a lost context) while the
    // engine is paused.
    return float(std::fmod(std::round(_engine.time().RealTime() * 60), 4096.0)) * 0.618034f;
}

// Draws one frame with whatever can be drawn. A failed configuration or refused targets leave a
// black screen without UI; a missing camera leaves black with the UI and overlay still on top.
void Renderer::Present() {
    _stats = {};
    if (!_drawing) {
        // Forces a full redraw once drawing resumes, even if the engine is paused then.
        _kept.valid = false;
        return;
    }
    const RenderTarget target = _surface.Target();
    if (target.width <= 0 || target.height <= 0) return;  // minimised
    if (!ApplyConfig() || _failed) {
        ClearTarget(target);
        return;
    }
    // A configuration may ask for more than the driver offers: 8 samples become 4 where 4 is the
    // maximum.
    const int samples = std::min(_config->multisampling, int(_maxSamples));
    // Rounded and kept at 1 or more, because GL cannot make a texture of size 0. A target 1366
    // wide at scale 0.5 gives 683.
    const int w = std::max(1, int(std::lround(float(target.width) * _config->resolutionScale)));
    const int h = std::max(1, int(std::lround(float(target.height) * _config->resolutionScale)));
    if (std::string error = _targets.Ensure(w, h, samples); !error.empty()) {
        _engine.log().Error("Renderer: " + error);
        // Remembered so that later frames clear the target instead of trying and logging the same
        // failure again.
        _failed = true;
        ClearTarget(target);
        return;
    }
    _stats.sceneWidth = w;
    _stats.sceneHeight = h;
    _stats.samples = samples;
    _stats.shadowMapSize = _shadowMap.Size();

    // The developer's fly camera, while it flies; else the main camera.
    const DeveloperTools* tools = _engine.Get<DeveloperTools>();
    Camera* camera = tools && tools->ViewCamera() ? tools->ViewCamera() : Camera::Main(_engine.scene());
    if (!camera) {
        if (!_warnedNoCamera)
            _engine.log().Warning("Renderer: no enabled Camera on an object tagged MainCamera; nothing 3D is drawn");
        _warnedNoCamera = true;
        ClearTarget(target);
    } else {
        // Lets the warning appear again if the camera is lost later.
        _warnedNoCamera = false;
        // While the engine is paused nothing of the scene moves: the 3D view drawn last is kept and only composed
        // again under the UI.
        const bool keep = _engine.Paused() && _kept.valid && _kept.width == w && _kept.height == h &&
                          _kept.config == _config.get() && _kept.camera == camera;
        // The order matters: ChooseLights names the shadowed light, DrawShadows makes its map and
        // matrix, DrawScene reads both, and Resolve fills the texture that DrawPost samples. When
        // this is skipped, the statistics lack the cost of these passes.
        if (!keep) {
            Collect();
            const Environment* env = _engine.scene().FindObjectOfType<Environment>();
            // Uses the final target's aspect, so rounding in the scaled size does not change the
            // shape of the picture.
            const mat4 viewProj = camera->ProjectionMatrix(float(target.width) / float(target.height)) *
                                  camera->ViewMatrix();
            FrameLights lights;
            ChooseLights(camera->transform().Position(), lights);
            DrawShadows(lights);
            DrawScene(*camera, env, lights, viewProj);
            _targets.Resolve();
            // The outline rectangle is kept along with the view, because DrawPost needs it in
            // paused frames while the mask texture still holds its image.
            _kept = {true, w, h, _config.get(), camera, DrawOutlineMask(viewProj, target)};
        }
        DrawPost(target, _kept.outlineRect);
    }
    static const ui::DrawList kEmpty;
    _ui.Draw(_uiList ? *_uiList : kEmpty, target, _stats);
    if (_overlay) _overlay->Draw(target, _stats, *_config);
    // Unbound so that GL code running after the frame cannot alter this renderer's vertex arrays
    // by accident.
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace ovelka::render
