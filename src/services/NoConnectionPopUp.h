// NoConnectionPopUp.h: the widgets of the popup that blocks play while the game is offline. It is shown and hidden
// by activating its object (NoConnectionPopUpControl).
#pragma once

#include "platform/core/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace ovelka {

class NoConnectionPopUp : public Behaviour {
public:
    static void Reflect(TypeBuilder<NoConnectionPopUp>& t);

    Ref<ui::Button> retryButton;  // bound in the scene to NoConnectionPopUpControl.RetryButtonClicked
    Ref<ui::Button> quitButton;   // bound in the scene to NoConnectionPopUpControl.QuitButtonClicked
    Ref<ui::Text> noConnectionText;
};

}  // namespace ovelka
