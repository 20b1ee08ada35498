// QuitPrompt.h: Back on the title menu (Android's Back, Escape, the gamepad's east button) asks whether to quit: it
// shows its popup, whose buttons quit or close it again (Back closes it too, through its cancel button). A Back that
// a control or another popup took in the same frame is theirs.
#pragma once

#include "platform/core/TypeBuilder.h"

namespace ovelka {

class QuitPrompt : public Behaviour {
public:
    static void Reflect(TypeBuilder<QuitPrompt>& t);

    void Start() override;
    void Update() override;

    void Open();
    void Close();
    bool IsOpen() const;

private:
    Ref<GameObject> _popup;  // hidden until Back; its Stay button is the cancel one, wired to Close
    bool _wasOpen = false;   // at the last frame: the Back that closed it is not one to open it again
};

}  // namespace ovelka
