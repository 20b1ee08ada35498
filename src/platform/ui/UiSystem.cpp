#include "UiSystem.h"

#include <algorithm>

#include "Canvas.h"
#include "CanvasGroup.h"
#include "EventSystem.h"
#include "Graphic.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace ovelka::ui {

UiSystem::UiSystem(Engine& engine) : _engine(engine), _input(engine.Get<input::InputSystem>()) {
    _elements.reserve(256);
    if (_input) _input->SetControlLocator([this](std::string_view path) { return ControlCenter(path); });
}

UiSystem::~UiSystem() {
    if (_input) _input->SetControlLocator(nullptr);
}

const input::Screen& UiSystem::GetScreen() const { return _input ? _input->GetScreen() : _defaultScreen; }

Font* UiSystem::GetFont() {
    if (_font || _fontFailed) return _font.get();
    std::string error;
    _font = Font::Open(Font::DefaultPath, error);
    if (!_font) {
        _fontFailed = true;
        _engine.log().Error("UI text cannot be drawn: " + error);
    }
    return _font.get();
}

void UiSystem::AddCanvas(Canvas* canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), canvas) == _canvases.end()) _canvases.push_back(canvas);
}
void UiSystem::RemoveCanvas(Canvas* canvas) { std::erase(_canvases, canvas); }
void UiSystem::AddEventSystem(EventSystem* system) {
    if (std::find(_eventSystems.begin(), _eventSystems.end(), system) == _eventSystems.end())
        _eventSystems.push_back(system);
}
void UiSystem::RemoveEventSystem(EventSystem* system) { std::erase(_eventSystems, system); }
void UiSystem::AddFocusControl(Behaviour* control, FocusHandler* handler) {
    RemoveFocusControl(control);
    _focusControls.push_back({control, handler});
}
void UiSystem::RemoveFocusControl(Behaviour* control) {
    std::erase_if(_focusControls, [control](const FocusControl& c) { return c.control == control; });
}

void UiSystem::Layout() {
    ++_pass;
    _elements.clear();
    // By sort order, keeping the order of enabling among equals; an insertion sort allocates nothing.
    _sorted.assign(_canvases.begin(), _canvases.end());
    for (size_t i = 1; i < _sorted.size(); ++i)
        for (size_t j = i; j > 0 && _sorted[j - 1]->SortOrder() > _sorted[j]->SortOrder(); --j)
            std::swap(_sorted[j - 1], _sorted[j]);
    const input::Screen& screen = GetScreen();
    for (Canvas* canvas : _sorted) {
        Transform& t = canvas->transform();
        if (t.Parent() && t.Parent()->gameObject().GetComponentInParent<Canvas>()) continue;  // laid out by its root
        const float scale = canvas->ScaleFactor(screen);
        Place(t, canvas->RootRect(screen), Affine{vec2(scale), vec2(0)}, {canvas, 1, true, true}, true);
    }
}

void UiSystem::Place(Transform& t, const Rect& parent, const Affine& toScreen, Inherited inherited, bool root) {
    GameObject& go = t.gameObject();
    if (!go.ActiveInHierarchy()) return;
    if (auto* group = go.GetComponent<CanvasGroup>(); group && group->IsActiveAndEnabled()) {
        inherited.alpha *= group->Opacity();
        inherited.interactable &= group->Interactable();
        inherited.blocksRaycasts &= group->BlocksRaycasts();
    }
    Rect rect = parent;
    Affine affine = toScreen;
    auto* rt = go.GetComponent<RectTransform>();
    if (rt && rt->IsActiveAndEnabled()) {
        if (!root) rect = rt->LocalRect(parent);  // a root canvas fills its root rectangle
        const vec2 pivot = rect.min + rect.size * rt->Pivot();
        const vec2 s(t.LocalScale().x, t.LocalScale().y);
        affine = {toScreen.scale * s, toScreen.offset + toScreen.scale * (pivot * (vec2(1) - s))};
        const vec2 a = affine.Apply(rect.min), b = affine.Apply(rect.Max());
        rt->_screenRect = {glm::min(a, b), glm::abs(b - a)};
        rt->_pixelsPerUnit = glm::abs(affine.scale);
        rt->_groupAlpha = inherited.alpha;
        rt->_interactable = inherited.interactable;
        rt->_blocksRaycasts = inherited.blocksRaycasts;
        rt->_canvas = inherited.canvas;
        rt->_graphic = go.GetComponent<Graphic>();
        rt->_layoutPass = _pass;
        rt->_paintIndex = uint32_t(_elements.size());
        _elements.push_back(rt);
    }
    for (Transform* child : t.Children()) Place(*child, rect, affine, inherited, false);
}

GameObject* UiSystem::Raycast(vec2 point) const {
    for (auto it = _elements.rbegin(); it != _elements.rend(); ++it) {
        const RectTransform* rt = *it;
        const Graphic* g = rt->GetGraphic();
        if (g && g->IsActiveAndEnabled() && g->RaycastTarget() && rt->BlocksRaycasts() &&
            rt->ScreenRect().Contains(point))
            return &rt->gameObject();
    }
    return nullptr;
}

std::optional<vec2> UiSystem::ControlCenter(std::string_view path) {
    Layout();
    GameObject* go = _engine.scene().Find(path);
    auto* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    if (!rt || rt->_layoutPass != _pass) return std::nullopt;
    return rt->ScreenRect().Center();
}

void UiSystem::Input() {
    Layout();
    if (EventSystem* events = CurrentEventSystem(); events && _input) events->Process(*this, *_input);
}

void UiSystem::Present() {
    Layout();
    _drawList.Clear();
    const input::Screen& screen = GetScreen();
    _drawList.screenWidth = screen.width;
    _drawList.screenHeight = screen.height;
    DrawBuilder builder(_drawList, *this);
    for (RectTransform* rt : _elements)
        if (Graphic* g = rt->GetGraphic(); g && g->IsActiveAndEnabled()) g->Fill(builder, *rt);
    DrawFocusFrame(builder);
}

void UiSystem::DrawFocusFrame(DrawBuilder& out) const {
    const EventSystem* events = CurrentEventSystem();
    if (!events || !events->FocusVisible()) return;
    const auto* rt = events->Focused()->GetComponent<RectTransform>();
    if (!rt || !OnScreen(*rt)) return;
    const Rect& r = rt->ScreenRect();
    const float w = events->FocusFrameWidth() * rt->PixelsPerUnit().x;
    const Color c = events->FocusColor();
    // Four bars just outside the control.
    out.Quad({r.min - vec2(w), {r.size.x + 2 * w, w}}, c);
    out.Quad({{r.min.x - w, r.Max().y}, {r.size.x + 2 * w, w}}, c);
    out.Quad({{r.min.x - w, r.min.y}, {w, r.size.y}}, c);
    out.Quad({{r.Max().x, r.min.y}, {w, r.size.y}}, c);
}

}  // namespace ovelka::ui
