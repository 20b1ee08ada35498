/*
 * Builds the developer windows with ImGui over the rendered frame: timings and switches, the
 * tools' panels and a tree of the scene. HandleEvent passes input to ImGui and tells the caller
 * whether ImGui claims it; Draw notes the frame time, builds the windows and renders them. The
 * widgets read and change DeveloperTools and DebugDraw directly, so they hold no copy of that
 * state. Without an SDL window the same windows are built but not drawn.
 */
#include "DeveloperOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cmath>
#include <cstdio>

#include "DeveloperTools.h"
#include "GlProgram.h"
#include "RenderConfig.h"
#include "platform/core/Engine.h"

namespace ovelka::render {

DeveloperOverlay::DeveloperOverlay(Engine& engine, DeveloperTools& tools, SDL_Window* window, void* glContext)
    : _engine(engine), _tools(tools), _window(window) {
    IMGUI_CHECKVERSION();
    _imgui = ImGui::CreateContext();
    ImGui::SetCurrentContext(_imgui);
    ImGuiIO& io = ImGui::GetIO();
    // With no settings file, window positions last for one run, and the FirstUseEver placements
    // below apply again at the next start.
    io.IniFilename = nullptr;  // no imgui.ini beside the game
    ImGui::StyleColorsDark();
    if (_window) {
        // The GL context has to be current here. The destructor shuts the two backends down in
        // reverse order, before the ImGui context they belong to is destroyed.
        ImGui_ImplSDL2_InitForOpenGL(_window, glContext);
        ImGui_ImplOpenGL3_Init(GlProgram::CurrentDialect() == GlslDialect::Gl330 ? "#version 330 core"
                                                                                : "#version 300 es");
    } else {
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // Asking for the pixels makes ImGui build its font atlas, which NewFrame requires and
        // which the OpenGL backend otherwise takes care of. The pixels themselves are not used.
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
}

bool DeveloperOverlay::HandleEvent(const SDL_Event& e) {
    // While the overlay is hidden, ImGui sees no events and the caller keeps them all.
    if (!_tools.Shown() || !_window) return false;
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
        // Other events have reached ImGui above but are not claimed.
        default: return false;
    }
}

void DeveloperOverlay::ObjectNode(GameObject& object) {
    // The ID comes from the address and the node's label is the constant "object", so objects with
    // equal names stay apart and a node stays open when its title changes, for example to
    // inactive.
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
            // The transform's values are already printed above.
            if (c.get() == &object.transform()) continue;
            const TypeInfo* type = c->Type();
            const auto* b = c->As<const Behaviour>();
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
        // Children are visited just while their parent's node is open, so closed branches cost
        // nothing.
        for (Transform* child : t.Children()) ObjectNode(child->gameObject());
        ImGui::TreePop();
    }
    // Balances PushID whether or not the node is open, unlike TreePop, which belongs to an open
    // node only.
    ImGui::PopID();
}

namespace {
// Indexed by DebugDraw::Layer, so the order must follow that enum; the assertion checks the count
// but not the order.
const char* const kLayerNames[] = {"colliders", "trigger volumes", "navigation mesh", "agent paths"};
static_assert(std::size(kLayerNames) == size_t(DebugDraw::Layer::Count));

void Section(const char* title) {
    ImGui::Separator();
    ImGui::TextDisabled("%s", title);
}
}  // namespace

void DeveloperOverlay::FrameWindow(const RenderStats& stats, const RenderConfig& config) {
    float sum = 0;
    // Until the ring has filled, just the first n slots hold measured times; the rest must not
    // enter the average.
    const size_t n = std::min(_frameIndex, _frameTimes.size());
    for (size_t i = 0; i < n; ++i) sum += _frameTimes[i];
    const float average = n ? sum / float(n) : 0;
    ImGui::Text("%.2f ms (%.0f fps), average of %zu frames", average, average > 0 ? 1000 / average : 0, n);
    // Once the ring is full, the next slot to write is also the oldest, so the plot starts there.
    // Before that the offset equals n, which ImGui wraps to 0. The top of the scale is at least
    // 33.4 ms and grows with the average: 20 ms gives 40.
    ImGui::PlotLines("ms", _frameTimes.data(), int(n), int(_frameIndex % _frameTimes.size()), nullptr, 0,
                     std::max(33.4f, 2 * average), ImVec2(0, 50));
    ImGui::Text("configuration %s", config.name.c_str());
    ImGui::Text("%d draw calls, %lld triangles", stats.drawCalls, static_cast<long long>(stats.triangles));
    ImGui::Text("%d meshes, %d shadow casters, %d lights", stats.meshes, stats.shadowCasters, stats.lights);
    ImGui::Text("view %d x %d, %d samples, shadow map %d", stats.sceneWidth, stats.sceneHeight, stats.samples,
                stats.shadowMapSize);
    const Time& time = _engine.time();
    ImGui::Text("game time %.2f s, frame %llu", time.GameTime(), static_cast<unsigned long long>(time.FrameCount()));

    Section("time (F5 pause, F6 F7 F8)");
    // One name for each entry of DeveloperTools::kTimeScales, in the same order; nothing checks
    // this.
    static constexpr const char* kScaleNames[] = {"pause", "0.25x", "1x", "4x"};
    for (size_t i = 0; i < DeveloperTools::kTimeScales.size(); ++i) {
        if (i) ImGui::SameLine();
        // Exact comparison works because the buttons set values from this same table. A scale from
        // elsewhere selects no button.
        if (ImGui::RadioButton(kScaleNames[i], _tools.TimeScale() == DeveloperTools::kTimeScales[i]))
            _tools.SetTimeScale(DeveloperTools::kTimeScales[i]);
    }
    ImGui::Text("game's own scale %.2f%s", time.TimeScale(), _engine.Paused() ? ", the app is paused" : "");

    Section("view (F2)");
    // A local copy, since the checkbox writes through the pointer; SetFlying runs just when it is
    // clicked.
    bool flying = _tools.Flying();
    if (ImGui::Checkbox("fly camera", &flying)) _tools.SetFlying(flying);
    if (const GameObject* fly = _tools.FlyCamera()) {
        const vec3 p = fly->transform().Position();
        ImGui::SameLine();
        ImGui::Text("at %.2f %.2f %.2f", p.x, p.y, p.z);
    }

    Section("drawn in the world");
    DebugDraw& draw = _engine.debugDraw();
    for (size_t i = 0; i < size_t(DebugDraw::Layer::Count); ++i) {
        bool shown = draw.LayerShown(DebugDraw::Layer(i));
        if (ImGui::Checkbox(kLayerNames[i], &shown)) draw.SetLayerShown(DebugDraw::Layer(i), shown);
    }
    for (DeveloperTools::Drawing& d : _tools.Drawings()) ImGui::Checkbox(d.name.c_str(), &d.shown);
    ImGui::Text("%zu lines, %zu triangles", draw.Lines().size(), draw.Triangles().size());
}

void DeveloperOverlay::PanelWindows(float left) {
    float top = 10;
    for (DeveloperTools::Panel& panel : _tools.Panels()) {
        // Panels start 230 pixels apart, at y 10, 240, 470 and so on; afterwards they stay where
        // the user drags them.
        ImGui::SetNextWindowPos(ImVec2(left, top), ImGuiCond_FirstUseEver);
        top += 230;
        if (ImGui::Begin(panel.title.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
            // Filled only while the window is not collapsed. The result is dereferenced at once,
            // so the title has to name a known panel, as one from this list does.
            const DevPanel& text = *_tools.FillPanel(panel.title);
            if (ImGui::BeginTable("rows", 2)) {
                ImGui::TableSetupColumn("label", ImGuiTableColumnFlags_WidthFixed, 110);
                ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthFixed, 300);
                for (const DevPanel::Row& row : text) {
                    ImGui::TableNextRow();
                    ImGui::TableNextColumn();
                    ImGui::TextDisabled("%s", row.label.c_str());
                    ImGui::TableNextColumn();
                    // Printed unformatted, so a percent sign in a value is not read as a format.
                    ImGui::TextUnformatted(row.value.c_str());
                }
                ImGui::EndTable();
            }
        }
        // ImGui wants End after every Begin, even one that returned false, while EndTable belongs
        // only to a table that was begun.
        ImGui::End();
    }
}

void DeveloperOverlay::Draw(const RenderTarget& target, const RenderStats& stats, const RenderConfig& config) {
    const float ms = _engine.time().UnscaledDeltaTime() * 1000.0f;
    // Recorded before the check for a hidden overlay, so the graph already has its history when it
    // is opened.
    _frameTimes[_frameIndex++ % _frameTimes.size()] = ms;
    if (!_tools.Shown()) return;

    ImGui::SetCurrentContext(_imgui);
    ImGuiIO& io = ImGui::GetIO();
    if (_window) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
    } else {
        io.DisplaySize = ImVec2(float(target.width), float(target.height));
        // Without the SDL backend, size and time step are given by hand. The lower bound matters
        // because ImGui requires a step above zero.
        io.DeltaTime = std::max(_engine.time().UnscaledDeltaTime(), 1e-3f);
    }
    ImGui::NewFrame();

    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(360, 0), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Frame")) FrameWindow(stats, config);
    ImGui::End();
    PanelWindows(380);  // beside the Frame window

    // 420 wide plus a margin of 10 from the right edge: on a target 1280 wide it starts at x 850.
    ImGui::SetNextWindowPos(ImVec2(float(target.width) - 430, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, float(target.height) - 20), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowCollapsed(true, ImGuiCond_FirstUseEver);  // the world stays in view until it is opened
    if (ImGui::Begin("Scene")) {
        ImGui::Text("%s: %zu objects", _engine.scene().Name().c_str(), _engine.scene().Objects().size());
        for (GameObject* root : _engine.scene().Roots()) ObjectNode(*root);
    }
    ImGui::End();

    // Ends the frame begun by NewFrame, so it runs without a window too; drawing the result is
    // left to the backend below.
    ImGui::Render();
    if (_window) {
        // Binds the target again and covers it whole, since earlier passes may have left another
        // framebuffer or viewport set.
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glViewport(0, 0, target.width, target.height);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }
}

}  // namespace ovelka::render
