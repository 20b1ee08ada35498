// Graphic.h: a UI element that paints: a colour (its alpha is the element's opacity) and whether it takes pointers.
#pragma once

#include "DrawBuilder.h"
#include "RectTransform.h"

namespace ovelka::ui {

class Graphic : public Behaviour {
public:
    Graphic() { Repaint(); }
    ~Graphic() override { Repaint(); }

    Color GetColor() const { return _color; }
    void SetColor(Color c) { ChangeColor(_color, c); }
    // Opacity in 0..1: the colour's alpha. A getter and setter pair that a tween can drive.
    float Opacity() const { return _color.a; }
    void SetOpacity(float opacity) { ChangeColor(_color.a, glm::clamp(opacity, 0.0f, 1.0f)); }
    // A multiplier that controls (a button's states) put over the colour.
    void SetTint(Color tint) { ChangeColor(_tint, tint); }
    Color Tint() const { return _tint; }

    // Counts changes to what any graphic paints (a setter that changed a value, a graphic made or destroyed), so the
    // UI refills its draw list only when it moved. Where an element sits is compared by the layout instead.
    static uint64_t PaintVersion() { return _paintVersion; }
    // Counts changes to a graphic's colour, opacity or tint alone, which the UI paints over the vertices it keeps.
    static uint64_t ColorVersion() { return _colorVersion; }

    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }

    // The colour painted: colour times tint, with the enclosing groups' opacity.
    Color PaintColor(float groupAlpha) const {
        return {_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a * groupAlpha};
    }
    // Adds its shapes, every vertex in PaintColor(rect.GroupAlpha()): nothing when that is transparent, otherwise the
    // same shapes whatever the colour, so that a new colour can be painted over the vertices in place.
    virtual void Fill(DrawBuilder& out, const RectTransform& rect) = 0;

protected:
    static void Repaint() { ++_paintVersion; }
    template <class V>
    static void Change(V& field, const V& value) {
        if (field == value) return;
        field = value;
        Repaint();
    }
    template <class V>
    static void ChangeColor(V& field, const V& value) {
        if (field == value) return;
        field = value;
        ++_colorVersion;
    }
    template <class T>
    static void ReflectGraphic(TypeBuilder<T>& t) {
        t.Field("color", static_cast<Color T::*>(&Graphic::_color))
            .Field("raycastTarget", static_cast<bool T::*>(&Graphic::_raycastTarget));
    }
    Color _color;
    Color _tint;
    bool _raycastTarget = true;

private:
    static inline uint64_t _paintVersion = 0, _colorVersion = 0;  // main thread only
};

}  // namespace ovelka::ui
