// NoConnectionPopUpControl.h: opens the no-connection popup on every frame while the verdict says offline. Retry
// closes it once the verdict is online, checking again first when it is not; quit ends the application.
#pragma once

#include <string>

#include "platform/core/TypeBuilder.h"

namespace ovelka {

class CheckOnline;
class NoConnectionPopUp;

class NoConnectionPopUpControl : public Behaviour {
public:
    static void Reflect(TypeBuilder<NoConnectionPopUpControl>& t);

    void Start() override;
    void Update() override;

    void OpenNoConnectionPopUp();
    void RetryButtonClicked();
    void QuitButtonClicked();

    // A retry's check is under way.
    bool Retrying() const { return _retrying; }

private:
    void ClosePopUp();
    void ShowChecking(bool checking);

    Ref<NoConnectionPopUp> _noConnectionPopUp;
    Ref<CheckOnline> _checkOnline;
    bool _retrying = false;
    std::string _retryLabel;  // the retry button's own label, put back after a check
};

}  // namespace ovelka
