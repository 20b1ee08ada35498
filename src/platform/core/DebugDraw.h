// DebugDraw.h: lines and triangles that any module may draw for one frame (colliders, the navigation mesh, gizmos).
// The renderer draws them when the developer overlay asks for it; headless they are only collected.
#pragma once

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

    // Nothing is collected unless someone will look (the overlay turns this on).
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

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
    std::vector<Line> _lines;
    std::vector<Triangle> _triangles;
};

}  // namespace ovelka
