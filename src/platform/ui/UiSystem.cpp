/*
 * Lays out the canvases, finds the object under a point and keeps one draw list between frames.
 * ListElements flattens the hierarchy into nodes, FindChanges marks the canvases whose inputs
 * moved, and LayoutCanvas writes screen rectangles and painting order into the elements. Input and
 * Present run Layout first, so events and painting see current positions. Present then does the
 * least that is enough: keep the list, recolour its vertices or refill it. Canvases, event systems
 * and focus controls are held by plain pointer and have to be removed before they are destroyed.
 */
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
    _laidOut.reserve(256);
    if (_input) _input->SetControlLocator([this](std::string_view path) { return ControlCenter(path); });
}

UiSystem::~UiSystem() {
    // The locator captures this object, so it must not stay behind in the input system.
    if (_input) _input->SetControlLocator(nullptr);
}

const input::Screen& UiSystem::GetScreen() const { return _input ? _input->GetScreen() : _defaultScreen; }

Font* UiSystem::GetFont() {
    // A failure is remembered, so a missing font is tried and logged once instead of at every
    // call.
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
    // Clears the pointer in the old runs too. Otherwise a new canvas allocated at the same address
    // would inherit this one's layout number in ListElements.
    for (CanvasRun& run : _canvasRuns)
        if (run.canvas == canvas) run.canvas = nullptr;
    _canvasesChanged = true;
}
void UiSystem::AddEventSystem(EventSystem* system) {
    if (std::find(_eventSystems.begin(), _eventSystems.end(), system) == _eventSystems.end())
        _eventSystems.push_back(system);
}
void UiSystem::RemoveEventSystem(EventSystem* system) { std::erase(_eventSystems, system); }
void UiSystem::AddFocusControl(Behaviour* control, FocusHandler* handler) {
    // Removing first leaves one entry per control; adding again moves it to the end with the new
    // handler.
    RemoveFocusControl(control);
    _focusControls.push_back({control, handler});
}
void UiSystem::RemoveFocusControl(Behaviour* control) {
    std::erase_if(_focusControls, [control](const FocusControl& c) { return c.control == control; });
}

// Reads the canvases of the last listing, some of which may have been removed since. Layout
// therefore tests _canvasesChanged first and gets here only when it is false.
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
    // Swapping keeps the old runs readable for the lookup below and reuses both buffers.
    _oldRuns.swap(_canvasRuns);
    _canvasRuns.clear();
    for (Canvas* canvas : _sorted) {
        Transform& t = canvas->transform();
        if (t.Parent() && t.Parent()->gameObject().GetComponentInParent<Canvas>()) continue;  // listed by its root
        CanvasRun run{canvas, uint32_t(_nodes.size()), 0};
        // A canvas listed before keeps its last layout, which the next one compares its elements against.
        for (const CanvasRun& old : _oldRuns)
            if (old.canvas == canvas) run.layout = old.layout;
        ListSubtree(t, -1);
        run.endNode = uint32_t(_nodes.size());
        _canvasRuns.push_back(run);
    }
    // Runs parallel to _nodes: the same index gives a node and its placement.
    _placed.resize(_nodes.size());
    _listedVersion = hierarchy::Version();
    _canvasesChanged = false;
}

// Lists a subtree with parents before children and all descendants next to each other, so that one
// forward walk can place everything. A node's end is one past its last descendant: if node 1 has
// the single child 2, its end is 3, and a hidden node 1 is skipped by jumping there.
void UiSystem::ListSubtree(Transform& t, int32_t parent) {
    GameObject& go = t.gameObject();
    const auto index = int32_t(_nodes.size());
    t.WatchScale();
    Node& n = _nodes.emplace_back(Node{&t, go.GetComponent<RectTransform>(), go.GetComponent<CanvasGroup>(),
                                       go.GetComponent<Graphic>(), parent, 0, vec2(t.LocalScale()), 0});
    // The state and scale stored here, with the marks cleared below, are the baseline that
    // FindChanges compares against.
    n.state = State(n);
    if (n.rect) n.rect->_layoutChanged = false;
    if (n.group) n.group->_layoutChanged = false;
    for (Transform* child : t.Children()) ListSubtree(*child, index);
    // Goes through the index because the recursion may have reallocated _nodes and left n
    // dangling.
    _nodes[size_t(index)].end = uint32_t(_nodes.size());
}

// Packs four flags into bits, so one comparison catches a change in any of them. An active object
// with an enabled rectangle and graphic but no group gives 1 + 2 + 8 = 11.
uint8_t UiSystem::State(const Node& n) {
    return uint8_t(n.transform->gameObject().ActiveInHierarchy() | (n.rect && n.rect->Enabled()) << 1 |
                   (n.group && n.group->Enabled()) << 2 | (n.graphic && n.graphic->Enabled()) << 3);
}

void UiSystem::FindChanges() {
    for (CanvasRun& run : _canvasRuns) {
        bool changed = run.canvas && std::exchange(run.canvas->_layoutChanged, false);
        // The scan does not stop at the first change: every mark must be cleared and every
        // baseline updated, or the rest would cause another layout later.
        for (uint32_t i = run.firstNode; i < run.endNode; ++i) {
            Node& n = _nodes[i];
            if (n.rect) changed |= std::exchange(n.rect->_layoutChanged, false);
            if (n.group) changed |= std::exchange(n.group->_layoutChanged, false);
            const uint8_t state = State(n);
            const vec2 scale(n.transform->LocalScale());
            if (state != n.state || scale != n.scale) {
                n.state = state;
                n.scale = scale;
                changed = true;
            }
        }
        // Adds to the flag, since a new screen may already have set it.
        run.changed |= changed;
    }
}

void UiSystem::Layout() {
    // A new list lays out every canvas, and leaves none of the elements before (some may be gone), even when no
    // canvas is left.
    const bool listed = _canvasesChanged || _listedVersion != hierarchy::Version() || CanvasOrderChanged();
    if (listed) ListElements();
    const input::Screen& screen = GetScreen();
    if (screen != _laidScreen) {
        _laidScreen = screen;
        for (CanvasRun& run : _canvasRuns) run.changed = true;
    }
    // With both counters unmoved there is nothing to look for, and the walk over all the nodes is
    // saved.
    if (_seenMarks != LayoutMark::Version() || _seenState != hierarchy::StateVersion()) {
        _seenMarks = LayoutMark::Version();
        _seenState = hierarchy::StateVersion();
        FindChanges();
    }
    if (!listed &&
        std::none_of(_canvasRuns.begin(), _canvasRuns.end(), [](const CanvasRun& r) { return r.changed; }))
        return;
    ++_pass;
    // The new order is built apart from _elements, because unchanged canvases still copy their
    // elements out of the old one.
    _laidOut.clear();
    for (uint32_t slot = 0; slot < _canvasRuns.size(); ++slot) {
        CanvasRun& run = _canvasRuns[slot];
        const auto first = uint32_t(_laidOut.size());
        if (run.changed) {
            LayoutCanvas(run, slot, _laidScreen);
        } else {
            // Kept as it was laid out; only its place in painting order may have moved, which a canvas before it
            // gaining or losing elements has marked the draw list stale for.
            for (uint32_t i = 0; i < run.elementCount; ++i) {
                RectTransform* rt = _elements[run.firstElement + i];
                rt->_paintIndex = first + i;
                _laidOut.push_back(rt);
            }
        }
        // Updated only after the copy above, which needs the old start. If the canvas before grows
        // from 5 elements to 7, this one is read from 5 and now starts at 7.
        run.firstElement = first;
        run.elementCount = uint32_t(_laidOut.size()) - first;
    }
    if (_laidOut.size() != _elements.size()) _drawListStale = true;  // elements gone from the end
    _elements.swap(_laidOut);
    _laidOut.clear();
}

// Places one canvas in a forward walk. Each node starts from its parent's rectangle, transform and
// inherited settings, applies its own and stores the result for its children. A node without an
// active rectangle passes its parent's rectangle and transform through.
void UiSystem::LayoutCanvas(CanvasRun& run, uint32_t slot, const input::Screen& screen) {
    run.changed = false;
    if (!run.canvas) return;
    // The pass that last laid out this canvas; an element stamped with another number was not part
    // of that layout.
    const uint64_t before = run.layout;
    for (uint32_t i = run.firstNode; i < run.endNode;) {
        const Node& n = _nodes[i];
        if (!n.transform->gameObject().ActiveInHierarchy()) {
            // The skipped nodes keep outdated entries in _placed, which nobody reads because their
            // descendants are skipped as well.
            i = n.end;
            continue;
        }
        const bool root = n.parent < 0;
        Placed placed;
        if (root) {
            const float scale = run.canvas->ScaleFactor(screen);
            placed = {run.canvas->RootRect(screen), Affine{vec2(scale), vec2(0)}, {run.canvas, 1, true, true}};
        } else {
            placed = _placed[size_t(n.parent)];
        }
        if (n.group && n.group->IsActiveAndEnabled()) {
            // Nested groups combine: two at 0.5 give 0.25, and an inner group cannot turn back on
            // what an outer one turned off.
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
            // Scales about the pivot, which must stay where it was. With a parent scale of 2, a
            // pivot at 100 and a local scale of 0.5, the scale is 1 and the offset 100, so the
            // pivot still lands on 200.
            placed.affine = {toScreen.scale * s, toScreen.offset + toScreen.scale * (pivot * (vec2(1) - s))};
            // A negative scale swaps the corners, so the minimum and the absolute size are taken
            // again.
            const vec2 a = placed.affine.Apply(rect.min), b = placed.affine.Apply(rect.Max());
            const Rect screenRect{glm::min(a, b), glm::abs(b - a)};
            const vec2 pixelsPerUnit = glm::abs(placed.affine.scale);
            const bool painted = n.graphic && n.graphic->IsActiveAndEnabled();
            const auto paintIndex = uint32_t(_laidOut.size());
            // Anything painted differently from the canvas's layout before: a new element, a new place or graphic;
            // or only a new opacity.
            if (before == 0 || rt->_layoutPass != before || rt->_paintIndex != paintIndex ||
                rt->_screenRect != screenRect || rt->_pixelsPerUnit != pixelsPerUnit || rt->_graphic != n.graphic ||
                rt->_painted != painted)
                _drawListStale = true;
            else if (rt->_groupAlpha != placed.inherited.alpha)
                _drawListRecolor = true;
            // Stored only now, because the comparison above needs the values of the last layout.
            rt->_screenRect = screenRect;
            rt->_pixelsPerUnit = pixelsPerUnit;
            rt->_groupAlpha = placed.inherited.alpha;
            rt->_interactable = placed.inherited.interactable;
            rt->_blocksRaycasts = placed.inherited.blocksRaycasts;
            rt->_canvas = placed.inherited.canvas;
            rt->_graphic = n.graphic;
            rt->_painted = painted;
            rt->_layoutPass = _pass;
            rt->_canvasSlot = slot;
            rt->_paintIndex = paintIndex;
            _laidOut.push_back(rt);
        }
        _placed[i] = placed;
        ++i;
    }
    run.layout = _pass;
    ++run.canvas->_layouts;
}

GameObject* UiSystem::Raycast(vec2 point) const {
    // Walks the painting order backwards, so the graphic painted last, on top, is found first.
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
    // The input system may ask at any moment, so positions are brought up to date before the
    // lookup.
    Layout();
    GameObject* go = _engine.scene().Find(path);
    auto* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    if (!rt || !OnScreen(*rt)) return std::nullopt;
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
    const bool kept = !_drawListStale && _paintedVersion == Graphic::PaintVersion() && _paintedFrame == frame &&
                      _drawList.screenWidth == screen.width && _drawList.screenHeight == screen.height;
    const bool recolor = _drawListRecolor || _paintedColorVersion != Graphic::ColorVersion();
    // Both colour signals are used up whichever way this goes on, since a refill takes the current
    // colours too.
    _drawListRecolor = false;
    _paintedColorVersion = Graphic::ColorVersion();
    if (kept && !recolor) return;
    // When recolouring is not possible it returns false and the list is refilled below.
    if (kept && RecolorDrawList()) {
        ++_recolors;
        return;
    }
    FillDrawList(screen, frame);
}

void UiSystem::FillDrawList(const input::Screen& screen, const FocusFrame& frame) {
    ++_rebuilds;
    _drawListStale = false;
    _paintedVersion = Graphic::PaintVersion();
    _paintedFrame = frame;
    _drawList.Clear();
    _drawList.screenWidth = screen.width;
    _drawList.screenHeight = screen.height;
    _paintedRanges.clear();
    DrawBuilder builder(_drawList, *this);
    for (RectTransform* rt : _elements) {
        if (!rt->_painted) continue;
        Graphic& g = *rt->GetGraphic();
        const auto first = uint32_t(_drawList.vertices.size());
        g.Fill(builder, *rt);
        // Remembers which vertices belong to the graphic and their colour, so that RecolorDrawList
        // can overwrite just those.
        _paintedRanges.push_back(
            {rt, first, uint32_t(_drawList.vertices.size()) - first, g.PaintColor(rt->GroupAlpha())});
    }
    // Added last to lie on top. It has no painted range, as Present refills the list when the
    // frame differs.
    DrawFocusFrame(builder, frame);
}

bool UiSystem::RecolorDrawList() {
    for (PaintedRange& p : _paintedRanges) {
        const Color color = p.rect->GetGraphic()->PaintColor(p.rect->GroupAlpha());
        if (color == p.color) continue;
        // A transparent graphic added no vertices, so going from alpha 0 to 0.3 needs a refill,
        // while 0.5 to 0.3 can be painted in place. Ranges already changed do no harm, because the
        // refill replaces them.
        if ((color.a > 0) != (p.color.a > 0)) return false;
        p.color = color;
        for (uint32_t i = p.firstVertex; i < p.firstVertex + p.vertexCount; ++i) _drawList.vertices[i].color = color;
    }
    return true;
}

UiSystem::FocusFrame UiSystem::CurrentFocusFrame() const {
    const EventSystem* events = CurrentEventSystem();
    // An empty frame has no rectangle, and DrawFocusFrame then draws nothing.
    if (!events || !events->FocusVisible()) return {};
    const auto* rt = events->Focused()->GetComponent<RectTransform>();
    if (!rt || !OnScreen(*rt)) return {};
    return {rt, events->FocusFrameWidth(), events->FocusColor()};
}

void UiSystem::DrawFocusFrame(DrawBuilder& out, const FocusFrame& frame) const {
    if (!frame.rect) return;
    const Rect& r = frame.rect->ScreenRect();
    // The width is in canvas units: 3 at 2 pixels per unit gives bars of 6 pixels.
    const float w = frame.width * frame.rect->PixelsPerUnit().x;
    const Color c = frame.color;
    // Four bars just outside the control.
    out.Quad({r.min - vec2(w), {r.size.x + 2 * w, w}}, c);
    out.Quad({{r.min.x - w, r.Max().y}, {r.size.x + 2 * w, w}}, c);
    // The side bars span only the control's height, since the other two cover the corners; an
    // overlap would show in a translucent colour.
    out.Quad({{r.min.x - w, r.min.y}, {w, r.size.y}}, c);
    out.Quad({{r.Max().x, r.min.y}, {w, r.size.y}}, c);
}

}  // namespace ovelka::ui
