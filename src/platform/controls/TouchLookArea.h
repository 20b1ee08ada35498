// TouchLookArea.h: an on-screen area that turns drags into look input: while a finger that went down on it stays
// down, every frame it fires its configured event with the finger's movement of the frame (pixels, times the
// sensitivity and the player's look gain), and (0, 0) once when the finger is lifted.
#pragma once

#include "platform/core/ConfiguredEvent.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace ovelka::controls {

class TouchLookArea : public Behaviour, public ui::PointerHandler {
public:
    static void Reflect(TypeBuilder<TouchLookArea>& t) {
        t.Field("sensitivity", &TouchLookArea::_sensitivity).Field("onLook", &TouchLookArea::_onLook);
    }
    void OnDisable() override { Stop(); }

    // The movement of the last frame, scaled by the sensitivity and the look gain.
    vec2 Delta() const { return _delta; }
    ConfiguredEvent& OnLook() { return _onLook; }

    bool WantsDrag() const override { return true; }
    void OnBeginDrag(const ui::PointerEventData& e) override {
        if (_dragging) return;
        _dragging = true;
        _finger = e.pointerId;
        Look(e.delta);
    }
    void OnDrag(const ui::PointerEventData& e) override {
        if (_dragging && e.pointerId == _finger) Look(e.delta);
    }
    void OnEndDrag(const ui::PointerEventData& e) override {
        if (_dragging && e.pointerId == _finger) Stop();
    }

private:
    void Look(vec2 pixels) {
        const auto* input = engine().Get<input::InputSystem>();
        _delta = pixels * _sensitivity * (input ? input->LookGain() : vec2(1));
        _onLook.Invoke(_delta);
    }
    void Stop() {
        if (!_dragging) return;
        _dragging = false;
        Look(vec2(0));
    }
    float _sensitivity = 1;
    ConfiguredEvent _onLook;
    bool _dragging = false;
    int _finger = 0;
    vec2 _delta{0};
};

}  // namespace ovelka::controls
