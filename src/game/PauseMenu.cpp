/*
 * Reads the pause overlay from a UI file at the first frame, hides it, and then shows or hides it
 * together with the engine's Menu pause reason. Update opens it on the pause keys; PausedUpdate
 * opens it for an app in the background and otherwise answers Back. Both go through the public
 * actions, which the overlay's buttons call too, and these test _paused first, so that a call at
 * the wrong time does nothing. Show sets the panels, the list flag and the focus in one place.
 */
#include "PauseMenu.h"

#include <utility>

#include "SceneLoader.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiSystem.h"

namespace ovelka {

void PauseMenu::Reflect(TypeBuilder<PauseMenu>& t) {
    t.Field("_overlayFile", &PauseMenu::_overlayFile)
        .Method("Pause", &PauseMenu::Pause)
        .Method("Resume", &PauseMenu::Resume)
        .Method("OpenSettings", &PauseMenu::OpenSettings)
        .Method("CloseSettings", &PauseMenu::CloseSettings)
        .Method("MainMenu", &PauseMenu::MainMenu)
        .State("paused", &PauseMenu::IsPaused)
        .State("settingsOpen", &PauseMenu::SettingsOpen);
}

// A failure up to the search for the root is logged and leaves _overlay empty; Pause then returns
// at once, so the game runs on without a pause menu. A missing button is logged as well, but the
// rest of the overlay still works.
void PauseMenu::Start() {
    Scene& s = gameObject().scene();
    if (std::string error = scenefile::AssetPathError(engine().AssetDir(), _overlayFile); !error.empty()) {
        engine().log().Error("PauseMenu: " + error);
        return;
    }
    if (Status read = scenefile::Read(s, engine().AssetPath(_overlayFile), engine().AssetDir()); !read) {
        engine().log().Error("PauseMenu: " + read.Error());
        return;
    }
    s.CommitBatch();
    _overlay = s.Find(kOverlay);
    if (!_overlay) {
        engine().log().Error("PauseMenu: " + _overlayFile + " has no object '" + kOverlay + "'");
        return;
    }
    OnClick("Main/Resume", &PauseMenu::Resume);
    OnClick("Main/Settings", &PauseMenu::OpenSettings);
    OnClick("Main/MainMenu", &PauseMenu::MainMenu);
    OnClick("Settings/Back", &PauseMenu::CloseSettings);
    // The index follows the order of the paths: _lists[0] is the quality list, _lists[1] the
    // inverted look. A missing one stays null, which ListOpen skips.
    for (int i = 0; const char* path : {"Settings/Quality", "Settings/Invert Look"}) {
        GameObject* go = Part(path);
        _lists[i++] = go ? go->GetComponent<ui::Dropdown>() : nullptr;
    }
    _overlay->SetActive(false);
}

void PauseMenu::OnClick(const std::string& path, void (PauseMenu::*action)()) {
    GameObject* go = Part(path);
    auto* button = go ? go->GetComponent<ui::Button>() : nullptr;
    if (!button) {
        engine().log().Error("PauseMenu: " + _overlayFile + " has no button '" + path + "'");
        return;
    }
    // The button holds a Ref rather than this, so a click that comes after the menu is gone does
    // nothing.
    button->OnClick().AddListener([self = Ref<PauseMenu>(this), action] {
        if (self) (self.Get()->*action)();
    });
}

GameObject* PauseMenu::Part(const std::string& path) const {
    GameObject* overlay = _overlay.Get();
    Transform* part = overlay ? overlay->transform().Find(path) : nullptr;
    return part ? &part->gameObject() : nullptr;
}

void PauseMenu::Update() {
    auto* input = engine().Get<input::InputSystem>();
    if (!input || !input->GetNavigation().Pause()) return;
    // A full-screen ad is modal: the pause keys wait until it has gone.
    if (auto* ads = engine().Get<ads::AdNetwork>(); ads && ads->Showing()) return;
    // Back that closed a popup over the game (an ad's card) was the popup's.
    auto* ui = engine().Get<ui::UiSystem>();
    if (ui::EventSystem* events = ui ? ui->CurrentEventSystem() : nullptr; events && events->CancelTaken()) return;
    Pause();
}

void PauseMenu::PausedUpdate() {
    // The app went to the background during play: it comes back behind the overlay.
    if (!_paused) {
        if (engine().PausedFor(PauseReason::Background)) Pause();
        return;
    }
    auto* input = engine().Get<input::InputSystem>();
    if (!input || _leaving) return;
    // Back that closed an open list (at the input step, before this) was the list's.
    const bool listWasOpen = std::exchange(_listOpen, ListOpen());
    const input::Navigation& nav = input->GetNavigation();
    // One frame's memory decides whose Back it was: a list open last frame and closed by this
    // frame's Back gives listWasOpen true, so the settings stay; the next Back finds it false and
    // closes them.
    if (listWasOpen || (!nav.Pause() && !nav.Cancel())) return;
    if (_settingsOpen) CloseSettings();
    else Resume();
}

bool PauseMenu::ListOpen() const {
    for (const Ref<ui::Dropdown>& list : _lists)
        if (list && list->IsExpanded()) return true;
    return false;
}

void PauseMenu::Pause() {
    // A second call must stop here: it would store the freed pointer, None, in _lockBefore, and
    // Resume could no longer give back the lock of the game.
    if (_paused || !_overlay) return;
    _paused = true;
    engine().SetPaused(PauseReason::Menu, true);
    if (auto* input = engine().Get<input::InputSystem>()) {
        _lockBefore = input->GetPointerLock();
        input->SetPointerLock(input::PointerLock::None);  // the mouse points at the overlay
    }
    Show(false);
    engine().log().Info("Game paused");
}

void PauseMenu::Resume() {
    if (!_paused || _leaving) return;
    _paused = _settingsOpen = false;
    if (GameObject* overlay = _overlay.Get()) overlay->SetActive(false);
    if (auto* input = engine().Get<input::InputSystem>()) input->SetPointerLock(_lockBefore);
    engine().SetPaused(PauseReason::Menu, false);
    engine().log().Info("Game resumed");
}

void PauseMenu::OpenSettings() {
    if (_paused) Show(true);
}

// Show puts the focus on Main/Resume, so the call to Focus has to come after it.
void PauseMenu::CloseSettings() {
    if (!_paused) return;
    Show(false);
    Focus("Main/Settings");  // where the player went in
}

void PauseMenu::MainMenu() {
    if (!_paused || _leaving) return;
    // The game stays paused until the menu scene replaces it (OnDestroy).
    _leaving = true;
    SceneLoader::LoadMenuScene();
}

// The pause belongs to the engine, not to the scene, so without this the scene that follows would
// start paused.
void PauseMenu::OnDestroy() {
    if (_paused) engine().SetPaused(PauseReason::Menu, false);
}

void PauseMenu::Show(bool settings) {
    _settingsOpen = settings;
    if (GameObject* overlay = _overlay.Get()) overlay->SetActive(true);
    if (GameObject* main = Part("Main")) main->SetActive(!settings);
    if (GameObject* panel = Part("Settings")) panel->SetActive(settings);
    // Forgets a list left open on an earlier visit, which would otherwise swallow the first Back.
    _listOpen = false;
    Focus(settings ? "Settings/Quality" : "Main/Resume");
}

void PauseMenu::Focus(const std::string& path) {
    auto* ui = engine().Get<ui::UiSystem>();
    ui::EventSystem* events = ui ? ui->CurrentEventSystem() : nullptr;
    if (GameObject* control = Part(path); control && events) events->SetFocus(control);
}

}  // namespace ovelka
