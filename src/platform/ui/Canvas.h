// Canvas.h: the root of a UI tree. It scales a layout made for a reference resolution (1920 x 1080, landscape) to
// the screen: by the width, by the height, or between them (in log space), and may keep its content inside the safe
// area that notches and rounded corners leave. With a physical density and the display's known, it keeps the
// physical size instead: on-screen controls stay the size of a thumb on every phone.
#pragma once

#include "RectTransform.h"
#include "platform/input/Screen.h"

namespace ovelka::ui {

class Canvas : public Behaviour, public LayoutMark {
public:
    static void Reflect(TypeBuilder<Canvas>& t);
    void OnEnable() override;
    void OnDisable() override;

    // Screen pixels per canvas unit for a screen.
    float ScaleFactor(const input::Screen& screen) const;
    // The rectangle that children anchor to, in canvas units (origin at the screen's bottom left).
    Rect RootRect(const input::Screen& screen) const;

    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { Change(_sortOrder, order); }
    vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetMatchWidthOrHeight(float match) { Change(_matchWidthOrHeight, match); }
    void SetFitSafeArea(bool fit) { Change(_fitSafeArea, fit); }

    // How many times the UI laid this canvas out, when it is a root canvas (not under another).
    uint64_t Layouts() const { return _layouts; }

private:
    friend class UiSystem;
    vec2 _referenceResolution{1920, 1080};
    float _matchWidthOrHeight = 0.5f;  // 0: scale by the width, 1: by the height
    bool _fitSafeArea = false;         // anchor children to the safe area instead of the whole screen
    int _sortOrder = 0;                // higher canvases paint over lower ones and take pointers first
    // [Units: pixels per inch] [Limit: >= 0] the density the layout is made for: with the display's known, one
    // canvas unit is 1/physicalDpi inch on every screen. 0: scaled by the resolution alone.
    float _physicalDpi = 0;
    uint64_t _layouts = 0;
};

}  // namespace ovelka::ui
