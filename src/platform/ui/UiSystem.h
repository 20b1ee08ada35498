// UiSystem.h: the UI service. At the input step it lays out the canvases that changed and lets the scene's event
// system follow the pointers; at the present step (before the renderer) it lays out those that changed since and,
// when a renderer wants a draw list and what it shows changed, fills it. The elements are listed once, when the
// hierarchy's shape changes (hierarchy::Version); a layout is a pass over a canvas's part of that list. A canvas is
// laid out again only when something it places changed: a rect transform, canvas group or canvas setter
// (LayoutMark), an object or component turned on or off or a scale in it (hierarchy::StateVersion), the screen, or
// the list itself.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "DrawBuilder.h"
#include "DrawList.h"
#include "Font.h"
#include "RectTransform.h"
#include "platform/core/System.h"
#include "platform/input/Screen.h"

namespace ovelka {
class Engine;
}
namespace ovelka::input {
class InputSystem;
}

namespace ovelka::ui {

class Canvas;
class CanvasGroup;
class EventSystem;
class FocusHandler;

class UiSystem : public System {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    void Input() override;
    void Present() override;

    // What the renderer draws over the 3D view, as of the last present step. It is filled only while wanted: the
    // app turns that off headless, where nothing draws it.
    // It is refilled only when what it shows changed: a graphic's look, an element's place or activation, the focus
    // frame or the screen size. Where only colours or opacities changed, the new ones are painted over the vertices
    // kept, unless a shape turned transparent or visible.
    const DrawList& GetDrawList() const { return _drawList; }
    void SetDrawListWanted(bool wanted) {
        _drawListWanted = wanted;
        _drawListStale = true;
    }
    bool DrawListWanted() const { return _drawListWanted; }
    // How many times the draw list was filled.
    uint64_t DrawListRebuilds() const { return _rebuilds; }
    // How many times the draw list was recoloured in place.
    uint64_t DrawListRecolors() const { return _recolors; }
    // The scene's current event system: the first one enabled, or null.
    EventSystem* CurrentEventSystem() const { return _eventSystems.empty() ? nullptr : _eventSystems.front(); }

    // Places the elements of every canvas that changed since its last layout on the screen.
    void Layout();
    // The elements on screen as of the last layout, in painting order.
    const std::vector<RectTransform*>& Elements() const { return _elements; }
    // The topmost element at a screen point that takes pointers, or null.
    GameObject* Raycast(vec2 screenPoint) const;
    // The screen centre of the UI element at an object path ("Canvas/SprintButton"), after a fresh layout.
    std::optional<vec2> ControlCenter(std::string_view path);

    // The input system's screen, or 1920 x 1080 without one.
    const input::Screen& GetScreen() const;
    // The UI font, opened at first use; null (logged once) when the font file cannot be read.
    Font* GetFont();

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    void AddEventSystem(EventSystem* system);
    void RemoveEventSystem(EventSystem* system);
    // Controls that can take the focus (buttons, drop-downs, a list's items) are listed while they are enabled.
    struct FocusControl {
        Behaviour* control;
        FocusHandler* handler;
    };
    void AddFocusControl(Behaviour* control, FocusHandler* handler);
    void RemoveFocusControl(Behaviour* control);
    const std::vector<FocusControl>& FocusControls() const { return _focusControls; }
    // The element was placed by the last layout of its canvas: it is on screen.
    bool OnScreen(const RectTransform& rt) const {
        return rt._canvasSlot < _canvasRuns.size() && rt._layoutPass != 0 &&
               rt._layoutPass == _canvasRuns[rt._canvasSlot].layout;
    }

private:
    struct Affine {
        vec2 scale{1}, offset{0};
        vec2 Apply(vec2 p) const { return offset + scale * p; }
    };
    struct Inherited {
        Canvas* canvas;
        float alpha;
        bool interactable, blocksRaycasts;
    };
    // An object under a root canvas, in painting order (depth first), with its UI components looked up once.
    struct Node {
        Transform* transform;
        RectTransform* rect;  // null: the object passes its parent's rectangle on
        CanvasGroup* group;
        Graphic* graphic;
        int32_t parent;       // the parent's node; -1 for a root canvas
        uint32_t end;         // one past the last node of its subtree
        // What its last layout saw of the hierarchy's state: its scale, and which of it was on (State).
        vec2 scale;
        uint8_t state;
    };
    // A root canvas: its nodes, and its elements as of its last layout.
    struct CanvasRun {
        Canvas* canvas;  // null once the canvas has gone (until the list is made again, at the next layout)
        uint32_t firstNode, endNode;
        uint32_t firstElement = 0, elementCount = 0;  // in _elements
        uint64_t layout = 0;  // the pass of its last layout; 0: none yet
        bool changed = true;  // to be laid out at the next layout
    };
    // What a node passes on to its children.
    struct Placed {
        Rect rect;
        Affine affine;
        Inherited inherited;
    };
    void ListElements();
    void ListSubtree(Transform& t, int32_t parent);
    bool CanvasOrderChanged() const;
    static uint8_t State(const Node& n);
    // Marks the canvases in which a node's marks, state or scale changed, taking the marks.
    void FindChanges();
    void LayoutCanvas(CanvasRun& run, uint32_t slot, const input::Screen& screen);
    // What the focus frame is drawn from.
    struct FocusFrame {
        const RectTransform* rect = nullptr;  // null: no frame
        float width = 0;
        Color color;
        friend bool operator==(const FocusFrame&, const FocusFrame&) = default;
    };
    FocusFrame CurrentFocusFrame() const;
    void DrawFocusFrame(DrawBuilder& out, const FocusFrame& frame) const;
    void FillDrawList(const input::Screen& screen, const FocusFrame& frame);
    // Paints the current colours over the kept vertices; false when a shape turned transparent or visible, which
    // only a refill shows.
    bool RecolorDrawList();

    Engine& _engine;
    input::InputSystem* _input;
    input::Screen _defaultScreen;
    DrawList _drawList;
    std::unique_ptr<Font> _font;
    bool _fontFailed = false;
    bool _drawListWanted = true;
    std::vector<Canvas*> _canvases, _sorted;
    std::vector<Node> _nodes;
    std::vector<Placed> _placed;          // per node, from the last layout
    std::vector<CanvasRun> _canvasRuns, _oldRuns;  // in painting order; _oldRuns is scratch for the listing
    uint64_t _listedVersion = ~uint64_t(0);  // the hierarchy version _nodes was listed at
    bool _canvasesChanged = true;
    input::Screen _laidScreen;            // the screen of the last layout
    uint64_t _seenMarks = 0, _seenState = 0;  // LayoutMark::Version and hierarchy::StateVersion, last looked at
    std::vector<EventSystem*> _eventSystems;
    std::vector<FocusControl> _focusControls;
    std::vector<RectTransform*> _elements;  // in painting order, from the last layout
    std::vector<RectTransform*> _laidOut;   // scratch: the next _elements
    uint64_t _pass = 0;                     // counts layouts
    // What the draw list was filled from; a layout that placed anything differently marks it stale, one that changed
    // only a group's opacity marks it for recolouring.
    bool _drawListStale = true, _drawListRecolor = false;
    uint64_t _paintedVersion = 0, _paintedColorVersion = 0;
    FocusFrame _paintedFrame;
    // Each painted element's vertices in the draw list, and the colour they have.
    struct PaintedRange {
        const RectTransform* rect;
        uint32_t firstVertex, vertexCount;
        Color color;
    };
    std::vector<PaintedRange> _paintedRanges;
    uint64_t _rebuilds = 0, _recolors = 0;
};

}  // namespace ovelka::ui
