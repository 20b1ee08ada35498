// Outline.h: the highlighter that draws a line around its object (and the renderers of its children), for
// example around what the player looks at. Width 0 or disabled: no line.
#pragma once

#include <vector>

#include "MeshRenderer.h"
#include "platform/core/Ref.h"

namespace ovelka::render {

class Outline : public Behaviour {
public:
    static constexpr float MaxWidth = 8;
    static void Reflect(TypeBuilder<Outline>& t);

    float OutlineWidth() const { return _outlineWidth; }
    void SetOutlineWidth(float pixels) { _outlineWidth = pixels; }
    Color OutlineColor() const { return _outlineColor; }
    void SetOutlineColor(Color color) { _outlineColor = color; }
    // Raised after a change: the renderer then collects the object's renderers again and lowers it.
    bool NeedsRefresh() const { return _needsRefresh; }
    void SetNeedsRefresh(bool refresh) { _needsRefresh = refresh; }

    // Collects the renderers of the object and its active children when the flag is up, then lowers it.
    void RefreshIfNeeded();
    const std::vector<Ref<MeshRenderer>>& Renderers() const { return _renderers; }
    bool Shows() const { return IsActiveAndEnabled() && _outlineWidth > 0; }

private:
    float _outlineWidth = 3;                   // pixels of the screen [0..MaxWidth]
    Color _outlineColor{1.0f, 0.82f, 0.5f, 1};
    bool _needsRefresh = true;
    std::vector<Ref<MeshRenderer>> _renderers;
};

}  // namespace ovelka::render
