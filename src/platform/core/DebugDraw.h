// DebugDraw.h: lines and triangles that any module may draw for one frame (colliders, the navigation mesh, gizmos).
// The renderer draws them when the developer overlay asks for it; headless they are only collected.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Math.h"

namespace ovelka {

class DebugDraw {
public:
    struct Line {
        vec3 a, b;
        Color color;
    };
    struct Triangle {
        vec3 a, b, c;
        Color color;
    };

    // What the engine's modules draw, each shown or hidden on its own (all shown by default).
    enum class Layer : uint8_t { Colliders, Triggers, NavMesh, AgentPaths, Count };

    // Nothing is collected unless someone will look (the overlay turns this on).
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }
    // Whether a module should draw a layer this frame: collecting, and the layer shown.
    bool Wants(Layer layer) const { return _enabled && _layers[size_t(layer)]; }
    bool LayerShown(Layer layer) const { return _layers[size_t(layer)]; }
    void SetLayerShown(Layer layer, bool shown) { _layers[size_t(layer)] = shown; }

    void AddLine(vec3 a, vec3 b, Color color) {
        if (_enabled) _lines.push_back({a, b, color});
    }
    void AddTriangle(vec3 a, vec3 b, vec3 c, Color color) {
        if (_enabled) _triangles.push_back({a, b, c, color});
    }
    // Whether the developer overlay (F1) is on screen: what is for developers only shows with it.
    bool OverlayShown() const { return _overlayShown; }
    void SetOverlayShown(bool shown) { _overlayShown = shown; }

    void AddBox(vec3 center, vec3 halfExtents, quat rotation, Color color);
    void AddSphere(vec3 center, float radius, Color color);

    const std::vector<Line>& Lines() const { return _lines; }
    const std::vector<Triangle>& Triangles() const { return _triangles; }
    // Called at the start of each frame; keeps the capacity.
    void Clear() {
        _lines.clear();
        _triangles.clear();
    }

private:
    bool _enabled = false;
    bool _overlayShown = false;
    std::array<bool, size_t(Layer::Count)> _layers{true, true, true, true};
    std::vector<Line> _lines;
    std::vector<Triangle> _triangles;
};

}  // namespace ovelka
