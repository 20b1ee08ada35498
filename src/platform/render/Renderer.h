// Renderer.h: the OpenGL renderer, a service that draws each frame in frame step 8 (Present).
//
// A frame: the shadowed spot light's shadow map; the 3D view (lit, textured, fogged meshes, those on the layers drawn
// last, and debug drawing) at the
// configuration's resolution scale and multisampling; the outline mask; the post pass onto the target (outlines,
// vignette, grain); the UI's draw list; the overlay. Headless there is no renderer at all.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DebugPass.h"
#include "Frustum.h"
#include "GlProgram.h"
#include "GpuMesh.h"
#include "MeshRenderer.h"
#include "RenderConfig.h"
#include "RenderSurface.h"
#include "RenderTargets.h"
#include "UiPass.h"
#include "platform/core/Layers.h"
#include "platform/core/System.h"
#include "platform/ui/DrawList.h"

namespace ovelka {
class Engine;
}

namespace ovelka::render {

class Camera;
class Environment;
class Light;
class Outline;

class Renderer : public System {
public:
    // Needs a current OpenGL 3.3 core or OpenGL ES 3.0 context, which must outlive the renderer. Null, with the
    // reason in error, when a shader does not build.
    static std::unique_ptr<Renderer> Create(Engine& engine, RenderSurface& surface, std::string& error);
    ~Renderer() override;

    void Present() override;
    void SceneUnloaded() override;

    // The UI's draw list, drawn over the 3D view each frame (null: none).
    void SetUiDrawList(const ui::DrawList* list) { _uiList = list; }
    // Objects on these layers that the camera carries (under its transform, the layer on them or on an object
    // between) are drawn after the rest of the 3D view and over it, the depth cleared between, so that nothing of the
    // world hides them: a carried item never sinks into a wall. Elsewhere they are drawn as usual.
    void DrawLayersLast(LayerMask layers) { _lastLayers = layers; }
    // Drawn last, each frame; the renderer owns it (it is released while the context still exists).
    void SetOverlay(std::unique_ptr<RenderOverlay> overlay) { _overlay = std::move(overlay); }

    // False: frames are simulated but not drawn (a run filming only some of them); the window keeps its last
    // picture. The view kept for paused frames is dropped, since the scene may change unseen.
    void SetDrawing(bool drawing) { _drawing = drawing; }

    const RenderStats& Stats() const { return _stats; }
    const RenderConfig& Config() const { return *_config; }
    size_t CachedUiTextures() const { return _ui.CachedTextures(); }

private:
    Renderer(Engine& engine, RenderSurface& surface);
    std::string Init();

    struct DrawItem {
        const MeshRenderer* renderer;
        const GpuMesh* mesh;
        mat4 model;
        Bounds bounds;  // world
        vec3 scale;
        int jointRows = -1;  // a skinned part's first row in _jointRows; -1: not skinned
        int joints = 0;
    };
    // A model's meshes and textures on the GPU, made the first time one of its parts is drawn.
    struct ModelGpu {
        std::shared_ptr<const gltf::ModelData> model;
        std::vector<std::vector<std::unique_ptr<GpuMesh>>> meshes;  // by mesh, then primitive
        std::vector<GLuint> srgb, linear;                           // by texture; 0 until used so
        ~ModelGpu();
    };
    struct LightItem {
        const Light* light;
        vec3 position, direction;
        float score;
    };
    struct FrameLights;

    bool ApplyConfig();
    ModelGpu& ModelOf(const MeshRenderer::ModelPart& part);
    const GpuMesh& MeshOf(const MeshRenderer& r);
    GLuint ModelTexture(ModelGpu& gpu, int texture, bool srgb);
    void AddItem(const MeshRenderer& r);
    // Binds the part's model textures (units 2 to 6) and sets the scene program's material uniforms.
    void BindMaterial(const MeshRenderer& r);
    void SetSkin(GLint skinned, GLint joints, const DrawItem& item);
    void Collect();
    void ChooseLights(vec3 eye, FrameLights& out);
    void DrawShadows(const FrameLights& lights);
    void DrawScene(const Camera& camera, const Environment* env, const FrameLights& lights, const mat4& viewProj);
    vec4 DrawOutlineMask(const mat4& viewProj, const RenderTarget& target);
    void DrawPost(const RenderTarget& target, vec4 outlineRect);
    void ClearTarget(const RenderTarget& target);
    float NoisePhase() const;  // the seed of the grain and the dither

    Engine& _engine;
    RenderSurface& _surface;
    GlslDialect _dialect = GlslDialect::Gl330;
    RenderConfigRef _config;
    RenderStats _stats;
    const ui::DrawList* _uiList = nullptr;
    LayerMask _lastLayers = 0;
    bool _warnedNoCamera = false;
    bool _failed = false;  // a target the driver refused: reported once, then nothing is drawn
    bool _drawing = true;

    std::array<std::unique_ptr<GpuMesh>, PrimitiveCount> _meshes;
    std::array<GLuint, 4> _surfaces{};  // one texture per Surface
    GlProgram _scene, _shadow, _mask, _post;
    struct SceneUniforms {
        GLint model, normalMatrix, viewProj, objectScale, color, emission, roughness, textured, surface, tiling;
        GLint cameraPos, ambient, fogColor, fogDensity, exposure, time, lightCount, lightPosRange, lightDirOuter;
        GLint lightColorInner, shadowLight, shadowMatrix, shadowMap, shadowTexel, shadowOffset, softShadows, beamLight;
        GLint metalness, alphaCutoff, modelVertex, mapSets, emissionSet, normalScale, occlusionStrength;
        GLint skinned, joints;
    } _su{};
    struct ShadowUniforms {
        GLint mvp, skinned, joints, alphaCutoff, baseSet;
    } _shu{};
    GLint _maskMvp = -1, _maskColorWidth = -1, _maskSkinned = -1, _maskJoints = -1;
    struct PostUniforms {
        GLint scene, mask, targetSize, outlineRect, outlineMax, vignette, grain, time;
    } _pu{};
    GLuint _emptyVao = 0;
    GLint _maxSamples = 0;
    SceneTargets _targets;
    ShadowMap _shadowMap;
    UiPass _ui;
    DebugPass _debug;
    std::unique_ptr<RenderOverlay> _overlay;

    // Per-frame lists, kept so their capacity is reused.
    std::vector<DrawItem> _items;
    std::vector<LightItem> _lights;
    std::vector<Outline*> _outlines;
    std::vector<mat4> _jointWorld, _jointMatrices;  // one skinned part's, while it is collected
    std::vector<vec4> _jointRows;                   // every skinned part's joint matrices, three rows each
    mat4 _shadowViewProj{1};
    // The 3D view drawn last, which a paused frame composes again without drawing the scene.
    struct KeptView {
        bool valid = false;
        int width = 0, height = 0;
        const RenderConfig* config = nullptr;
        const Camera* camera = nullptr;
        vec4 outlineRect{0};
    } _kept;
    std::map<const gltf::ModelData*, ModelGpu> _models;
};

}  // namespace ovelka::render
