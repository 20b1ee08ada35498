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
    _canvasesChanged = true;
}
void UiSystem::RemoveCanvas(Canvas* canvas) {
    std::erase(_canvases, canvas);
    _canvasesChanged = true;
}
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

bool UiSystem::CanvasOrderChanged() const {
    for (size_t i = 1; i < _sorted.size(); ++i)
        if (_sorted[i - 1]->SortOrder() > _sorted[i]->SortOrder()) return true;
    return false;
}

void UiSystem::ListElements() {
    // By sort order, keeping the order of enabling among equals; an insertion sort allocates nothing.
    _sorted.assign(_canvases.begin(), _canvases.end());
    for (size_t i = 1; i < _sorted.size(); ++i)
        for (size_t j = i; j > 0 && _sorted[j - 1]->SortOrder() > _sorted[j]->SortOrder(); --j)
            std::swap(_sorted[j - 1], _sorted[j]);
    _nodes.clear();
    for (Canvas* canvas : _sorted) {
        Transform& t = canvas->transform();
        if (t.Parent() && t.Parent()->gameObject().GetComponentInParent<Canvas>()) continue;  // listed by its root
        ListSubtree(t, canvas, -1);
    }
    _placed.resize(_nodes.size());
    _listedVersion = hierarchy::Version();
    _canvasesChanged = false;
}

void UiSystem::ListSubtree(Transform& t, Canvas* canvas, int32_t parent) {
    GameObject& go = t.gameObject();
    const auto index = int32_t(_nodes.size());
    _nodes.push_back({&t, go.GetComponent<RectTransform>(), go.GetComponent<CanvasGroup>(), go.GetComponent<Graphic>(),
                      canvas, parent, 0});
    for (Transform* child : t.Children()) ListSubtree(*child, canvas, index);
    _nodes[size_t(index)].end = uint32_t(_nodes.size());
}

void UiSystem::Layout() {
    ++_pass;
    const size_t placedBefore = _elements.size();
    _elements.clear();
    if (_canvasesChanged || _listedVersion != hierarchy::Version() || CanvasOrderChanged()) ListElements();
    const input::Screen& screen = GetScreen();
    for (uint32_t i = 0; i < _nodes.size();) {
        const Node& n = _nodes[i];
        if (!n.transform->gameObject().ActiveInHierarchy()) {
            i = n.end;
            continue;
        }
        const bool root = n.parent < 0;
        Placed placed;
        if (root) {
            const float scale = n.canvas->ScaleFactor(screen);
            placed = {n.canvas->RootRect(screen), Affine{vec2(scale), vec2(0)}, {n.canvas, 1, true, true}};
        } else {
            placed = _placed[size_t(n.parent)];
        }
        if (n.group && n.group->IsActiveAndEnabled()) {
            placed.inherited.alpha *= n.group->Opacity();
            placed.inherited.interactable &= n.group->Interactable();
            placed.inherited.blocksRaycasts &= n.group->BlocksRaycasts();
        }
        if (RectTransform* rt = n.rect; rt && rt->IsActiveAndEnabled()) {
            const Affine toScreen = placed.affine;
            if (!root) placed.rect = rt->LocalRect(placed.rect);  // a root canvas fills its root rectangle
            const Rect& rect = placed.rect;
            const vec2 pivot = rect.min + rect.size * rt->Pivot();
            const vec3 scale3 = n.transform->LocalScale();
            const vec2 s(scale3.x, scale3.y);
            placed.affine = {toScreen.scale * s, toScreen.offset + toScreen.scale * (pivot * (vec2(1) - s))};
            const vec2 a = placed.affine.Apply(rect.min), b = placed.affine.Apply(rect.Max());
            const Rect screenRect{glm::min(a, b), glm::abs(b - a)};
            const vec2 pixelsPerUnit = glm::abs(placed.affine.scale);
            const bool painted = n.graphic && n.graphic->IsActiveAndEnabled();
            const auto paintIndex = uint32_t(_elements.size());
            // Anything painted differently from the layout before: a new element, a new place, opacity or graphic.
            if (rt->_layoutPass + 1 != _pass || rt->_paintIndex != paintIndex || rt->_screenRect != screenRect ||
                rt->_pixelsPerUnit != pixelsPerUnit || rt->_groupAlpha != placed.inherited.alpha ||
                rt->_graphic != n.graphic || rt->_painted != painted)
                _drawListStale = true;
            rt->_screenRect = screenRect;
            rt->_pixelsPerUnit = pixelsPerUnit;
            rt->_groupAlpha = placed.inherited.alpha;
            rt->_interactable = placed.inherited.interactable;
            rt->_blocksRaycasts = placed.inherited.blocksRaycasts;
            rt->_canvas = placed.inherited.canvas;
            rt->_graphic = n.graphic;
            rt->_painted = painted;
            rt->_layoutPass = _pass;
            rt->_paintIndex = paintIndex;
            _elements.push_back(rt);
        }
        _placed[i] = placed;
        ++i;
    }
    if (_elements.size() != placedBefore) _drawListStale = true;  // elements gone from the end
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
    if (!_drawListWanted) return;
    Layout();
    const input::Screen& screen = GetScreen();
    const FocusFrame frame = CurrentFocusFrame();
    if (!_drawListStale && _paintedVersion == Graphic::PaintVersion() && _paintedFrame == frame &&
        _drawList.screenWidth == screen.width && _drawList.screenHeight == screen.height)
        return;
    ++_rebuilds;
    _drawListStale = false;
    _paintedVersion = Graphic::PaintVersion();
    _paintedFrame = frame;
    _drawList.Clear();
    _drawList.screenWidth = screen.width;
    _drawList.screenHeight = screen.height;
    DrawBuilder builder(_drawList, *this);
    for (RectTransform* rt : _elements)
        if (rt->_painted) rt->GetGraphic()->Fill(builder, *rt);
    DrawFocusFrame(builder, frame);
}

UiSystem::FocusFrame UiSystem::CurrentFocusFrame() const {
    const EventSystem* events = CurrentEventSystem();
    if (!events || !events->FocusVisible()) return {};
    const auto* rt = events->Focused()->GetComponent<RectTransform>();
    if (!rt || !OnScreen(*rt)) return {};
    return {rt, events->FocusFrameWidth(), events->FocusColor()};
}

void UiSystem::DrawFocusFrame(DrawBuilder& out, const FocusFrame& frame) const {
    if (!frame.rect) return;
    const Rect& r = frame.rect->ScreenRect();
    const float w = frame.width * frame.rect->PixelsPerUnit().x;
    const Color c = frame.color;
    // Four bars just outside the control.
    out.Quad({r.min - vec2(w), {r.size.x + 2 * w, w}}, c);
    out.Quad({{r.min.x - w, r.Max().y}, {r.size.x + 2 * w, w}}, c);
    out.Quad({{r.min.x - w, r.min.y}, {w, r.size.y}}, c);
    out.Quad({{r.Max().x, r.min.y}, {w, r.size.y}}, c);
}

}  // namespace ovelka::ui
