// PauseMenu.h: the pause overlay of the game scenes. Escape, the gamepad's start button or the system's back key
// during play opens it (unless that Back closed a popup over the game, or a full-screen ad is up), and the game stands
// still behind it (the engine's pause, apart from the time scale an interstitial sets) until Resume. Going to the
// background opens it too, so that the game comes back paused. It offers Resume, Settings (the graphics quality and
// the player's settings) and Main menu; Back (or the pause key again) leaves the settings, then resumes. The
// overlay's objects come from a UI file, made hidden at the first frame.
#pragma once

#include <string>

#include "platform/core/TypeBuilder.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Dropdown.h"

namespace ovelka {

class PauseMenu : public Behaviour {
public:
    static void Reflect(TypeBuilder<PauseMenu>& t);

    static constexpr const char* kOverlay = "PauseOverlay";  // the root object of the overlay file

    void Start() override;
    void Update() override;
    void PausedUpdate() override;
    void OnDestroy() override;

    void Pause();
    void Resume();
    void OpenSettings();
    void CloseSettings();
    void MainMenu();
    bool IsPaused() const { return _paused; }
    bool SettingsOpen() const { return _settingsOpen; }

private:
    GameObject* Part(const std::string& path) const;
    void Show(bool settings);
    void Focus(const std::string& path);
    bool ListOpen() const;  // a drop-down of the settings shows its list
    void OnClick(const std::string& path, void (PauseMenu::*action)());

    std::string _overlayFile = "ui/PauseMenu.json";  // under the asset folder
    Ref<GameObject> _overlay;
    Ref<ui::Dropdown> _lists[2];  // the settings' quality and inverted-look lists
    bool _paused = false, _settingsOpen = false, _leaving = false, _listOpen = false;
    input::PointerLock _lockBefore = input::PointerLock::None;  // given back on Resume
};

}  // namespace ovelka
