/*
 * Watches for Back each frame while the popup is hidden and shows it, unless that Back already had
 * another use; Close is for the popup's own buttons.
 */
#include "QuitPrompt.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiSystem.h"

namespace ovelka {

void QuitPrompt::Reflect(TypeBuilder<QuitPrompt>& t) {
    t.Field("_popup", &QuitPrompt::_popup)
        .Method("Open", &QuitPrompt::Open)
        .Method("Close", &QuitPrompt::Close)
        .State("open", &QuitPrompt::IsOpen);
}

void QuitPrompt::Start() {
    if (!_popup) engine().log().Error("QuitPrompt on '" + gameObject().Name() + "' has no popup");
    // Remembered so that Update ignores a Back of this very input frame.
    if (auto* input = engine().Get<input::InputSystem>()) _firstFrame = input->Frame();
}

bool QuitPrompt::IsOpen() const { return _popup && _popup->ActiveSelf(); }

void QuitPrompt::Update() {
    // If Back closed the popup earlier in this frame, IsOpen is false but wasOpen still true, and
    // the popup is not opened again.
    const bool wasOpen = std::exchange(_wasOpen, IsOpen());
    auto* input = engine().Get<input::InputSystem>();
    if (wasOpen || _wasOpen || !input || input->Frame() == _firstFrame || !input->GetNavigation().Cancel()) return;
    // Back that the focused control took (an open list) or that a cancel button answered is not the title's.
    auto* ui = engine().Get<ui::UiSystem>();
    if (ui::EventSystem* events = ui ? ui->CurrentEventSystem() : nullptr; events && events->CancelTaken()) return;
    Open();
}

void QuitPrompt::Open() {
    if (!_popup || IsOpen()) return;
    _popup->SetActive(true);
    // Noted at once, so that a popup closed before the next Update still counts as open.
    _wasOpen = true;
}

void QuitPrompt::Close() {
    if (GameObject* popup = _popup.Get()) popup->SetActive(false);
}

}  // namespace ovelka
