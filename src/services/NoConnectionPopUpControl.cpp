/*
 * Polls the connectivity verdict and keeps the popup open while it says offline. A retry starts a
 * new check in CheckOnline, and _retrying carries it over the following frames until Update() sees
 * the check finished and acts on the new verdict.
 */
#include "NoConnectionPopUpControl.h"

#include "CheckOnline.h"
#include "NoConnectionPopUp.h"
#include "platform/core/Engine.h"

namespace ovelka {

void NoConnectionPopUpControl::Reflect(TypeBuilder<NoConnectionPopUpControl>& t) {
    t.Field("_noConnectionPopUp", &NoConnectionPopUpControl::_noConnectionPopUp)
        .Field("_checkOnline", &NoConnectionPopUpControl::_checkOnline)
        .Method("OpenNoConnectionPopUp", &NoConnectionPopUpControl::OpenNoConnectionPopUp)
        .Method("RetryButtonClicked", &NoConnectionPopUpControl::RetryButtonClicked)
        .Method("QuitButtonClicked", &NoConnectionPopUpControl::QuitButtonClicked)
        .State("_retrying", &NoConnectionPopUpControl::_retrying);
}

void NoConnectionPopUpControl::Start() { Update(); }

void NoConnectionPopUpControl::Update() {
    if (!_checkOnline) return;
    // The verdict is read only after the probe has ended; until then _onlineFlag still holds the
    // value from before the retry.
    if (_retrying && !_checkOnline->Checking()) {
        _retrying = false;
        ShowChecking(false);
        if (_checkOnline->_onlineFlag) ClosePopUp();
    }
    if (!_checkOnline->_onlineFlag) {
        engine().log().Info("Opening PopUp");
        OpenNoConnectionPopUp();
    }
}

void NoConnectionPopUpControl::OpenNoConnectionPopUp() {
    if (_noConnectionPopUp) _noConnectionPopUp->gameObject().SetActive(true);
}

void NoConnectionPopUpControl::RetryButtonClicked() {
    if (!_checkOnline || _retrying) return;
    if (_checkOnline->_onlineFlag) {
        ClosePopUp();
        return;
    }
    // Offline so far: test again, and close once the probe says online.
    _checkOnline->Check();
    // Without a probe there is no answer to wait for: the popup stays open and the button stays
    // usable.
    if (!_checkOnline->Checking()) return;
    _retrying = true;
    ShowChecking(true);
}

void NoConnectionPopUpControl::QuitButtonClicked() {
    engine().log().Info("Quit Buton Clicked");
    engine().RequestQuit();
}

// Also called from Update() when a retry's probe succeeds, so this message can appear frames after
// the click.
void NoConnectionPopUpControl::ClosePopUp() {
    engine().log().Info("Retry Buton Clicked");
    if (_noConnectionPopUp) _noConnectionPopUp->gameObject().SetActive(false);
}

void NoConnectionPopUpControl::ShowChecking(bool checking) {
    ui::Button* button = _noConnectionPopUp ? _noConnectionPopUp->retryButton.Get() : nullptr;
    if (!button) return;
    button->SetInteractable(!checking);
    if (auto* label = button->gameObject().GetComponentInChildren<ui::Text>()) {
        // Must be read before the next line overwrites it; a call with false relies on an earlier
        // call with true.
        if (checking) _retryLabel = label->GetText();
        label->SetText(checking ? "Checking..." : _retryLabel);
    }
}

}  // namespace ovelka
