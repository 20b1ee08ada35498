// UiSystem.h: the UI service. At the input step it lays the canvases out and lets the scene's event system follow
// the pointers; at the present step (before the renderer) it lays them out again and, when a renderer wants a draw
// list and what it shows changed, fills it. The elements are listed once, when the hierarchy's shape changes
// (hierarchy::Version); a layout is a pass over that list.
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
    // It is refilled only when what it shows changed: a graphic's look, an element's place, opacity or activation,
    // the focus frame or the screen size.
    const DrawList& GetDrawList() const { return _drawList; }
    void SetDrawListWanted(bool wanted) {
        _drawListWanted = wanted;
        _drawListStale = true;
    }
    bool DrawListWanted() const { return _drawListWanted; }
    // How many times the draw list was filled.
    uint64_t DrawListRebuilds() const { return _rebuilds; }
    // The scene's current event system: the first one enabled, or null.
    EventSystem* CurrentEventSystem() const { return _eventSystems.empty() ? nullptr : _eventSystems.front(); }

    // Places every element of every canvas on the screen.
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
    // The element was placed by the last layout: it is on screen.
    bool OnScreen(const RectTransform& rt) const { return rt._layoutPass == _pass; }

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
        Canvas* canvas;       // the root canvas it is laid out under
        int32_t parent;       // the parent's node; -1 for a root canvas
        uint32_t end;         // one past the last node of its subtree
    };
    // What a node passes on to its children.
    struct Placed {
        Rect rect;
        Affine affine;
        Inherited inherited;
    };
    void ListElements();
    void ListSubtree(Transform& t, Canvas* canvas, int32_t parent);
    bool CanvasOrderChanged() const;
    // What the focus frame is drawn from.
    struct FocusFrame {
        const RectTransform* rect = nullptr;  // null: no frame
        float width = 0;
        Color color;
        friend bool operator==(const FocusFrame&, const FocusFrame&) = default;
    };
    FocusFrame CurrentFocusFrame() const;
    void DrawFocusFrame(DrawBuilder& out, const FocusFrame& frame) const;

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
    uint64_t _listedVersion = ~uint64_t(0);  // the hierarchy version _nodes was listed at
    bool _canvasesChanged = true;
    std::vector<EventSystem*> _eventSystems;
    std::vector<FocusControl> _focusControls;
    std::vector<RectTransform*> _elements;  // in painting order, from the last layout
    uint64_t _pass = 0;
    // What the draw list was filled from; a layout that placed anything differently marks it stale.
    bool _drawListStale = true;
    uint64_t _paintedVersion = 0;
    FocusFrame _paintedFrame;
    uint64_t _rebuilds = 0;
};

}  // namespace ovelka::ui
