#include "DeveloperOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cmath>
#include <cstdio>

#include "GlProgram.h"
#include "RenderConfig.h"
#include "platform/core/Engine.h"

namespace ovelka::render {

DeveloperOverlay::DeveloperOverlay(Engine& engine, SDL_Window* window, void* glContext)
    : _engine(engine), _window(window) {
    IMGUI_CHECKVERSION();
    _imgui = ImGui::CreateContext();
    ImGui::SetCurrentContext(_imgui);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini beside the game
    ImGui::StyleColorsDark();
    if (_window) {
        ImGui_ImplSDL2_InitForOpenGL(_window, glContext);
        ImGui_ImplOpenGL3_Init(GlProgram::CurrentDialect() == GlslDialect::Gl330 ? "#version 330 core"
                                                                                : "#version 300 es");
    } else {
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
}

DeveloperOverlay::~DeveloperOverlay() {
    ImGui::SetCurrentContext(_imgui);
    if (_window) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext(_imgui);
    _engine.debugDraw().SetEnabled(false);
}

void DeveloperOverlay::SetShown(bool shown) {
    _shown = shown;
    _engine.debugDraw().SetOverlayShown(shown);
    UpdateDebugDraw();
}

void DeveloperOverlay::SetShowDebugDraw(bool show) {
    _showDebugDraw = show;
    UpdateDebugDraw();
}

void DeveloperOverlay::UpdateDebugDraw() { _engine.debugDraw().SetEnabled(_shown && _showDebugDraw); }

bool DeveloperOverlay::HandleEvent(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1) {
        if (!e.key.repeat) SetShown(!_shown);
        return true;
    }
    if (!_shown || !_window) return false;
    ImGui::SetCurrentContext(_imgui);
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL: return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
        default: return false;
    }
}

void DeveloperOverlay::ObjectNode(GameObject& object) {
    ImGui::PushID(&object);
    const bool open = ImGui::TreeNode("object", "%s%s", object.Name().c_str(),
                                      object.ActiveInHierarchy() ? "" : "  (inactive)");
    if (open) {
        const Transform& t = object.transform();
        const vec3 p = t.LocalPosition(), r = t.LocalEulerAngles(), s = t.LocalScale();
        ImGui::TextDisabled("tag %s, layer %d", object.Tag().c_str(), object.GetLayer());
        ImGui::Text("position %.3f %.3f %.3f  rotation %.1f %.1f %.1f  scale %.3f %.3f %.3f", p.x, p.y, p.z, r.x, r.y,
                    r.z, s.x, s.y, s.z);
        for (auto& c : object.Components()) {
            if (c.get() == &object.transform()) continue;
            const TypeInfo* type = c->Type();
            const auto* b = dynamic_cast<const Behaviour*>(c.get());
            const std::string title = c->TypeName() + (b && !b->Enabled() ? "  (disabled)" : "");
            ImGui::PushID(c.get());
            if (ImGui::TreeNode("component", "%s", title.c_str())) {
                if (type)
                    for (const FieldInfo& f : type->fields)
                        ImGui::TextWrapped("%s: %s", f.name.c_str(), FormatValue(f.write(*c), 3).c_str());
                ImGui::TreePop();
            }
            ImGui::PopID();
        }
        for (Transform* child : t.Children()) ObjectNode(child->gameObject());
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void DeveloperOverlay::Draw(const RenderTarget& target, const RenderStats& stats, const RenderConfig& config) {
    const float ms = _engine.time().UnscaledDeltaTime() * 1000.0f;
    _frameTimes[_frameIndex++ % _frameTimes.size()] = ms;
    if (!_shown) return;

    ImGui::SetCurrentContext(_imgui);
    ImGuiIO& io = ImGui::GetIO();
    if (_window) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
    } else {
        io.DisplaySize = ImVec2(float(target.width), float(target.height));
        io.DeltaTime = std::max(_engine.time().UnscaledDeltaTime(), 1e-3f);
    }
    ImGui::NewFrame();

    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(360, 0), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Frame")) {
        float sum = 0;
        const size_t n = std::min(_frameIndex, _frameTimes.size());
        for (size_t i = 0; i < n; ++i) sum += _frameTimes[i];
        const float average = n ? sum / float(n) : 0;
        ImGui::Text("%.2f ms (%.0f fps), average of %zu frames", average, average > 0 ? 1000 / average : 0, n);
        ImGui::PlotLines("ms", _frameTimes.data(), int(n), int(_frameIndex % _frameTimes.size()),
                         nullptr, 0, std::max(33.4f, 2 * average), ImVec2(0, 50));
        ImGui::Text("configuration %s", config.name.c_str());
        ImGui::Text("%d draw calls, %lld triangles", stats.drawCalls, static_cast<long long>(stats.triangles));
        ImGui::Text("%d meshes, %d shadow casters, %d lights", stats.meshes, stats.shadowCasters, stats.lights);
        ImGui::Text("view %d x %d, %d samples, shadow map %d", stats.sceneWidth, stats.sceneHeight, stats.samples,
                    stats.shadowMapSize);
        ImGui::Text("game time %.2f s, frame %llu", _engine.time().GameTime(),
                    static_cast<unsigned long long>(_engine.time().FrameCount()));
        bool debug = _showDebugDraw;
        if (ImGui::Checkbox("colliders and navigation mesh", &debug)) SetShowDebugDraw(debug);
    }
    ImGui::End();

    ImGui::SetNextWindowPos(ImVec2(float(target.width) - 430, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, float(target.height) - 20), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Scene")) {
        ImGui::Text("%s: %zu objects", _engine.scene().Name().c_str(), _engine.scene().Objects().size());
        for (GameObject* root : _engine.scene().Roots()) ObjectNode(*root);
    }
    ImGui::End();

    ImGui::Render();
    if (_window) {
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glViewport(0, 0, target.width, target.height);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }
}

}  // namespace ovelka::render
