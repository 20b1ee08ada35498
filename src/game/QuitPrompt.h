// QuitPrompt.h: Back on the title menu (Android's Back, Escape, the gamepad's east button) asks whether to quit: it
// shows its popup, whose buttons quit or close it again (Back closes it too, through its cancel button). A Back that
// a control or another popup took in the same frame is theirs, and so is the one of the frame that loaded the title
// (a page's Back that led here).
#pragma once

#include <cstdint>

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
    Ref<GameObject> _popup;    // hidden until Back; its Stay button is the cancel one, wired to Close
    bool _wasOpen = false;     // at the last frame: the Back that closed it is not one to open it again
    uint64_t _firstFrame = 0;  // the input step of the frame it started in
};

}  // namespace ovelka
