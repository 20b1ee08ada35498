// PlayerSettings.h: the player's settings beside the graphics quality: look sensitivity, master volume and inverted
// look. Each is kept in the settings store under a key of its own and applied by the engine's layers: the input
// system's look gain and the audio listener's gain. A settings panel's slider and list show and change them; each
// change is applied at once and saved, a slider's drag once when it lets go (or the panel closes, or the app goes to
// the background, where the engine saves what changed).
#pragma once

#include "platform/core/Settings.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"

namespace ovelka {

class PlayerSettings : public Behaviour {
public:
    static void Reflect(TypeBuilder<PlayerSettings>& t);

    static constexpr const char* kLookSensitivityKey = "LookSensitivity";
    static constexpr const char* kMasterVolumeKey = "MasterVolume";
    static constexpr const char* kInvertLookKey = "InvertLook";
    static constexpr float kMinLookSensitivity = 0.2f;  // [Units: times the default look gain]
    static constexpr float kMaxLookSensitivity = 3;

    // The stored values, each clamped to its range (a hand-edited file may hold anything); defaults when absent.
    static float LookSensitivity(const Settings& settings);
    static float MasterVolume(const Settings& settings);
    static bool InvertLook(const Settings& settings);
    // Applies the stored values to the engine's input and audio layers (at start-up, and after every change).
    static void ApplyStored(Engine& engine);

    void Start() override;
    void OnDisable() override { SaveChanges(); }  // the panel closes

    void SetLookSensitivity(float sensitivity);
    void SetMasterVolume(float volume);
    void SetInvertLook(bool invert);

private:
    void Changed();
    void SaveChanges();
    bool SliderHeld() const;

    Ref<ui::Slider> _lookSensitivity;  // shows and sets the look sensitivity
    Ref<ui::Slider> _masterVolume;     // 0..1
    Ref<ui::Dropdown> _invertLook;     // "Off", "On"
};

}  // namespace ovelka
