/*
 * Draws a Detour mesh through the engine's DebugDraw. DrawNavMesh hands an Adapter to Detour's own
 * drawing routine, which calls begin, then vertex for each corner; the adapter gathers corners
 * until a line, triangle or quad is complete and passes it on.
 */
#include "NavDebugDraw.h"

#include <DebugDraw.h>  // the library's drawing interface, not the engine's
#include <DetourDebugDraw.h>

#include "NavMesh.h"

namespace ovelka::nav {

namespace {

// Red is in the lowest byte and alpha in the highest: 0x800000ff is full red at about half
// opacity.
Color ToColor(unsigned int rgba) {
    return {float(rgba & 0xff) / 255, float((rgba >> 8) & 0xff) / 255, float((rgba >> 16) & 0xff) / 255,
            float(rgba >> 24) / 255};
}

// Turns the library's immediate-mode calls into DebugDraw lines and triangles; points are not drawn.
class Adapter final : public duDebugDraw {
public:
    explicit Adapter(DebugDraw& draw) : _draw(draw) {}
    void depthMask(bool) override {}
    void texture(bool) override {}
    void begin(duDebugDrawPrimitives prim, float) override {
        _prim = prim;
        // Corners left from an unfinished shape are forgotten here.
        _count = 0;
    }
    void vertex(const float* pos, unsigned int color) override { Add(pos[0], pos[1], pos[2], color); }
    void vertex(float x, float y, float z, unsigned int color) override { Add(x, y, z, color); }
    void vertex(const float* pos, unsigned int color, const float*) override { Add(pos[0], pos[1], pos[2], color); }
    void vertex(float x, float y, float z, unsigned int color, float, float) override { Add(x, y, z, color); }
    void end() override {}

private:
    // The count returns to 0 with each finished shape, so the four slots are never overrun. A
    // shape takes the colour of its first corner.
    void Add(float x, float y, float z, unsigned int color) {
        _v[_count] = {x, y, z};
        _c[_count] = color;
        ++_count;
        switch (_prim) {
            case DU_DRAW_LINES:
                if (_count == 2) {
                    _draw.AddLine(_v[0], _v[1], ToColor(_c[0]));
                    _count = 0;
                }
                break;
            case DU_DRAW_TRIS:
                if (_count == 3) {
                    _draw.AddTriangle(_v[0], _v[1], _v[2], ToColor(_c[0]));
                    _count = 0;
                }
                break;
            case DU_DRAW_QUADS:
                if (_count == 4) {
                    // A quad is split along the diagonal from corner 0 to corner 2.
                    _draw.AddTriangle(_v[0], _v[1], _v[2], ToColor(_c[0]));
                    _draw.AddTriangle(_v[0], _v[2], _v[3], ToColor(_c[0]));
                    _count = 0;
                }
                break;
            default:
                // Points and other kinds are discarded at once, or the count would run past the
                // buffer.
                _count = 0;
        }
    }

    DebugDraw& _draw;
    duDebugDrawPrimitives _prim = DU_DRAW_POINTS;
    vec3 _v[4];
    unsigned int _c[4] = {};
    int _count = 0;
};

}  // namespace

void DrawNavMesh(DebugDraw& draw, const NavMesh& mesh) {
    Adapter adapter(draw);
    duDebugDrawNavMesh(&adapter, mesh.Detour(), 0);
}

}  // namespace ovelka::nav
