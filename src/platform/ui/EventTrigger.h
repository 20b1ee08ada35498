// EventTrigger.h: configured events for the pointer events of a UI element (enter, exit, down, up, click).
#pragma once

#include "PointerEvents.h"
#include "RectTransform.h"
#include "platform/core/ConfiguredEvent.h"

namespace ovelka::ui {

class EventTrigger : public Behaviour, public PointerHandler {
public:
    static void Reflect(TypeBuilder<EventTrigger>& t) {
        t.Field("onPointerEnter", &EventTrigger::_onPointerEnter)
            .Field("onPointerExit", &EventTrigger::_onPointerExit)
            .Field("onPointerDown", &EventTrigger::_onPointerDown)
            .Field("onPointerUp", &EventTrigger::_onPointerUp)
            .Field("onPointerClick", &EventTrigger::_onPointerClick);
    }
    ConfiguredEvent& OnEnter() { return _onPointerEnter; }
    ConfiguredEvent& OnExit() { return _onPointerExit; }
    ConfiguredEvent& OnDown() { return _onPointerDown; }
    ConfiguredEvent& OnUp() { return _onPointerUp; }
    ConfiguredEvent& OnClickEvent() { return _onPointerClick; }

    // Presses are taken only when something listens for them, so a hover-only trigger leaves them to its parents.
    bool WantsPress() const override {
        for (const ConfiguredEvent* e : {&_onPointerDown, &_onPointerUp, &_onPointerClick})
            if (!e->Calls().empty() || e->ListenerCount() > 0) return true;
        return false;
    }
    void OnPointerEnter(const PointerEventData&) override { _onPointerEnter.Invoke(); }
    void OnPointerExit(const PointerEventData&) override { _onPointerExit.Invoke(); }
    void OnPointerDown(const PointerEventData&) override { _onPointerDown.Invoke(); }
    void OnPointerUp(const PointerEventData&) override { _onPointerUp.Invoke(); }
    void OnPointerClick(const PointerEventData&) override { _onPointerClick.Invoke(); }

private:
    ConfiguredEvent _onPointerEnter, _onPointerExit, _onPointerDown, _onPointerUp, _onPointerClick;
};

}  // namespace ovelka::ui
